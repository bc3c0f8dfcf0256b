// The serializer: one format description read or written over a packed file.
#include "xo/xoserial.h"

#include <allegro.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "xo/xofile.h"

namespace {

// Failure after Allegro's write returned something other than the value.
xoError writeFailure(PACKFILE* f) {
    // A short write is put down to end of file first, then to the error flag with errno as the
    // cause; with neither set this returns XO_OK, which writeBigEndian turns into XO_ERR_IO.
    if (pack_feof(f)) return XO_ERR_IO_EOF;
    if (pack_ferror(f)) return xoErrnoToFailure(XO_ERR_IO);
    return XO_OK;
}

// Reads exactly n bytes, most significant first, into *out. A short read
// leaves *out alone. The byte count decides end of file, not pack_feof,
// which is already set once the last byte has been read.
xoError readBigEndian(PACKFILE* f, int n, uint32_t* out) {
    unsigned char bytes[4];
    // Cleared first so that errno after a failed read comes from this read.
    xoClearErrno();
    long got = pack_fread(bytes, n, f);
    // Any count other than n fails; only the error flag makes it an I/O failure, and anything else
    // is reported as end of file.
    if (got != n) {
        if (pack_ferror(f)) return xoErrnoToFailure(XO_ERR_IO);
        return XO_ERR_IO_EOF;
    }
    uint32_t v = 0;
    // Bytes 0x12 0x34 with n of 2 give 0x1234.
    for (int i = 0; i < n; ++i) v = (v << 8) | bytes[i];
    *out = v;
    return XO_OK;
}

// Writes n bytes, most significant first.
xoError writeBigEndian(PACKFILE* f, int n, uint32_t v) {
    unsigned char bytes[4];
    // v of 0x1234 with n of 2 gives 0x12 then 0x34; bits above the n-th byte are dropped.
    for (int i = 0; i < n; ++i) bytes[i] = static_cast<unsigned char>(v >> (8 * (n - 1 - i)));
    xoClearErrno();
    if (pack_fwrite(bytes, n, f) == n) return XO_OK;
    xoError r = writeFailure(f);
    return r < 0 ? r : xoErrnoToFailure(XO_ERR_IO);
}

// One n-byte big-endian value in the serializer's direction.
template <typename U>
xoError serializeUnsigned(U* value, xoSerializer* s, int n) {
    if (!value || !s || !s->file) return XO_ERR_SANITY;
    if (xoSerializerWriting(s)) return writeBigEndian(s->file, n, *value);
    uint32_t v = 0;
    xoError r = readBigEndian(s->file, n, &v);
    if (r < 0) return r;
    *value = static_cast<U>(v);
    return XO_OK;
}

// Signed values travel as their unsigned twin; a failed read leaves them alone.
template <typename T, typename U>
xoError serializeAs(T* value, xoSerializer* s, int n) {
    if (!value) return XO_ERR_SANITY;
    // Copying the current value first lets one path serve both directions: -1 as int16_t is
    // written as 0xFFFF, and 0xFFFF read back into the twin converts to -1.
    U v = static_cast<U>(*value);
    xoError r = serializeUnsigned(&v, s, n);
    if (r < 0) return r;
    *value = static_cast<T>(v);
    return XO_OK;
}

}  // namespace

xoError xoSerializeS32(int32_t* value, xoSerializer* s) { return serializeAs<int32_t, uint32_t>(value, s, 4); }
xoError xoSerializeU32(uint32_t* value, xoSerializer* s) { return serializeUnsigned(value, s, 4); }
xoError xoSerializeU16(uint16_t* value, xoSerializer* s) { return serializeUnsigned(value, s, 2); }
xoError xoSerializeS16(int16_t* value, xoSerializer* s) { return serializeAs<int16_t, uint16_t>(value, s, 2); }
xoError xoSerializeU8(uint8_t* value, xoSerializer* s) { return serializeUnsigned(value, s, 1); }
xoError xoSerializeS8(int8_t* value, xoSerializer* s) { return serializeAs<int8_t, uint8_t>(value, s, 1); }
xoError xoSerializeChar(char* value, xoSerializer* s) { return serializeAs<char, uint8_t>(value, s, 1); }

xoError xoSerializeTag2(char* tag, xoSerializer* s) {
    if (!tag) return XO_ERR_SANITY;
    // A failure on the second character returns after the first has already been read or written.
    xoError r = xoSerializeChar(&tag[0], s);
    if (r < 0) return r;
    return xoSerializeChar(&tag[1], s);
}

xoError xoSerializeCount(uint32_t* value, xoSerializer* s) {
    if (!value || !s) return XO_ERR_SANITY;
    if (xoSerializerWriting(s)) {
        if (*value > XO_SERIAL_COUNT_MAX) return XO_ERR_OVERFLOW;
        // The low seven bits go first, with the top bit set when a second byte follows: 300 writes
        // 0xAC then 2, and 127 writes a single 0x7F.
        uint8_t first = static_cast<uint8_t>((*value & 0x7F) | (*value >= 128 ? 0x80 : 0));
        xoError r = xoSerializeU8(&first, s);
        if (r < 0 || *value < 128) return r;
        uint8_t second = static_cast<uint8_t>(*value >> 7);
        return xoSerializeU8(&second, s);
    }
    *value = 0;
    uint8_t first = 0;
    xoError r = xoSerializeU8(&first, s);
    if (r < 0) return r;
    // Reading 0xAC then 2 gives 2<<7 plus 44, which is 300.
    if (first & 0x80) {
        uint8_t second = 0;
        r = xoSerializeU8(&second, s);
        if (r < 0) return r;
        *value = static_cast<uint32_t>(second) << 7;
    }
    *value |= first & 0x7Fu;
    return XO_OK;
}

xoError xoSerializeString(char** text, xoSerializer* s) {
    if (!text || !s) return XO_ERR_SANITY;
    if (xoSerializerWriting(s)) {
        if (!*text) return XO_ERR_SANITY;
        size_t len = std::strlen(*text);
        if (len > XO_SERIAL_COUNT_MAX) return XO_ERR_OVERFLOW;
        uint32_t count = static_cast<uint32_t>(len);
        xoError r = xoSerializeCount(&count, s);
        // The loop stops at the first failed byte and returns its error.
        for (uint32_t i = 0; r >= 0 && i < count; ++i) {
            int8_t c = static_cast<int8_t>((*text)[i]);
            r = xoSerializeS8(&c, s);
        }
        return r;
    }
    uint32_t count = 0;
    xoError r = xoSerializeCount(&count, s);
    if (r < 0) return r;
    // calloc zeroes count+1 bytes, so the buffer is terminated whatever is read into it.
    char* buffer = static_cast<char*>(std::calloc(count + 1, 1));
    if (!buffer) return XO_ERR_NOMEM;
    *text = buffer;
    // A failed byte returns with *text already set to a terminated prefix, which the caller then
    // owns.
    for (uint32_t i = 0; i < count; ++i) {
        int8_t c = 0;
        r = xoSerializeS8(&c, s);
        if (r < 0) return r;
        buffer[i] = static_cast<char>(c);
    }
    return XO_OK;
}
