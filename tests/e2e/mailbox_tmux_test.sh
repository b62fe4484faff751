#!/bin/sh
# The station in a detached tmux while a simulated station calls in and uses
# the template mailbox: the caller's dialogue passes, the operator sees the
# conversation in the channel window, and after Alt-X the name the caller
# gave is in its user file.
# usage: mailbox_tmux_test.sh QX TEMPLATE_DIR
qx="$1"
template="$2"
session="qxmbox$$"
. "$(dirname "$0")/../tmux_lib.sh"
new_station "$template" mailbox
printf 'channel bitrate 9600 delay 10 seed 3\r\ndialogue DL5NEW target * after 3 script CALLER.DLG log CALLER.LOG\r\n' \
  > "$station/STATIONS.SIM"
printf '%s\r\n' \
  'expect 60 Welcome to N0CALL, DL5NEW' \
  'expect 5 N0CALL> ' \
  'send HELP' \
  'expect 20 Commands of N0CALL' \
  'send NAME' \
  'expect 20 Your name: ' \
  'send Nina' \
  'expect 20 Thank you, Nina.' \
  'send xyzzy' \
  'expect 20 Unknown command XYZZY.' \
  'send BYE' \
  'expect 20 73 Nina' \
  'disconnect' > "$station/CALLER.DLG"

start_station
wait_for "station ready" 150 || fail "the main screen with the first poll pass"
wait_for "(1) CONNECTED to DL5NEW" 300 || fail "the caller's connect in the channel window"
wait_for "Thank you, Nina. N0CALL will remember you." 300 || fail "the mailbox's answer in the channel window"
i=0
while [ $i -lt 600 ] && ! grep -q "done passed=" "$station/CALLER.LOG" 2>/dev/null; do sleep 0.1; i=$((i + 1)); done
grep -q "done passed=.* failed=0" "$station/CALLER.LOG" || { cat "$station/CALLER.LOG"; fail "the caller's dialogue"; }
wait_for "(1) DISCONNECTED fm DL5NEW" 300 || fail "the caller's disconnect"
leave_station
grep -q "name=Nina" "$station/USERS/DL5NEW.ini" || fail "the caller's name in its user file"
echo "mailbox tmux test passed"
