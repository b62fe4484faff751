&IF %B1=
Send the file with #.BIN#. now, or U name to give it a name here.
&SHOW PROMPT
&EXIT
&ENDIF
&CMD w %B1
&IF %0=0
Ready: send %B1 with #.BIN#. now.
&EXIT
&ENDIF
%B1 cannot be received here (there may be such a file already).
&SHOW PROMPT
