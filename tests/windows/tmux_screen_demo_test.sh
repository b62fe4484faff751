#!/bin/sh
# Runs the screen demo in a detached tmux at 80x50 and 80x25 and checks what
# the pane shows: overlapping windows with lines of several kinds in their
# own colours, the status line, the channel bar, the clock, a notice typed
# on the message line, and that q ends the program.
demo="$1"
session="qxscr$$"
. "$(dirname "$0")/../tmux_lib.sh"
fail() { echo "FAIL ($rows rows): $1"; tmux capture-pane -p -t "$session" 2>/dev/null; tmux kill-session -t "$session" 2>/dev/null; exit 1; }
# The colour sequence in front of a text in the pane.
colour_of() { tmux capture-pane -e -p -t "$session" | grep -o "[[][0-9;]*m$1" | head -1 | sed "s/m$1.*//"; }
for rows in 50 25; do
  tmux new-session -d -s "$session" -x 80 -y $rows "TERM=tmux-256color $demo" || fail "tmux"
  wait_for "Channel 1" || fail "no window"
  p=$(pane)
  [ "$(echo "$p" | wc -l)" -eq $rows ] || fail "row count"
  echo "$p" | grep -q "╔═ Channel 1 ═" || fail "double frame of the focused window"
  echo "$p" | grep -q "┌─ Monitor port 1 ─" || fail "single frame of the window behind"
  echo "$p" | grep -q "│1:fm DK2ZZ\|│1:fm DL1ABC" || fail "monitor lines without their kind byte"
  echo "$p" | grep -q "░" || fail "background pattern"
  received=$(colour_of "Hello from Hans")
  sent=$(colour_of "Good evening Hans")
  status=$(colour_of "[*][*][*] CONNECTED to DL1ABC")
  [ -n "$received" ] && [ -n "$sent" ] && [ -n "$status" ] || fail "channel lines missing"
  [ "$received" != "$sent" ] && [ "$sent" != "$status" ] && [ "$received" != "$status" ] ||
    fail "received, sent and status lines share a colour"
  echo "$p" | grep -q " B 7 │ VHF:.* UHF:.*mem:0003968 kB" || fail "status line"
  echo "$p" | grep -q "dsk:1234567 kB" || fail "second status row"
  echo "$p" | grep -q "^DL1ABC·│·······│DB0XYZ·│·······│       │" || fail "channel bar"
  echo "$p" | grep -q "[0-2][0-9]:[0-5][0-9]" || fail "clock time"
  braille="$(printf '\342')[$(printf '\240-\243')]"  # U+2800..U+28FF
  echo "$p" | LC_ALL=C grep -q "$braille" || fail "clock glyphs"
  wait_for "VHF:[█▉▊▋▌▍▎▏]" || fail "port bar"
  echo "$p" | grep -q "Hello Hans, the screen demo types here" || fail "input area"
  tmux send-keys -t "$session" Tab Tab
  wait_for "╔═ Heard list" || fail "third window to the front"
  pane | grep -q "┌─ Channel 1 ─" || fail "channel 1 lost its double frame"
  tmux send-keys -t "$session" n
  # The notice is typed a character a tick after the first one has lingered.
  wait_for "DL1ABC connected on channel 1" 150 || fail "notice on the message line"
  pane | tail -1 | grep -q "connected on channel 1" || fail "notice not on the bottom row"
  tmux send-keys -t "$session" q
  sleep 0.5
  tmux has-session -t "$session" 2>/dev/null && fail "q did not end the demo"
done
echo "ok"
