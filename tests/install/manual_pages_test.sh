#!/bin/sh
# Each installed program has a manual page whose OPTIONS name exactly the
# options its usage text names (a program without options: none on either
# side), and the page's NAME line names the program.
# usage: manual_pages_test.sh MAN_DIR NAME=PROGRAM ...
man_dir="$1"; shift
status=0
# The option words of a text: "-x" or "--word" after a blank or bracket.
options() { grep -oE '(^|[][ |(,"])--?[A-Za-z][-A-Za-z0-9]*' | sed 's/^[^-]*//' | sort -u; }
for pair in "$@"; do
  name=${pair%%=*}; program=${pair#*=}
  page="$man_dir/$name.1"
  if [ ! -f "$page" ]; then echo "FAIL: no manual page for $name"; status=1; continue; fi
  # A page that only points at another (qxkey50 at qxkey).
  target=$(sed -n 's|^\.so man1/||p' "$page")
  [ -n "$target" ] && page="$man_dir/$target"
  sed -n '/^\.SH NAME/,/^\.SH /p' "$page" | sed 's/\\-/-/g' | grep -qE "(^|[ ,])$name([ ,]|$)" ||
    { echo "FAIL: the NAME of $page does not name $name"; status=1; }
  case "$name" in
    qx|tncemu|qxrun) usage=$("$program" --help 2>&1 </dev/null) ;;
    qth|qxkey|qxkey50) usage=$("$program" 2>&1 </dev/null) ;;  # no parameters: the usage
    *) usage="" ;;  # no usage text and no options
  esac
  case "$name" in
    qx|tncemu|qxrun|qth|qxkey|qxkey50)
      printf '%s\n' "$usage" | grep -qi "usage" || { echo "FAIL: $name printed no usage"; status=1; } ;;
  esac
  from_usage=$(printf '%s\n' "$usage" | options)
  from_page=$(sed -n '/^\.SH OPTIONS/,/^\.SH /{/^\.SH /!p}' "$page" | sed 's/\\-/-/g; s/\\f[BIRP]//g' | options)
  if [ "$from_usage" != "$from_page" ]; then
    echo "FAIL: $name: the usage names [$(echo $from_usage)], its page [$(echo $from_page)]"
    status=1
  fi
done
[ $status -eq 0 ] && echo "manual pages match the usage of $# programs"
exit $status
