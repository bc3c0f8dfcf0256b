// The player's pointer left where it is. On X the library puts its own
// pointer in the window's middle whenever a mode is set, and brings the
// system's pointer to its own: at once while the system draws the pointer
// (and whenever it takes the system pointer), otherwise as the pointer moves
// and a moment later (its warped mode). Here the library is told where the
// system pointer is first, and the system draws it from the mode on.
#pragma once

// set_gfx_mode, leaving the system pointer where it is; on X the system
// draws the pointer from then on where it can (enable_hardware_cursor).
int platformSetGfxMode(int card, int w, int h, int vw, int vh);
// Runs take, a call of the library's that takes the system pointer and so
// brings it to the library's own (show_os_cursor, enable_hardware_cursor),
// once the library was told where the system pointer is, with nothing able
// to move it between; take's result.
int platformTakeSystemPointer(int (*take)());
