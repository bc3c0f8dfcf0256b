// A chunk written in place is byte for byte what Allegro's own chunk writer
// makes, reads back through Allegro, and reports a failed write.
#include "xo/xochunk_write.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

#include "tests/support/allegro_env.h"
#include "tests/support/file_bytes.h"
#include "xo/xofile.h"

namespace {

using filebytes::Bytes;
using filebytes::readAll;

// Bytes of a few kinds: none, one, runs that pack well, noise that does not.
Bytes bodyOf(const std::string& kind, size_t n) {
    Bytes b;
    uint32_t seed = 77;
    for (size_t i = 0; i < n; ++i) {
        seed = seed * 1103515245u + 12345u;
        if (kind == "runs") b.push_back(static_cast<unsigned char>((i / 37) % 5));
        else b.push_back(static_cast<unsigned char>(seed >> 16));
    }
    return b;
}

// A lead-in, the chunk, a tail: as a level-group file has its header first.
Bytes byAllegro(const std::string& path, const Bytes& body, int packed) {
    PACKFILE* f = pack_fopen(path.c_str(), F_WRITE);
    if (!f) return {};
    pack_fwrite("head", 4, f);
    PACKFILE* chunk = pack_fopen_chunk(f, packed);
    if (!chunk) return {};
    for (size_t i = 0; i < body.size(); ++i) {
        // Both ways of writing: bytes one by one and blocks.
        if (i % 1000 < 500) pack_putc(body[i], chunk);
        else pack_fwrite(&body[i], 1, chunk);
    }
    pack_fclose_chunk(chunk);
    pack_fwrite("tail", 4, f);
    pack_fclose(f);
    return readAll(path);
}

Bytes inPlace(const std::string& path, const Bytes& body, int packed, xoError* result) {
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return {};
    *result = write(fd, "head", 4) == 4 ? XO_OK : XO_ERR_IO;
    PACKFILE* chunk = nullptr;
    if (*result >= 0) *result = xoChunkWriteOpen(fd, packed, &chunk);
    for (size_t i = 0; *result >= 0 && i < body.size(); ++i) {
        if (i % 1000 < 500) pack_putc(body[i], chunk);
        else pack_fwrite(&body[i], 1, chunk);
    }
    if (*result >= 0) *result = xoChunkWriteClose(chunk);
    if (*result >= 0 && write(fd, "tail", 4) != 4) *result = XO_ERR_IO;
    close(fd);
    return readAll(path);
}

class ChunkWriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        pkTestStartAllegro();
        xoInitErrors();
        xoIoRegisterErrors();
        dir = pkTestTempDir("chunkwrite");
    }
    void TearDown() override {
        xoShutdownErrors();
        pkTestRun("rm -rf '" + dir + "'");
    }
    std::string dir;
};

TEST_F(ChunkWriteTest, TheSameBytesAsAllegrosOwnChunkAndTheyReadBack) {
    const struct {
        const char* kind;
        size_t size;
    } bodies[] = {{"none", 0}, {"noise", 1}, {"runs", 4095}, {"runs", 300000}, {"noise", 70001}};
    for (const auto& b : bodies) {
        for (int packed : {0, 1}) {
            SCOPED_TRACE(std::string(b.kind) + " " + std::to_string(b.size) + (packed ? " packed" : " plain"));
            const Bytes body = bodyOf(b.kind, b.size);
            const Bytes expected = byAllegro(dir + "/allegro", body, packed);
            ASSERT_FALSE(expected.empty());
            xoError r = XO_ERR_GENERIC;
            EXPECT_TRUE(inPlace(dir + "/ours", body, packed, &r) == expected);
            EXPECT_EQ(r, XO_OK);

            PACKFILE* f = pack_fopen((dir + "/ours").c_str(), F_READ);
            ASSERT_NE(f, nullptr);
            char head[4];
            ASSERT_EQ(pack_fread(head, 4, f), 4);
            PACKFILE* chunk = pack_fopen_chunk(f, packed);
            ASSERT_NE(chunk, nullptr);
            Bytes back(body.size());
            long n = body.empty() ? 0 : pack_fread(back.data(), static_cast<long>(back.size()), chunk);
            EXPECT_EQ(n, static_cast<long>(body.size()));
            EXPECT_TRUE(back == body);
            f = pack_fclose_chunk(chunk);
            ASSERT_NE(f, nullptr);
            char tail[5] = {};
            EXPECT_EQ(pack_fread(tail, 4, f), 4);
            EXPECT_STREQ(tail, "tail");
            pack_fclose(f);
        }
    }
}

// A chunk past the file-size limit fails, early in its body or near its end
// (the safe write finds the reason, xoWriteFailure).
TEST_F(ChunkWriteTest, AWriteThatFailsFailsTheChunk) {
    void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit old;
    getrlimit(RLIMIT_FSIZE, &old);
    for (rlim_t limit : {rlim_t(3000), rlim_t(100000)}) {
        SCOPED_TRACE(limit);
        struct rlimit cut = old;
        cut.rlim_cur = limit;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &cut), 0);
        xoError r = XO_OK;
        inPlace(dir + "/ours", bodyOf("noise", 100000), 0, &r);
        setrlimit(RLIMIT_FSIZE, &old);
        EXPECT_LT(r, 0);
    }
    std::signal(SIGXFSZ, oldHandler);
}

}  // namespace
