# Sourced by the idle benchmarks: an Xvfb of their own on a free display
# (its process in $xvfb, its name in $display), and the CPU readers of
# /proc. Needs $xvfb set (empty) before, for the caller's cleanup.
display=$((400 + $$ % 200))
while [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1024x768x24 -noreset -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
i=0
until xdpyinfo -display ":$display" >/dev/null 2>&1; do
    i=$((i + 1)); [ $i -gt 100 ] && { echo "Xvfb did not start"; exit 1; }
    sleep 0.05
done
hz=$(getconf CLK_TCK)
# utime + stime of a process, and its main thread's context switches.
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
switches() { awk '/_ctxt_switches/ {n += $2} END {print n}' "/proc/$1/task/$1/status"; }
