// The one walk of a datafile, for its check and for its load: the framing of
// every object and each object's own layout (bitmap sizes against their
// data, font ranges and glyphs, sample and tune lengths, palette values,
// packed objects unpacked). The library's loader reads past the end of a
// cut file and frees twice when an object fails, so the load makes each
// object (xodatafile_build.cpp) only once the walk has passed its bytes.
// Nested objects are walked where they lie; only packed ones are unpacked.
#include <allegro.h>
#include <allegro/internal/aintern.h>  // _AL_MALLOC: the library frees what it loads

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/process_end.h"
#include "xo/xodatafile_bytes.h"
#include "xo/xodatafile_layout.h"
#include "xo/xofile.h"
#include "xo/xopatch_layout.h"
#include "xo/xoshown_name.h"

namespace {

constexpr int64_t MOST_BYTES = XO_READ_MOST_BYTES;  // a sample's length
constexpr int32_t MOST_SIDE = 16384;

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
    bool patchSet;       // its raw data objects are the patch index
    int32_t nesting;     // how deep datafile objects may nest
    int64_t unpackLeft;  // packed objects unpack to no more than this in all
    bool told;           // why holds the first failure
    xoError failure;
};

bool failed(Walk* w, const char* what) {
    if (!w->told && w->failure == XO_ERR_DAT_DAMAGED)
        std::snprintf(w->why, static_cast<size_t>(w->room), "%s is truncated or damaged at object %d (%s).",
                      xoShownName(w->path), static_cast<int>(w->seen), what);
    w->told = true;
    return false;
}

bool stopped(Walk* w, xoError why) {
    if (w->told) return false;
    w->told = true;
    w->failure = why;
    std::snprintf(w->why, static_cast<size_t>(w->room), "%s: %s", xoShownName(w->path), xoGetErrorString(why));
    return false;
}

bool objects(Cursor* c, Walk* w, int32_t depth, DATAFILE** made);

// One object's bytes: its own layout, then, when building, what it is made
// into. Datafile objects are walked (and built) where they lie.
bool object(int32_t type, const unsigned char* p, int64_t n, Walk* w, int32_t depth, void** made) {
    Cursor c = {p, n, 0, true};
    if (type == DAT_FILE) {
        if (depth + 1 > w->nesting) return failed(w, "nesting");
        DATAFILE* nested = nullptr;
        bool ok = objects(&c, w, depth + 1, made ? &nested : nullptr);
        if (made) *made = nested;
        return ok;
    }
    bool fits;
    switch (type) {
        case DAT_BITMAP:
        case DAT_C_SPRITE:
        case DAT_XC_SPRITE:
        case DAT_RLE_SPRITE: fits = bitmapLayout(c, type); break;
        case DAT_PALETTE: fits = paletteLayout(c); break;
        case DAT_FONT: fits = fontLayout(c); break;
        case DAT_SAMPLE: fits = sampleLayout(c); break;
        case DAT_MIDI: fits = midiLayout(c); break;
        case DAT_PATCH: fits = xoPatchLayout(c.p, c.n); break;
        case DAT_DATA: fits = !w->patchSet || xoPatchIndexLayout(c.p, c.n); break;
        default: fits = true;  // kept as raw bytes
    }
    if (!fits) return failed(w, "layout");
    if (!made) return true;
    xoError r = xoMakeDatafileObject(type, const_cast<unsigned char*>(p), n, made);
    return r >= 0 || stopped(w, r);
}

// A list being built: freed with what it holds unless it is kept.
struct Built {
    DATAFILE* dat = nullptr;
    DATAFILE_PROPERTY* props = nullptr;
    ~Built() {
        xoFreeDatafileProperties(props);
        if (dat) unload_datafile(dat);
    }
};

// The framing of a list of objects, each object's properties, sizes and
// packing, bounded by the bytes there are, the nesting and the unpacking
// budget; with made, the list is built as it is walked.
bool objects(Cursor* c, Walk* w, int32_t depth, DATAFILE** made) {
    const int64_t count = c->s32();
    // Every object takes its type and two sizes at least.
    if (!c->ok || count < 0 || count > (c->n - c->at) / 12) return failed(w, "object count");
    Built list;
    if (made) {
        *made = nullptr;
        list.dat = static_cast<DATAFILE*>(_AL_MALLOC(sizeof(DATAFILE) * (static_cast<size_t>(count) + 1)));
        if (!list.dat) return stopped(w, XO_ERR_NOMEM);
        for (int64_t i = 0; i <= count; ++i) list.dat[i] = {nullptr, DAT_END, 0, nullptr};
    }
    for (int64_t i = 0; i < count; ++i) {
        if (platformEndSignal()) return stopped(w, XO_ERR_ENDED);
        int32_t type = c->s32();
        while (c->ok && type == DAT_PROPERTY) {
            const int32_t property = c->s32();
            const int64_t size = c->s32();
            const unsigned char* text = c->p + c->at;
            if (!c->take(size)) return failed(w, "property");
            if (made && !xoAddDatafileProperty(&list.props, property, text, size)) return stopped(w, XO_ERR_NOMEM);
            type = c->s32();
        }
        const int64_t stored = c->s32(), expanded = c->s32();
        const unsigned char* start = c->p + c->at;
        if (!c->take(stored) || (expanded >= 0 && expanded != stored)) return failed(w, "size");
        xoBytes unpacked = {nullptr, 0};
        int64_t size = stored;
        if (expanded < 0) {
            bool noMemory = false;
            if (-expanded > w->unpackLeft) return failed(w, "packed data");
            if (!xoUnpackBytes(start, stored, -expanded, &unpacked, &noMemory))
                return noMemory ? stopped(w, XO_ERR_NOMEM) : failed(w, "packed data");
            w->unpackLeft += expanded;
            start = unpacked.data;
            size = unpacked.size;
        }
        void* dat = nullptr;
        const bool ok = object(type, start, size, w, depth, made ? &dat : nullptr);
        xoFreeBytes(&unpacked);
        if (!ok) return false;
        if (made) {
            list.dat[i] = {dat, type, static_cast<long>(size), list.props};
            list.props = nullptr;
        }
        if (depth == 0) ++w->seen;
    }
    if (made) {
        *made = list.dat;
        list.dat = nullptr;
    }
    return true;
}

// A whole file packed at once ("slh!") is one stream after its magic,
// unpacked within the walk's budget.
xoError unpackWhole(const unsigned char* data, int64_t stored, int64_t budget, xoBytes* out) {
    xoUnpacked u;
    xoError r = xoUnpackUpTo(data, stored, budget, &u, true);
    if (r >= 0 && u.more) r = XO_ERR_DAT_DAMAGED;
    if (r < 0) xoFreeBytes(&u.bytes);
    *out = r < 0 ? xoBytes{nullptr, 0} : u.bytes;
    return r;
}

xoError notADatafile(const char* path, char* why, int32_t room) {
    std::snprintf(why, static_cast<size_t>(room), "%s is not a datafile.", xoShownName(path));
    return XO_ERR_DAT_DAMAGED;
}

}  // namespace

xoError xoReadDatafileBytes(const char* path, xoDatafileBytes* out, char* why, int32_t room,
                            const xoDatafileBounds& bounds) {
    if (!path || !out || !why) return XO_ERR_SANITY;
    *out = {{nullptr, 0}, 0, 0};
    xoBytes raw;
    xoError r = xoReadPlainFile(path, &raw, XO_ERR_IO_NOTREGULAR_READ);
    if (r < 0) {
        std::snprintf(why, static_cast<size_t>(room), "%s: %s", xoShownName(path), xoGetErrorString(r));
        return r;
    }
    Cursor c = {raw.data, raw.size, 0, true};
    uint32_t magic = static_cast<uint32_t>(c.s32());
    if (c.ok && magic == static_cast<uint32_t>(F_NOPACK_MAGIC)) {
        *out = {raw, 4, 0};
        return XO_OK;
    }
    r = c.ok && magic == static_cast<uint32_t>(F_PACK_MAGIC)
            ? unpackWhole(raw.data + 4, raw.size - 4, bounds.unpacked, &out->bytes)
            : XO_ERR_DAT_DAMAGED;
    out->unpacked = out->bytes.size;
    xoFreeBytes(&raw);
    if (r == XO_ERR_DAT_DAMAGED) return notADatafile(path, why, room);
    if (r < 0) std::snprintf(why, static_cast<size_t>(room), "%s: %s", xoShownName(path), xoGetErrorString(r));
    return r;
}

xoError xoWalkDatafileBytes(const xoDatafileBytes* data, const char* path, bool patchSet, DATAFILE** result, char* why,
                            int32_t room, const xoDatafileBounds& bounds) {
    if (!data || !path || !why) return XO_ERR_SANITY;
    if (result) *result = nullptr;
    Cursor c = {data->bytes.data + data->start, data->bytes.size - data->start, 0, true};
    if (c.s32() != static_cast<int32_t>(DAT_MAGIC)) return notADatafile(path, why, room);
    Walk w = {
        path, why, room, 0, patchSet, bounds.nesting, bounds.unpacked - data->unpacked, false, XO_ERR_DAT_DAMAGED};
    return objects(&c, &w, 0, result) ? XO_OK : w.failure;
}

namespace {

xoError checkFile(const char* path, char* why, int32_t room, bool patchSet) {
    xoDatafileBytes data;
    xoError r = xoReadDatafileBytes(path, &data, why, room);
    if (r == XO_ERR_IO_NOENT) return XO_OK;  // missing files are the loader's to report
    if (r < 0) return r;
    r = xoWalkDatafileBytes(&data, path, patchSet, nullptr, why, room);
    xoFreeBytes(&data.bytes);
    return r;
}

}  // namespace

xoError xoCheckDatafile(const char* path, char* why, int32_t room) { return checkFile(path, why, room, false); }

xoError xoCheckPatchSet(const char* path, char* why, int32_t room) { return checkFile(path, why, room, true); }
