&IF %B1=
Distance and course from %M: QTH locator, e.g. QTH JN48KP
&SHOW PROMPT
&EXIT
&ENDIF
&EXEC QTH %B0
&SHOW PROMPT
