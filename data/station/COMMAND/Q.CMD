&IF %l=255
There is no link to end.
&SHOW PROMPT
&EXIT
&ENDIF
&MACROCH %l
&TNC D
