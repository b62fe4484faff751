&IF %N=Anna
Hello %N
&ELSE
&SHOW A
&ENDIF
