// Walks the framing of a datafile before Allegro loads it: Allegro's loader
// reads past the end of a truncated file instead of failing.
#include <allegro.h>

#include <cstdio>

#include "xo/xofile.h"

namespace {

bool read32(PACKFILE* f, int32_t* out) {
    unsigned char b[4];
    if (pack_fread(b, 4, f) != 4) return false;
    *out = static_cast<int32_t>((static_cast<uint32_t>(b[0]) << 24) | (static_cast<uint32_t>(b[1]) << 16) |
                                (static_cast<uint32_t>(b[2]) << 8) | b[3]);
    return true;
}

bool skip(PACKFILE* f, int32_t n) {
    char buf[4096];
    while (n > 0) {
        int32_t part = n > static_cast<int32_t>(sizeof buf) ? static_cast<int32_t>(sizeof buf) : n;
        if (pack_fread(buf, part, f) != part) return false;
        n -= part;
    }
    return true;
}

// One level of objects; nested datafiles are skipped as whole chunks.
bool walkObjects(PACKFILE* f, int32_t count, int32_t* seen) {
    for (int32_t i = 0; i < count; ++i) {
        int32_t type = 0;
        if (!read32(f, &type)) return false;
        while (type == DAT_PROPERTY) {
            int32_t propType = 0, size = 0;
            if (!read32(f, &propType) || !read32(f, &size) || size < 0 || !skip(f, size)) return false;
            if (!read32(f, &type)) return false;
        }
        int32_t stored = 0, expanded = 0;
        if (!read32(f, &stored) || !read32(f, &expanded) || stored < 0 || !skip(f, stored)) return false;
        ++*seen;
    }
    return true;
}

}  // namespace

xoError xoCheckDatafile(const char* path, char* why, int32_t room) {
    PACKFILE* f = pack_fopen(path, F_READ_PACKED);
    if (!f) return XO_OK;  // missing files are the loader's to report
    int32_t magic = 0, count = 0, seen = 0;
    xoError r = XO_OK;
    if (!read32(f, &magic) || magic != static_cast<int32_t>(DAT_MAGIC)) {
        std::snprintf(why, static_cast<size_t>(room), "%s is not a datafile.", path);
        r = XO_ERR_SANITY;
    } else if (!read32(f, &count) || count < 0 || !walkObjects(f, count, &seen)) {
        std::snprintf(why, static_cast<size_t>(room), "%s is truncated or damaged after %d of %d objects.", path,
                      static_cast<int>(seen), static_cast<int>(count));
        r = XO_ERR_IO_EOF;
    }
    pack_fclose(f);
    return r;
}
