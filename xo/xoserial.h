// One description of a file format for both directions over an Allegro packed file.
#pragma once
#include <cstdint>

#include "xo/xoerror.h"

struct PACKFILE;

struct xoSerializer {
    PACKFILE* file;
    int32_t direction;  // 0 reads, non-zero writes
};

constexpr uint32_t XO_SERIAL_COUNT_MAX = 0x7FFF;

inline bool xoSerializerWriting(const xoSerializer* s) { return s->direction != 0; }

xoError xoSerializeS32(int32_t* value, xoSerializer* s);
xoError xoSerializeU32(uint32_t* value, xoSerializer* s);
xoError xoSerializeS16(int16_t* value, xoSerializer* s);
xoError xoSerializeU16(uint16_t* value, xoSerializer* s);
xoError xoSerializeS8(int8_t* value, xoSerializer* s);
xoError xoSerializeU8(uint8_t* value, xoSerializer* s);
xoError xoSerializeChar(char* value, xoSerializer* s);
// Two characters, first then second (a file magic).
xoError xoSerializeTag2(char* tag, xoSerializer* s);
// 0-32767 in one or two bytes.
xoError xoSerializeCount(uint32_t* value, xoSerializer* s);
// A count and that many bytes. Reading stores a new malloc'd, terminated
// buffer in *text (the old pointer is not freed); it belongs to the caller.
xoError xoSerializeString(char** text, xoSerializer* s);
