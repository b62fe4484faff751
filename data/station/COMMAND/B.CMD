73 %N, thank you for calling %M. You were here for %tm min.
&FLUSH
&TNC D
