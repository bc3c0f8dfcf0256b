# Sourced by the test scripts. timed NAME COMMAND...: runs the command,
# prints "== NAME: N s" (with $timedPrefix before NAME) and returns the
# command's status.
timed() {
  name=$1
  shift
  start=$(date +%s)
  rc=0
  "$@" || rc=$?
  echo "== ${timedPrefix:-}$name: $(($(date +%s) - start)) s"
  return $rc
}
