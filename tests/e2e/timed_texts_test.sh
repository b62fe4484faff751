#!/bin/sh
# The timed texts in a detached tmux: Alt-F4 shows the empty list, Enter
# opens its dialog, Add with the interval button of the type question
# opens the interval entry, whose fields take a beacon on the monitor; the
# list dialog shows the new entry with the start of the template's
# BEACON.TXT, and the window and its title show it after the dialog closes.
# usage: timed_texts_test.sh QX TEMPLATE_DIR
qx="$1"
template="$2"
session="qxtimed$$"
. "$(dirname "$0")/../tmux_lib.sh"
new_station "$template" timed
mailbox_only "$station/STATIONS.SIM"
keys() { tmux send-keys -t "$session" "$@"; }

start_station
wait_for "station ready" 150 || fail "the main screen with the first poll pass"

keys M-F4
wait_for "Timed texts: 0" || fail "the empty list's title"
keys Enter
wait_for "T When" || fail "the list dialog"
keys M-a
wait_for "When shall the new entry run?" || fail "the type question"
keys M-i
wait_for "Timed text: interval" || fail "the interval entry"
keys C-y
keys -l "5"
keys Tab C-y
keys -l "0"
keys Tab Tab C-y
keys -l "beacon"
keys Enter
wait_for "I 5 min. (0)" || fail "the new entry in the list dialog"
wait_for "ch 101 BEACON" || fail "the entry's channel and name"
wait_for "QX station %M in %eL" || fail "the preview of BEACON.TXT"
keys Escape
wait_gone "T When" || fail "the list dialog closing"
wait_for "Timed texts: 1" || fail "the title counting the entry"
wait_for "I 5 min. (0)" || fail "the entry in the window"

leave_station
echo "timed texts tmux test passed"
