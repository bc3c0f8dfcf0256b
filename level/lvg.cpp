// Reading and writing the level-group file.
#include "level/lvg.h"

#include <allegro.h>

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "level/levelwindow.h"
#include "platform/process_end.h"
#include "shell/screen.h"
#include "xo/xofile.h"
#include "xo/xofile_read.h"
#include "level/lvg_convert.h"
#include "level/lvg_safe.h"
#include "xo/xochunk_write.h"
#include "xo/xofile_safe.h"
#include "xo/xoutil.h"
#include "shell/settings.h"

// Shared by every open, serialize and close call below: version and scheme steer which fields the
// serializers expect, the count and group word feed the header, and outer holds the file beneath a
// chunk being read.
LvgFileState lvgFile = {0, 0, 0, 0, nullptr};

namespace {

// How much of the last header read was there: 0 nothing, 1 the version,
// 2 the version and the scheme (implied plain before version 7).
int32_t headerFieldsRead = 0;
// The file lvgOpenWrite opened by its name, closed with the chunk.
int ownedWriteFd = -1;
// Called by lvgSerializeGroup before each level it reads; null reports nothing.
LvgLoadProgressFn loadProgress = nullptr;

// Evaluates expr once and returns its code from the enclosing function when it is negative; the
// do/while(0) makes the macro a single statement after an unbraced if or for, as the loops below
// use it.
#define LVG_TRY(expr)                    \
    do {                                 \
        xoError lvgTry_ = (expr);        \
        if (lvgTry_ < 0) return lvgTry_; \
    } while (0)

// One serializer does both directions; anything that is not writing is treated as reading.
bool reading(const xoSerializer* s) { return !xoSerializerWriting(s); }
// A field exists in the file when the file's version is at least the version that added it;
// lvgOpenWriteTo sets the version to LVG_VERSION, so a write holds every field up to version 7.
bool present(int32_t sinceVersion) { return lvgFile.version >= sinceVersion; }

// A field of some versions only; reading an older file stores `absent`.
xoError optString(char** text, xoSerializer* s, int32_t since, const char* absent) {
    // Example: author is since 1, so reading a version-0 file consumes no bytes and stores a copy
    // of "".
    if (present(since)) return xoSerializeString(text, s);
    return reading(s) ? xoStrDup(text, absent) : XO_OK;
}

// Same rule for 16-bit fields: pockletsAtStart, since 1, reads as 10 from a version-0 file.
xoError optU16(uint16_t* v, xoSerializer* s, int32_t since, uint16_t absent) {
    if (present(since)) return xoSerializeU16(v, s);
    if (reading(s)) *v = absent;
    return XO_OK;
}

xoError optS32(int32_t* v, xoSerializer* s, int32_t since, int32_t absent) {
    if (present(since)) return xoSerializeS32(v, s);
    if (reading(s)) *v = absent;
    return XO_OK;
}

xoError optU8(uint8_t* v, xoSerializer* s, int32_t since, uint8_t absent) {
    if (present(since)) return xoSerializeU8(v, s);
    if (reading(s)) *v = absent;
    return XO_OK;
}

xoError optS8(int8_t* v, xoSerializer* s, int32_t since, int8_t absent) {
    if (present(since)) return xoSerializeS8(v, s);
    if (reading(s)) *v = absent;
    return XO_OK;
}

// Pins v into 0..limit; with limit 200, -5 becomes 0 and 300 becomes 200.
int32_t clampView(int32_t v, int32_t limit) { return v < 0 ? 0 : (v > limit ? limit : v); }

// The bytes of one row of squares, read at once when loading; the square
// fields are taken from it in the order the file holds them.
struct RowBytes {
    // at moves forward as square bytes are consumed; end marks how much of the row actually
    // arrived.
    const uint8_t* at;
    const uint8_t* end;
    xoError shortage;  // what running out means: the row read's own failure
};

// Bytes a square takes in a file of the version being read, and at most.
constexpr uint32_t SQUARE_BYTES_MOST = SQUARE_LAYER_COUNT * 2 + 2;
// Each layer has a kind byte, plus a tile-type byte from version 3; then a corner byte from
// version 1 and an obstacle byte from version 2. A version-2 file gives SQUARE_LAYER_COUNT + 2
// bytes per square, a version-7 file SQUARE_BYTES_MOST.
uint32_t squareBytes() {
    return static_cast<uint32_t>(SQUARE_LAYER_COUNT * (1 + present(3)) + present(1) + present(2));
}

// Reads a row of n squares into bytes; a short read keeps what came.
void readRow(RowBytes* row, uint8_t* bytes, uint32_t n, xoSerializer* s) {
    // Cleared first so a failure code built from errno below reflects this read only.
    xoClearErrno();
    long got = pack_fread(bytes, static_cast<long>(n), s->file);
    // A negative count from the read is treated as nothing read.
    if (got < 0) got = 0;
    row->at = bytes;
    row->end = bytes + got;
    row->shortage = XO_OK;
    // A short row is not yet an error: squares whose bytes arrived still load, and the first
    // square that runs out gets shortage, the I/O failure if the file reports an error, else
    // end-of-file.
    if (static_cast<uint32_t>(got) < n)
        row->shortage = pack_ferror(s->file) ? xoErrnoToFailure(XO_ERR_IO) : XO_ERR_IO_EOF;
}

// A square's byte: from the row when reading, else written as it is.
xoError squareU8(uint8_t* v, xoSerializer* s, RowBytes* row, int32_t since, uint8_t absent) {
    // Writing, or a field this version lacks, goes through optU8 (written directly, or set to
    // absent); only present fields being read come from the row buffer.
    if (!reading(s) || !present(since)) return optU8(v, s, since, absent);
    // Running out mid-row stops the level at the first square without its bytes.
    if (row->at == row->end) return row->shortage;
    *v = *row->at++;
    return XO_OK;
}

// One layer: kind and tile-type, converted and checked when read.
xoError serializeLayer(SquareLayer* layer, xoSerializer* s, RowBytes* row) {
    // Reading starts both at zero, so a file without tile types converts type 0.
    uint8_t kind = 0, type = 0;
    if (!reading(s)) {
        kind = static_cast<uint8_t>(squareLayerKind(layer));
        type = static_cast<uint8_t>(layer->tileType);
    }
    LVG_TRY(squareU8(&kind, s, row, 0, 0));
    // Tile type exists only from version 3.
    LVG_TRY(squareU8(&type, s, row, 3, 0));
    if (!reading(s)) return XO_OK;
    int32_t k = kind, t = type;
    // Old numberings are mapped to today's first, so the range checks below apply to the converted
    // kind and type.
    lvgConvertLayer(lvgFile.version, &k, &t);
    // An unused or out-of-range kind, or a tile type past the kind's state count, makes the whole
    // level corrupt.
    if (k < 0 || k >= TILE_PLACEABLE_COUNT || k == TILE_UNUSED) return XO_ERR_LVG_CORRUPT;
    if (t < 0 || t >= tileKindStateCount(k)) return XO_ERR_LVG_CORRUPT;
    squareLayerSetKind(layer, k);
    layer->tileType = t;
    return XO_OK;
}

// Reading fills every field a file holds and marks the square for drawing;
// the rest (held words, play state) is left as the fresh grid has it, zero.
xoError serializeSquare(Square* square, xoSerializer* s, RowBytes* row) {
    // Layers come first, then the corner byte, then the obstacle; this order must match the byte
    // count squareBytes gives for a row.
    for (SquareLayer& layer : square->layers) LVG_TRY(serializeLayer(&layer, s, row));
    uint8_t corners = static_cast<uint8_t>(square->flags & SQUARE_CORNER_BITS);
    LVG_TRY(squareU8(&corners, s, row, 1, 0));
    uint8_t obstacle = static_cast<uint8_t>(square->obstacle);
    LVG_TRY(squareU8(&obstacle, s, row, 2, 0));
    if (!reading(s)) return XO_OK;
    // Only the corner bits of the read byte are kept; every other flag bit is cleared.
    square->flags = corners & SQUARE_CORNER_BITS;
    // Converting an old obstacle depends on the top layer's kind, so the layers must already be
    // read.
    int32_t top = squareTopLayerIndex(square);
    int32_t topKind = top == SQUARE_NO_LAYER ? TILE_EMPTY : squareKindAt(square, top);
    int32_t o = lvgConvertObstacle(lvgFile.version, obstacle, topKind);
    if (!obstacleIsCode(o)) return XO_ERR_LVG_CORRUPT;
    square->obstacle = o;
    square->redraw = -1;
    return XO_OK;
}

// 0 is success; any other value becomes a failure built from errno, which callers clear just
// before closing.
xoError closeResult(int fileClose) {
    if (fileClose == 0) return XO_OK;
    // A flush that failed leaves the system's reason (a full disk, say).
    if (fileClose == -1) return xoErrnoToFailure(XO_ERR_IO_EOF);
    return xoErrnoToFailure(XO_ERR_IO);
}

}  // namespace

// After the header: the rest of the file is one chunk, packed or plain.
static xoError lvgOpenChunk(PACKFILE* f, xoError r, xoSerializer* s) {
    // On a good header the chunk, packed when the scheme says so, becomes s->file; on any failure,
    // passed in or from opening the chunk, f is closed here, so callers never close it themselves.
    if (r >= 0) {
        xoClearErrno();
        PACKFILE* chunk = xoOpenChunk(f, lvgFile.scheme == LVG_SCHEME_PACKED);
        if (!chunk) r = xoErrnoToFailure(XO_ERR_IO);
        else s->file = chunk;
    }
    if (r < 0) {
        pack_fclose(f);
        s->file = nullptr;
        return r;
    }
    // Kept so lvgClose can close the file beneath the chunk after closing the chunk.
    lvgFile.outer = f;
    return XO_OK;
}

// The header of a file opened for reading, then its chunk.
static xoError lvgReadHeader(PACKFILE* f, xoSerializer* s) {
    s->file = f;
    char magic[2] = {0, 0};
    xoError r = xoSerializeTag2(magic, s);
    // The two tag bytes must be 'l' then 'V'.
    if (r >= 0 && (magic[0] != 'l' || magic[1] != 'V')) r = XO_ERR_LVG_NOTLVG;
    if (r >= 0) r = xoSerializeU16(&lvgFile.version, s);
    // Older versions imply a plain scheme and carry no more header fields, so both count as read;
    // a version-5 file gives 2 with scheme left 0, while version 8 gives 1 and then fails as a
    // future version.
    if (r >= 0) headerFieldsRead = lvgFile.version < LVG_VERSION ? 2 : 1;
    if (r >= 0 && lvgFile.version > LVG_VERSION) r = XO_ERR_LVG_FUTURE;
    // Only the current version holds scheme, level count and group word in the header; older files
    // keep count and word inside the chunk.
    if (r >= 0 && lvgFile.version == LVG_VERSION) {
        r = xoSerializeU16(&lvgFile.scheme, s);
        if (r >= 0) headerFieldsRead = 2;
        if (r >= 0 && lvgFile.scheme > LVG_SCHEME_PACKED) r = XO_ERR_LVG_SCHEME;
        if (r >= 0) r = xoSerializeU16(&lvgFile.levelCount, s);
        if (r >= 0) r = xoSerializeU16(&lvgFile.groupWord, s);
    }
    return lvgOpenChunk(f, r, s);
}

// Every read starts from zeroed state, so an earlier file's version or scheme never steers this
// one's checks.
static void lvgStartRead(xoSerializer* s) {
    s->direction = 0;
    s->file = nullptr;
    lvgFile = LvgFileState{0, 0, 0, 0, nullptr};
    xoClearErrno();
    headerFieldsRead = 0;
}

xoError lvgOpenRead(const char* path, xoSerializer* s) {
    if (!path || !s) return XO_ERR_SANITY;
    lvgStartRead(s);
    PACKFILE* f = nullptr;
    xoError r = xoOpenPlainFile(path, &f, XO_ERR_IO_NOTREGULAR_READ);
    if (r < 0) return r;
    return lvgReadHeader(f, s);
}

xoError lvgOpenReadFrom(int fd, xoSerializer* s) {
    if (fd < 0 || !s) return XO_ERR_SANITY;
    lvgStartRead(s);
    PACKFILE* f = nullptr;
    xoError r = xoPackOnDescriptor(fd, F_READ, &f);
    if (r < 0) return r;
    return lvgReadHeader(f, s);
}

xoError lvgOpenWriteTo(int fd, xoSerializer* s) {
    if (fd < 0 || !s) return XO_ERR_SANITY;
    // -1 marks writing and 0 reading, as lvgStartRead and writeGroup set them.
    s->direction = -1;
    s->file = nullptr;
    lvgFile.version = LVG_VERSION;
    // An unknown scheme setting falls back to plain, so the header never names a scheme the reader
    // refuses.
    lvgFile.scheme =
        compressionschemetouseforsaving > LVG_SCHEME_PACKED ? LVG_SCHEME_PLAIN : compressionschemetouseforsaving;
    lvgFile.outer = nullptr;
    PACKFILE* head = nullptr;
    xoError r = xoPackOnDescriptor(fd, F_WRITE, &head);
    if (r < 0) return r;
    s->file = head;
    char magic[2] = {'l', 'V'};
    uint16_t version = LVG_VERSION;
    r = xoSerializeTag2(magic, s);
    if (r >= 0) r = xoSerializeU16(&version, s);
    if (r >= 0) r = xoSerializeU16(&lvgFile.scheme, s);
    // levelCount and groupWord come from lvgFile, which lvgSave fills first; a direct caller must
    // set them before opening.
    if (r >= 0) r = xoSerializeU16(&lvgFile.levelCount, s);
    if (r >= 0) r = xoSerializeU16(&lvgFile.groupWord, s);
    // The header goes out first: the chunk is written after it into the file itself.
    xoClearErrno();
    xoError closed = closeResult(pack_fclose(head));
    s->file = nullptr;
    // A failed close counts only when the header fields themselves were written; the first failure
    // wins.
    if (r >= 0) r = closed;
    PACKFILE* chunk = nullptr;
    if (r >= 0) r = xoChunkWriteOpen(fd, lvgFile.scheme == LVG_SCHEME_PACKED, &chunk);
    if (r >= 0) s->file = chunk;
    return r;
}

xoError lvgOpenWrite(const char* path, xoSerializer* s) {
    if (!path || !s) return XO_ERR_SANITY;
    xoClearErrno();
    // Opening truncates the file at once, so a write that fails later leaves it partly written.
    int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return xoErrnoToFailure(XO_ERR_IO);
    xoError r = lvgOpenWriteTo(fd, s);
    // On failure the descriptor is closed here; on success lvgClose closes it later through
    // ownedWriteFd.
    if (r < 0) close(fd);
    else ownedWriteFd = fd;
    return r;
}

xoError lvgClose(xoSerializer* s) {
    if (!s || !s->file) return XO_ERR_SANITY;
    // Closing the chunk writes it out; a descriptor lvgOpenWrite opened is then closed, and its
    // failure counts only when the chunk closed well. After lvgOpenWriteTo, ownedWriteFd stays -1,
    // so the caller's descriptor is left open.
    if (xoSerializerWriting(s)) {
        xoError r = xoChunkWriteClose(s->file);
        s->file = nullptr;
        xoClearErrno();
        if (ownedWriteFd >= 0 && close(ownedWriteFd) != 0 && r >= 0) r = xoErrnoToFailure(XO_ERR_IO);
        ownedWriteFd = -1;
        return r;
    }
    // A read without an outer file was never opened through lvgOpenChunk.
    if (!lvgFile.outer) return XO_ERR_SANITY;
    xoClearErrno();
    PACKFILE* parent = xoCloseChunk(s->file);
    xoError chunk = XO_OK;
    // The chunk counts as failed when closing returns no parent or the outer file reports an
    // error.
    if (!parent || pack_ferror(lvgFile.outer)) chunk = xoErrnoToFailure(XO_ERR_IO);
    xoClearErrno();
    // The outer file is closed even when the chunk failed, so nothing stays open.
    xoError file = closeResult(pack_fclose(lvgFile.outer));
    s->file = nullptr;
    lvgFile.outer = nullptr;
    return chunk < 0 ? chunk : file;
}

xoError lvgSerializeLevel(Level* level, xoSerializer* s) {
    if (!level || !s) return XO_ERR_SANITY;
    // Writing needs a grid; reading builds one below.
    if (!reading(s) && !level->rows) return XO_ERR_SANITY;
    LVG_TRY(xoSerializeString(&level->name, s));
    LVG_TRY(optString(&level->author, s, 1, ""));
    LVG_TRY(xoSerializeString(&level->password, s));
    LVG_TRY(xoSerializeString(&level->text, s));
    LVG_TRY(optString(&level->finishedMessage, s, 7, ""));
    // Defaults for files older than the version that added each field; releaseDelay reads as 60
    // from a version-4 file.
    LVG_TRY(optU16(&level->pockletsAtStart, s, 1, 10));
    LVG_TRY(optU16(&level->pockletTarget, s, 1, 30));
    LVG_TRY(optU16(&level->releaseDelay, s, 5, 60));
    LVG_TRY(optU16(&level->duckConstipation, s, 1, 30));
    LVG_TRY(optU16(&level->timeLimit, s, 1, 180));
    LVG_TRY(optU16(&level->speed, s, 6, 60));
    LVG_TRY(optU16(&level->maxIncubatorEggs, s, 6, 40));
    LVG_TRY(optU16(&level->hatchTime, s, 6, 180));
    LVG_TRY(optU16(&level->layTime, s, 6, 75));
    LVG_TRY(optU16(&level->superfowlLayTime, s, 6, 10));
    LVG_TRY(optU8(&level->tune, s, 7, 0));
    for (int32_t& key : level->keys) LVG_TRY(optS32(&key, s, 7, 0));
    // A file without the pool size gets 2048 from version 6 and 1024 before; a version-5 file
    // reads 1024.
    int32_t oldPool = present(6) ? 2048 : 1024;
    LVG_TRY(optS32(&level->spritePoolSize, s, 7, oldPool));

    // Width and height go through 32-bit locals, and the level's fields take them only when
    // reading.
    uint32_t width = level->width, height = level->height;
    LVG_TRY(xoSerializeU32(&width, s));
    if (reading(s)) level->width = width;
    LVG_TRY(xoSerializeU32(&height, s));
    if (reading(s)) level->height = height;
    LVG_TRY(optS32(&level->startViewX, s, 7, 0));
    LVG_TRY(optS32(&level->startViewY, s, 7, 0));
    if (reading(s)) {
        // Refused as corrupt so the salvage offer can keep the good levels.
        if (width == 0 || height == 0 || width > LEVEL_MAX_SIDE || height > LEVEL_MAX_SIDE) return XO_ERR_LVG_CORRUPT;
        int32_t limitX, limitY;
        // The stored start view is clamped into the scroll limits of a play-sized view over the
        // level's pixel size, so a start past an edge is pulled back and a negative start becomes
        // 0.
        viewScrollLimit(&limitX, &limitY, static_cast<int32_t>(width) * SQUARE_SIZE,
                        static_cast<int32_t>(height) * SQUARE_SIZE, VIEW_PLAY_WIDTH, VIEW_PLAY_HEIGHT);
        level->startViewX = clampView(level->startViewX, limitX);
        level->startViewY = clampView(level->startViewY, limitY);
        // The old grid is freed and a fresh one of the read size allocated before any square is
        // read.
        gridFree(&level->rows);
        LVG_TRY(gridAlloc(&level->rows, width, height));
    }
    // The grid is fresh (zero): each square read fills its fields, and the
    // squares from a failure on are cleared after it, so no square is
    // written twice.
    uint32_t row = 0, column = 0;
    // The board offsets and reserved byte precede the squares; if one fails, the square loop never
    // runs, and the clearing below then covers the whole grid from row 0.
    xoError r = optS8(&level->boardOffsetInitial, s, 7, 9);
    if (r >= 0) r = optS8(&level->boardOffsetNew, s, 7, 5);
    if (r >= 0) r = optU8(&level->reserved, s, 7, 0);
    // Room for the widest row of the newest version, so a row of any version fits.
    uint8_t bytes[LEVEL_MAX_SIDE * SQUARE_BYTES_MOST];
    RowBytes line = {bytes, bytes, XO_OK};
    for (; r >= 0 && row < height; ++row) {
        // Reading takes a whole row at once; writing goes square by square through the serializer.
        if (reading(s)) readRow(&line, bytes, width * squareBytes(), s);
        for (column = 0; r >= 0 && column < width; ++column) r = serializeSquare(&level->rows[row][column], s, &line);
        if (r < 0) break;
    }
    if (r < 0 && reading(s)) {
        int32_t w = static_cast<int32_t>(width), h = static_cast<int32_t>(height);
        // The failed square's column was incremented before the loop test stopped it, and the
        // break skips ++row; failing at column 4 of row 2 leaves column 5, so row 2 is cleared
        // from column 4 along with every row below.
        int32_t at = static_cast<int32_t>(row), from = static_cast<int32_t>(column) - 1;
        if (at < h) gridClearRect(level->rows, from < 0 ? 0 : from, at, w - (from < 0 ? 0 : from), 1);
        if (at + 1 < h) gridClearRect(level->rows, 0, at + 1, w, h - at - 1);
    }
    return r;
}

xoError lvgSerializeGroup(LevelGroup** holder, xoSerializer* s) {
    if (!holder || !s) return XO_ERR_SANITY;
    // The new group goes into *holder before anything is read, so a later failure leaves the
    // partial group there for the caller.
    if (reading(s)) {
        *holder = nullptr;
        LVG_TRY(groupCreate(holder));
    }
    LevelGroup* g = *holder;
    if (!g) return XO_ERR_SANITY;
    LVG_TRY(optString(&g->name, s, 1, "untitled"));
    LVG_TRY(optString(&g->author, s, 1, ""));
    LVG_TRY(xoSerializeString(&g->text, s));
    LVG_TRY(xoSerializeString(&g->password, s));
    LVG_TRY(optString(&g->finishedMessage, s, 7, GROUP_DEFAULT_FINISHED_MESSAGE));

    // From version 7 the extra data is a count followed by that many single bytes; older files
    // read as none.
    uint32_t extra = static_cast<uint32_t>(g->extraLength);
    if (present(7)) {
        LVG_TRY(xoSerializeCount(&extra, s));
        if (reading(s)) {
            g->extraLength = static_cast<int32_t>(extra);
            if (extra > 0) {
                // A zero count allocates nothing and leaves extraData as the group had it.
                g->extraData = static_cast<uint8_t*>(std::calloc(extra, 1));
                if (!g->extraData) return XO_ERR_NOMEM;
            }
        }
        // Writing a nonzero length without a buffer is refused.
        if (extra > 0 && !g->extraData) return XO_ERR_SANITY;
        for (uint32_t i = 0; i < extra; ++i) LVG_TRY(xoSerializeU8(&g->extraData[i], s));
    } else if (reading(s)) {
        g->extraLength = 0;
    }

    // When writing, count is the levelCount lvgSave put in lvgFile; a version-7 read has it from
    // the header, older files read it from the chunk below.
    uint32_t count = lvgFile.levelCount;
    if (reading(s)) {
        if (present(7)) {
            // Version 7 keeps the group word in the header; versions 3 to 6 store it as 32 bits in
            // the chunk, kept to 16; older files get 1.
            g->groupWord = lvgFile.groupWord;
        } else if (present(3)) {
            uint32_t word = 0;
            LVG_TRY(xoSerializeU32(&word, s));
            g->groupWord = static_cast<uint16_t>(word);
        } else {
            g->groupWord = 1;
        }
        if (!present(7)) {
            LVG_TRY(xoSerializeU32(&count, s));
            // Only the low 16 bits count, matching the header's 16-bit field; 0x10003 reads as 3.
            count &= 0xffff;
        }
        // The current-level byte addresses 255 levels: more is corrupt, and
        // the first 255 are kept for the salvage.
        const uint32_t most = static_cast<uint32_t>(GROUP_MAX_LEVELS);
        // A count past GROUP_MAX_LEVELS reads that many levels and then reports the file corrupt.
        uint32_t readable = count > most ? most : count;
        for (uint32_t i = 0; i < readable; ++i) {
            // A long load ends between levels once the program is told to
            // end; a save is never cut short.
            if (platformEndSignal()) return SCREEN_ERR_ENDED;
            if (loadProgress) loadProgress(static_cast<int32_t>(i), static_cast<int32_t>(readable));
            Level* level = nullptr;
            LVG_TRY(levelCreate(&level));
            xoError r = lvgSerializeLevel(level, s);
            // The level joins the group even when its read failed, so the group owns it and the
            // squares read so far stay with the group.
            groupAppendLevel(g, level);
            if (r < 0) return r;
            // Checked while its squares are still in the cache: the editor's
            // level dialogs show it for every level.
            levelKeptComplete(level);
        }
        if (count > readable) return XO_ERR_LVG_CORRUPT;
    } else {
        for (uint32_t i = 0; i < count; ++i) {
            // Writing takes each level by index up to count; a missing one is refused.
            Level* level = groupLevelAt(g, static_cast<int32_t>(i));
            if (!level) return XO_ERR_SANITY;
            LVG_TRY(lvgSerializeLevel(level, s));
        }
    }

    if (present(1)) {
        // The current level is stored as a byte index; LVG_NO_CURRENT is written when there is
        // none or the index is not below it.
        uint8_t index = LVG_NO_CURRENT;
        if (!reading(s) && g->current) {
            int32_t i = groupIndexOfLevel(g, g->current);
            if (i < LVG_NO_CURRENT) index = static_cast<uint8_t>(i);
        }
        LVG_TRY(xoSerializeU8(&index, s));
        if (reading(s)) g->current = groupLevelAt(g, index);
    } else if (reading(s)) {
        // Files before version 1 have no current byte, so the first level becomes current.
        g->current = groupFirstLevel(g);
    }
    return XO_OK;
}

void lvgSetLoadProgress(LvgLoadProgressFn fn) { loadProgress = fn; }
LvgLoadProgressFn lvgLoadProgress() { return loadProgress; }

xoError lvgLoad(LevelGroup** group, const char* path, int32_t* version, int32_t* scheme) {
    if (!group || !path) return XO_ERR_SANITY;
    *group = nullptr;
    xoClearErrno();
    xoSerializer s = {nullptr, 0};
    xoError r = lvgOpenRead(path, &s);
    // Reported even when opening failed, as far as headerFieldsRead shows: a refused scheme still
    // reports both version and scheme, a future version only the version.
    if (version && headerFieldsRead >= 1) *version = lvgFile.version;
    if (scheme && headerFieldsRead >= 2) *scheme = lvgFile.scheme;
    if (r < 0) return r;
    xoError body = lvgSerializeGroup(group, &s);
    xoError closed = lvgClose(&s);
    // The file is closed even when the body failed, and the body's failure wins.
    return body < 0 ? body : closed;
}

namespace {

// Callback for xoWriteSafely that writes the whole group into the descriptor it is given.
xoError writeGroup(int fd, void* user) {
    LevelGroup* group = static_cast<LevelGroup*>(user);
    xoSerializer s = {nullptr, -1};
    xoError r = lvgOpenWriteTo(fd, &s);
    if (r < 0) return r;
    // lvgSerializeGroup takes a holder, so the local copy's address is passed; writing never
    // changes it.
    xoError body = lvgSerializeGroup(&group, &s);
    xoError closed = lvgClose(&s);
    return body < 0 ? body : closed;
}

// Second callback for xoWriteSafely; it only runs lvgSyncAndCheck on the descriptor.
xoError checkGroup(int fd, void*) { return lvgSyncAndCheck(fd); }

}  // namespace

xoError lvgSave(LevelGroup* group, const char* path) {
    if (!group || !path) return XO_ERR_SANITY;
    // Groups with more levels than the current-level byte and the reader allow are refused before
    // anything is written.
    if (groupCountLevels(group) > GROUP_MAX_LEVELS) return XO_ERR_SANITY;
    // lvgOpenWriteTo writes these into the header and lvgSerializeGroup writes levelCount levels,
    // so both are set before the write starts.
    lvgFile.levelCount = static_cast<uint16_t>(groupCountLevels(group));
    lvgFile.groupWord = group->groupWord;
    // A link is written through, not replaced.
    return xoWriteSafely(path, writeGroup, checkGroup, group);
}

void lvgDefaultLevelDir(char* buffer) {
    // "levels/" is seven characters plus the terminator, which fits the 8 bytes of dir below.
    std::strcpy(buffer, "levels/");
    fix_filename_slashes(buffer);
}

int32_t lvgIsDefaultLevelDir(const char* path) {
    char dir[8];
    lvgDefaultLevelDir(dir);
    // Compared case-insensitively against the default directory with the platform's separators.
    return xoStrEqualNoCase(path, dir);
}
