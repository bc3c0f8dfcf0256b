// The input helpers of every driving script, as shell lines: press KEY
// [SECONDS] holds a key down, click X Y [BUTTON] [SECONDS] moves the pointer
// there and presses a button (the first unless told), ctrl KEY presses KEY
// with Ctrl held. Both hold for 0.15 s unless told: some frames even on a
// loaded machine, and short of the repeat that the game's own input starts
// on a key held longer.
#pragma once

namespace inputlines {

inline const char PRESS_AND_CLICK[] =
    "press() { xdotool keydown $1; sleep ${2:-0.15}; xdotool keyup $1; }\n"
    "click() { xdotool mousemove $1 $2; sleep 0.1; xdotool mousedown ${3:-1}; sleep ${4:-0.15}; xdotool mouseup ${3:-1}; }\n"
    "ctrl() { xdotool keydown ctrl; sleep 0.1; press $1; sleep 0.1; xdotool keyup ctrl; }\n";

}  // namespace inputlines
