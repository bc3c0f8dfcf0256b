// The keyboard focus of the game's window on X.
#pragma once

// Where nothing gives the keyboard focus out (no window manager: the focus
// follows the pointer to whatever window it is over), the window takes it
// once it is on view, so that keys still reach the game while the pointer
// is outside it (as scrolling at the window's edge invites). Where a window
// manager has given the focus to a window, nothing is done.
void platformTakeUnclaimedFocus();
