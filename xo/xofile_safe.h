// Safe replacement of a file: the name behind links, a temporary name beside
// it, and the written file checked before it is renamed over the old one.
#pragma once
#include <cstddef>
#include <string>

#include "xo/xoerror.h"

struct PACKFILE;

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
// already in the folder is opened, followed or removed. The descriptor
// holds a lock on the file for as long as it is open: the temporary of a
// running save is never taken for a leftover (xoRemoveLeftovers).
xoError xoMakeTemp(const std::string& target, std::string* temp, int* fd);
// Removes the temporaries of `target` that killed saves left: regular files
// of ours named as xoMakeTemp names them, that no open descriptor locks.
// Anything else, whatever its name, is left as it is.
void xoRemoveLeftovers(const std::string& target);
// -1 while the name `temp` still holds the file open on `fd` itself: a
// regular file, no link, the same device and inode. Else 0.
int32_t xoStillOurs(int fd, const std::string& temp);
// -1 when a file called `name` could be taken for a temporary: its last
// extension is the temporaries' own (case ignored); else 0.
int32_t xoNamesTemporary(const char* name);
// Gives the new file `fd` the mode `mode`. A file system that keeps no modes
// refuses, and the file keeps the one it gives: that is no failure.
xoError xoApplyMode(int fd, unsigned mode);
// Syncs the folder holding `path`, so a rename into it is on the disk.
void xoSyncFolder(const std::string& path);
// The reason a write into `fd` failed, when Allegro gave none (its writes
// fail as EFAULT): the system's own, found by writing on to the file;
// `failure` when writing goes on fine or the failure had a reason already.
xoError xoWriteFailure(int fd, xoError failure);
// An Allegro packed file over a second descriptor of `fd` (its own to
// close), so that the library reads or writes the open file itself and no
// name. Reading starts at the file's start, writing where `fd` stands.
xoError xoPackOnDescriptor(int fd, const char* mode, PACKFILE** file);

// The one safe write that saves and backups take: `write` fills the
// temporary beside the file behind `path` (links are followed) through its
// descriptor, `check` syncs and checks it through the same, and only then is
// it given its mode (the old file's, or what a new file gets) and renamed
// over the file, and the folder synced. Neither callback may close `fd` or
// open the temporary by a name. A target that is not a regular file is
// refused and left as it is; a temporary found replaced by anything else
// fails the write as XO_ERR_IO_TEMP_REPLACED, and what replaced it is left.
xoError xoWriteSafely(const char* path, xoError (*write)(int fd, void* user), xoError (*check)(int fd, void* user),
                      void* user);
// A copy written the same way: synced and as long as its source, with the
// source's mode and the owner's write. A source that is not a regular file
// is refused without being opened.
xoError xoCopySafely(const char* source, const char* destination);
// `size` bytes from memory written the same way: synced and as long as
// they are before the rename.
xoError xoWriteBytesSafely(const char* path, const void* bytes, size_t size);

// For tests: called with the temporary's name once it is made, written and
// checked (XO_SAFE_MADE, XO_SAFE_WRITTEN, XO_SAFE_CHECKED). Null for none.
enum { XO_SAFE_MADE, XO_SAFE_WRITTEN, XO_SAFE_CHECKED };
void xoSetSafeWriteHook(void (*hook)(int32_t point, const char* temp));
