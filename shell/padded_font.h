// A font that draws each line with a blank row above and below it.
#pragma once
#include <allegro.h>

// The library's lists frame their chosen row with a dotted line on the row's
// own first and last lines: with this font those fall beside the letters.
// One padded font at a time; it lasts until the next call.
FONT* guiPaddedFont(FONT* inner);
