// Safe replacement of a file: the name behind links, a temporary name beside
// it, and the written file checked before it is renamed over the old one.
#pragma once
#include <string>

#include "xo/xoerror.h"

// The file a save to `path` writes: symbolic links are followed, so saving
// through a link writes the file it points to.
xoError xoSaveTarget(const char* path, std::string* target);
// 0 when `target` may be written over: it is a regular file or not there.
// A folder is XO_ERR_IO_ISDIR, a pipe, device or socket XO_ERR_IO_NOTREGULAR.
// Only looks; never opens the file.
xoError xoCheckReplaceable(const std::string& target);
// Makes a new temporary file beside `target`, exclusively and under a name
// no other file has (another save of the same file included), fitted to the
// file system even when the target's own name is as long as it may be:
// the name in `temp`, the open descriptor (mode 0600) in `fd`. Nothing
// already in the folder is opened, followed or removed.
xoError xoMakeTemp(const std::string& target, std::string* temp, int* fd);
// -1 when a file called `name` could be taken for a temporary: its last
// extension is the temporaries' own (case ignored); else 0.
int32_t xoNamesTemporary(const char* name);
// Gives the new file `fd` the mode `mode`. A file system that keeps no modes
// refuses, and the file keeps the one it gives: that is no failure.
xoError xoApplyMode(int fd, unsigned mode);
// Syncs the folder holding `path`, so a rename into it is on the disk.
void xoSyncFolder(const std::string& path);
// The reason a write into `temp` failed, when Allegro gave none (its writes
// fail as EFAULT): the system's own, found by writing on to the file;
// `failure` when writing goes on fine or the failure had a reason already.
xoError xoWriteFailure(const char* temp, xoError failure);

// The one safe write that saves and backups take: `write` fills a temporary
// beside the file behind `path` (links are followed), `check` syncs and
// checks it, and only then is it renamed over the file and the folder synced.
// A target that is not a regular file is refused and left as it is.
xoError xoWriteSafely(const char* path, xoError (*write)(const char* temp, void* user),
                      xoError (*check)(const char* temp, void* user), void* user);
// A copy written the same way: synced and as long as its source. A source
// that is not a regular file is refused without being opened.
xoError xoCopySafely(const char* source, const char* destination);
