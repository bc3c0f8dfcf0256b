// Writes level-group files of the older versions 0-6, field by field, for
// the conversion tests and the fuzz corpus.
#pragma once
#include <allegro.h>

#include <cstdint>
#include <vector>

#include "xo/xoserial.h"

namespace lvgtest {

// Each square's four kind bytes are written from every version; its type bytes from version 3,
// corners from version 1 and obstacle from version 2.
struct OldSquare {
    uint8_t kind[4];
    uint8_t type[4];
    uint8_t corners;
    uint8_t obstacle;
};

// writeOldLevel writes every entry of squares as it stands, whatever width and height say.
struct OldLevel {
    uint32_t width, height;
    std::vector<OldSquare> squares;  // width x height, row by row
};

// Parameters written where the version has them: none is a default.
constexpr uint16_t OLD_PARAMS[10] = {12, 34, 56, 23, 99, 77, 41, 181, 76, 11};

// The serializer takes a char**, so the constness of the text is cast away for the call.
inline xoError oldString(xoSerializer* s, const char* text) {
    char* t = const_cast<char*>(text);
    return xoSerializeString(&t, s);
}

inline xoError oldU8(xoSerializer* s, uint8_t v) { return xoSerializeU8(&v, s); }
inline xoError oldU16(xoSerializer* s, uint16_t v) { return xoSerializeU16(&v, s); }
inline xoError oldU32(xoSerializer* s, uint32_t v) { return xoSerializeU32(&v, s); }

// Every write runs only while r is non-negative, so the first failure is what comes back and later
// fields are skipped; version 0 has no author text.
inline xoError writeOldLevel(xoSerializer* s, int version, const OldLevel& l) {
    xoError r = oldString(s, "Old level");
    if (r >= 0 && version >= 1) r = oldString(s, "Old author");
    if (r >= 0) r = oldString(s, "OLDPW");
    if (r >= 0) r = oldString(s, "Old text");
    // pocklets, target, release delay, duck constipation, time limit, then the v6 five
    const int since[10] = {1, 1, 5, 1, 1, 6, 6, 6, 6, 6};
    // since[i] is the first version holding parameter i: version 5 writes 12, 34, 56, 23, 99;
    // version 1 writes 12, 34, 23, 99; version 0 writes none.
    for (int i = 0; r >= 0 && i < 10; ++i)
        if (version >= since[i]) r = oldU16(s, OLD_PARAMS[i]);
    if (r >= 0) r = oldU32(s, l.width);
    if (r >= 0) r = oldU32(s, l.height);
    for (const OldSquare& q : l.squares) {
        // Per corner the kind byte comes first, then its type byte.
        for (int i = 0; r >= 0 && i < 4; ++i) {
            r = oldU8(s, q.kind[i]);
            if (r >= 0 && version >= 3) r = oldU8(s, q.type[i]);
        }
        if (r >= 0 && version >= 1) r = oldU8(s, q.corners);
        if (r >= 0 && version >= 2) r = oldU8(s, q.obstacle);
    }
    return r;
}

inline xoError writeOldFile(const char* path, int version, const std::vector<OldLevel>& levels, uint32_t groupWord,
                            uint8_t current, bool packed = false) {
    xoSerializer s = {pack_fopen(path, F_WRITE), -1};
    if (!s.file) return XO_ERR_GENERIC;
    PACKFILE* outer = s.file;
    char magic[2] = {'l', 'V'};
    // Only the magic and version go to the outer file; everything after lies inside one chunk,
    // packed when asked.
    xoError r = xoSerializeTag2(magic, &s);
    if (r >= 0) r = oldU16(&s, static_cast<uint16_t>(version));
    s.file = pack_fopen_chunk(outer, packed ? 1 : 0);
    if (!s.file) {
        pack_fclose(outer);
        return XO_ERR_GENERIC;
    }
    if (r >= 0 && version >= 1) r = oldString(&s, "Old group");
    if (r >= 0 && version >= 1) r = oldString(&s, "Old group author");
    if (r >= 0) r = oldString(&s, "Old group text");
    if (r >= 0) r = oldString(&s, "OLDGROUP");
    if (r >= 0 && version >= 3) r = oldU32(&s, groupWord);
    if (r >= 0) r = oldU32(&s, static_cast<uint32_t>(levels.size()));
    for (const OldLevel& l : levels)
        if (r >= 0) r = writeOldLevel(&s, version, l);
    // The current-level byte follows all levels.
    if (r >= 0 && version >= 1) r = oldU8(&s, current);
    // The chunk is closed before its outer file.
    pack_fclose_chunk(s.file);
    pack_fclose(outer);
    return r;
}

// One level of one square.
inline OldLevel oneSquare(uint8_t kind, uint8_t type, uint8_t obstacle, uint8_t corners = 0) {
    // The braces follow the field order, so corners comes before obstacle, unlike the parameter
    // order.
    OldSquare q = {{kind, 0, 0, 0}, {type, 0, 0, 0}, corners, obstacle};
    return OldLevel{1, 1, {q}};
}

}  // namespace lvgtest
