// The library's objects made from a datafile's walked bytes, the way its
// own loader makes them from a file: each object by the loader registered
// for its type, raw bytes for the others, properties as texts. The library
// reads nested chunks only from files of its own, so the walk
// (xodatafile_check.cpp) frames them and each object's loader reads a memory
// file of the object alone.
#include <allegro.h>
#include <allegro/internal/aintern.h>  // _datafile_type: the loader of each type

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "xo/xodatafile_bytes.h"
#include "xo/xodatafile_layout.h"
#include "xo/xofile.h"

void xoFreeDatafileProperties(DATAFILE_PROPERTY* list) {
    for (DATAFILE_PROPERTY* q = list; q && q->type != DAT_END; ++q) _AL_FREE(q->dat);
    _AL_FREE(list);
}

bool xoAddDatafileProperty(DATAFILE_PROPERTY** list, int32_t type, const unsigned char* text, int64_t size) {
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

xoError xoMakeDatafileObject(int32_t type, unsigned char* p, int64_t n, void** dat) {
    *dat = nullptr;
    for (int32_t i = 0; i < MAX_DATAFILE_TYPES; ++i) {
        const DATAFILE_TYPE& t = _datafile_type[i];
        if (t.type != type || !t.load) continue;
        PACKFILE* f = xoOpenMemoryFile(p, n, false);
        if (!f) return XO_ERR_NOMEM;
        xoClearErrno();
        *dat = t.load(f, static_cast<long>(n));
        pack_fclose(f);
        if (*dat) return XO_OK;
        // Walked bytes fail only for want of memory, or another device's refusal.
        return *allegro_errno == ENOMEM || errno == ENOMEM || *allegro_errno == 0 ? XO_ERR_NOMEM
                                                                                  : xoErrnoToFailure(XO_ERR_IO);
    }
    *dat = _AL_MALLOC(n > 0 ? static_cast<size_t>(n) : 1);
    if (!*dat) return XO_ERR_NOMEM;
    if (n > 0) std::memcpy(*dat, p, static_cast<size_t>(n));
    return XO_OK;
}
