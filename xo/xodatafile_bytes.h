// A datafile read once into memory, checked there, and loaded from there:
// what the library's objects are made of is what the check walked.
#pragma once
#include <cstdint>

#include "xo/xoerror.h"
#include "xo/xofile_read.h"

struct DATAFILE;
struct DATAFILE_PROPERTY;

// The datafile's own bytes from `start` on (its magic first): past the
// file's magic, unpacked when the file was packed as a whole (to `unpacked`
// bytes then, which count against the walk's budget).
struct xoDatafileBytes {
    xoBytes bytes;
    int64_t start;
    int64_t unpacked;
};

// The bounds of a read and walk beyond the bytes themselves: what packing
// unpacks to in all (the whole file's and each object's), how deep
// datafile objects nest.
struct xoDatafileBounds {
    int64_t unpacked;
    int32_t nesting;
};
constexpr xoDatafileBounds XO_DATAFILE_BOUNDS = {XO_READ_MOST_BYTES, 8};

// Reads the file at path once. A file that is no datafile at all is
// XO_ERR_DAT_DAMAGED; every failure is told in why, after the path.
xoError xoReadDatafileBytes(const char* path, xoDatafileBytes* out, char* why, int32_t room,
                            const xoDatafileBounds& bounds = XO_DATAFILE_BOUNDS);
// Walks the framing of every object and each object's own layout in place;
// with patchSet its raw data objects are the patch index. With result, the
// library's objects are made as the walk passes each one, with the
// library's own loader of each type as its datafile loader makes them
// (unload_datafile frees them). 0, or XO_ERR_DAT_DAMAGED (XO_ERR_NOMEM,
// XO_ERR_ENDED, an object's failure) with the reason in why; nothing is
// kept then.
xoError xoWalkDatafileBytes(const xoDatafileBytes* data, const char* path, bool patchSet, DATAFILE** result, char* why,
                            int32_t room, const xoDatafileBounds& bounds = XO_DATAFILE_BOUNDS);

// What the walk makes of an object whose bytes passed (xodatafile_build.cpp):
// the object by the loader registered for its type, or its raw bytes.
// XO_ERR_NOMEM, or another device's refusal.
xoError xoMakeDatafileObject(int32_t type, unsigned char* p, int64_t n, void** dat);
// Appends one property, its text in the current encoding as the library
// keeps it; false for want of memory.
bool xoAddDatafileProperty(DATAFILE_PROPERTY** list, int32_t type, const unsigned char* text, int64_t size);
void xoFreeDatafileProperties(DATAFILE_PROPERTY* list);
