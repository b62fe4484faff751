&LEVEL 2
Channels of %M:
&REPEAT 1-%EB
&SET 9 %*
&MACROCH %9
  $P  #########C %N
&MACROCH OFF
&ENDREP
&IF %VQ=1
Free memory %VM kB; the operator is away.
&ELSE
Free memory %VM kB; the operator is at the station.
&ENDIF
&SHOW PROMPT
