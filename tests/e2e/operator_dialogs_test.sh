#!/bin/sh
# The operator's dialogs of a connected channel in a detached tmux, as the
# operator uses them while a simulated station (a dialogue) is connected on
# channel 1: Alt-T sends a text file, which the station receives; Alt-R
# receives the station's lines into a file; Alt-M sends the template's two
# messages, each on a line of its own; Alt-S saves the window's lines into
# a file; Alt-D runs the goodbye text (without the name a new station has
# not given), which ends the link.
# usage: operator_dialogs_test.sh QX TEMPLATE_DIR
qx="$1"
template="$2"
session="qxopdlg$$"
. "$(dirname "$0")/../tmux_lib.sh"
new_station "$template" opdlg
keys() { tmux send-keys -t "$session" "$@"; }
# Waits up to ten seconds for a file to hold a text.
file_has() {  # file text
  i=0
  while [ $i -lt 100 ]; do
    grep -q -- "$2" "$1" 2>/dev/null && return 0
    sleep 0.1; i=$((i + 1))
  done
  return 1
}

printf 'channel bitrate 9600 delay 10 seed 3\r\ndialogue DL5DLG target * after 2 script PEER.DLG log PEER.LOG\r\n' \
  > "$station/STATIONS.SIM"
printf '%s\r\n' \
  'expect 60 N0CALL> ' \
  'expect 120 send line one' \
  'expect 30 send line three' \
  'expect 120 the mailbox goes on.' \
  'expect 60 will be with you shortly.' \
  'send rx line one' \
  'send rx line two' \
  'expect 120 73 from N0CALL: the operator ends the link now.' \
  'disconnect' > "$station/PEER.DLG"
printf 'send line one\r\nsend line two\r\nsend line three\r\n' > "$station/SEND.TXT"

start_station
wait_for "station ready" 150 || fail "the main screen with the first poll pass"
keys F1
wait_for "(1) CONNECTED to DL5DLG" 300 || fail "the station's call on channel 1"
wait_for "N0CALL> " 300 || fail "the new-user text sent to the station"

# Alt-T: the file's name, the fourth kind (text), Send.
keys M-t
wait_for "Send file on TNC channel" || fail "the send dialog"
keys C-y
keys -l 'C:\QX\SEND.TXT'
keys Tab Down Down Down Space M-s
wait_gone "Send file on TNC channel" || fail "the send dialog closed by Send"
wait_for "send line three" 300 || fail "the file's last line sent"

# Alt-R: the file's name, the third kind (text), Receive.
keys M-r
wait_for "Receive file on TNC channel" || fail "the receive dialog"
keys C-y
keys -l 'C:\QX\RECV.TXT'
keys Tab Down Down Space M-r
wait_gone "Receive file on TNC channel" || fail "the receive dialog closed by Receive"

# Alt-M: the first text of message.lst, then the second; the station
# answers the second with two lines, which go into the file.
keys M-m
wait_for "Text (message.lst)" || fail "the message dialog"
wait_for "The operator is away" || fail "message.lst in the dialog"
keys Enter
wait_gone "Text (message.lst)" || fail "the message dialog closed by Run"
wait_for "the mailbox goes on." 300 || fail "the first message sent"
keys M-m
wait_for "Text (message.lst)" || fail "the message dialog again"
keys Tab Down Enter
wait_gone "Text (message.lst)" || fail "the message dialog closed again"
# Each text ends its line: the second begins one of its own.
wait_for "Please wait a moment, the operator of N0CALL" 300 || fail "the second message on a line of its own"
file_has "$station/RECV.TXT" "rx line two" || fail "the station's lines received into the file"
grep -q "rx line one" "$station/RECV.TXT" || { od -c "$station/RECV.TXT"; fail "the first received line in the file"; }

# Alt-S: save, a name, the first line (Home) to the last (End).
keys M-s
wait_for "What shall be done" || fail "the lines menu's question"
keys M-s
wait_for "Save as" || fail "the lines menu's file dialog"
keys C-y
keys -l 'C:\QX\LINES.TXT'
keys Enter
wait_for "Pick the FIRST" || fail "the first line's pick"
keys Home Enter
wait_for "Pick the LAST" || fail "the last line's pick"
keys End Enter
wait_gone "Pick the LAST" || fail "the lines menu ended"
file_has "$station/LINES.TXT" "rx line two" || fail "the saved lines"
[ "$(head -c 2 "$station/LINES.TXT" | od -An -c | tr -d ' \n')" = '\r\n' ] ||
  { od -c "$station/LINES.TXT" | head; fail "the lines file begins with a line end"; }
for line in "CONNECTED to DL5DLG" "send line two" "the mailbox goes on."; do
  grep -q "$line" "$station/LINES.TXT" || { cat "$station/LINES.TXT"; fail "\"$line\" in the lines file"; }
done

# Alt-D: channel 1 is chosen, the first text of disconn.lst runs.
keys M-d
wait_for "Text (disconn.lst)" || fail "the disconnect dialog"
wait_for "73, goodbye" || fail "disconn.lst in the dialog"
keys Enter
wait_for "the operator ends the link now." 300 || fail "the goodbye text sent"
wait_for "(1) DISCONNECTED fm DL5DLG" 300 || fail "the disconnect in the window"
i=0
while [ $i -lt 300 ] && ! grep -q "done passed=" "$station/PEER.LOG" 2>/dev/null; do sleep 0.1; i=$((i + 1)); done
grep -q "done passed=.* failed=0" "$station/PEER.LOG" || { cat "$station/PEER.LOG"; fail "the station's dialogue"; }

leave_station
echo "operator dialogs tmux test passed"
