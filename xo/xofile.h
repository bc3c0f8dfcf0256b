// File helpers: errno codes, existence, datafile and picture loading. Copies
// are xoCopySafely's (xo/xofile_safe.h).
#pragma once
#include <cstdint>

#include "xo/xoerror.h"

struct DATAFILE;
struct BITMAP;
struct RGB;
struct PACKFILE;

// Codes of the IO module.
constexpr xoError XO_ERR_IO = static_cast<xoError>(0x80002000u);
constexpr xoError XO_ERR_IO_EOF = static_cast<xoError>(0x80002001u);
constexpr xoError XO_ERR_IO_LOWLEVEL = static_cast<xoError>(0x80002002u);
constexpr xoError XO_ERR_IO_EXISTS = static_cast<xoError>(0x80002004u);
constexpr xoError XO_ERR_IO_NOPERMISSION = static_cast<xoError>(0x80002005u);
constexpr xoError XO_ERR_IO_BUSY = static_cast<xoError>(0x80002006u);
constexpr xoError XO_ERR_IO_TOOBIG = static_cast<xoError>(0x80002007u);
constexpr xoError XO_ERR_IO_ISDIR = static_cast<xoError>(0x80002008u);
constexpr xoError XO_ERR_IO_NOTDIR = static_cast<xoError>(0x80002009u);
constexpr xoError XO_ERR_IO_MFILE = static_cast<xoError>(0x8000200Au);
constexpr xoError XO_ERR_IO_NFILE = static_cast<xoError>(0x8000200Bu);
constexpr xoError XO_ERR_IO_MLINK = static_cast<xoError>(0x8000200Cu);
constexpr xoError XO_ERR_IO_NODEV = static_cast<xoError>(0x8000200Du);
constexpr xoError XO_ERR_IO_NXIO = static_cast<xoError>(0x8000200Eu);
constexpr xoError XO_ERR_IO_NOENT = static_cast<xoError>(0x8000200Fu);
constexpr xoError XO_ERR_IO_NOSPC = static_cast<xoError>(0x80002010u);
constexpr xoError XO_ERR_IO_PERM = static_cast<xoError>(0x80002011u);
constexpr xoError XO_ERR_IO_ROFS = static_cast<xoError>(0x80002012u);
constexpr xoError XO_ERR_IO_INVAL = static_cast<xoError>(0x80002013u);
constexpr xoError XO_ERR_IO_BADF = static_cast<xoError>(0x80002014u);
constexpr xoError XO_ERR_IO_XDEV = static_cast<xoError>(0x80002015u);
constexpr xoError XO_ERR_IO_NAMETOOLONG = static_cast<xoError>(0x80002016u);
constexpr xoError XO_ERR_IO_NOTEMPTY = static_cast<xoError>(0x80002017u);
constexpr xoError XO_ERR_IO_LOOP = static_cast<xoError>(0x80002018u);
constexpr xoError XO_ERR_IO_QUOTA = static_cast<xoError>(0x80002019u);
// A pipe, device or socket where a file is to be written or copied.
constexpr xoError XO_ERR_IO_NOTREGULAR = static_cast<xoError>(0x8000201Au);
// A pipe, device or socket where a file is to be read.
constexpr xoError XO_ERR_IO_NOTREGULAR_READ = static_cast<xoError>(0x80002020u);
// A picture file whose header or data the library's decoder would misread.
constexpr xoError XO_ERR_IO_PICTURE_DAMAGED = static_cast<xoError>(0x80002040u);
// A save's temporary that something else replaced while it was written.
constexpr xoError XO_ERR_IO_TEMP_REPLACED = static_cast<xoError>(0x80002030u);
// Codes of the level-group format (same module).
constexpr xoError XO_ERR_LVG_NOTLVG = static_cast<xoError>(0x80002101u);
constexpr xoError XO_ERR_LVG_FUTURE = static_cast<xoError>(0x80002102u);
constexpr xoError XO_ERR_LVG_SCHEME = static_cast<xoError>(0x80002103u);
constexpr xoError XO_ERR_LVG_CORRUPT = static_cast<xoError>(0x80002104u);

xoError xoErrnoToError();
// Like xoErrnoToError, but never 0: a failure with errno unset is `fallback`.
xoError xoErrnoToFailure(xoError fallback);
// Clears errno and Allegro's own copy before a call whose failure reads them.
void xoClearErrno();
xoError xoIoRegisterErrors();
void xoIoShutdown();

int32_t xoStrEqualNoCase(const char* a, const char* b);

xoError xoFileExists(const char* path, int32_t* exists);
xoError xoDeleteFile(const char* path);
xoError xoRenameFile(const char* oldPath, const char* newPath);
// Opens an existing plain file for reading through Allegro. A folder is
// XO_ERR_IO_ISDIR, a pipe, device or socket `notAFile`; none of them is
// opened or read, so none can block. The file is read whole once
// (xoReadPlainFile), up to the end it really has, and the reader reads
// those bytes; open chunks of it with xoOpenChunk.
xoError xoOpenPlainFile(const char* path, PACKFILE** file, xoError notAFile);
// What a file's mode says to a reader or writer: 0 for a regular file,
// XO_ERR_IO_ISDIR for a folder, `notAFile` for a pipe, device or socket.
xoError xoPlainFileKind(unsigned mode, xoError notAFile);
// 0 when path names a regular file or nothing (after links); else as
// xoPlainFileKind.
xoError xoCheckPlainFile(const char* path, xoError notAFile);

typedef void (*xoDatafileErrorHandler)(const char* path, xoError error);
void xoSetDatafileErrorHandler(xoDatafileErrorHandler handler);
// Tells the handler, when one is set, that the datafile at path failed with error.
void xoReportDatafileError(const char* path, xoError error);
// Walks a datafile's framing without loading it: a damaged or truncated file
// gives XO_ERR_DAT_DAMAGED, a folder XO_ERR_IO_ISDIR, a pipe, device or
// socket XO_ERR_IO_NOTREGULAR_READ, each with a reason in why; a missing file
// gives 0.
xoError xoCheckDatafile(const char* path, char* why, int32_t room);
// The datafile read once, checked as xoCheckDatafile does, and made from
// the bytes checked. A failure is logged and reported to the handler,
// except XO_ERR_ENDED (told to end while it was read).
xoError xoLoadDatafile(DATAFILE** result, const char* path);
void xoUnloadDatafile(DATAFILE* datafile);

// A picture whose header or data does not hold together (xo/xopicture_layout.h)
// is XO_ERR_IO_PICTURE_DAMAGED, before the library's decoder sees it.
xoError xoLoadPcx(BITMAP** result, const char* path);
xoError xoSavePcx(BITMAP* bitmap, const char* path, const RGB* palette);
// As xoLoadPcx, for the types the library decodes from memory (pcx, bmp,
// tga, by the name's extension); another extension is XO_ERR_IO_INVAL.
xoError xoLoadBitmap(BITMAP** result, const char* path);
