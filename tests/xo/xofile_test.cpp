// The file helpers and their errno codes.
#include "xo/xofile.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/allegro_env.h"
#include "tests/support/file_bytes.h"
#include "xo/xofile_safe.h"

namespace {

using filebytes::readText;
using filebytes::writeText;

// Counts the names in a folder, hidden ones too, through the shell; the copy tests use it to show
// that no temporary file was left behind.
int countEntries(const std::string& dir) {
    std::string out;
    pkTestRun("ls -A '" + dir + "' | wc -l", &out);
    return std::stoi(out);
}

class FileTest : public ::testing::Test {
protected:
    // Each test gets its own temporary folder, kept in `dir`.
    void SetUp() override {
        pkTestStartAllegro();
        dir = pkTestTempDir("file");
    }
    std::string dir;
};

}  // namespace

// Each errno value maps to one result code; 0 maps to XO_OK.
TEST(ErrnoMapping, Table) {
    pkTestStartAllegro();
    struct {
        int err;
        xoError code;
    } table[] = {
        {0, XO_OK},
        {EPERM, static_cast<xoError>(0x80002011u)},
        {ENOENT, static_cast<xoError>(0x8000200Fu)},
        {EIO, static_cast<xoError>(0x80002002u)},
        {ENXIO, static_cast<xoError>(0x8000200Eu)},
        {EBADF, static_cast<xoError>(0x80002014u)},
        {EACCES, static_cast<xoError>(0x80002005u)},
        {EBUSY, static_cast<xoError>(0x80002006u)},
        {EEXIST, static_cast<xoError>(0x80002004u)},
        {EXDEV, static_cast<xoError>(0x80002015u)},
        {ENODEV, static_cast<xoError>(0x8000200Du)},
        {ENOTDIR, static_cast<xoError>(0x80002009u)},
        {EISDIR, static_cast<xoError>(0x80002008u)},
        {EINVAL, static_cast<xoError>(0x80002013u)},
        {ENFILE, static_cast<xoError>(0x8000200Bu)},
        {EMFILE, static_cast<xoError>(0x8000200Au)},
        {EFBIG, static_cast<xoError>(0x80002007u)},
        {ENOSPC, static_cast<xoError>(0x80002010u)},
        {EROFS, static_cast<xoError>(0x80002012u)},
        {EMLINK, static_cast<xoError>(0x8000200Cu)},
        {ENAMETOOLONG, static_cast<xoError>(0x80002016u)},
        {ENOTEMPTY, static_cast<xoError>(0x80002017u)},
        {ENOMEM, static_cast<xoError>(0x80002000u)},
        {ELOOP, static_cast<xoError>(0x80002018u)},
        {EDQUOT, static_cast<xoError>(0x80002019u)},
    };
    for (const auto& row : table) {
        errno = row.err;
        EXPECT_EQ(xoErrnoToError(), row.code) << row.err;
    }
    // Resets errno so the last value from the table does not reach later tests.
    errno = 0;
}

TEST(IoErrors, RegisteredInOrderOnce) {
    xoInitErrors();
    // Registering the I/O texts needs the registry started first.
    ASSERT_EQ(xoIoRegisterErrors(), XO_OK);
    EXPECT_STREQ(xoGetErrorString(XO_ERR_IO_EOF), "End of file.");
    EXPECT_STREQ(xoGetErrorString(XO_ERR_IO_MFILE), "Toomany open files in this process. Try closing some files.");
    EXPECT_STREQ(xoGetErrorString(XO_ERR_LVG_CORRUPT), "The file you are reading has corrupt data!");
    // A code that is left out of the I/O registration still gets the fallback text.
    EXPECT_STREQ(xoGetErrorString(static_cast<xoError>(0x80002003u)), "Unknown error: 80002003 (module: 2, code: 3)");
    EXPECT_EQ(xoIoRegisterErrors(), XO_ERR_EXISTS) << "the second registration stops at the first code";
    xoShutdownErrors();
}

TEST(StrEqualNoCase, Cases) {
    // The function returns 1 or 0, not a difference; strings of different length never match.
    EXPECT_EQ(xoStrEqualNoCase("levels/", "LEVELS/"), 1);
    EXPECT_EQ(xoStrEqualNoCase("abc", "abd"), 0);
    EXPECT_EQ(xoStrEqualNoCase("abc", "ab"), 0);
    EXPECT_EQ(xoStrEqualNoCase("", ""), 1);
}

TEST_F(FileTest, Exists) {
    // Starting the flag at 123 proves that each call writes it.
    int32_t flag = 123;
    EXPECT_EQ(xoFileExists((dir + "/nothing").c_str(), &flag), XO_OK);
    EXPECT_EQ(flag, 0);
    writeText(dir + "/here", "x");
    EXPECT_EQ(xoFileExists((dir + "/here").c_str(), &flag), XO_OK);
    EXPECT_NE(flag, 0);
    // Names are matched exactly, never as wildcards.
    for (const char* name : {"/h*", "/her?", "/*", "/[h]ere"}) {
        flag = 123;
        EXPECT_EQ(xoFileExists((dir + name).c_str(), &flag), XO_OK) << name;
        EXPECT_EQ(flag, 0) << name;
    }
    writeText(dir + "/a*b", "x");
    EXPECT_EQ(xoFileExists((dir + "/a*b").c_str(), &flag), XO_OK);
    EXPECT_NE(flag, 0) << "a name holding a star is still found";
    EXPECT_EQ(xoFileExists(dir.c_str(), &flag), XO_OK);
    EXPECT_EQ(flag, 0) << "a folder is not a file";
    // A null path is refused with the sanity code, not reported as a missing file.
    EXPECT_EQ(xoFileExists(nullptr, &flag), XO_ERR_SANITY);
}

TEST_F(FileTest, DeleteAndRename) {
    writeText(dir + "/a", "A");
    EXPECT_EQ(xoRenameFile((dir + "/a").c_str(), (dir + "/b").c_str()), XO_OK);
    EXPECT_EQ(readText(dir + "/b"), "A");
    EXPECT_EQ(xoDeleteFile((dir + "/b").c_str()), XO_OK);
    // Deleting or renaming a name that is gone gives the missing-file code.
    EXPECT_EQ(xoDeleteFile((dir + "/b").c_str()), XO_ERR_IO_NOENT);
    EXPECT_EQ(xoRenameFile((dir + "/b").c_str(), (dir + "/c").c_str()), XO_ERR_IO_NOENT);
}

// A file system that keeps no modes refuses them (procfs stands in for one
// here): the save goes on. Any other refusal is a failure with its reason.
TEST_F(FileTest, ApplyingAModeToANewFile) {
    writeText(dir + "/f", "x");
    int fd = open((dir + "/f").c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(xoApplyMode(fd, 0640), XO_OK);
    struct stat st;
    ASSERT_EQ(fstat(fd, &st), 0);
    // Masking with 07777 compares the special bits as well as the permission bits.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    close(fd);

    fd = open("/proc/self/status", O_RDONLY);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(xoApplyMode(fd, 0600), XO_OK);
    // A refusal from a file system that keeps no modes is let through, and errno is left at 0.
    EXPECT_EQ(errno, 0);
    close(fd);

    // A descriptor opened with O_PATH cannot have its mode changed; that refusal is passed on as
    // XO_ERR_IO_BADF.
    fd = open(dir.c_str(), O_PATH);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(xoApplyMode(fd, 0600), XO_ERR_IO_BADF);
    close(fd);
}

TEST_F(FileTest, CopyReplacesDestination) {
    std::string content;
    // The char cast wraps i*7, so the 40000 bytes cover every byte value.
    for (int i = 0; i < 40000; ++i) content.push_back(static_cast<char>(i * 7));
    writeText(dir + "/src", content);
    // The source is read-only, which shows the copy adds owner write instead of copying the bits
    // exactly.
    chmod((dir + "/src").c_str(), 0444);
    writeText(dir + "/dst", "old");
    ASSERT_EQ(xoCopySafely((dir + "/src").c_str(), (dir + "/dst").c_str()), XO_OK);
    EXPECT_EQ(readText(dir + "/dst"), content);
    struct stat st;
    ASSERT_EQ(stat((dir + "/dst").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u) << "source bits plus owner write";
    EXPECT_EQ(countEntries(dir), 2) << "no temporary file left";
}

TEST_F(FileTest, CopyFailureKeepsDestination) {
    writeText(dir + "/dst", "keep me");
    // A missing source leaves the old destination untouched.
    EXPECT_EQ(xoCopySafely((dir + "/missing").c_str(), (dir + "/dst").c_str()), XO_ERR_IO_NOENT);
    EXPECT_EQ(readText(dir + "/dst"), "keep me");

    writeText(dir + "/src", "data");
    // A missing destination folder and a source that is a folder both fail before the destination
    // is replaced; the count of 2 shows no temporary file is left.
    EXPECT_EQ(xoCopySafely((dir + "/src").c_str(), (dir + "/nodir/dst").c_str()), XO_ERR_IO_NOENT);
    EXPECT_EQ(xoCopySafely(dir.c_str(), (dir + "/dst").c_str()), XO_ERR_IO_ISDIR);
    EXPECT_EQ(readText(dir + "/dst"), "keep me");
    EXPECT_EQ(countEntries(dir), 2);
}

namespace {
std::string handlerPath;
xoError handlerCode = 0;
// Keeps the path and code of the latest failed datafile load for the checks that follow.
void recordDatafileError(const char* path, xoError code) {
    handlerPath = path;
    handlerCode = code;
}
}  // namespace

TEST_F(FileTest, FailedLoadsAreNegative) {
    xoSetDatafileErrorHandler(recordDatafileError);
    // A non-null start value shows that a failed load writes null back.
    DATAFILE* data = reinterpret_cast<DATAFILE*>(1);
    std::string missing = dir + "/missing.dat";
    EXPECT_EQ(xoLoadDatafile(&data, missing.c_str()), XO_ERR_IO_NOENT);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(handlerPath, missing);
    EXPECT_EQ(handlerCode, XO_ERR_IO_NOENT);

    // A file that opens but is no datafile: errno says nothing.
    writeText(dir + "/junk.dat", "this is not a datafile at all");
    handlerCode = 0;
    xoError r = xoLoadDatafile(&data, (dir + "/junk.dat").c_str());
    // The exact code is not fixed here, only that it is negative and is the same code the handler
    // received.
    EXPECT_LT(r, 0);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(handlerCode, r);

    BITMAP* bmp = reinterpret_cast<BITMAP*>(1);
    // Picture loads follow the same rules: a negative result and a null bitmap.
    EXPECT_LT(xoLoadPcx(&bmp, (dir + "/junk.dat").c_str()), 0);
    EXPECT_EQ(bmp, nullptr);
    EXPECT_EQ(xoLoadPcx(&bmp, missing.c_str()), XO_ERR_IO_NOENT);
    xoSetDatafileErrorHandler(nullptr);
}

TEST_F(FileTest, PcxRoundTrip) {
    BITMAP* b = create_bitmap_ex(8, 5, 3);
    ASSERT_NE(b, nullptr);
    clear_to_color(b, 4);
    putpixel(b, 2, 1, 200);
    PALETTE pal;
    // Allegro palette components run from 0 to 63, so i/4 stays within that range.
    for (int i = 0; i < 256; ++i) pal[i].r = pal[i].g = pal[i].b = static_cast<unsigned char>(i / 4);
    std::string path = dir + "/pic.pcx";
    ASSERT_EQ(xoSavePcx(b, path.c_str(), pal), XO_OK);
    destroy_bitmap(b);
    BITMAP* back = nullptr;
    ASSERT_EQ(xoLoadPcx(&back, path.c_str()), XO_OK);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->w, 5);
    EXPECT_EQ(getpixel(back, 2, 1), 200);
    EXPECT_EQ(getpixel(back, 0, 0), 4);
    destroy_bitmap(back);
    // Saving into a missing folder fails; the new bitmap in b is then destroyed.
    EXPECT_LT(xoSavePcx(b = create_bitmap_ex(8, 2, 2), (dir + "/no/such/dir.pcx").c_str(), pal), 0);
    destroy_bitmap(b);
}

// Each type the library decodes from memory comes back by its extension;
// another extension is refused before anything is read.
TEST_F(FileTest, BitmapsOfEachTypeLoadByTheirExtension) {
    BITMAP* b = create_bitmap_ex(8, 6, 4);
    ASSERT_NE(b, nullptr);
    clear_to_color(b, 9);
    putpixel(b, 3, 2, 77);
    PALETTE pal;
    for (int i = 0; i < 256; ++i) pal[i].r = pal[i].g = pal[i].b = static_cast<unsigned char>(i / 4);
    // An upper-case extension is recognised as well.
    for (const char* name : {"pic.pcx", "pic.bmp", "pic.tga", "PIC.BMP"}) {
        SCOPED_TRACE(name);
        const std::string path = dir + "/" + name;
        ASSERT_EQ(save_bitmap(path.c_str(), b, pal), 0);
        BITMAP* back = nullptr;
        ASSERT_EQ(xoLoadBitmap(&back, path.c_str()), XO_OK);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->w, 6);
        EXPECT_EQ(getpixel(back, 3, 2), 77);
        destroy_bitmap(back);
    }
    writeText(dir + "/pic.png", "not read");
    BITMAP* back = reinterpret_cast<BITMAP*>(1);
    // An extension outside the list is refused with the invalid-argument code before the file is
    // read, and the bitmap pointer is set to null.
    EXPECT_EQ(xoLoadBitmap(&back, (dir + "/pic.png").c_str()), XO_ERR_IO_INVAL);
    EXPECT_EQ(back, nullptr);
    destroy_bitmap(b);
}

// A picture is never read from or written into a pipe or a folder: the pipe
// is left as it was, holding nothing of the picture. Both ends are held
// open here, so a read or write that got through would not block.
TEST_F(FileTest, PicturesAreNotReadFromOrWrittenIntoWhatIsNotAFile) {
    BITMAP* b = create_bitmap_ex(8, 4, 4);
    clear_to_color(b, 9);
    PALETTE pal = {};
    const std::string pcx = dir + "/real.pcx";
    ASSERT_EQ(xoSavePcx(b, pcx.c_str(), pal), XO_OK);
    const std::string picture = readText(pcx);
    const std::string fifo = dir + "/pklvimxx.pcx", link = dir + "/link.pcx";
    // Both the pipe and a link to it are tried, so following a link to something that is not a
    // file is refused as well.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(symlink(fifo.c_str(), link.c_str()), 0);
    // Holding both ends open without blocking means a read or write that got through would return
    // instead of hanging.
    int ends = open(fifo.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(ends, 0);
    for (const std::string& path : {fifo, link}) {
        EXPECT_EQ(xoSavePcx(b, path.c_str(), pal), XO_ERR_IO_NOTREGULAR) << path;
        char left[16];
        // A result below 1 (nothing read, or -1 for a pipe with no data) shows the refused save
        // wrote nothing into the pipe.
        EXPECT_LT(read(ends, left, sizeof left), 1) << path;
        // A valid picture is put in the pipe, so a load that did read would have found something
        // to decode.
        ASSERT_EQ(write(ends, picture.data(), picture.size()), static_cast<ssize_t>(picture.size()));
        BITMAP* back = reinterpret_cast<BITMAP*>(1);
        EXPECT_EQ(xoLoadPcx(&back, path.c_str()), XO_ERR_IO_NOTREGULAR) << path;
        EXPECT_EQ(back, nullptr);
        EXPECT_EQ(xoLoadBitmap(&back, path.c_str()), XO_ERR_IO_NOTREGULAR) << path;
        EXPECT_EQ(back, nullptr);
        std::string still(picture.size() + 1, 0);
        // Reading back the whole picture, with one byte to spare, shows the refused loads took
        // none of it.
        EXPECT_EQ(read(ends, &still[0], still.size()), static_cast<ssize_t>(picture.size())) << path;
    }
    close(ends);
    struct stat st;
    ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
    // The pipe is still a pipe; the refused save did not replace it with a regular file.
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    BITMAP* back = nullptr;
    EXPECT_EQ(xoSavePcx(b, dir.c_str(), pal), XO_ERR_IO_ISDIR);
    EXPECT_EQ(xoLoadPcx(&back, dir.c_str()), XO_ERR_IO_ISDIR);
    destroy_bitmap(b);
}

// Allegro's own loader runs past the end of a cut datafile; the framing check
// must refuse every cut before it is reached.
TEST_F(FileTest, TruncatedDatafilesAreRefused) {
    const std::string whole = readText(pkTestGameDir() + "/datfiles/pktiles.dat");
    ASSERT_GT(whole.size(), 4096u);
    xoSetDatafileErrorHandler(recordDatafileError);
    // The cut lengths range from only 6 bytes up to all but the last byte.
    for (size_t keep : {size_t{6}, size_t{12}, size_t{100}, whole.size() / 3, whole.size() - 1}) {
        std::string cut = dir + "/cut.dat";
        writeText(cut, whole.substr(0, keep));
        DATAFILE* data = reinterpret_cast<DATAFILE*>(1);
        handlerCode = 0;
        xoError r = xoLoadDatafile(&data, cut.c_str());
        EXPECT_LT(r, 0) << keep;
        EXPECT_EQ(data, nullptr) << keep;
        // Each refusal is reported to the handler with the same code that the load returned.
        EXPECT_EQ(handlerCode, r) << keep;
    }
    DATAFILE* data = nullptr;
    writeText(dir + "/whole.dat", whole);
    // The uncut file loads, so the refusals come from the cuts and not from the file's contents.
    EXPECT_EQ(xoLoadDatafile(&data, (dir + "/whole.dat").c_str()), XO_OK);
    xoUnloadDatafile(data);
    xoSetDatafileErrorHandler(nullptr);
}
