Files in \%r:
&LIST D %B1
  ############0 $$$$$$$$1  %4.%3.%2 %5:%6
&ENDLIST
%2 files, %1 folders, %3 bytes.
&SHOW PROMPT
