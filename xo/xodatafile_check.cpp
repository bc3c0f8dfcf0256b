// Walks a datafile before Allegro loads it: the framing of every object and
// each object's own layout (bitmap sizes against their data, font ranges and
// glyphs, sample and tune lengths, palette values, packed objects unpacked).
// The library's loader reads past the end of a cut file and frees twice
// when an object fails, so only bytes that pass here are made objects of.
// Nested objects are walked where they lie; only packed ones are unpacked.
#include <allegro.h>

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

constexpr int64_t MOST_BYTES = XO_READ_MOST_BYTES;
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
    int64_t unpackLeft;  // packed objects unpack to no more than this in all
    xoError failure;
};

bool objects(Cursor* c, Walk* w, int32_t depth);

bool objectLayout(int32_t type, const unsigned char* p, int64_t n, Walk* w, int32_t depth) {
    Cursor c = {p, n, 0, true};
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
    if (w->failure == XO_ERR_DAT_DAMAGED)
        std::snprintf(w->why, static_cast<size_t>(w->room), "%s is truncated or damaged at object %d (%s).",
                      xoShownName(w->path), static_cast<int>(w->seen), what);
    return false;
}

bool stopped(Walk* w, xoError why) {
    if (w->failure != XO_ERR_DAT_DAMAGED) return false;
    w->failure = why;
    std::snprintf(w->why, static_cast<size_t>(w->room), "%s: %s", xoShownName(w->path), xoGetErrorString(why));
    return false;
}

bool objects(Cursor* c, Walk* w, int32_t depth) {
    int64_t count = c->s32();
    if (!c->ok || count < 0 || count > c->n) return failed(w, "object count");
    for (int64_t i = 0; i < count; ++i) {
        if (platformEndSignal()) return stopped(w, XO_ERR_ENDED);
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
        bool fits;
        if (expanded < 0) {
            xoBytes data;
            bool noMemory = false;
            if (-expanded > w->unpackLeft) return failed(w, "packed data");
            if (!xoUnpackBytes(start, stored, -expanded, &data, &noMemory))
                return noMemory ? stopped(w, XO_ERR_NOMEM) : failed(w, "packed data");
            w->unpackLeft += expanded;
            fits = objectLayout(type, data.data, data.size, w, depth);
            xoFreeBytes(&data);
        } else {
            if (expanded != stored) return failed(w, "size");
            fits = objectLayout(type, start, stored, w, depth);
        }
        if (!fits) return w->failure == XO_ERR_DAT_DAMAGED ? failed(w, "layout") : false;
        if (depth == 0) ++w->seen;
    }
    return true;
}

// A whole file packed at once ("slh!") is one stream after its magic.
xoError unpackWhole(const unsigned char* data, int64_t stored, xoBytes* out) {
    *out = {nullptr, 0};
    PACKFILE* f = xoOpenMemoryFile(const_cast<unsigned char*>(data), stored, false);
    LZSS_UNPACK_DATA* state = f ? create_lzss_unpack_data() : nullptr;
    xoError r = state ? XO_OK : XO_ERR_NOMEM;
    int64_t room = 0;
    while (r >= 0) {
        if (out->size == room) {
            int64_t more = room ? room * 2 : int64_t(1) << 20;
            unsigned char* grown =
                room > MOST_BYTES ? nullptr
                                  : static_cast<unsigned char*>(std::realloc(out->data, static_cast<size_t>(more)));
            if (!grown) {
                r = room > MOST_BYTES ? XO_ERR_DAT_DAMAGED : XO_ERR_NOMEM;
                break;
            }
            out->data = grown;
            room = more;
        }
        int want = static_cast<int>(room - out->size < 65536 ? room - out->size : 65536);
        int n = lzss_read(f, state, want, out->data + out->size);
        if (n > 0) out->size += n;
        if (n < want) break;
    }
    if (state) free_lzss_unpack_data(state);
    if (f) pack_fclose(f);
    if (r >= 0 && out->size > MOST_BYTES) r = XO_ERR_DAT_DAMAGED;
    if (r < 0) xoFreeBytes(out);
    return r;
}

xoError notADatafile(const char* path, char* why, int32_t room) {
    std::snprintf(why, static_cast<size_t>(room), "%s is not a datafile.", xoShownName(path));
    return XO_ERR_DAT_DAMAGED;
}

}  // namespace

xoError xoReadDatafileBytes(const char* path, xoDatafileBytes* out, char* why, int32_t room) {
    if (!path || !out || !why) return XO_ERR_SANITY;
    *out = {{nullptr, 0}, 0};
    xoBytes raw;
    xoError r = xoReadPlainFile(path, &raw, XO_ERR_IO_NOTREGULAR_READ);
    if (r < 0) {
        std::snprintf(why, static_cast<size_t>(room), "%s: %s", xoShownName(path), xoGetErrorString(r));
        return r;
    }
    Cursor c = {raw.data, raw.size, 0, true};
    uint32_t magic = static_cast<uint32_t>(c.s32());
    if (c.ok && magic == static_cast<uint32_t>(F_NOPACK_MAGIC)) {
        *out = {raw, 4};
        return XO_OK;
    }
    r = c.ok && magic == static_cast<uint32_t>(F_PACK_MAGIC) ? unpackWhole(raw.data + 4, raw.size - 4, &out->bytes)
                                                             : XO_ERR_DAT_DAMAGED;
    xoFreeBytes(&raw);
    if (r == XO_ERR_DAT_DAMAGED) return notADatafile(path, why, room);
    if (r < 0) std::snprintf(why, static_cast<size_t>(room), "%s: %s", xoShownName(path), xoGetErrorString(r));
    return r;
}

xoError xoCheckDatafileBytes(const xoDatafileBytes* data, const char* path, bool patchSet, char* why, int32_t room) {
    if (!data || !path || !why) return XO_ERR_SANITY;
    Cursor c = {data->bytes.data + data->start, data->bytes.size - data->start, 0, true};
    if (c.s32() != static_cast<int32_t>(DAT_MAGIC)) return notADatafile(path, why, room);
    Walk w = {path, why, room, 0, patchSet, MOST_BYTES, XO_ERR_DAT_DAMAGED};
    return objects(&c, &w, 0) ? XO_OK : w.failure;
}

namespace {

xoError checkFile(const char* path, char* why, int32_t room, bool patchSet) {
    xoDatafileBytes data;
    xoError r = xoReadDatafileBytes(path, &data, why, room);
    if (r == XO_ERR_IO_NOENT) return XO_OK;  // missing files are the loader's to report
    if (r < 0) return r;
    r = xoCheckDatafileBytes(&data, path, patchSet, why, room);
    xoFreeBytes(&data.bytes);
    return r;
}

}  // namespace

xoError xoCheckDatafile(const char* path, char* why, int32_t room) { return checkFile(path, why, room, false); }

xoError xoCheckPatchSet(const char* path, char* why, int32_t room) { return checkFile(path, why, room, true); }
