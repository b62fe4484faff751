Commands of %M (any word that begins with the letter will do):
  H             this help
  I             about this station
  D [pattern]   the files here, e.g. D *.TXT
  R name        read a text file
  G name        download a file with #.BIN#. (also DOWNLOAD)
  U [name]      upload a file with #.BIN#.
  N [name]      tell me your name
  M             the stations heard here
  S             the channels of the station (level 2)
  C call        connect on to another station (//Q comes back)
  QTH locator   distance and course from here, e.g. QTH JN48KP
  CLOCK         the time here in big digits
  B             leave the mailbox
&SHOW PROMPT
