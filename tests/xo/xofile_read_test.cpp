// A file is read once, and what is loaded is what was checked: a datafile
// swapped after its first open changes nothing, a file-size limit does not
// stop a read, nested objects are walked where they lie, memory that runs
// out is told as such, and an end signal ends a read that waits.
#include <gtest/gtest.h>

#include <allegro.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "platform/process_end.h"
#include "tests/support/allegro_env.h"
#include "tests/support/failing_malloc.h"
#include "tests/support/file_bytes.h"
#include "tests/support/file_calls.h"
#include "tests/support/sanitizer.h"
#include "xo/xodatafile_layout.h"
#include "xo/xofile.h"
#include "xo/xopatch_layout.h"

namespace {

using filebytes::Bytes;

std::string datfile(const char* name) { return pkTestGameDir() + "/datfiles/" + name; }

int32_t objectCount(const DATAFILE* d) {
    int32_t n = 0;
    while (d && d[n].type != DAT_END) ++n;
    return n;
}

// Runs body in a child process, which ends with body's status (99 for an
// exception); a child still running after `seconds` is killed. The child's
// status as waitpid tells it.
int inChild(int (*body)(), unsigned seconds = 60) {
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        alarm(seconds);
        int status = 99;  // what escaped as an exception
        try {
            status = body();
        } catch (...) {}
        _exit(status);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

std::string dir;
std::string swapIn;  // renamed over the watched name at its first open

void swapAfterFirstOpen(const char* path) {
    if (filecalls::opens != 1 || swapIn.empty()) return;
    std::rename(swapIn.c_str(), path);
}

class FileReadTest : public ::testing::Test {
protected:
    void SetUp() override {
        pkTestStartAllegro();
        xoInitErrors();
        xoIoRegisterErrors();
        dir = pkTestTempDir("file_read");
        filecalls::opens = 0;
        filecalls::afterOpen = nullptr;
        swapIn.clear();
    }
    void TearDown() override {
        filecalls::watched = nullptr;
        xoShutdownErrors();
        pkTestRun("rm -rf '" + dir + "'");
    }
};

xoError reported = XO_OK;
void noteReported(const char*, xoError e) { reported = e; }

// Whatever is put at the name once it was opened, the datafile loaded is the
// one that was there: another datafile, one cut short (the library's loader
// would run past its end) or a named pipe (it would wait for a writer).
int loadWhileSwapped() {
    const struct {
        const char* how;
        std::string make;
    } swaps[] = {
        {"another datafile", "cp '" + datfile("pkgame.dat") + "' '" + dir + "/swap'"},
        {"a cut copy", "head -c 30000 '" + datfile("pkfront.dat") + "' > '" + dir + "/swap'"},
        {"a named pipe", "mkfifo '" + dir + "/swap'"},
    };
    int failures = 0;
    const std::string path = dir + "/pkfront.dat";
    for (const auto& s : swaps) {
        pkTestRun("cp '" + datfile("pkfront.dat") + "' '" + path + "' && " + s.make);
        filecalls::watched = "/pkfront.dat";
        filecalls::opens = 0;
        swapIn = dir + "/swap";
        filecalls::afterOpen = swapAfterFirstOpen;
        DATAFILE* d = nullptr;
        xoError r = xoLoadDatafile(&d, path.c_str());
        filecalls::afterOpen = nullptr;
        const bool ok = r == XO_OK && objectCount(d) == 34 && filecalls::opens == 1;
        if (!ok)
            std::printf("with %s: result %x, %d objects, %d opens\n", s.how, static_cast<unsigned>(r), objectCount(d),
                        filecalls::opens.load());
        failures += ok ? 0 : 1;
        xoUnloadDatafile(d);
        unlink(path.c_str());
    }
    return failures;
}

TEST_F(FileReadTest, ADatafileIsOpenedOnceAndWhatWasCheckedIsLoaded) {
    int status = inChild(loadWhileSwapped, 60);
    ASSERT_TRUE(WIFEXITED(status)) << "the load crashed or hung (status " << status << ")";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "loads that did not get the file checked";
}

// Writing under the limit fails; reading never does.
int readUnderAFileSizeLimit() {
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = {4096, 4096};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 100;
    int failures = 0;
    for (const char* name : {"pkglobal.dat", "pkfront.dat", "pksfx.dat", "pktiles.dat"}) {
        DATAFILE* d = nullptr;
        xoError r = xoLoadDatafile(&d, datfile(name).c_str());
        if (r != XO_OK) std::printf("%s: %s\n", name, xoGetErrorString(r));
        failures += r == XO_OK ? 0 : 1;
        xoUnloadDatafile(d);
    }
    char why[512] = "";
    xoError r = xoCheckPatchSet((pkTestGameDir() + "/patches.dat").c_str(), why, sizeof why);
    if (r != XO_OK) std::printf("patches.dat: %s\n", why);
    failures += r == XO_OK ? 0 : 1;
    PACKFILE* f = nullptr;
    r = xoOpenPlainFile(datfile("pkfront.dat").c_str(), &f, XO_ERR_IO_NOTREGULAR_READ);
    if (r == XO_OK) {
        const Bytes whole = filebytes::readAll(datfile("pkfront.dat"));
        Bytes back(whole.size() + 1);
        long n = pack_fread(back.data(), static_cast<long>(back.size()), f);
        failures +=
            n == static_cast<long>(whole.size()) && std::equal(whole.begin(), whole.end(), back.begin()) ? 0 : 1;
        pack_fclose(f);
    } else {
        ++failures;
    }
    return failures;
}

TEST_F(FileReadTest, AFileSizeLimitDoesNotStopAFileFromBeingRead) {
    int status = inChild(readUnderAFileSizeLimit);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

void put32(Bytes* b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b->push_back(static_cast<unsigned char>(v >> (24 - 8 * i)));
}

// A datafile of one object nested `depth` deep, a DATA object of `size`
// bytes at the bottom.
Bytes nested(int depth, size_t size) {
    Bytes inner;
    put32(&inner, 1);
    put32(&inner, static_cast<uint32_t>(DAT_DATA));
    put32(&inner, static_cast<uint32_t>(size));
    put32(&inner, static_cast<uint32_t>(size));
    inner.resize(inner.size() + size, 0x5A);
    for (int k = 0; k < depth; ++k) {
        Bytes outer;
        put32(&outer, 1);
        put32(&outer, static_cast<uint32_t>(DAT_FILE));
        put32(&outer, static_cast<uint32_t>(inner.size()));
        put32(&outer, static_cast<uint32_t>(inner.size()));
        outer.insert(outer.end(), inner.begin(), inner.end());
        inner.swap(outer);
    }
    Bytes file = {'s', 'l', 'h', '.', 'A', 'L', 'L', '.'};
    file.insert(file.end(), inner.begin(), inner.end());
    return file;
}

constexpr size_t NESTED_BYTES = size_t(40) << 20;

long addressSpaceNow() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.compare(0, 7, "VmSize:") == 0) return std::stol(line.substr(7)) * 1024;
    return 0;
}

int checkAndLoadNested();

// The file's bytes and the object made of them fit in less than five times
// the file; a copy of the nested bytes at each of the eight levels does not.
int checkAndLoadNestedUnderALimit() {
    const std::string path = dir + "/deep.dat";
    long now = addressSpaceNow();
    if (now == 0) return 100;
    struct rlimit limit = {static_cast<rlim_t>(now) + 5 * NESTED_BYTES, static_cast<rlim_t>(now) + 5 * NESTED_BYTES};
    if (setrlimit(RLIMIT_AS, &limit) != 0) return 101;
    return checkAndLoadNested();
}

int checkAndLoadNested() {
    const std::string path = dir + "/deep.dat";
    char why[512] = "";
    if (xoCheckDatafile(path.c_str(), why, sizeof why) != XO_OK) return 1;
    DATAFILE* d = nullptr;
    if (xoLoadDatafile(&d, path.c_str()) != XO_OK) return 2;
    const DATAFILE* at = d;
    for (int k = 0; k < 8 && at && at[0].type == DAT_FILE; ++k) at = static_cast<const DATAFILE*>(at[0].dat);
    bool bottom = at && at[0].type == DAT_DATA && at[0].size == static_cast<long>(NESTED_BYTES) &&
                  static_cast<const unsigned char*>(at[0].dat)[NESTED_BYTES - 1] == 0x5A;
    xoUnloadDatafile(d);
    return bottom ? 0 : 3;
}

long peakResidentNow() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.compare(0, 6, "VmHWM:") == 0) return std::stol(line.substr(6)) * 1024;
    return 0;
}

// Under the sanitizers, which reserve more address space than any limit:
// the same bound on the memory the check and the load touched at the most.
int checkAndLoadNestedWithinPeakMemory() {
    const long before = peakResidentNow();
    if (before == 0) return 100;
    int r = checkAndLoadNested();
    if (r != 0) return r;
    const long grew = peakResidentNow() - before;
    if (grew > static_cast<long>(5 * NESTED_BYTES)) {
        std::printf("peak memory grew by %ld bytes\n", grew);
        return 4;
    }
    return 0;
}

TEST_F(FileReadTest, NestedObjectsAreWalkedWhereTheyLie) {
    filebytes::writeAll(dir + "/deep.dat", nested(8, NESTED_BYTES));
    int status = inChild(PK_TEST_ASAN ? checkAndLoadNestedWithinPeakMemory : checkAndLoadNestedUnderALimit);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// No memory for the file's bytes: the load fails with the memory code,
// reported as every failed load is.
TEST_F(FileReadTest, MemoryThatRunsOutIsToldAsSuch) {
    xoSetDatafileErrorHandler(noteReported);
    reported = XO_OK;
    DATAFILE* d = reinterpret_cast<DATAFILE*>(1);
    mallocFailureMinSize = 900000;  // pkfront.dat is larger
    xoError r = xoLoadDatafile(&d, datfile("pkfront.dat").c_str());
    mallocFailureMinSize = 0;
    EXPECT_EQ(r, XO_ERR_NOMEM);
    EXPECT_EQ(reported, XO_ERR_NOMEM);
    EXPECT_EQ(d, nullptr);
    xoSetDatafileErrorHandler(nullptr);
}

// A read that waits for data that never comes ends with the end signal,
// without the datafile being reported.
int readUntilTheEnd() {
    platformHoldEndSignals();
    platformEndPromptly();
    filecalls::watched = "/pkglobal.dat";
    filecalls::blockReads = true;
    std::thread([] {
        while (filecalls::blockedReads == 0) usleep(1000);
        kill(getpid(), SIGTERM);
    }).detach();
    xoSetDatafileErrorHandler(noteReported);
    reported = XO_OK;
    DATAFILE* d = nullptr;
    xoError r = xoLoadDatafile(&d, datfile("pkglobal.dat").c_str());
    return r == XO_ERR_ENDED && reported == XO_OK && !d ? 0 : 1;
}

TEST_F(FileReadTest, AnEndSignalEndsAReadThatWaits) {
    int status = inChild(readUntilTheEnd, 30);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status) << " (14: the watchdog's alarm)";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
