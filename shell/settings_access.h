// Typed accessors of the settings file: each reads one key into its variable
// (direction 0) or writes the variable to the key (direction -1), through the
// library's current configuration.
#pragma once
#include <cstdint>
#include "xo/xogeom.h"
#include "shell/settings.h"

constexpr int32_t SETTINGS_READ = 0;
constexpr int32_t SETTINGS_WRITE = -1;
constexpr int SETTINGS_LIST_TEXT = 1024;

// A moving position over the text of one list key.
struct CfgCursor {
    char* pos;
    int32_t remaining;  // room left, counting the terminator
};

void cfgEntryInt(int32_t* v, const char* sec, const char* key, int32_t def, int32_t dir);
void cfgEntryUnsigned(uint32_t* v, const char* sec, const char* key, uint32_t def, int32_t dir);
void cfgEntryByte(uint8_t* v, const char* sec, const char* key, uint8_t def, int32_t dir);
void cfgEntryWord(uint16_t* v, const char* sec, const char* key, uint16_t def, int32_t dir);
void cfgEntryBool(int32_t* v, const char* sec, const char* key, int32_t def, int32_t dir);
void cfgEntryHex(int32_t* v, const char* sec, const char* key, int32_t def, int32_t dir);
void cfgEntryString(char* buf, int32_t size, const char* sec, const char* key, const char* def, int32_t dir);
void cfgEntryCoord(xoVec* v, const char* sec, const char* key, int32_t defX, int32_t defY, int32_t dir);
// first/second in file order; stored second first.
void cfgEntryAnimPair(SettingAnimPair* v, const char* sec, const char* key, uint32_t defFirst, uint32_t defSecond,
                      int32_t dir);
void cfgEntryIntList(int32_t* v, int32_t n, const char* sec, const char* key, const int32_t* defs, int32_t dir);
void cfgEntryUnsignedList(uint32_t* v, int32_t n, const char* sec, const char* key, const uint32_t* defs, int32_t dir);
void cfgEntryBoolList(int32_t* v, int32_t n, const char* sec, const char* key, const int32_t* defs, int32_t dir);

// Copies the key's text (empty when missing) into buf, cut to size - 1.
void cfgReadRaw(char* buf, int32_t size, const char* sec, const char* key);
// List groups over a cursor; reading stops at the first element that is not
// a number, which and all later elements take their defaults.
void cfgListInt(CfgCursor* c, int32_t* v, int32_t n, const int32_t* defs, int32_t dir);
void cfgListUnsigned(CfgCursor* c, uint32_t* v, int32_t n, const uint32_t* defs, int32_t dir);
void cfgListBool(CfgCursor* c, int32_t* v, int32_t n, const int32_t* defs, int32_t dir);
void cfgAppendTab(CfgCursor* c);
