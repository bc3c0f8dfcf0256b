// What a stage reads from its datafile, object by object: checked once the
// file is loaded, so a damaged file or another datafile in its place is
// refused at start-up instead of crashing later.
#pragma once
#include <cstdint>

#include "xo/xoerror.h"

struct DATAFILE;

// A datafile that does not hold the objects a stage reads.
constexpr xoError XO_ERR_DAT_DAMAGED = static_cast<xoError>(0x80002201u);
constexpr xoError XO_ERR_DAT_CONTENT = static_cast<xoError>(0x80002202u);

// Objects first..last, all of one Allegro type (DAT_BITMAP, DAT_FONT, ...).
// Bounds by type, 0 for none: bitmaps (8 bits) have sides minW..maxW by
// minH..maxH and a height divisible by heightStep; fonts a text height of
// minH..maxH; samples minW..maxW sample points; binary data minW..maxW bytes.
struct xoDatafileObjects {
    int32_t first, last;
    int32_t type;
    int32_t minW, minH, maxW, maxH;
    int32_t heightStep;
    const char* what;
};

struct xoDatafileLayout {
    const char* path;
    int32_t count;  // the exact number of objects
    const xoDatafileObjects* objects;
    int32_t groups;
    xoError failure;  // the stage's code for a file that does not fit; 0 for XO_ERR_DAT_CONTENT
};

// 0 when the loaded data fits the layout; else the layout's failure code and
// the reason, naming the file and the object, in why.
xoError xoCheckDatafileObjects(const DATAFILE* data, const xoDatafileLayout* layout, char* why, int32_t room);

// xoLoadDatafile, then the check; a file that does not fit is unloaded and
// reported to the datafile error handler like a file that fails to load.
xoError xoLoadDatafileAs(DATAFILE** result, const xoDatafileLayout* layout);
