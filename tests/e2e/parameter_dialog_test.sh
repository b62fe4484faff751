#!/bin/sh
# The parameter dialog (Alt-P) in a detached tmux, as the operator uses it
# on the template's port: a file of the station directory that sets another
# TX delay is sent to the TNC, then Create writes a new file from the TNC's
# answers, which holds that delay; the new file is listed at once.
# usage: parameter_dialog_test.sh QX TEMPLATE_DIR
qx="$1"
template="$2"
session="qxpar$$"
. "$(dirname "$0")/../tmux_lib.sh"
new_station "$template" par
mailbox_only "$station/STATIONS.SIM"
keys() { tmux send-keys -t "$session" "$@"; }
# The first of the sorted list, so that it is the one selected.
printf 'A shorter TX delay\r\nT=37\r\n' > "$station/FAST.PAR"

start_station
wait_for "station ready" 150 || fail "the main screen with the first poll pass"
keys F1 M-p
wait_for "Parameters of port 1 2m (start START, stop STOP)" || fail "the parameter dialog of port 1"
wait_for "FAST .*A shorter TX delay" || fail "FAST.PAR with its first line in the list"
wait_for "START .*Start parameters of the simulated 2 m port" || fail "the template's START.PAR in the list"

keys M-s
wait_for "Sending FAST to port 1" || fail "the send's message"
keys M-c
wait_for "Save as" || fail "the file dialog of Create"
keys C-y
keys -l 'C:\QX\NOW.PAR'
keys Enter
wait_for "NOW .*Parameters read from the TNC" || fail "the created file in the list"
[ "$(head -n 1 "$station/NOW.PAR")" = "$(printf 'Parameters read from the TNC\r')" ] ||
  { cat -A "$station/NOW.PAR"; fail "the created file's first line"; }
# The TNC's answers, among them the delay FAST.PAR sent and the template's
# persistence that START.PAR gave at the start.
for line in "T=37" "P=63"; do
  grep -q "^$line"$(printf '\r')'$' "$station/NOW.PAR" || { cat -A "$station/NOW.PAR"; fail "$line in the created file"; }
done
keys Escape
wait_gone "Parameters of port 1" || fail "the dialog closed"

leave_station
echo "parameter dialog tmux test passed"
