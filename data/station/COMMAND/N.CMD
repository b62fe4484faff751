&IF %B1!
&SET 0 %B0
&GOTO KNOWN
&ENDIF
&AUTORET OFF
Your name: 
&AUTORET ON
&INPUT
&IF %0=
No name given, nothing changed.
&SHOW PROMPT
&EXIT
&ENDIF
:KNOWN
&SET N %0
&SET G WELCOME
&SET R 1
Thank you, %N. %M will remember you.
&SHOW PROMPT
