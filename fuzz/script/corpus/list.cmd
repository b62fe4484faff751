&LIST D *.*
##########0 $$$$$1
&NEXTLIST
%0
&ENDLIST
%2 files
&INPUT
%0
