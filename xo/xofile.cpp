// File helpers: errno codes, existence, copying, datafile and picture loading.
#include "xo/xofile.h"

#include "xo/xodatafile_bytes.h"
#include "xo/xodatafile_layout.h"
#include "xo/xofile_read.h"
#include "xo/xofile_safe.h"
#include "xo/xopicture_layout.h"

#include <allegro.h>
#include <allegro/internal/aintern.h>  // _pack_fdopen: Allegro's reader on an open file

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Registered in this order by xoIoRegisterErrors, so each code here gets the text beside it; a new
// IO code needs a row here as well as a constant in xo/xofile.h, or xoGetErrorString has no text
// for it.
const xoErrorText IO_ERRORS[] = {
    {XO_ERR_IO, "Something went wrong with the IO."},
    {XO_ERR_IO_EOF, "End of file."},
    {XO_ERR_DAT_DAMAGED, "The datafile is truncated or damaged."},
    {XO_ERR_DAT_CONTENT,
     "The datafile does not hold the objects the game needs: it is damaged, or another datafile is in its place."},
    {XO_ERR_IO_LOWLEVEL,
     "A low-level IO failure occured (eg. damaged media, damaged FAT, hardware not working, etc.)."},
    {XO_ERR_IO_EXISTS, "File already exists."},
    {XO_ERR_IO_NOPERMISSION,
     "No Permission (permission denied). Perhaps you attempted to write to a read-only file, read a file "
     "without permission to read, write to a locked file, remove a non-empty directory, or open a directory "
     "as if it were a file, etc."},
    {XO_ERR_IO_BUSY, "Device is currently busy."},
    {XO_ERR_IO_TOOBIG, "File is too big."},
    {XO_ERR_IO_ISDIR, "It's a directory - you cannot do that with a directory."},
    {XO_ERR_IO_NOTDIR, "It's not a directory - you cannot do that with a non-directory."},
    {XO_ERR_IO_MFILE, "Toomany open files in this process. Try closing some files."},
    {XO_ERR_IO_NFILE,
     "Toomany open files in the entire system. Try closing some files in other applications, or closing "
     "some other applications."},
    {XO_ERR_IO_MLINK, "Toomany links."},
    {XO_ERR_IO_NODEV,
     "The wrong type of device was given to a function that expects a particular sort of device (eg. an "
     "invalid operation for the type of drive)."},
    {XO_ERR_IO_NXIO,
     "No such device or address. An operation attempted to reference a device (not a disk drive) that is "
     "invalid, non-existent or it's device file not correctly installed, or access a disk drive that exists "
     "but is empty."},
    {XO_ERR_IO_NOENT, "The file or directory specified does not exist (no such entity)."},
    {XO_ERR_IO_NOSPC, "No more space on the device (device full). Use another device, or (re)move any unwanted files."},
    {XO_ERR_IO_PERM, "Operation not permitted (or access to a resource was denied)."},
    {XO_ERR_IO_ROFS, "Attempting to write to a read-only filesystem."},
    {XO_ERR_IO_INVAL,
     "Invalid argument to an IO related function. Perhaps the drive-identifier was invalid, or \".\" or "
     "\"..\" was used as one of the arguments instead of a path, or the path contained an illegal character, "
     "etc."},
    {XO_ERR_IO_BADF,
     "Bad file descriptor. eg. IO on a descriptor that has been closed or reading from a descriptor open "
     "only for writing (or vice versa)."},
    {XO_ERR_IO_XDEV, "An attempt to make an improper link across file systems was detected."},
    {XO_ERR_IO_NAMETOOLONG, "Name to long. This could be the result of a filename/path being too long."},
    {XO_ERR_IO_NOTEMPTY,
     "Directory not empty, where an empty directory was expected. Typically, this error occurs when you are "
     "trying to delete a directory."},
    {XO_ERR_IO_LOOP,
     "Too many levels of symbolic links. Usually means encountered link loop (link1 -> link2, link2 -> "
     "link1)."},
    {XO_ERR_IO_QUOTA, "You have exceeded your disk-quota. Please reduce your disk-usage and try again."},
    {XO_ERR_IO_NOTREGULAR,
     "It's not a regular file but a pipe, a device or a socket - it cannot be saved over or copied."},
    {XO_ERR_IO_NOTREGULAR_READ, "It's not a regular file but a pipe, a device or a socket - it cannot be read."},
    {XO_ERR_IO_PICTURE_DAMAGED, "The picture file is truncated or damaged."},
    {XO_ERR_IO_TEMP_REPLACED,
     "The save's temporary file was replaced by another file or a link while it was written, so nothing was "
     "saved. Someone else can write in this folder: save somewhere only you can."},
    {XO_ERR_LVG_NOTLVG, "File is not a valid .LVG file."},
    {XO_ERR_LVG_FUTURE,
     "Attempting to read in future version of LVG file-format. This file was designed for a future version "
     "of Pocklets. Update Pocklets!"},
    {XO_ERR_LVG_SCHEME,
     "Attempting to read in a LVG file that uses an un-supported compression-scheme. Get hold of a version "
     "of Pocklets that supports this compression scheme!"},
    {XO_ERR_LVG_CORRUPT, "The file you are reading has corrupt data!"},
};

// One row of the errno map: the errno value and the IO module code it becomes.
struct ErrnoCode {
    int err;
    xoError code;
};

// Scanned in order by xoErrnoToError, so the first row with a matching errno wins; an errno
// missing from this list, ENOMEM among them, becomes plain XO_ERR_IO.
const ErrnoCode ERRNO_CODES[] = {
    {EPERM, XO_ERR_IO_PERM},         {ENOENT, XO_ERR_IO_NOENT},
    {EIO, XO_ERR_IO_LOWLEVEL},       {ENXIO, XO_ERR_IO_NXIO},
    {EBADF, XO_ERR_IO_BADF},         {EACCES, XO_ERR_IO_NOPERMISSION},
    {EBUSY, XO_ERR_IO_BUSY},         {EEXIST, XO_ERR_IO_EXISTS},
    {EXDEV, XO_ERR_IO_XDEV},         {ENODEV, XO_ERR_IO_NODEV},
    {ENOTDIR, XO_ERR_IO_NOTDIR},     {EISDIR, XO_ERR_IO_ISDIR},
    {EINVAL, XO_ERR_IO_INVAL},       {ENFILE, XO_ERR_IO_NFILE},
    {EMFILE, XO_ERR_IO_MFILE},       {EFBIG, XO_ERR_IO_TOOBIG},
    {ENOSPC, XO_ERR_IO_NOSPC},       {EROFS, XO_ERR_IO_ROFS},
    {EMLINK, XO_ERR_IO_MLINK},       {ENAMETOOLONG, XO_ERR_IO_NAMETOOLONG},
    {ENOTEMPTY, XO_ERR_IO_NOTEMPTY}, {ELOOP, XO_ERR_IO_LOOP},
    {EDQUOT, XO_ERR_IO_QUOTA},
};

// Set by xoSetDatafileErrorHandler; while it is null, xoReportDatafileError does nothing.
xoDatafileErrorHandler gDatafileErrorHandler = nullptr;

// Allegro keeps its own errno pointer once it is installed.
int& currentErrno() { return (allegro_errno != nullptr) ? *allegro_errno : errno; }
// Allegro's copy first and the C library's errno when that is zero, so a failure recorded in only
// one of them is still seen.
int readErrno() {
    int e = currentErrno();
    return e != 0 ? e : errno;
}

// A failed load with errno unset is still a failure.
xoError loadFailure() {
    // ENOMEM is not in ERRNO_CODES, so it is caught here to give XO_ERR_NOMEM instead of
    // XO_ERR_IO; with errno unset the result is XO_ERR_GENERIC.
    if (readErrno() == ENOMEM) return XO_ERR_NOMEM;
    return xoErrnoToFailure(XO_ERR_GENERIC);
}

// A picture is read once from what the name holds, its layout walked, then
// decoded from those bytes: a pipe or a file swapped in later cannot reach
// the decoder, nor can a header the decoder would write past its bitmap by.
using PictureLoader = BITMAP* (*)(PACKFILE*, RGB*);
using PictureLayout = bool (*)(const unsigned char*, int64_t);

// The extension is matched without regard to case; layout must accept the bytes before load is
// given them.
struct PictureType {
    const char* extension;
    PictureLoader load;
    PictureLayout layout;
};

// The picture types the library decodes from a packed file.
const PictureType PICTURE_TYPES[] = {
    {"pcx", load_pcx_pf, xoPcxLayout}, {"bmp", load_bmp_pf, xoBmpLayout}, {"tga", load_tga_pf, xoTgaLayout}};

// Reads the file into memory, checks its layout, then decodes from those bytes; *result is null on
// every failure.
xoError loadPicture(BITMAP** result, const char* path, const PictureType& type) {
    if (!result || !path) return XO_ERR_SANITY;
    *result = nullptr;
    xoBytes bytes;
    // A pipe, device or socket gives XO_ERR_IO_NOTREGULAR and is never opened.
    xoError r = xoReadPlainFile(path, &bytes, XO_ERR_IO_NOTREGULAR);
    if (r < 0) return r;
    // The bytes are still ours here, so they are freed before the damaged code goes back.
    if (!type.layout(bytes.data, bytes.size)) {
        xoFreeBytes(&bytes);
        return XO_ERR_IO_PICTURE_DAMAGED;
    }
    // With owned set, the memory file frees the bytes on close, and also when it cannot be made,
    // so a null here needs no free.
    PACKFILE* f = xoOpenMemoryFile(bytes.data, bytes.size, true);
    if (!f) return XO_ERR_NOMEM;
    // Cleared so that a null from the decoder is judged only by what the decoder left in errno.
    xoClearErrno();
    *result = type.load(f, nullptr);
    pack_fclose(f);
    return *result ? XO_OK : loadFailure();
}

// Carries the bitmap and palette through xoWriteSafely's user pointer to writePcx.
struct PcxPicture {
    BITMAP* bitmap;
    const RGB* palette;
};

// The picture into the safe write's temporary; a failed last flush counts.
xoError writePcx(int fd, void* user) {
    const PcxPicture* picture = static_cast<const PcxPicture*>(user);
    PACKFILE* f = nullptr;
    xoError r = xoPackOnDescriptor(fd, F_WRITE, &f);
    if (r < 0) return r;
    xoClearErrno();
    // save_pcx_pf gives 0 on success; any other value is a failure, the mapped errno or XO_ERR_IO
    // when errno is unset.
    r = save_pcx_pf(f, picture->bitmap, picture->palette) == 0 ? XO_OK : xoErrnoToFailure(XO_ERR_IO);
    // The close flushes the last bytes, so a failed close turns success into failure, while an
    // earlier failure keeps its own code.
    if (pack_fclose(f) != 0 && r >= 0) r = xoErrnoToFailure(XO_ERR_IO);
    return r;
}

// On the disk and not empty before it replaces the old picture.
xoError checkPicture(int fd, void*) {
    xoClearErrno();
    struct stat st;
    // fsync comes first, so the size fstat reports is that of data already on the disk; a zero
    // size gives XO_ERR_IO_EOF, so an empty picture is never accepted.
    if (fsync(fd) != 0 || fstat(fd, &st) != 0) return xoErrnoToFailure(XO_ERR_IO);
    return st.st_size == 0 ? XO_ERR_IO_EOF : XO_OK;
}

}  // namespace

// 0 when errno is unset; otherwise the code from ERRNO_CODES, so EACCES gives
// XO_ERR_IO_NOPERMISSION, and XO_ERR_IO for anything not listed.
xoError xoErrnoToError() {
    int e = readErrno();
    if (e == 0) return XO_OK;
    for (const ErrnoCode& row : ERRNO_CODES)
        if (row.err == e) return row.code;
    return XO_ERR_IO;
}

// For example, errno unset with fallback XO_ERR_IO gives XO_ERR_IO, while errno ENOSPC gives
// XO_ERR_IO_NOSPC whatever the fallback is.
xoError xoErrnoToFailure(xoError fallback) {
    xoError r = xoErrnoToError();
    return (r < 0) ? r : fallback;
}

xoError xoIoRegisterErrors() {
    // The count comes from the array's size, so adding a row needs no other change.
    return xoRegisterErrorTable(IO_ERRORS, static_cast<int32_t>(sizeof IO_ERRORS / sizeof IO_ERRORS[0]));
}

void xoIoShutdown() {}

int32_t xoStrEqualNoCase(const char* a, const char* b) {
    // A null on either side counts as unequal, even when both are null.
    if (!a || !b) return 0;
    return strcasecmp(a, b) == 0 ? 1 : 0;
}

// *exists is -1 for anything stat finds that is not a folder (a pipe or device included) and 0 for
// a folder or for nothing; stat follows links, so a link to nothing is 0.
xoError xoFileExists(const char* path, int32_t* exists) {
    if (!path || !exists) return XO_ERR_SANITY;
    // The exact name: Allegro's own check would match wildcards.
    xoClearErrno();
    struct stat st;
    if (stat(path, &st) == 0) {
        *exists = S_ISDIR(st.st_mode) ? 0 : -1;
        return XO_OK;
    }
    *exists = 0;
    // A missing name or a missing folder on the way is no error: errno is cleared so that a later
    // check does not read it.
    if (errno == ENOENT || errno == ENOTDIR) {
        xoClearErrno();
        return XO_OK;
    }
    // Any other stat failure, such as EACCES on a folder of the path, is returned with *exists
    // left at 0.
    return xoErrnoToFailure(XO_ERR_IO);
}

xoError xoDeleteFile(const char* path) {
    if (!path) return XO_ERR_SANITY;
    xoClearErrno();
    // Allegro's delete_file gives 0 on success.
    if (delete_file(path) == 0) return XO_OK;
    return xoErrnoToFailure(XO_ERR_IO);
}

xoError xoRenameFile(const char* oldPath, const char* newPath) {
    if (!oldPath || !newPath) return XO_ERR_SANITY;
    xoClearErrno();
    // On POSIX an existing newPath is replaced in one step.
    if (std::rename(oldPath, newPath) == 0) return XO_OK;
    return xoErrnoToFailure(XO_ERR_IO);
}

xoError xoPlainFileKind(unsigned mode, xoError notAFile) {
    // Folders are tested first, so they always get XO_ERR_IO_ISDIR and never `notAFile`.
    if (S_ISDIR(mode)) return XO_ERR_IO_ISDIR;
    return S_ISREG(mode) ? XO_OK : notAFile;
}

xoError xoCheckPlainFile(const char* path, xoError notAFile) {
    if (!path) return XO_ERR_SANITY;
    struct stat st;
    // So a missing name passes here and fails in the open that follows, with its own errno.
    if (stat(path, &st) != 0) return XO_OK;  // the open says why
    return xoPlainFileKind(st.st_mode, notAFile);
}

// The file is read whole and the reader works only on those bytes; the memory file owns them and
// frees them when it is closed.
xoError xoOpenPlainFile(const char* path, PACKFILE** file, xoError notAFile) {
    if (!path || !file) return XO_ERR_SANITY;
    *file = nullptr;
    xoBytes bytes;
    xoError r = xoReadPlainFile(path, &bytes, notAFile);
    if (r < 0) return r;
    *file = xoOpenMemoryFile(bytes.data, bytes.size, true);
    return *file ? XO_OK : XO_ERR_NOMEM;
}

// A later call replaces the handler; null turns the reports off.
void xoSetDatafileErrorHandler(xoDatafileErrorHandler handler) { gDatafileErrorHandler = handler; }

void xoReportDatafileError(const char* path, xoError error) {
    if (gDatafileErrorHandler) gDatafileErrorHandler(path, error);
}

xoError xoLoadDatafile(DATAFILE** result, const char* path) {
    if (!result || !path) return XO_ERR_SANITY;
    *result = nullptr;
    // Read once, and made from those bytes as they are walked: the library's
    // own loader reads past the end of a truncated file, and would read the
    // name again, whatever stands there by then.
    char why[512];
    xoDatafileBytes data;
    // Both the read and the walk write their reason for a failure into why, which is logged below.
    xoError r = xoReadDatafileBytes(path, &data, why, sizeof why);
    if (r >= 0) {
        r = xoWalkDatafileBytes(&data, path, false, result, why, sizeof why);
        // Freed whatever the walk gave, so the DATAFILE it made does not point into these bytes.
        xoFreeBytes(&data.bytes);
    }
    // Success and XO_ERR_ENDED go back without a log line or a handler call.
    if (r >= 0 || r == XO_ERR_ENDED) return r;  // told to end: nothing to report
    xoLog("%s", why);
    xoReportDatafileError(path, r);
    return r;
}

void xoUnloadDatafile(DATAFILE* datafile) {
    // A null datafile is ignored.
    if (datafile) unload_datafile(datafile);
}

// Index 0 is the pcx row of PICTURE_TYPES, so reordering that table changes what this loads.
xoError xoLoadPcx(BITMAP** result, const char* path) { return loadPicture(result, path, PICTURE_TYPES[0]); }

xoError xoSavePcx(BITMAP* bitmap, const char* path, const RGB* palette) {
    if (!bitmap || !path) return XO_ERR_SANITY;
    PcxPicture picture = {bitmap, palette};
    // The picture is written into the safe write's temporary by writePcx and checked by
    // checkPicture.
    return xoWriteSafely(path, writePcx, checkPicture, &picture);
}

xoError xoLoadBitmap(BITMAP** result, const char* path) {
    if (!result || !path) return XO_ERR_SANITY;
    *result = nullptr;
    // get_extension gives the part after the last dot, so "title.PCX" matches "pcx"; a name with
    // no extension matches no row.
    for (const PictureType& type : PICTURE_TYPES)
        if (xoStrEqualNoCase(get_extension(path), type.extension)) return loadPicture(result, path, type);
    return XO_ERR_IO_INVAL;
}

// Allegro's pointer is null until it is installed, so its copy is cleared only when there is one.
void xoClearErrno() {
    errno = 0;
    if (allegro_errno) *allegro_errno = 0;
}
