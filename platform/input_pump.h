// X input read by the game's own loop. The library's background thread wakes
// about every millisecond to read X events; on X that reading is held, and
// the game reads the events itself when it polls its input and after it puts
// a frame on view. While no digital sound driver mixes in that thread
// (platform/sound_mixing.h moves their mixing out), the whole thread is held.
#pragma once

// Holds the background thread's reading when the window is on X (and the
// thread too when no sound mixes there); elsewhere the library keeps
// reading input by itself.
void platformInputPumpStart();
// Gives the thread back to the library.
void platformInputPumpStop();
// Reads the X events that came in and sends out what was drawn; nothing
// while the library's thread does that itself.
void platformPumpInput();
// Sleeps until X input comes, an end signal comes (platform/process_end.h)
// or ms pass, where the game reads the X input itself: 1 input came (or may
// have), 0 none came, -1 it cannot wait here (the library's thread reads the
// input).
int platformWaitForInput(int ms);
// Around a loop of the library's own (its dialogs, its file selector), which
// waits for input it does not read itself.
void platformLendInputThread();
void platformTakeBackInputThread();
// Where the pointer is in the game's window, asked of the X server: 1 with
// x and y set when it is inside, 0 when it is elsewhere, -1 when that cannot
// be asked (no X window).
int platformPointerInWindow(int* x, int* y);
