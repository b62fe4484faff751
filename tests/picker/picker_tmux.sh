#!/bin/sh
# The picker on a real terminal: qxpick runs in a detached tmux session of
# 80x50 on a private server; the script types into it like an operator,
# changes directory twice, picks a file and checks the full path printed.
#   picker_tmux.sh QXPICK QXLNGC SOURCE_DIR
set -eu
qxpick=$1
qxlngc=$2
source_dir=$3

work=$(mktemp -d /tmp/qx-picker-tmux-XXXXXX)
server="qxpick-$$"
cleanup() {
  tmux -L "$server" kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

mkdir -p "$work/c/QX" "$work/c/WORK/SUB"
cp "$source_dir/data/station/FASTDIR.LST" "$source_dir/data/station/EDIT.LST" "$work/c/QX/"
printf 'first line of the note\r\n' > "$work/c/WORK/SUB/NOTE.TXT"
printf 'x\r\n' > "$work/c/WORK/X.TXT"
"$qxlngc" "$source_dir/data/language/english.lngsrc" "$work/ENGLISH.LNG" >/dev/null

cat > "$work/run.sh" <<RUN
#!/bin/sh
QX_DRIVE_C='$work/c' '$qxpick' --lng '$work/ENGLISH.LNG' --result '$work/out' 'C:\\QX\\*.*' 2> '$work/err'
echo \$? > '$work/rc'
RUN
chmod +x "$work/run.sh"

tmux -L "$server" -f /dev/null new-session -d -x 80 -y 50 -s pick "$work/run.sh"

screen() { tmux -L "$server" capture-pane -p -t pick 2>/dev/null || true; }
# Waits until the screen shows the text (10 s at most).
wait_for() {
  i=0
  while ! screen | grep -qF -- "$1"; do
    i=$((i + 1))
    if [ "$i" -gt 100 ]; then
      echo "timed out waiting for: $1" >&2
      screen >&2
      cat "$work/err" >&2 2>/dev/null || true
      exit 1
    fi
    sleep 0.1
  done
}
keys() { tmux -L "$server" send-keys -t pick "$@"; }

wait_for 'C:\QX'
wait_for 'FASTDIR.LST'
# A pattern with a directory changes there.
keys C-y
keys -l 'C:\WORK\*.*'
keys Enter
wait_for 'X.TXT'
wait_for '[SUB]'
# The directory list: "[..]" first, then "[SUB]".
keys Tab Tab Down Enter
wait_for 'C:\WORK\SUB'
wait_for 'NOTE.TXT'
# Back to the file list, where the note is the first entry; its preview shows.
keys BTab
wait_for 'first line of the note'
keys Enter

i=0
while [ ! -s "$work/rc" ]; do
  i=$((i + 1))
  if [ "$i" -gt 100 ]; then echo "qxpick did not end" >&2; screen >&2; exit 1; fi
  sleep 0.1
done
rc=$(cat "$work/rc")
out=$(cat "$work/out")
if [ "$rc" != 0 ] || [ "$out" != 'C:\WORK\SUB\NOTE.TXT' ]; then
  echo "qxpick ended with $rc and printed '$out'" >&2
  cat "$work/err" >&2
  exit 1
fi
echo "picked $out"
