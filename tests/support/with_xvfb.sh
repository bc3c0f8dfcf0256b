#!/bin/sh
# with_xvfb.sh SCREEN COMMAND [ARG...]: runs the command under an X server of
# its own (SCREEN as "640x480x24") and exits with the command's status.
# Xvfb picks the display itself (-displayfd): it takes the first number whose
# lock and socket it can claim, so runs side by side, from any number of
# test programs or builds, never race for one. -noreset: a server that
# resets when its last client leaves refuses the clients that connect
# meanwhile. The command finds the server's process id in PK_XVFB_PID.
screen=$1
shift
dir=$(mktemp -d "${TMPDIR:-/tmp}/pk_xvfb_XXXXXX") || exit 125
xpid=
finish() {
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null && wait "$xpid" 2>/dev/null
  rm -rf "$dir"
}
trap 'finish; exit 125' HUP INT TERM
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$dir/display" >"$dir/log" 2>&1 &
xpid=$!
n=
for i in $(seq 600); do
  n=$(cat "$dir/display" 2>/dev/null)
  [ -n "$n" ] && break
  kill -0 "$xpid" 2>/dev/null || break
  sleep 0.05
done
if [ -z "$n" ]; then
  echo "with_xvfb.sh: Xvfb did not start" >&2
  cat "$dir/log" >&2
  finish
  exit 125
fi
DISPLAY=:$n
PK_XVFB_PID=$xpid
export DISPLAY PK_XVFB_PID
unset XAUTHORITY
"$@"
status=$?
finish
exit $status
