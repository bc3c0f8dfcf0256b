// The layout of a MIDI patch set's objects: GF1 patches and the index text.
#pragma once
#include <cstdint>

#include "xo/xoerror.h"

// A GF1 patch as the library's software MIDI player reads it: its header,
// each sample's header and data inside the object, loops inside the data.
bool xoPatchLayout(const unsigned char* p, int64_t n);
// The patch index: plain text whose program and note numbers are 0-256.
bool xoPatchIndexLayout(const unsigned char* p, int64_t n);
// Walks a MIDI patch set's datafile as xoCheckDatafile does, its patches
// and its index text included.
xoError xoCheckPatchSet(const char* path, char* why, int32_t room);
