// Messages for the player on standard output.
#pragma once

// Used in place of allegro_message where no window may open: before the GUI
// is up and after the library has been shut down.
void mainPrint(const char* format, ...) __attribute__((format(printf, 1, 2)));
