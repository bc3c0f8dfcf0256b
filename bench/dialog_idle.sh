#!/bin/sh
# Screens and dialogs that wait for the player, under Xvfb: the game is
# started, led to each with keys, left alone there for 10 s, and the CPU its
# threads took (utime + stime from /proc/PID/stat) and its main thread's
# wakes a second are told, beside the still title's. Each case starts the
# game afresh.
#   title     the title, settled
#   about     the about box over the title, a message box (A)
#   editor    the construction set with nothing happening (C): only its
#             test light blinks
#   editsel   the same with a selection, whose ants march (a right-button drag)
#   info      the editor's group and level information, a library dialog (C, Ctrl+P)
#   selector  the editor's file selector for loading a group (C, Ctrl+L)
#   playgroup the Play group dialog of the first group (the Play board, then the group's)
#   prelevel  the level's information before it is played (then its Play group button)
#   paused    a game's "Game Paused." box (then Play level, and Space in the game)
# usage: sh bench/dialog_idle.sh [GAME_DIR] [CASES...]   (GAME_DIR: build/game)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
game=$(cd "${1:-$here/../build/game}" && pwd)
[ $# -gt 0 ] && shift
cases=${*:-title about editor editsel info selector playgroup prelevel paused}
tmp=$(mktemp -d)
xvfb=
pid=
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT
. "$here/xvfb_bench.sh"
export DISPLAY=":$display"
share() { awk -v d=$1 -v hz="$hz" 'BEGIN {printf "%.2f", d * 100 / hz / 10}'; }
press() { xdotool keydown $1; sleep 0.15; xdotool keyup $1; }
ctrl() { xdotool keydown ctrl; sleep 0.1; press $1; sleep 0.1; xdotool keyup ctrl; }
click() { xdotool mousemove $1 $2; sleep 0.1; xdotool mousedown 1; sleep 0.15; xdotool mouseup 1; }
# The Play board's button, then the first group's, with the default settings.
group() { click 337 135; sleep 2; click 294 134; sleep 2; xdotool mousemove 20 20; }
focus() { w=$(xdotool search --onlyvisible --name . 2>/dev/null | head -1); [ -n "$w" ] && xdotool windowfocus $w 2>/dev/null || true; }
printf '%-9s %10s %10s %14s\n' case cpu_% main_cpu_% main_wakes/s
for c in $cases; do
    home="$tmp/home"
    mkdir -p "$home"
    (cd "$game" && HOME="$home" XDG_RUNTIME_DIR= TMPDIR="$tmp" exec ./pocklets >/dev/null 2>&1) &
    pid=$!
    # The title settles within a few seconds of the start.
    sleep 6
    focus
    xdotool mousemove 20 20
    case $c in
        title) ;;
        about) press a ;;
        editor) press c; sleep 3 ;;
        editsel) press c; sleep 3; xdotool mousemove 100 100 mousedown 3; sleep 0.3; xdotool mousemove 200 170;
            sleep 0.3; xdotool mouseup 3; xdotool mousemove 20 20 ;;
        info) press c; sleep 3; ctrl p ;;
        selector) press c; sleep 3; ctrl l ;;
        playgroup) group ;;
        prelevel) group; click 160 376; xdotool mousemove 20 20 ;;
        paused) group; click 160 376; sleep 2; click 156 377; xdotool mousemove 20 20; sleep 3; press space ;;
        *) echo "no case $c"; exit 1 ;;
    esac
    sleep 3
    kill -0 $pid 2>/dev/null || { echo "the game ended early in $c"; exit 1; }
    t0=$(ticks $pid); m0=$(ticks $pid/task/$pid); s0=$(switches $pid)
    sleep 10
    t1=$(ticks $pid); m1=$(ticks $pid/task/$pid); s1=$(switches $pid)
    [ -n "${DIALOG_IDLE_SHOT:-}" ] && import -window root "$DIALOG_IDLE_SHOT-$c.png"
    kill $pid
    i=0
    while kill -0 $pid 2>/dev/null && [ $i -lt 30 ]; do i=$((i + 1)); sleep 0.1; done
    kill -9 $pid 2>/dev/null || true
    wait $pid 2>/dev/null || true
    pid=
    printf '%-9s %10s %10s %14s\n' $c "$(share $((t1 - t0)))" "$(share $((m1 - m0)))" $(((s1 - s0) / 10))
done
