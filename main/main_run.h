// The program's life from the single-instance guard to the exit code.
#pragma once

// The window title; the single-instance lock is named after it.
#define MAIN_WINDOW_TITLE "Pocklets - Zindo Software"

int mainRun(int argc, char** argv);
