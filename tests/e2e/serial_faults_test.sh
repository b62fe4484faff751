#!/bin/sh
# The station on a COM port against the faults a real line brings, each
# through the standalone emulator on a pseudo-terminal behind a link:
# - one stray answer injected into the TNC's output is recovered from
#   within seconds, and a connect then registers;
# - a TNC that never stops sending at start-up: Alt-X, and the first
#   SIGTERM, end the station, with the reason;
# - a link left behind by an emulator killed hard is refused, with the
#   reason; as are a missing device, a rate the line cannot run at, and a
#   bad emulator text.
# usage: serial_faults_test.sh QX TNCEMU TEMPLATE_DIR
qx="$1"
tncemu="$2"
template="$3"
session="qxsf$$"
. "$(dirname "$0")/../tmux_lib.sh"
new_emulator_station "$template" faults
yes_pid=""
test_cleanup() { [ -n "$yes_pid" ] && kill "$yes_pid" 2>/dev/null; }

# A fresh drive whose port 1 is COM1 on the link (or on DEVICE).
install() {  # [device] [baud]
  tmux kill-session -t "$session" 2>/dev/null
  rm -rf "$work/c" "$work/rc" "$work/err"
  install_template "$template" "$station"
  use_com_port "${2:-9600}" "${1:-}"
}
# The emulator with a pipe whose bytes it puts into its output.
start_noisy_emulator() {
  mailbox_only "$work/sim"
  start_emulator --pace --baud 9600 --inject "$work/noise" --radio "sim $work/sim"
  i=0
  while [ $i -lt 100 ] && [ ! -p "$work/noise" ]; do sleep 0.1; i=$((i + 1)); done
  [ -p "$work/noise" ] || fail "the emulator's noise pipe"
}
# Waits up to the given tenths for the station to end; prints its code.
exit_within() {  # tenths
  i=0
  while [ $i -lt "$1" ] && [ ! -f "$work/rc" ]; do sleep 0.1; i=$((i + 1)); done
  [ -f "$work/rc" ] && cat "$work/rc"
}
reason() {  # the fatal line's expected text
  tr -d '\r' < "$work/err" | grep -qxF -- "$1" || fail "the reason \"$1\""
}

# --- a stray answer -------------------------------------------------------------
start_noisy_emulator
install
start_station
wait_for "station ready" 200 || fail "the main screen"
printf '\001\000' > "$work/noise"
wait_for "answers again" 100 || fail "no recovery from the stray answer"
tmux send-keys -t "$session" Escape; sleep 0.4
tmux send-keys -t "$session" "C DB0BOX" Enter
wait_for "(1) CONNECTED to DB0BOX" || fail "a connect after the stray answer"
wait_for "╡1 Connected" || fail "the title after the connect"
tmux send-keys -t "$session" M-x
[ "$(wait_exit)" = 0 ] || fail "exit code after the stray answer"

# --- a TNC that never stops sending ------------------------------------------
for how in alt-x sigterm; do
  yes "noise" > "$work/noise" &
  yes_pid=$!
  install
  start_station
  wait_for "1:" 100 || fail "$how: the synchronisation on the start screen"
  sleep 2
  if [ "$how" = alt-x ]; then
    tmux send-keys -t "$session" M-x
  else
    pid=$(pgrep -P "$(tmux display-message -p -t "$session" '#{pane_pid}')" -x qx)
    [ -n "$pid" ] || fail "the station's process"
    kill -TERM "$pid"
  fi
  code=$(exit_within 150)
  [ "$code" = 1 ] || fail "$how: the station did not end within 15 s (code $code)"
  reason "A TNC cannot be brought into host mode: port 1 on $work/com1: stopped at the keyboard"
  kill "$yes_pid" 2>/dev/null
  yes_pid=""
done

# --- a stale link, and other ports that cannot be used ---------------------------
stop_emulator KILL
[ -L "$work/com1" ] || fail "the killed emulator's link is gone"
install
start_station
[ "$(exit_within 300)" = 1 ] || fail "a stale link"
reason "A TNC cannot be brought into host mode: port 1 on $work/com1: a stale link, the emulator that made it has ended"

install /nonexistent/ttyQX
start_station
[ "$(exit_within 300)" = 1 ] || fail "a missing device"
reason "A TNC cannot be brought into host mode: port 1 on /nonexistent/ttyQX: No such file or directory"

start_noisy_emulator
install "$work/com1" 9601
start_station
[ "$(exit_within 300)" = 1 ] || fail "a rate the line cannot run at"
reason "A TNC cannot be brought into host mode: port 1 on $work/com1: the line cannot run at 9601 baud"
stop_emulator
[ -e "$work/com1" ] && fail "the emulator left its link at SIGTERM"

install
sed -e 's/^tnc1=1 /tnc1=0 /' "$work/c/QX/CONFIG.INI" > "$work/cfg"
printf 'emu1=bogus radio\r\n' >> "$work/cfg"
mv "$work/cfg" "$work/c/QX/CONFIG.INI"
start_station
[ "$(exit_within 300)" = 1 ] || fail "a bad emulator text"
tr -d '\r' < "$work/err" | grep -q "^No TNC emulator driver found: emu1: ." || fail "the reason of a bad emu1"
echo "ok"
