#!/bin/sh
# The notepad and the sysop console in a detached tmux: text typed into the
# notepad is saved with Alt-S under a name and lands in the file; a file
# with a 300-character line is loaded, edited, saved and loaded again with
# the line whole; the
# console connects with Alt-C as the template's DL2XYZ, is greeted with his
# connect text, answers a mailbox command typed after "//", and Alt-D shows
# the disconnect.
# usage: console_notepad_test.sh QX TEMPLATE_DIR
qx="$1"
template="$2"
session="qxnote$$"
. "$(dirname "$0")/../tmux_lib.sh"
new_station "$template" note
mailbox_only "$station/STATIONS.SIM"
keys() { tmux send-keys -t "$session" "$@"; }
# Types NAME into the save-as picker and waits until the file holds TEXT.
save_as() {  # name text
  keys C-y
  keys -l "C:\\QX\\$1"
  keys Enter
  i=0
  while [ $i -lt 100 ] && ! grep -q "$2" "$station/$1" 2>/dev/null; do sleep 0.1; i=$((i + 1)); done
}

start_station
wait_for "station ready" 150 || fail "the main screen with the first poll pass"

# The notepad: Alt-F3, two lines, Alt-S, a name in the picker's field.
keys M-F3
wait_for "Notepad" || fail "the notepad's title"
keys -l "hello notepad"
keys Enter
keys -l "second line"
wait_for "pos:012 reg:002 S" || fail "the cursor position and the unsaved mark in the title"
keys M-s
wait_for "Save as" || fail "the save-as picker"
save_as NOTE.TXT "second line"
[ "$(od -An -c "$station/NOTE.TXT" | tr -d ' \n')" = 'hellonotepad\r\nsecondline\r\n' ] ||
  { od -c "$station/NOTE.TXT"; fail "the saved file"; }
wait_for "NOTE.TXT" || fail "the file's name in the title"
wait_gone "reg:002 S" || fail "the unsaved mark after the save"

# A line of 300 characters loads whole, marked "!"; after an edit of the
# line above it, saving asks (question 108) and writes it whole, and the
# saved file loads back with the line's end where it was.
long=$(printf '%0299d' 0 | tr 0 x)Z
printf 'short\r\n%s\r\n' "$long" > "$station/LONG.TXT"
open_in_notepad() {  # DOS path
  keys M-l
  wait_for "Open file" || fail "the load key's picker"
  keys C-y
  keys -l "$1"
  keys Enter
  wait_gone "Open file" || fail "the picker closed"
}
open_in_notepad 'C:\QX\LONG.TXT'
wait_for "LONG.TXT" || fail "the long file's name in the title"
wait_for "lines over 255 kept whole" || fail "the long line told in the message line"
wait_for "pos:001 reg:001  !" || fail "the incomplete mark in the title"
keys -l "edited "
keys Down End
wait_for "pos:301 reg:002 S!" || fail "the cursor at the end of the long line"
wait_for "xxxxZ" || fail "the long line's end in the window"
keys M-s
wait_for "Incomplete text" || fail "question 108 before the save"
keys M-s
wait_for "Save as" || fail "the save-as picker after question 108"
save_as LONG2.TXT "Z"
[ "$(cat "$station/LONG2.TXT")" = "$(printf 'edited short\r\n%s\r' "$long")" ] ||
  { od -c "$station/LONG2.TXT" | tail -5; fail "the saved file with the long line whole"; }
open_in_notepad 'C:\QX\LONG2.TXT'
wait_for "LONG2.TXT" || fail "the saved file in the title"
keys Down End
wait_for "pos:301 reg:002  !" || fail "the long line whole after the reload"
wait_for "xxxxZ" || fail "the reloaded line's end in the window"

# The console: Alt-F2, Alt-C, the call, Connect.
keys M-F2
wait_for "Console" || fail "the console's title"
keys M-c
wait_for "Remote station" || fail "the console's connect dialog"
keys -l "DL2XYZ"
keys M-c
wait_for "Welcome back to ZZ0ZZZ, Joe!" || fail "DL2XYZ's connect text in the console"
keys -l "//I"
keys Enter
wait_for "This is ZZ0ZZZ, a QX packet-radio station." || fail "the answer to //I"
keys M-d
wait_for "DISCONNECTED fm DL2XYZ" || fail "the disconnect's status line"
grep -q "totalconn=13" "$station/USERS/DL2XYZ.ini" || fail "the connection booked in DL2XYZ's user file"

leave_station
echo "console and notepad tmux test passed"
