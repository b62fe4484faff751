Stations heard by %M (%HA active, %HT listed), the last first:
&LIST H 20
  #########2 %0  $$$$$1 frames  %3
&ENDLIST
&SHOW PROMPT
