&IF %B1=
Read a text file: R name (D lists the files).
&SHOW PROMPT
&EXIT
&ENDIF
&CMD R %B1
&IF %0=3
There is no file %B1 here.
&SHOW PROMPT
&EXIT
&ENDIF
&IF %0!0
%B1 cannot be read.
&SHOW PROMPT
&ENDIF
