// Ending the program promptly when it is told to (SIGTERM, SIGINT, SIGQUIT)
// or when its X server goes away. The graphics library's own cleanup talks
// to the X server under its locks, and hangs when the server is gone or the
// signal came in the middle of an X call.
#pragma once

// Call once, after the graphics library is installed (its signal handlers
// are kept and run first). A lost X connection ends the program at once
// with status 1 and a line on standard error; a termination signal runs the
// library's handler, and ends the program by SIGALRM should that not finish
// within a few seconds.
void platformEndPromptly();
