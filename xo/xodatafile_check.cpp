// Walks a datafile before Allegro loads it: the framing of every object and
// each object's own layout (bitmap sizes against their data, font ranges and
// glyphs, sample and tune lengths, palette values, packed objects unpacked).
// Allegro's loader reads past the end of a cut file and frees twice when an
// object fails, so only a file that passes here is handed to it.
#include <allegro.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "xo/xodatafile_layout.h"
#include "xo/xofile.h"
#include "xo/xopatch_layout.h"

namespace {

typedef std::vector<unsigned char> Bytes;

// Far beyond any datafile of the game, small enough to hold in memory.
constexpr int64_t MOST_BYTES = 256 << 20;
constexpr int32_t MOST_SIDE = 16384;
constexpr int32_t MOST_NESTING = 8;

struct Cursor {
    const unsigned char* p;
    int64_t n;
    int64_t at;
    bool ok;

    bool take(int64_t k) {
        if (!ok || k < 0 || k > n - at) return ok = false;
        at += k;
        return true;
    }
    int32_t u8() { return take(1) ? p[at - 1] : 0; }
    int32_t s16() {
        if (!take(2)) return 0;
        return static_cast<int16_t>((p[at - 2] << 8) | p[at - 1]);
    }
    int32_t s32() {
        if (!take(4)) return 0;
        return static_cast<int32_t>((static_cast<uint32_t>(p[at - 4]) << 24) |
                                    (static_cast<uint32_t>(p[at - 3]) << 16) | (static_cast<uint32_t>(p[at - 2]) << 8) |
                                    p[at - 1]);
    }
};

// Unpacks an object packed on its own through Allegro's own unpacker.
struct MemoryFile {
    const unsigned char* p;
    long n, at;
};
int mfClose(void*) { return 0; }
int mfGetc(void* u) {
    MemoryFile* m = static_cast<MemoryFile*>(u);
    return m->at < m->n ? m->p[m->at++] : EOF;
}
int mfUngetc(int c, void* u) {
    MemoryFile* m = static_cast<MemoryFile*>(u);
    if (m->at == 0) return EOF;
    --m->at;
    return c;
}
long mfFread(void* buffer, long size, void* u) {
    MemoryFile* m = static_cast<MemoryFile*>(u);
    long k = size < m->n - m->at ? size : m->n - m->at;
    if (k <= 0) return 0;
    std::memcpy(buffer, m->p + m->at, static_cast<size_t>(k));
    m->at += k;
    return k;
}
int mfPutc(int, void*) { return EOF; }
long mfFwrite(AL_CONST void*, long, void*) { return 0; }
int mfFseek(void* u, int offset) {
    MemoryFile* m = static_cast<MemoryFile*>(u);
    if (offset < 0 || offset > m->n - m->at) return -1;
    m->at += offset;
    return 0;
}
int mfFeof(void* u) {
    MemoryFile* m = static_cast<MemoryFile*>(u);
    return m->at >= m->n;
}
int mfFerror(void*) { return 0; }
PACKFILE_VTABLE memoryVtable = {mfClose, mfGetc, mfUngetc, mfFread, mfPutc, mfFwrite, mfFseek, mfFeof, mfFerror};

bool unpack(const unsigned char* data, int64_t stored, int64_t expanded, Bytes* out) {
    // A match of two bytes gives at most 18: nothing packs tighter than that.
    if (expanded > MOST_BYTES || expanded > stored * 9 + 64) return false;
    MemoryFile m = {data, static_cast<long>(stored), 0};
    PACKFILE* f = pack_fopen_vtable(&memoryVtable, &m);
    if (!f) return false;
    LZSS_UNPACK_DATA* state = create_lzss_unpack_data();
    bool ok = false;
    if (state) {
        out->assign(static_cast<size_t>(expanded), 0);
        ok = expanded == 0 || lzss_read(f, state, static_cast<int>(expanded), out->data()) == expanded;
        // Allegro's loader goes on from where the unpacking stopped, not
        // from the stored size: bytes left over would be read as objects.
        ok = ok && m.at == m.n;
        free_lzss_unpack_data(state);
    }
    pack_fclose(f);
    return ok;
}

bool bitmapLayout(Cursor c, int32_t type) {
    int32_t bits = c.s16();
    if (bits < 0) bits = -bits;
    int64_t w = c.s16(), h = c.s16();
    if (!c.ok || w < 1 || h < 1 || w > MOST_SIDE || h > MOST_SIDE) return false;
    int64_t bytes = bits == 8 ? 1 : bits == 15 || bits == 16 ? 2 : bits == 24 ? 3 : bits == 32 ? 4 : 0;
    if (bytes == 0) return false;
    if (type == DAT_RLE_SPRITE) {
        int64_t size = c.s32();
        return size >= 0 && c.take(size);
    }
    return c.take(w * h * bytes);
}

bool paletteLayout(Cursor c) {
    for (int32_t i = 0; i < PAL_SIZE; ++i) {
        int32_t r = c.u8(), g = c.u8(), b = c.u8();
        c.u8();
        if (!c.ok || r > 63 || g > 63 || b > 63) return false;
    }
    return true;
}

bool fontLayout(Cursor c) {
    int32_t kind = c.s16();
    if (kind == 8 || kind == 16) return c.take(95 * kind);  // the old fixed 8 x 8 and 8 x 16 fonts
    if (kind != 0) return false;
    int32_t ranges = c.s16();
    if (!c.ok || ranges < 1 || ranges > 256) return false;
    for (int32_t r = 0; r < ranges; ++r) {
        int32_t mono = c.u8();
        int64_t begin = c.s32(), end = c.s32();
        if (!c.ok || begin < 0 || end < begin || end - begin >= 65536) return false;
        for (int64_t g = begin; g <= end; ++g) {
            int64_t w = c.s16(), h = c.s16();
            if (!c.ok || w < 0 || h < 0 || w > 1024 || h > 1024) return false;
            if (!c.take(mono ? (w + 7) / 8 * h : w * h)) return false;
        }
    }
    return true;
}

bool sampleLayout(Cursor c) {
    int32_t bits = c.s16();
    int64_t channels = bits < 0 ? 2 : 1;
    if (bits < 0) bits = -bits;
    c.s16();  // frequency
    int64_t length = c.s32();
    if (!c.ok || (bits != 8 && bits != 16) || length < 0 || length > MOST_BYTES) return false;
    return c.take(length * channels * (bits / 8));
}

bool midiLayout(Cursor c) {
    c.s16();  // divisions
    for (int32_t t = 0; t < 32; ++t) {
        int64_t length = c.s32();
        if (!c.ok || length < 0 || !c.take(length)) return false;
    }
    return true;
}

struct Walk {
    const char* path;
    char* why;
    int32_t room;
    int32_t seen;
    bool patchSet;  // its raw data objects are the patch index
};

bool objects(Cursor* c, Walk* w, int32_t depth);

bool objectLayout(int32_t type, const Bytes& data, Walk* w, int32_t depth) {
    Cursor c = {data.data(), static_cast<int64_t>(data.size()), 0, true};
    switch (type) {
        case DAT_BITMAP:
        case DAT_C_SPRITE:
        case DAT_XC_SPRITE:
        case DAT_RLE_SPRITE: return bitmapLayout(c, type);
        case DAT_PALETTE: return paletteLayout(c);
        case DAT_FONT: return fontLayout(c);
        case DAT_SAMPLE: return sampleLayout(c);
        case DAT_MIDI: return midiLayout(c);
        case DAT_FILE: return depth < MOST_NESTING && objects(&c, w, depth + 1);
        case DAT_PATCH: return xoPatchLayout(c.p, c.n);
        case DAT_DATA: return !w->patchSet || xoPatchIndexLayout(c.p, c.n);
        default: return true;  // kept as raw bytes
    }
}

bool failed(Walk* w, const char* what) {
    std::snprintf(w->why, static_cast<size_t>(w->room), "%s is truncated or damaged at object %d (%s).", w->path,
                  static_cast<int>(w->seen), what);
    return false;
}

bool objects(Cursor* c, Walk* w, int32_t depth) {
    int64_t count = c->s32();
    if (!c->ok || count < 0 || count > c->n) return failed(w, "object count");
    for (int64_t i = 0; i < count; ++i) {
        int32_t type = c->s32();
        while (c->ok && type == DAT_PROPERTY) {
            c->s32();
            int64_t size = c->s32();
            if (size < 0 || !c->take(size)) return failed(w, "property");
            type = c->s32();
        }
        int64_t stored = c->s32(), expanded = c->s32();
        if (!c->ok || stored < 0 || stored > c->n - c->at) return failed(w, "size");
        const unsigned char* start = c->p + c->at;
        c->take(stored);
        Bytes data;
        if (expanded < 0) {
            if (!unpack(start, stored, -expanded, &data)) return failed(w, "packed data");
        } else {
            if (expanded != stored) return failed(w, "size");
            data.assign(start, start + stored);
        }
        if (!objectLayout(type, data, w, depth)) return failed(w, "layout");
        if (depth == 0) ++w->seen;
    }
    return true;
}

// A whole file packed at once ("slh!") is one stream after its magic.
bool unpackWhole(const unsigned char* data, int64_t stored, Bytes* out) {
    MemoryFile m = {data, static_cast<long>(stored), 0};
    PACKFILE* f = pack_fopen_vtable(&memoryVtable, &m);
    if (!f) return false;
    LZSS_UNPACK_DATA* state = create_lzss_unpack_data();
    bool ok = state != nullptr;
    unsigned char buffer[65536];
    while (ok) {
        int n = lzss_read(f, state, static_cast<int>(sizeof buffer), buffer);
        if (n > 0) out->insert(out->end(), buffer, buffer + n);
        if (static_cast<int64_t>(out->size()) > MOST_BYTES) ok = false;
        if (n < static_cast<int>(sizeof buffer)) break;
    }
    if (state) free_lzss_unpack_data(state);
    pack_fclose(f);
    return ok;
}

xoError notADatafile(const char* path, char* why, int32_t room) {
    std::snprintf(why, static_cast<size_t>(room), "%s is not a datafile.", path);
    return XO_ERR_DAT_DAMAGED;
}

// The file's bytes, unpacked when it was packed as a whole; a file that is
// no datafile at all is told in why.
xoError readWhole(const char* path, Bytes* all, char* why, int32_t room) {
    PACKFILE* f = nullptr;
    xoError r = xoOpenPlainFile(path, &f, XO_ERR_IO_NOTREGULAR_READ);
    if (r < 0) {
        std::snprintf(why, static_cast<size_t>(room), "%s: %s", path, xoGetErrorString(r));
        return r;
    }
    Bytes raw;
    unsigned char buffer[65536];
    bool tooBig = false;
    for (;;) {
        long n = pack_fread(buffer, static_cast<long>(sizeof buffer), f);
        if (n > 0) raw.insert(raw.end(), buffer, buffer + n);
        if (static_cast<int64_t>(raw.size()) > MOST_BYTES) {
            tooBig = true;
            break;
        }
        if (n < static_cast<long>(sizeof buffer)) break;
    }
    pack_fclose(f);
    Cursor c = {raw.data(), static_cast<int64_t>(raw.size()), 0, true};
    uint32_t magic = static_cast<uint32_t>(c.s32());
    if (tooBig || !c.ok) return notADatafile(path, why, room);
    if (magic == static_cast<uint32_t>(F_NOPACK_MAGIC)) {
        all->assign(raw.begin() + 4, raw.end());
        return XO_OK;
    }
    if (magic == static_cast<uint32_t>(F_PACK_MAGIC) && unpackWhole(raw.data() + 4, c.n - 4, all)) return XO_OK;
    return notADatafile(path, why, room);
}

}  // namespace

namespace {

xoError checkWalk(const char* path, char* why, int32_t room, bool patchSet) {
    Bytes all;
    xoError r = readWhole(path, &all, why, room);
    if (r == XO_ERR_IO_NOENT) return XO_OK;  // missing files are the loader's to report
    if (r < 0) return r;
    Cursor c = {all.data(), static_cast<int64_t>(all.size()), 0, true};
    Walk w = {path, why, room, 0, patchSet};
    if (c.s32() != static_cast<int32_t>(DAT_MAGIC)) return notADatafile(path, why, room);
    if (!objects(&c, &w, 0)) return XO_ERR_DAT_DAMAGED;
    return XO_OK;
}

}  // namespace

xoError xoCheckDatafile(const char* path, char* why, int32_t room) { return checkWalk(path, why, room, false); }

xoError xoCheckPatchSet(const char* path, char* why, int32_t room) { return checkWalk(path, why, room, true); }
