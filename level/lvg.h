// The level-group file: "lV", a version, then one Allegro packfile chunk.
#pragma once
#include <cstdint>

#include "level/levelgroup.h"
#include "xo/xofile.h"
#include "xo/xoserial.h"

constexpr uint16_t LVG_VERSION = 7;
constexpr uint16_t LVG_SCHEME_PLAIN = 0;
constexpr uint16_t LVG_SCHEME_PACKED = 1;
constexpr uint8_t LVG_NO_CURRENT = 0xff;

// The file being read or written (one at a time).
struct LvgFileState {
    uint16_t version;
    uint16_t scheme;
    uint16_t levelCount;
    uint16_t groupWord;
    PACKFILE* outer;  // the file under the chunk being read
};
extern LvgFileState lvgFile;

// A whole file into a new group. version and scheme (either may be null)
// get what the header held as far as it was read. On a failure after the
// group was made it stays in *group with what was read.
xoError lvgLoad(LevelGroup** group, const char* path, int32_t* version, int32_t* scheme);
// Told before each level a load reads: the levels read so far and the count
// to read. null (the start) tells nothing.
typedef void (*LvgLoadProgressFn)(int32_t read, int32_t count);
void lvgSetLoadProgress(LvgLoadProgressFn fn);
LvgLoadProgressFn lvgLoadProgress();
// Version 7 with the IO setting's scheme. The old file is replaced only
// once the whole group is written.
xoError lvgSave(LevelGroup* group, const char* path);

xoError lvgOpenRead(const char* path, xoSerializer* s);
// Reads the open file `fd` from its start; `fd` stays the caller's.
xoError lvgOpenReadFrom(int fd, xoSerializer* s);
// Writes straight into `path` (no safe replacement: for tests and tools).
xoError lvgOpenWrite(const char* path, xoSerializer* s);
// Writes into the open file `fd` where it stands; `fd` stays the caller's.
xoError lvgOpenWriteTo(int fd, xoSerializer* s);
// Closes the chunk and the file; the chunk's failure before the file's.
xoError lvgClose(xoSerializer* s);
xoError lvgSerializeGroup(LevelGroup** holder, xoSerializer* s);
xoError lvgSerializeLevel(Level* level, xoSerializer* s);

// "levels/" with the platform's separator; the buffer needs 8 characters.
void lvgDefaultLevelDir(char* buffer);
int32_t lvgIsDefaultLevelDir(const char* path);
