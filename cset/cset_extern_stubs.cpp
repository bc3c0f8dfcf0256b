// Stand-ins for the quit transition and the level picture
// until those modules are merged in; this file goes then.
#include "cset/cset_extern.h"
#include "level/levelgroup.h"
#include "shell/screen.h"
#include "xo/xogfx.h"

xoError quitTransitionStart() {
    if (screenTop()) screenTop()->done = -1;
    return XO_OK;
}

xoError levelSaveImage() { return XO_OK; }
