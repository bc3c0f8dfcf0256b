// The pointer on X without the library's redraw timer. Once shown, the
// library moves its pointer from a timer every 10 ms; when the X server
// draws the pointer itself that timer does nothing but wake the library's
// timer thread a hundred times a second.
#pragma once

#include <allegro.h>

// show_mouse(page), and without its timer when the system draws the pointer.
void platformShowPointer(BITMAP* page);
// Takes the timer away again after a loop of the library's own showed the
// pointer by itself.
void platformQuietPointer();
