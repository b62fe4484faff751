&IF %B1=
Connect on from here: C call, e.g. C DB0BOX
&SHOW PROMPT
&EXIT
&ENDIF
&IF %l!255
You are linked already; //Q ends the link.
&SHOW PROMPT
&EXIT
&ENDIF
&SET * %EN
&SET 9 %p
&IF %9=255
No free channel for a link, sorry.
&SHOW PROMPT
&EXIT
&ENDIF
&MACROCH %9
&SET D N
&TNC C %B1
&MACROCH OFF
&IF %1=2
No link to %B1: %0
&MACROCH %9
&SET D I
&MACROCH OFF
&SHOW PROMPT
&EXIT
&ENDIF
&SET l %9
Connecting to %B1 on channel %9, wait ...
&FLUSH
