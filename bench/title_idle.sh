#!/bin/sh
# The title screen under Xvfb: the time from start to the first drawn title
# frame, then the CPU it takes over 10 s of idling (utime + stime of all its
# threads from /proc/PID/stat, and of its main thread alone) and how often
# its main thread wakes, beside the X server's share over the same 10 s.
# The preloaded shim stops at the first title frame, so the idle figures
# are the game's own. With -v the first run's log of
# datafile opens and puts up to the title frame, and each thread's share and
# wakes a second. With -s the game plays its sound into a file (ALSA's
# default device pointed there by an .asoundrc in a home of the run's own),
# so that a digital sound driver runs as on a desktop; the file is then told
# in seconds of sound (at the mixer's default 44100 Hz, 16 bits, stereo)
# beside the seconds the game ran, and its half seconds without sound from
# the first sound on.
# usage: sh bench/title_idle.sh [-v] [-s] [GAME_DIR] [RUNS]   (GAME_DIR: build/game)
set -eu
verbose=0
sound=0
while :; do
    case "${1:-}" in
        -v) verbose=1; shift ;;
        -s) sound=1; shift ;;
        *) break ;;
    esac
done
here=$(cd "$(dirname "$0")" && pwd)
game=$(cd "${1:-$here/../build/game}" && pwd)
runs=${2:-3}
tmp=$(mktemp -d)
xvfb=
cleanup() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT
home=${HOME:-/}
if [ $sound = 1 ]; then
    home="$tmp"
    printf 'pcm.!default {\n  type file\n  slave.pcm "null"\n  file "%s"\n  format "raw"\n}\n' "$tmp/sound.raw" > "$tmp/.asoundrc"
fi
cc -O2 -shared -fPIC -o "$tmp/shim.so" "$here/first_frame_shim.c" -ldl
. "$here/xvfb_bench.sh"
threads() {
    for t in /proc/$1/task/*; do
        echo "${t##*/} $(awk '{print $14 + $15}' "$t/stat") $(awk '/_ctxt_switches/ {n += $2} END {print n}' "$t/status")"
    done
}
printf '%-4s %12s %12s %12s %14s %12s\n' run first_frame_s idle_cpu_% main_cpu_% main_wakes/s xserver_cpu_%
r=1
while [ $r -le "$runs" ]; do
    log="$tmp/frames$r"
    : > "$log"
    (cd "$game" && HOME="$home" XDG_RUNTIME_DIR= TMPDIR="$tmp" DISPLAY=":$display" PK_FRAME_LOG="$log" PK_LAUNCH_NS=$(date +%s%N) \
        LD_PRELOAD="$tmp/shim.so" exec ./pocklets >/dev/null 2>&1) &
    pid=$!
    # The first put lighting most of the window after the start-up lines.
    first=
    i=0
    while [ -z "$first" ] && [ $i -lt 200 ]; do
        first=$(awk '$4 > 0 && $4 < 0.05 {text = 1} text && $2 * $3 >= 640 * 400 && $4 > 0.5 {print $1; exit}' "$log")
        i=$((i + 1)); sleep 0.05
    done
    kill -0 $pid 2>/dev/null || { echo "the game ended early"; exit 1; }
    sleep 2
    t0=$(ticks $pid); m0=$(ticks $pid/task/$pid); s0=$(switches $pid); threads $pid > "$tmp/threads0"; x0=$(ticks $xvfb)
    sleep 10
    t1=$(ticks $pid); m1=$(ticks $pid/task/$pid); s1=$(switches $pid); threads $pid > "$tmp/threads1"; x1=$(ticks $xvfb)
    ran=$(awk -v s="$(cut -d' ' -f22 /proc/$pid/stat)" -v hz="$hz" -v up="$(cut -d' ' -f1 /proc/uptime)" 'BEGIN {printf "%.1f", up - s / hz}')
    kill $pid
    i=0
    while kill -0 $pid 2>/dev/null && [ $i -lt 30 ]; do i=$((i + 1)); sleep 0.1; done
    kill -9 $pid 2>/dev/null || true
    wait $pid 2>/dev/null || true
    share() { awk -v d=$1 -v hz="$hz" 'BEGIN {printf "%.2f", d * 100 / hz / 10}'; }
    cpu=$(share $((t1 - t0))); main=$(share $((m1 - m0))); xcpu=$(share $((x1 - x0)))
    if [ $verbose = 1 ] && [ $r = 1 ]; then
        awk -v f="${first:-0}" '$1 <= f && ($2 == "open" || $4 > 0.5)' "$log" | awk '$2 == "open" || !seen[$2 $3]++'
        join "$tmp/threads0" "$tmp/threads1" |
            awk -v hz="$hz" '{printf "thread %s %.1f%% %d wakes/s\n", $1, ($4 - $2) * 100 / hz / 10, ($5 - $3) / 10}'
    fi
    printf '%-4s %12s %12s %12s %14s %12s\n' $r "${first:-none}" "$cpu" "$main" $(((s1 - s0) / 10)) "$xcpu"
    if [ $sound = 1 ]; then
        bytes=$(wc -c < "$tmp/sound.raw" 2>/dev/null || echo 0)
        gaps=$(od -An -v -tu2 -w88200 "$tmp/sound.raw" 2>/dev/null |
            awk 'NF == 44100 { delete seen; n = 0; for (i = 1; i <= NF && n < 16; i++) if (!($i in seen)) { seen[$i]; n++ }
                               if (n >= 16) started = 1; else if (started) gaps++; pieces++ }
                 END { printf "%d of %d", gaps, pieces }')
        echo "     sound mixed into the file: $((bytes / 1024)) KiB, $(awk -v b="$bytes" 'BEGIN {printf "%.1f", b / 176400}') s of sound in $ran s; half seconds without sound: $gaps"
        rm -f "$tmp/sound.raw"
    fi
    r=$((r + 1))
done
