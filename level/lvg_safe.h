// Safe replacement of a level-group file: the name behind links, a temporary
// name beside it, and the written file synced and checked before the rename.
#pragma once
#include <string>

#include "xo/xoerror.h"

// The file a save to `path` writes: symbolic links are followed, so saving
// through a link writes the file it points to.
xoError lvgSaveTarget(const char* path, std::string* target);
// The temporary name beside `target` a save writes first, the same for
// every save of it, fitting the file system even when the target's own name
// is as long as it may be.
xoError lvgTempName(const std::string& target, std::string* temp);
// Syncs a closed level-group file to the disk and reads it back: the file
// must be as long as its chunk says and the chunk must give every byte it
// claims to hold.
xoError lvgSyncAndCheck(const char* path);
// Syncs the folder holding `path`, so a rename into it is on the disk.
void lvgSyncFolder(const std::string& path);
// The reason a save into `temp` failed, when Allegro gave none (its writes
// fail as EFAULT): the system's own, found by writing on to the file;
// `failure` when writing goes on fine or the failure had a reason already.
xoError lvgWriteFailure(const char* temp, xoError failure);

// The one safe write that saves and backups take: `write` fills a temporary
// beside the file behind `path` (links are followed), `check` syncs and
// checks it, and only then is it renamed over the file and the folder synced.
xoError lvgWriteSafely(const char* path, xoError (*write)(const char* temp, void* user),
                       xoError (*check)(const char* temp, void* user), void* user);
// A backup copy written the same way: synced and as long as its source.
xoError lvgCopySafely(const char* source, const char* destination);
