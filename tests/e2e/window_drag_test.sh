#!/bin/sh
# Windows dragged with the mouse on the running station: the terminal's SGR
# reports (press, motion with the button held, release) are typed into the
# pane. Window 1 is moved by its title row, window 2 resized by its
# bottom-right corner; the frames are seen at their new places, and after
# Alt-X the layout file holds the new rectangles.
# usage: window_drag_test.sh QX TEMPLATE_DIR
qx="$1"
template="$2"
session="qxdrag$$"
. "$(dirname "$0")/../tmux_lib.sh"
work=$(mktemp -d /tmp/qx-drag-XXXXXX)
trap 'tmux kill-session -t "$session" 2>/dev/null; rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8  # the pane's frames are matched character by character

esc=$(printf '\033')
press() { printf '%s[<0;%d;%dM' "$esc" "$1" "$2"; }
motion() { printf '%s[<32;%d;%dM' "$esc" "$1" "$2"; }
release() { printf '%s[<0;%d;%dm' "$esc" "$1" "$2"; }
mouse() { tmux send-keys -t "$session" -l "$1"; }
# Waits for screen row $1 to match the extended regular expression $2.
wait_row() {  # row regex
  i=0
  while [ $i -lt 100 ]; do
    pane | sed -n "$1p" | grep -Eq -- "$2" && return 0
    sleep 0.1; i=$((i + 1))
  done
  return 1
}
rects() {  # the four window rectangles of the layout file, x1 y1 x2 y2 each
  od -An -tu1 -j104 -N16 "$1" | tr -s ' \n' '  ' | sed 's/^ //; s/ $//'
}

mkdir -p "$work/c/QX"
install_template "$template" "$work/c/QX"
mailbox_only "$work/c/QX/STATIONS.SIM"
# The template's windows on 50 rows: 1 on (1,1)-(73,25), 2 on (1,26)-(80,43).
[ "$(rects "$work/c/QX/DEFAULT.scr" | cut -d' ' -f1-8)" = "1 1 73 25 1 26 80 43" ] ||
  fail "the template's windows are not where this test expects them"
start_station
wait_for "station ready" 150 || fail "the main screen with the first poll pass"
wait_row 1 '^╔' || fail "window 1 framed at the top left"

# Window 1 by its title: pressed at (10,1), let go at (15,5).
mouse "$(press 10 1)$(motion 12 3)$(motion 15 5)$(release 15 5)"
wait_row 5 '^.{5}╔' || fail "window 1 moved to column 6, row 5"
wait_row 29 '^.{5}╚.{71}╝' || fail "window 1's bottom frame on row 29, columns 6 to 78"
pane | sed -n 1p | grep -q '╔' && fail "window 1's old frame is still on row 1"

# Window 2 by its corner: from (80,43) to (60,40); it comes to the front.
mouse "$(press 80 43)$(motion 70 41)$(motion 60 40)$(release 60 40)"
wait_row 40 '^╚.{58}╝' || fail "window 2 resized to end at column 60, row 40"
wait_row 5 '^.{5}┌' || fail "window 1 single-framed once window 2 has the focus"
pane | sed -n 43p | grep -q '╝' && fail "window 2's old corner is still on row 43"

# A click inside a window and its release move nothing.
mouse "$(press 30 32)$(release 30 32)"
sleep 0.5
pane | sed -n 40p | grep -Eq '^╚.{58}╝' || fail "a click moved window 2"

leave_station
got=$(rects "$work/c/QX/DEFAULT.scr" | cut -d' ' -f1-8)
[ "$got" = "6 5 78 29 1 26 60 40" ] || fail "the saved rectangles: $got"
echo "ok"
