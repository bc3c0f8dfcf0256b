// Ending the program when it is told to or when its X server goes away.
// SIGINT, SIGTERM and SIGHUP only ask: the game's loops see the request and
// unwind to the program's own exit. The graphics library's own handler
// would shut the library down in the middle of whatever the game was doing,
// under the X locks of the call it interrupted.
#pragma once

// Call just before the graphics library is installed: notes which of the
// signals the program was started with ignored (they stay ignored, where
// the library would take them over) and holds the signals back until
// platformEndPromptly.
void platformHoldEndSignals();

// Call once the graphics library is installed (or has failed to be). A lost
// X connection ends the program at once with status 1 and a line on
// standard error. SIGINT, SIGTERM and SIGHUP are noted for
// platformEndSignal; SIGQUIT runs the library's handler. After any of them
// a watchdog ends the program by SIGALRM should it not have ended within a
// few seconds (an X server that no longer answers). SIGXFSZ is ignored: a
// write past the file-size limit fails with EFBIG instead.
void platformEndPromptly();

// 0, or the first of SIGINT, SIGTERM and SIGHUP that came.
int platformEndSignal();

// A descriptor that turns readable once an end signal came, for a wait
// (poll) to end at once; -1 before platformEndPromptly, or without a pipe.
int platformEndSignalWakeFd();
