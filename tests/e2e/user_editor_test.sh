#!/bin/sh
# The user list and editor in a detached tmux: Alt-U, a new call typed into
# the call field, Edit, a name and a place, Store: the user's file is
# created with them and the list shows the new user; Alt-X leaves.
# usage: user_editor_test.sh QX TEMPLATE_DIR
qx="$1"
template="$2"
session="qxuser$$"
. "$(dirname "$0")/../tmux_lib.sh"
new_station "$template" user
mailbox_only "$station/STATIONS.SIM"
keys() { tmux send-keys -t "$session" "$@"; }

start_station
wait_for "station ready" 150 || fail "the main screen with the first poll pass"

keys M-u
wait_for "DL2XYZ" || fail "the user list with the template's users"
keys Tab
keys -l "dl7new"
keys M-e
wait_for "User DL7NEW" || fail "the user editor for the new call"
keys C-y
keys -l "Nina"
keys Tab Tab Tab C-y
keys -l "Hamburg"
keys M-s
# The place typed into the editor shows before Store is taken: the list
# counts once the editor has gone.
wait_gone "User DL7NEW" || fail "the user editor closed by Store"
wait_for "Hamburg" || fail "the new user in the list"
grep -q "name=Nina" "$station/USERS/DL7NEW.ini" 2>/dev/null || fail "the new user's file"
grep -q "place=Hamburg" "$station/USERS/DL7NEW.ini" || fail "the place in the user's file"
keys Escape
wait_gone "Hamburg" || fail "the list closed"

leave_station
echo "user editor tmux test passed"
