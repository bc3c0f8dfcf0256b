// The serializer's byte tables and refusals.
#include "xo/xoserial.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/allegro_env.h"
#include "tests/support/file_bytes.h"
#include "xo/xofile.h"

namespace {

using filebytes::Bytes;

// Each call of writeWith or readWith opens the file at path afresh, so every write replaces what
// was there before and every read starts at the first byte. The serializer's second member is -1
// for writing and 0 for reading.
class SerialTest : public ::testing::Test {
public:
    void SetUp() override {
        pkTestStartAllegro();
        path = pkTestTempDir("serial") + "/data.bin";
    }

    // The file is closed before returning, whatever op gave back. Only then are the written bytes
    // on disk for fileBytes to compare.
    xoError writeWith(const std::function<xoError(xoSerializer*)>& op) {
        xoSerializer s = {pack_fopen(path.c_str(), "w"), -1};
        EXPECT_NE(s.file, nullptr);
        xoError r = op(&s);
        pack_fclose(s.file);
        return r;
    }
    xoError readWith(const std::function<xoError(xoSerializer*)>& op) {
        xoSerializer s = {pack_fopen(path.c_str(), "r"), 0};
        EXPECT_NE(s.file, nullptr);
        xoError r = op(&s);
        pack_fclose(s.file);
        return r;
    }
    Bytes fileBytes() const { return filebytes::readAll(path); }
    void putBytes(const Bytes& bytes) const { filebytes::writeAll(path, bytes); }

    std::string path;
};

// Writes one value, checks the bytes, reads them back into a fresh variable.
template <typename T>
void roundTrip(SerialTest* t, T value, xoError (*op)(T*, xoSerializer*), const Bytes& expected, const char* name) {
    T w = value;
    EXPECT_EQ(t->writeWith([&](xoSerializer* s) { return op(&w, s); }), XO_OK) << name;
    EXPECT_EQ(t->fileBytes(), expected) << name;
    // The read goes into a value-initialised variable, so for any nonzero value the equality check
    // fails if the read stored nothing.
    T r = T();
    EXPECT_EQ(t->readWith([&](xoSerializer* s) { return op(&r, s); }), XO_OK) << name;
    EXPECT_EQ(r, value) << name;
}

}  // namespace

// Values are written most significant byte first, and negatives in two's complement: -1 is four
// 0xFF, and INT32_MIN is 0x80 followed by three zeros.
TEST_F(SerialTest, ValueByteTable) {
    roundTrip<int32_t>(this, 0x12345678, xoSerializeS32, {0x12, 0x34, 0x56, 0x78}, "S32");
    roundTrip<int32_t>(this, -1, xoSerializeS32, {0xFF, 0xFF, 0xFF, 0xFF}, "S32 -1");
    roundTrip<int32_t>(this, INT32_MIN, xoSerializeS32, {0x80, 0, 0, 0}, "S32 min");
    roundTrip<uint32_t>(this, 0xDEADBEEFu, xoSerializeU32, {0xDE, 0xAD, 0xBE, 0xEF}, "U32");
    roundTrip<int16_t>(this, -2, xoSerializeS16, {0xFF, 0xFE}, "S16");
    roundTrip<uint16_t>(this, 0xABCD, xoSerializeU16, {0xAB, 0xCD}, "U16");
    roundTrip<uint16_t>(this, 0xFFFF, xoSerializeU16, {0xFF, 0xFF}, "U16 max");
    roundTrip<int8_t>(this, -1, xoSerializeS8, {0xFF}, "S8");
    roundTrip<uint8_t>(this, 200, xoSerializeU8, {0xC8}, "U8");
    roundTrip<uint8_t>(this, 0xFF, xoSerializeU8, {0xFF}, "U8 max");
    roundTrip<char>(this, 'A', xoSerializeChar, {0x41}, "Char");
}

// Counts below 128 take one byte. Larger ones take two: first the low seven bits with 0x80 set,
// then the rest. For 300, 300 & 0x7F is 0x2C, which becomes 0xAC, and 300 >> 7 is 0x02. The second
// byte holds a full eight bits, so 32767 is 0xFF then 0xFF (127 + 255 * 128).
TEST_F(SerialTest, CountByteTable) {
    struct {
        uint32_t value;
        Bytes bytes;
    } table[] = {
        {0, {0x00}}, {1, {0x01}}, {127, {0x7F}}, {128, {0x80, 0x01}}, {300, {0xAC, 0x02}}, {32767, {0xFF, 0xFF}},
    };
    for (const auto& row : table) roundTrip<uint32_t>(this, row.value, xoSerializeCount, row.bytes, "count");
}

// 32768 is one past the largest two-byte count. The empty file shows that the refusal comes before
// any byte is written.
TEST_F(SerialTest, CountAboveLimitWritesNothing) {
    uint32_t v = 32768;
    EXPECT_EQ(writeWith([&](xoSerializer* s) { return xoSerializeCount(&v, s); }), XO_ERR_OVERFLOW);
    EXPECT_TRUE(fileBytes().empty());
}

// The two tag characters are written raw. A string is its count, then its characters with no
// terminator.
TEST_F(SerialTest, TagAndStrings) {
    char tag[2] = {'l', 'V'};
    ASSERT_EQ(writeWith([&](xoSerializer* s) { return xoSerializeTag2(tag, s); }), XO_OK);
    EXPECT_EQ(fileBytes(), (Bytes{0x6C, 0x56}));

    struct {
        const char* text;
        Bytes bytes;
    } table[] = {{"", {0x00}}, {"abc", {0x03, 'a', 'b', 'c'}}};
    for (const auto& row : table) {
        char* w = const_cast<char*>(row.text);
        ASSERT_EQ(writeWith([&](xoSerializer* s) { return xoSerializeString(&w, s); }), XO_OK);
        EXPECT_EQ(fileBytes(), row.bytes);
        // The read allocates the text and the caller releases it with std::free.
        char* r = nullptr;
        ASSERT_EQ(readWith([&](xoSerializer* s) { return xoSerializeString(&r, s); }), XO_OK);
        ASSERT_NE(r, nullptr) << "an empty string reads as an allocated one";
        EXPECT_STREQ(r, row.text);
        std::free(r);
    }

    // 200 needs the two-byte count: 200 & 0x7F is 0x48, which becomes 0xC8, then 200 >> 7 is 0x01.
    // That makes 2 + 200 = 202 bytes.
    std::string big(200, 'x');
    char* w = &big[0];
    ASSERT_EQ(writeWith([&](xoSerializer* s) { return xoSerializeString(&w, s); }), XO_OK);
    Bytes b = fileBytes();
    ASSERT_EQ(b.size(), 202u);
    EXPECT_EQ(b[0], 0xC8);
    EXPECT_EQ(b[1], 0x01);
}

TEST_F(SerialTest, StringRefusals) {
    char* none = nullptr;
    EXPECT_EQ(writeWith([&](xoSerializer* s) { return xoSerializeString(&none, s); }), XO_ERR_SANITY);
    // One character over the count limit is refused with overflow and writes nothing, so the
    // length is checked before the count goes out.
    std::string huge(32768, 'y');
    char* w = &huge[0];
    EXPECT_EQ(writeWith([&](xoSerializer* s) { return xoSerializeString(&w, s); }), XO_ERR_OVERFLOW);
    EXPECT_TRUE(fileBytes().empty());
}

TEST_F(SerialTest, NullAddressesRefused) {
    // With a null file, these calls can only return XO_ERR_SANITY if the address check comes
    // before any use of the file.
    xoSerializer s = {nullptr, 0};
    EXPECT_EQ(xoSerializeS32(nullptr, &s), XO_ERR_SANITY);
    EXPECT_EQ(xoSerializeU8(nullptr, &s), XO_ERR_SANITY);
    EXPECT_EQ(xoSerializeCount(nullptr, &s), XO_ERR_SANITY);
    EXPECT_EQ(xoSerializeString(nullptr, &s), XO_ERR_SANITY);
    EXPECT_EQ(xoSerializeTag2(nullptr, &s), XO_ERR_SANITY);
}

// A value that ends exactly at the end of the file reads as good. A last byte of 0xFF reads as
// data too, not as the end of the file.
TEST_F(SerialTest, LastValueOfFileIsGood) {
    putBytes({0x01, 0xFF, 0xFF, 0xFF, 0xFF});
    int8_t first = 0;
    int32_t v = 0;
    EXPECT_EQ(readWith([&](xoSerializer* s) {
                  xoError r = xoSerializeS8(&first, s);
                  return r < 0 ? r : xoSerializeS32(&v, s);
              }),
              XO_OK);
    EXPECT_EQ(v, -1);

    putBytes({0xFF});
    uint8_t u = 0;
    EXPECT_EQ(readWith([&](xoSerializer* s) { return xoSerializeU8(&u, s); }), XO_OK);
    EXPECT_EQ(u, 0xFF);
}

TEST_F(SerialTest, TruncatedReadsLeaveVariable) {
    // Three bytes for a four-byte value give XO_ERR_IO_EOF and leave the variable as it was. An
    // empty file does the same for a two-byte value.
    putBytes({0x12, 0x34, 0x56});
    int32_t v = 77;
    EXPECT_EQ(readWith([&](xoSerializer* s) { return xoSerializeS32(&v, s); }), XO_ERR_IO_EOF);
    EXPECT_EQ(v, 77);

    putBytes({});
    uint16_t w = 5;
    EXPECT_EQ(readWith([&](xoSerializer* s) { return xoSerializeU16(&w, s); }), XO_ERR_IO_EOF);
    EXPECT_EQ(w, 5);

    // 0x80 has its continuation bit set, and no second byte follows.
    putBytes({0x80});
    uint32_t count = 9;
    EXPECT_EQ(readWith([&](xoSerializer* s) { return xoSerializeCount(&count, s); }), XO_ERR_IO_EOF);

    // The count says 5 but only two characters follow. The string read so far comes back
    // terminated.
    putBytes({0x05, 'a', 'b'});
    char* text = nullptr;
    EXPECT_EQ(readWith([&](xoSerializer* s) { return xoSerializeString(&text, s); }), XO_ERR_IO_EOF);
    ASSERT_NE(text, nullptr) << "the partly read buffer belongs to the caller";
    EXPECT_STREQ(text, "ab");
    std::free(text);
}

// The serializer's file is swapped to a packed sub-chunk and back to its parent before returning,
// so the close in writeWith and readWith acts on the outer file.
TEST_F(SerialTest, PackedChunkRoundTrip) {
    int32_t a = -5;
    uint32_t n = 300;
    ASSERT_EQ(writeWith([&](xoSerializer* s) {
                  s->file = pack_fopen_chunk(s->file, 1);
                  xoError r = xoSerializeS32(&a, s);
                  if (r >= 0) r = xoSerializeCount(&n, s);
                  s->file = pack_fclose_chunk(s->file);
                  return r;
              }),
              XO_OK);
    int32_t ra = 0;
    uint32_t rn = 0;
    ASSERT_EQ(readWith([&](xoSerializer* s) {
                  s->file = pack_fopen_chunk(s->file, 0);
                  xoError r = xoSerializeS32(&ra, s);
                  if (r >= 0) r = xoSerializeCount(&rn, s);
                  s->file = pack_fclose_chunk(s->file);
                  return r;
              }),
              XO_OK);
    EXPECT_EQ(ra, -5);
    EXPECT_EQ(rn, 300u);
}
