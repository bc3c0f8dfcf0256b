// A datafile read once into memory, checked there, and loaded from there:
// what the library's objects are made of is what the check walked.
#pragma once
#include <cstdint>

#include "xo/xoerror.h"
#include "xo/xofile_read.h"

struct DATAFILE;

// The datafile's own bytes from `start` on (its magic first): past the
// file's magic, unpacked when the file was packed as a whole.
struct xoDatafileBytes {
    xoBytes bytes;
    int64_t start;
};

// Reads the file at path once. A file that is no datafile at all is
// XO_ERR_DAT_DAMAGED; every failure is told in why, after the path.
xoError xoReadDatafileBytes(const char* path, xoDatafileBytes* out, char* why, int32_t room);
// Walks the framing of every object and each object's own layout in place;
// with patchSet its raw data objects are the patch index. 0, or
// XO_ERR_DAT_DAMAGED (XO_ERR_NOMEM, XO_ERR_ENDED) with the reason in why.
xoError xoCheckDatafileBytes(const xoDatafileBytes* data, const char* path, bool patchSet, char* why, int32_t room);
// The library's objects made from checked bytes with the library's own
// loader of each type, as its datafile loader makes them (unload_datafile
// frees them). XO_ERR_NOMEM, XO_ERR_ENDED, or the object's failure.
xoError xoBuildDatafile(const xoDatafileBytes* data, DATAFILE** result);
