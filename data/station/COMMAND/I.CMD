This is %M, a QX packet-radio station.
Operator %en in %eP, locator %eL, mailbox %eH.
Radio: %eF MHz, %eA, %eT.
You are on channel %P of %EB, port %EI; connected %tm min.
Here it is %nH:%nM on %nd, %nD %na %nY.
&SHOW PROMPT
