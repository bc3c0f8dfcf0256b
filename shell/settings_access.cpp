// Typed accessors over Allegro's configuration functions.
#include "shell/settings_access.h"

#include <allegro.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Reads through get_config_int with def as the answer for a missing key; a write stores the
// variable's current value.
void cfgEntryInt(int32_t* v, const char* sec, const char* key, int32_t def, int32_t dir) {
    if (dir == SETTINGS_READ) *v = (int32_t)get_config_int(sec, key, def);
    else set_config_int(sec, key, *v);
}

void cfgEntryUnsigned(uint32_t* v, const char* sec, const char* key, uint32_t def, int32_t dir) {
    // The value passes through int both ways, and the casts keep the same 32 bits, so a file's -5
    // reads as 4294967291.
    if (dir == SETTINGS_READ) *v = (uint32_t)get_config_int(sec, key, (int)def);
    else set_config_int(sec, key, (int)*v);
}

void cfgEntryByte(uint8_t* v, const char* sec, const char* key, uint8_t def, int32_t dir) {
    // Only the low 8 bits are kept, so a file's 300 reads as 44.
    if (dir == SETTINGS_READ) *v = (uint8_t)(get_config_int(sec, key, def) & 0xFF);
    else set_config_int(sec, key, *v);
}

void cfgEntryWord(uint16_t* v, const char* sec, const char* key, uint16_t def, int32_t dir) {
    // Only the low 16 bits are kept, so a file's 70000 reads as 4464.
    if (dir == SETTINGS_READ) *v = (uint16_t)(get_config_int(sec, key, def) & 0xFFFF);
    else set_config_int(sec, key, *v);
}

void cfgEntryBool(int32_t* v, const char* sec, const char* key, int32_t def, int32_t dir) {
    // Any nonzero number reads as -1; a stored -1 is written back as 1.
    if (dir == SETTINGS_READ) *v = get_config_int(sec, key, def) ? -1 : 0;
    else set_config_int(sec, key, *v ? 1 : 0);
}

void cfgEntryHex(int32_t* v, const char* sec, const char* key, int32_t def, int32_t dir) {
    if (dir == SETTINGS_READ) {
        *v = (int32_t)get_config_hex(sec, key, def);
    } else if (*v >= 0) {
        set_config_hex(sec, key, *v);
    } else {
        // set_config_hex writes every negative value as -1; keep the digits.
        char text[16];
        // Subtracting from 0u gives the magnitude without signed overflow, so -0x18000 (minus one
        // and a half in 16.16) is written as -18000, and INT32_MIN as -80000000.
        snprintf(text, sizeof text, "-%X", (unsigned)(0u - (uint32_t)*v));
        set_config_string(sec, key, text);
    }
}

// True when the key stands in the section, even with an empty value.
static bool cfgKeyPresent(const char* sec, const char* key) {
    const char** names = nullptr;
    int n = list_config_entries(sec, &names);
    bool found = false;
    // The loop stops at the first match; null names are skipped.
    for (int i = 0; i < n && !found; i++) found = names[i] && strcmp(names[i], key) == 0;
    // The name list is freed whether or not the key was found.
    free_config_entries(&names);
    return found;
}

void cfgEntryString(char* buf, int32_t size, const char* sec, const char* key, const char* def, int32_t dir) {
    // With no room even for the terminator, the buffer is left untouched.
    if (size < 1) return;
    if (dir == SETTINGS_READ) {
        // The library answers the default for an empty value too; a key
        // that is there with nothing after it reads as an empty text.
        const char* s = get_config_string(sec, key, nullptr);
        // A missing key falls to def; only a key that stands in the section reads as empty.
        if (!s) s = cfgKeyPresent(sec, key) ? "" : def;
        // A null def also reads as empty text.
        if (!s) s = "";
        size_t len = strlen(s);
        // The text is cut to size - 1 characters: with size 8, "pocklets.dat" is stored as
        // "pocklet".
        if (len > (size_t)(size - 1)) len = (size_t)(size - 1);
        memmove(buf, s, len);
        buf[len] = 0;
    } else {
        // Writes buf as it stands, so buf must already be zero-terminated.
        set_config_string(sec, key, buf);
    }
}

void cfgReadRaw(char* buf, int32_t size, const char* sec, const char* key) {
    // With an empty default, a missing key and an empty key both give "".
    cfgEntryString(buf, size, sec, key, "", SETTINGS_READ);
}

// Parses one number at the cursor; false when none is there.
static bool cfgParseSigned(CfgCursor* c, int32_t* out) {
    char* end = c->pos;
    // Base 0 accepts a 0x prefix as hexadecimal and a leading 0 as octal, and strtol skips leading
    // whitespace, so values may be separated by spaces.
    long n = strtol(c->pos, &end, 0);
    // When there are no digits, the cursor does not move.
    if (end == c->pos) return false;
    *out = (int32_t)n;
    // remaining shrinks by the characters consumed, so it keeps counting the room from pos.
    c->remaining -= (int32_t)(end - c->pos);
    c->pos = end;
    return true;
}

static bool cfgParseUnsigned(CfgCursor* c, uint32_t* out) {
    char* end = c->pos;
    // strtoul takes a minus sign and negates, so "-1" reads as 4294967295.
    unsigned long n = strtoul(c->pos, &end, 0);
    if (end == c->pos) return false;
    *out = (uint32_t)n;
    c->remaining -= (int32_t)(end - c->pos);
    c->pos = end;
    return true;
}

// Appends formatted text when it fits whole.
static void cfgAppend(CfgCursor* c, const char* text) {
    int32_t len = (int32_t)strlen(text);
    // Text that cannot fit whole with its terminator is dropped, not cut: with remaining 3, "ab"
    // is appended but "abc" is not.
    if (len >= c->remaining) return;
    // The terminator is copied too, so the text stays terminated after every append.
    memcpy(c->pos, text, (size_t)len + 1);
    c->pos += len;
    c->remaining -= len;
}

void cfgAppendTab(CfgCursor* c) { cfgAppend(c, "\t"); }

// Reads n values, the one that does not parse and the rest taking their
// defaults; or writes them as shown, each after a space.
template <typename T, typename Parse, typename Fallback, typename Show>
static void cfgList(CfgCursor* c, T* v, int32_t n, const T* defs, int32_t dir, Parse parse, Fallback fallback,
                    Show show, const char* format) {
    // Large enough for a space and any 32-bit number in decimal.
    char text[24];
    for (int32_t i = 0; i < n; i++) {
        if (dir != SETTINGS_READ) {
            snprintf(text, sizeof text, format, show(v[i]));
            cfgAppend(c, text);
        } else if (!parse(c, &v[i])) {
            for (; i < n; i++) v[i] = fallback(defs[i]);
            return;
        }
    }
}

template <typename T>
static T cfgSame(T value) {
    return value;
}

// Used both on parsed values and on defaults, so a default of 1 is also stored as -1.
static int32_t cfgTruth(int32_t value) { return value ? -1 : 0; }

// The write side shows true values as 1.
static int32_t cfgOneOrZero(int32_t value) { return value ? 1 : 0; }

static bool cfgParseTruth(CfgCursor* c, int32_t* v) {
    int32_t x;
    if (!cfgParseSigned(c, &x)) return false;
    *v = cfgTruth(x);
    return true;
}

void cfgListInt(CfgCursor* c, int32_t* v, int32_t n, const int32_t* defs, int32_t dir) {
    cfgList(c, v, n, defs, dir, cfgParseSigned, cfgSame<int32_t>, cfgSame<int32_t>, " %d");
}

void cfgListUnsigned(CfgCursor* c, uint32_t* v, int32_t n, const uint32_t* defs, int32_t dir) {
    cfgList(c, v, n, defs, dir, cfgParseUnsigned, cfgSame<uint32_t>, cfgSame<uint32_t>, " %u");
}

void cfgListBool(CfgCursor* c, int32_t* v, int32_t n, const int32_t* defs, int32_t dir) {
    // Defaults and parsed values both become -1 or 0, and writes show 1 or 0.
    cfgList(c, v, n, defs, dir, cfgParseTruth, cfgTruth, cfgOneOrZero, " %d");
}

// One list key: read its text and parse, or format and store.
struct CfgListKey {
    // Text read beyond 1023 characters is cut off, so later elements take their defaults.
    char text[SETTINGS_LIST_TEXT];
    CfgCursor cursor;
};

static void cfgListBegin(CfgListKey* k, const char* sec, const char* key, int32_t dir) {
    // A write starts from empty text, and the formatted elements build the value from it.
    if (dir == SETTINGS_READ) cfgReadRaw(k->text, SETTINGS_LIST_TEXT, sec, key);
    else k->text[0] = 0;
    k->cursor.pos = k->text;
    k->cursor.remaining = SETTINGS_LIST_TEXT;
}

static void cfgListEnd(CfgListKey* k, const char* sec, const char* key, int32_t dir) {
    // Each written element begins with a space, so the stored value has a leading space, as in " 3
    // 5".
    if (dir != SETTINGS_READ) set_config_string(sec, key, k->text);
}

void cfgEntryIntList(int32_t* v, int32_t n, const char* sec, const char* key, const int32_t* defs, int32_t dir) {
    CfgListKey k;
    cfgListBegin(&k, sec, key, dir);
    cfgListInt(&k.cursor, v, n, defs, dir);
    cfgListEnd(&k, sec, key, dir);
}

void cfgEntryUnsignedList(uint32_t* v, int32_t n, const char* sec, const char* key, const uint32_t* defs, int32_t dir) {
    CfgListKey k;
    cfgListBegin(&k, sec, key, dir);
    cfgListUnsigned(&k.cursor, v, n, defs, dir);
    cfgListEnd(&k, sec, key, dir);
}

void cfgEntryBoolList(int32_t* v, int32_t n, const char* sec, const char* key, const int32_t* defs, int32_t dir) {
    CfgListKey k;
    cfgListBegin(&k, sec, key, dir);
    cfgListBool(&k.cursor, v, n, defs, dir);
    cfgListEnd(&k, sec, key, dir);
}

void cfgEntryCoord(xoVec* v, const char* sec, const char* key, int32_t defX, int32_t defY, int32_t dir) {
    // The current values are copied in so a write sends them; a read replaces both, by parsing or
    // by default.
    int32_t xy[2] = {v->x, v->y};
    const int32_t defs[2] = {defX, defY};
    cfgEntryIntList(xy, 2, sec, key, defs, dir);
    v->x = xy[0];
    v->y = xy[1];
}

void cfgEntryAnimPair(SettingAnimPair* v, const char* sec, const char* key, uint32_t defFirst, uint32_t defSecond,
                      int32_t dir) {
    // Index 0 is the file's first number, the count: "8 3" gives count 8 and delay 3, and defFirst
    // is the count's default.
    uint32_t pair[2] = {v->count, v->delay};
    const uint32_t defs[2] = {defFirst, defSecond};
    cfgEntryUnsignedList(pair, 2, sec, key, defs, dir);
    v->count = pair[0];
    v->delay = pair[1];
}
