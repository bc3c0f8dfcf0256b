// The level window's lines in the debug text.
#include <algorithm>

#include "level/levelwindow.h"
#include "shell/debugtext.h"

// Prints the view's scroll position and the level square under its top-left corner to the debug
// text, ends the line, and returns the wider of the two printed widths.
int32_t viewDebugPrint() {
    int32_t w = debugTextPrintf("DrawnLevelWindow: X:%5d, Y:%5d", viewState.scrollX, viewState.scrollY);
    w = std::max(w, debugTextPrintf("Screensquare 0,0 is levelsquare: X:%3d, Y:%3d ", viewState.firstColumn,
                                    viewState.firstRow));
    debugTextNewLine();
    return w;
}
