# Shared by the tmux tests; sourced after the script has set $session (and,
# for a station, $work, whose file "err" holds the program's stderr).

# A tmux server of the test's own: tests that run side by side never share
# one (a shared server that exits with another test's last session fails us).
qx_tmux_socket="qx-test-$$"
tmux() { command tmux -L "$qx_tmux_socket" "$@"; }

pane() { tmux capture-pane -p -t "$session" 2>/dev/null; }

# Waits up to the given tenths of a second (default ten seconds, which a
# loaded machine needs) for a text to appear, or to go.
wait_for() {  # text [tenths]
  i=0
  while [ $i -lt "${2:-100}" ]; do
    pane | grep -q -- "$1" && return 0
    sleep 0.1; i=$((i + 1))
  done
  return 1
}
wait_gone() {  # text [tenths]
  i=0
  while [ $i -lt "${2:-100}" ]; do
    pane | grep -q -- "$1" || return 0
    sleep 0.1; i=$((i + 1))
  done
  return 1
}

fail() {
  echo "FAIL: $1"
  pane
  if [ -n "${work:-}" ] && [ -f "$work/err" ]; then echo "--- stderr"; cat "$work/err"; fi
  tmux kill-session -t "$session" 2>/dev/null
  exit 1
}

# A fresh drive C in a temporary folder, with the build's station template
# in C:\QX: sets $work and $station; at exit the session and the folder go.
new_station() {  # template dir, name for the folder
  work=$(mktemp -d "/tmp/qx-$2-XXXXXX")
  trap 'tmux kill-session -t "$session" 2>/dev/null; rm -rf "$work"' EXIT
  station="$work/c/QX"
  mkdir -p "$station"
  install_template "$1" "$station"
}

# Copies the station template of the build into a drive's station directory.
install_template() {  # template dir, station dir
  mkdir -p "$2"
  (cd "$1" && tar cf - --exclude=CMakeFiles --exclude=cmake_install.cmake --exclude=Makefile .) |
    (cd "$2" && tar xf -)
}

# --- the station in a pane: $qx the program, $work its directory with the
# drive in $work/c ---------------------------------------------------------

# A simulated channel with only the mailbox, so that no calling station
# takes a channel meanwhile.
mailbox_only() {  # file
  printf 'channel bitrate 9600 delay 10 seed 3\r\nmailbox DB0BOX text Welcome to the DB0BOX mailbox\r\n' > "$1"
}
# Starts the station in the session (80 x 50); its stderr goes to
# $work/err, its exit code to $work/rc. $station_env goes before it.
start_station() {  # [arguments of the station]
  tmux new-session -d -s "$session" -x 80 -y 50 \
    "QX_SOUND=none TERM=tmux-256color ${station_env:-} $qx --drive C=$work/c $* 2>$work/err; echo \$? > $work/rc; sleep 5" ||
    fail "tmux"
}
# Waits up to a minute for the station to end and prints its exit code.
wait_exit() {
  i=0
  while [ $i -lt 600 ] && [ ! -f "$work/rc" ]; do sleep 0.1; i=$((i + 1)); done
  [ -f "$work/rc" ] || fail "the station did not end"
  cat "$work/rc"
}
leave_station() {  # Alt-X: the station ends with exit code 0, nothing on stderr
  tmux send-keys -t "$session" M-x
  [ "$(wait_exit)" = 0 ] || fail "exit code after Alt-X"
  [ -s "$work/err" ] && fail "the station wrote to stderr"
  return 0
}

# --- the station on a COM port whose TNC is the standalone emulator $tncemu
# on a pseudo-terminal, reached through the link $work/com1 -----------------

# A fresh drive C as new_station makes it; at exit the emulator ($emu_pid)
# goes too, and a test's own test_cleanup runs first when it has one.
new_emulator_station() {  # template dir, name for the folder
  work=$(mktemp -d "/tmp/qx-$2-XXXXXX")
  emu_pid=""
  trap 'command -v test_cleanup >/dev/null && test_cleanup
        tmux kill-session -t "$session" 2>/dev/null
        [ -n "$emu_pid" ] && kill "$emu_pid" 2>/dev/null
        rm -rf "$work"' EXIT
  station="$work/c/QX"
  install_template "$1" "$station"
}

# Starts the emulator on a new pseudo-terminal with the given options (its
# radio among them), its output in $work/emu.out, and waits up to ten
# seconds for its link.
start_emulator() {  # tncemu options
  rm -f "$work/emu.out"
  "$tncemu" --pty --link "$work/com1" "$@" > "$work/emu.out" 2>&1 &
  emu_pid=$!
  i=0
  while [ $i -lt 100 ] && [ ! -e "$work/com1" ]; do sleep 0.1; i=$((i + 1)); done
  [ -e "$work/com1" ] || { cat "$work/emu.out"; fail "the emulator's link"; }
}
# Ends the emulator (SIGTERM unless told otherwise) and waits for it.
stop_emulator() {  # [signal]
  kill "-${1:-TERM}" "$emu_pid"
  wait "$emu_pid" 2>/dev/null
  emu_pid=""
}

# Makes the station's port 1 COM1 on the emulator's link (or on DEVICE),
# at 9600 baud (the template's rate) or at BAUD.
use_com_port() {  # [baud] [device]
  sed -e 's/^tnc1=0 /tnc1=1 /' -e '/^emu1=/d' -e "s/^com1_par=.*/com1_par=8 N 1 ${1:-9600}/" \
    "$station/CONFIG.INI" > "$work/cfg"
  printf 'com1_dev=%s\r\n' "${2:-$work/com1}" >> "$work/cfg"
  mv "$work/cfg" "$station/CONFIG.INI"
}
