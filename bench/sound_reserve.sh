#!/bin/sh
# The sound device's reserve and the effects' delay on the still title: the
# game plays its sound into a file (ALSA's default device pointed there by an
# .asoundrc in a home of the run's own, as title_idle.sh -s does), a
# preloaded shim logs the buffer the driver set up and the time and frames of
# every snd_pcm_writei, and the writes are replayed against the buffer of a
# sound card: the periods the driver asked for (PERIODS of the written size
# if the log does not tell), drained at RATE frames a second from the first
# write on, and taking a write only when it has room for all of it (as ALSA
# wakes a writer once a whole period is free; a write it would not take is
# left out, as the driver would not have made it). Told for each run, from
# its second second on: the lowest reserve (ms of sound queued just before a
# write), the stretches the buffer ran dry and their longest, the largest
# gap between writes, the writes a second and the share the full buffer
# refused, the effects' delay, on average and at the worst, and the game's
# CPU from its third second on (the title settled). An effect's delay runs
# from its play call, at any moment, to its first frame leaving the device:
# the driver mixes a period right after each write, so the call's sound is
# in the period mixed after the next write, which goes out with the write
# after that, behind what the device then holds.
# The game runs on one core (-c CORE, the last by default); with -H a busy
# loop runs pinned on that core and one on every other.
# With -k DIR each run's log of writes is kept there.
# usage: sh bench/sound_reserve.sh [-H] [-c CORE] [-d SECONDS] [-k DIR] [GAME_DIR] [RUNS]
#   (GAME_DIR: build/game, SECONDS: 30, RUNS: 3; PERIODS=5 RATE=44100)
set -eu
hogs=0
keep=
core=$(($(nproc) - 1))
seconds=30
while :; do
    case "${1:-}" in
        -H) hogs=1; shift ;;
        -c) core=$2; shift 2 ;;
        -k) keep=$2; shift 2 ;;
        -d) seconds=$2; [ "$seconds" -ge 4 ] || { echo "-d: 4 s at least"; exit 1; }; shift 2 ;;
        *) break ;;
    esac
done
here=$(cd "$(dirname "$0")" && pwd)
game=$(cd "${1:-$here/../build/game}" && pwd)
runs=${2:-3}
periods=${PERIODS:-5}
rate=${RATE:-44100}
tmp=$(mktemp -d)
xvfb=
pid=
hogPids=
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
    for h in $hogPids; do kill "$h" 2>/dev/null || true; done
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT
printf 'pcm.!default {\n  type file\n  slave.pcm "null"\n  file "%s"\n  format "raw"\n}\n' "$tmp/sound.raw" > "$tmp/.asoundrc"
cc -O2 -shared -fPIC -o "$tmp/shim.so" "$here/sound_write_shim.c" -ldl -lpthread
. "$here/xvfb_bench.sh"
if [ $hogs = 1 ]; then
    c=0
    while [ $c -lt "$(nproc)" ]; do
        taskset -c $c sh -c 'while :; do :; done' &
        hogPids="$hogPids $!"
        c=$((c + 1))
    done
fi
echo "game on core $core, busy loops: $([ $hogs = 1 ] && echo "one on each of $(nproc) cores" || echo none), load $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-4s %10s %8s %10s %10s %10s %9s %10s %10s %9s %8s\n' run lowest_ms dry dry_max_ms gap_max_ms writes/s refused delay_ms delay_max cpu_% load
r=1
while [ $r -le "$runs" ]; do
    log="$tmp/writes$r"
    : > "$log"
    (cd "$game" && HOME="$tmp" XDG_RUNTIME_DIR= TMPDIR="$tmp" DISPLAY=":$display" PK_SOUND_LOG="$log" \
        LD_PRELOAD="$tmp/shim.so" exec taskset -c "$core" ./pocklets >/dev/null 2>&1) &
    pid=$!
    i=0
    while [ ! -s "$log" ] && [ $i -lt 400 ]; do i=$((i + 1)); sleep 0.05; done
    kill -0 $pid 2>/dev/null || { echo "the game ended early"; exit 1; }
    [ -s "$log" ] || { echo "no sound was written"; exit 1; }
    # The run's seconds from the first write on; the CPU from the third,
    # once the title has settled.
    sleep 2
    t0=$(ticks $pid)
    sleep $((seconds - 2))
    t1=$(ticks $pid)
    load=$(cut -d' ' -f1 /proc/loadavg)
    kill $pid
    i=0
    while kill -0 $pid 2>/dev/null && [ $i -lt 30 ]; do i=$((i + 1)); sleep 0.1; done
    kill -9 $pid 2>/dev/null || true
    wait $pid 2>/dev/null || true
    pid=
    cpu=$(awk -v d=$((t1 - t0)) -v hz="$hz" -v s=$((seconds - 2)) 'BEGIN {printf "%.2f", d * 100 / hz / s}')
    awk -v rate="$rate" -v periods="$periods" -v r=$r -v cpu="$cpu" -v load="$load" '
        /^#/ { for (i = 2; i < NF; i += 2) dev[$i] = $(i + 1); next }
        !started {
            started = 1; start = $1; period = ("period" in dev) ? dev["period"] : $2
            size = (("periods" in dev) ? dev["periods"] : periods) * period
            if ("rate" in dev) rate = dev["rate"]
            level = 0; least = -1; writes = 0
        }
        {
            t = $1; n = $2; writes++
            if (writes > 1) {
                played = (t - last) * rate
                counted = t - start >= 1
                if (counted && t - last > gap) gap = t - last
                if (played > level) {
                    if (counted) { dry++; d = (played - level) / rate; if (d > dryMax) dryMax = d }
                    level = 0
                } else level -= played
                if (counted && (least < 0 || level < least)) least = level
            }
            last = t
            if (size - level < n) { refused++; next }
            # A play call between the two writes before this one is heard
            # when this write has played what the device holds.
            out = t + level / rate
            if (taken >= 2 && before - start >= 1) {
                span += after - before
                delaySum += (after - before) * (out - (before + after) / 2)
                if (out - before > delayMax) delayMax = out - before
            }
            before = after; after = t; taken++
            level += n
        }
        END {
            all = last - start
            printf "%-4s %10.1f %8d %10.1f %10.1f %10.1f %8.1f%% %10.1f %10.1f %9s %8s\n", r, least * 1000 / rate, dry,
                dryMax * 1000, gap * 1000, (all > 0 ? writes / all : 0), (writes ? refused * 100 / writes : 0),
                (span > 0 ? delaySum / span * 1000 : 0), delayMax * 1000, cpu, load
        }' "$log"
    [ -n "$keep" ] && cp "$log" "$keep/writes$r"
    rm -f "$tmp/sound.raw"
    r=$((r + 1))
done
