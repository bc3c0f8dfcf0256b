// The library's objects made from a datafile's checked bytes, the way its
// own loader makes them from a file: each object by the loader registered
// for its type, raw bytes for the others, properties as texts. The library
// reads nested chunks only from files of its own, so the framing is walked
// here and each object's loader reads a memory file of the object alone.
#include <allegro.h>
#include <allegro/internal/aintern.h>  // _datafile_type: the loader of each type

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/process_end.h"
#include "xo/xodatafile_bytes.h"
#include "xo/xodatafile_layout.h"
#include "xo/xofile.h"

namespace {

// The bytes were checked: the framing holds, only memory can run out.
struct Reader {
    const unsigned char* p;
    int64_t n, at;
    int32_t s32() {
        if (n - at < 4) {
            at = n;
            return 0;
        }
        at += 4;
        return static_cast<int32_t>((static_cast<uint32_t>(p[at - 4]) << 24) |
                                    (static_cast<uint32_t>(p[at - 3]) << 16) | (static_cast<uint32_t>(p[at - 2]) << 8) |
                                    p[at - 1]);
    }
};

void freeProperties(DATAFILE_PROPERTY* list) {
    for (DATAFILE_PROPERTY* q = list; q && q->type != DAT_END; ++q) _AL_FREE(q->dat);
    _AL_FREE(list);
}

// Appends one property, its text in the current encoding as the library keeps it.
bool addProperty(DATAFILE_PROPERTY** list, int32_t type, const unsigned char* text, int64_t size) {
    char* dat = static_cast<char*>(_AL_MALLOC(static_cast<size_t>(size) + 1));
    if (!dat) return false;
    std::memcpy(dat, text, static_cast<size_t>(size));
    dat[size] = '\0';
    if (need_uconvert(dat, U_UTF8, U_CURRENT)) {
        int length = uconvert_size(dat, U_UTF8, U_CURRENT);
        char* converted = static_cast<char*>(_AL_MALLOC(static_cast<size_t>(length)));
        if (!converted) {
            _AL_FREE(dat);
            return false;
        }
        do_uconvert(dat, U_UTF8, converted, U_CURRENT, length);
        _AL_FREE(dat);
        dat = converted;
    }
    int32_t length = 0;
    while (*list && (*list)[length].type != DAT_END) ++length;
    DATAFILE_PROPERTY* grown = static_cast<DATAFILE_PROPERTY*>(
        std::realloc(*list, sizeof(DATAFILE_PROPERTY) * static_cast<size_t>(length + 2)));
    if (!grown) {
        _AL_FREE(dat);
        return false;
    }
    grown[length].type = type;
    grown[length].dat = dat;
    grown[length + 1].type = DAT_END;
    grown[length + 1].dat = nullptr;
    *list = grown;
    return true;
}

xoError objects(Reader* r, DATAFILE** result, int32_t depth);

// One object's contents from its bytes: nested objects walked here, the
// registered types by their loader, the rest kept as raw bytes.
xoError objectFrom(int32_t type, unsigned char* p, int64_t n, void** dat, int32_t depth) {
    *dat = nullptr;
    if (type == DAT_FILE) {
        Reader inner = {p, n, 0};
        DATAFILE* nested = nullptr;
        xoError r = objects(&inner, &nested, depth + 1);
        *dat = nested;
        return r;
    }
    for (int32_t i = 0; i < MAX_DATAFILE_TYPES; ++i) {
        const DATAFILE_TYPE& t = _datafile_type[i];
        if (t.type != type || !t.load) continue;
        PACKFILE* f = xoOpenMemoryFile(p, n, false);
        if (!f) return XO_ERR_NOMEM;
        xoClearErrno();
        *dat = t.load(f, static_cast<long>(n));
        pack_fclose(f);
        if (*dat) return XO_OK;
        // Checked bytes fail only for want of memory, or another device's refusal.
        return *allegro_errno == ENOMEM || errno == ENOMEM || *allegro_errno == 0 ? XO_ERR_NOMEM
                                                                                  : xoErrnoToFailure(XO_ERR_IO);
    }
    *dat = _AL_MALLOC(n > 0 ? static_cast<size_t>(n) : 1);
    if (!*dat) return XO_ERR_NOMEM;
    if (n > 0) std::memcpy(*dat, p, static_cast<size_t>(n));
    return XO_OK;
}

xoError objects(Reader* r, DATAFILE** result, int32_t depth) {
    *result = nullptr;
    int32_t count = r->s32();
    if (count < 0) return XO_ERR_DAT_DAMAGED;
    DATAFILE* dat = static_cast<DATAFILE*>(_AL_MALLOC(sizeof(DATAFILE) * (static_cast<size_t>(count) + 1)));
    if (!dat) return XO_ERR_NOMEM;
    for (int32_t c = 0; c <= count; ++c) dat[c] = {nullptr, DAT_END, 0, nullptr};
    DATAFILE_PROPERTY* props = nullptr;
    xoError rc = XO_OK;
    for (int32_t c = 0; c < count && rc >= 0;) {
        if (depth == 0 && platformEndSignal()) {
            rc = XO_ERR_ENDED;
            break;
        }
        int32_t type = r->s32();
        if (type == DAT_PROPERTY) {
            int32_t propType = r->s32(), size = r->s32();
            if (!addProperty(&props, propType, r->p + r->at, size)) rc = XO_ERR_NOMEM;
            r->at += size;
            continue;
        }
        int64_t stored = r->s32(), expanded = r->s32();
        unsigned char* start = const_cast<unsigned char*>(r->p + r->at);
        r->at += stored;
        xoBytes unpacked = {nullptr, 0};
        int64_t size = stored;
        if (expanded < 0) {
            bool noMemory = false;
            if (!xoUnpackBytes(start, stored, -expanded, &unpacked, &noMemory)) {
                rc = noMemory ? XO_ERR_NOMEM : XO_ERR_DAT_DAMAGED;
                break;
            }
            start = unpacked.data;
            size = unpacked.size;
        }
        void* object = nullptr;
        rc = objectFrom(type, start, size, &object, depth);
        xoFreeBytes(&unpacked);
        if (rc < 0) break;
        dat[c] = {object, type, static_cast<long>(size), props};
        props = nullptr;
        ++c;
    }
    freeProperties(props);
    if (rc < 0) {
        unload_datafile(dat);
        return rc;
    }
    *result = dat;
    return XO_OK;
}

}  // namespace

xoError xoBuildDatafile(const xoDatafileBytes* data, DATAFILE** result) {
    if (!data || !result) return XO_ERR_SANITY;
    Reader r = {data->bytes.data + data->start, data->bytes.size - data->start, 0};
    if (r.s32() != static_cast<int32_t>(DAT_MAGIC)) return XO_ERR_DAT_DAMAGED;
    return objects(&r, result, 0);
}
