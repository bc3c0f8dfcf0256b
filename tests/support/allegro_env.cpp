// Shared helpers of the tests.
#include "tests/support/allegro_env.h"

#include <allegro.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

void pkTestStartAllegro() {
    // Every SetUp calls this; the flag limits install_allegro to the first call in the process.
    static bool started = false;
    if (started) return;
    set_uformat(U_ASCII);
    // SYSTEM_NONE installs no drivers, so the tests need no display or sound device.
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) throw std::runtime_error("install_allegro failed");
    // With no colour conversion, loaded bitmaps and palettes keep their stored values.
    set_color_conversion(COLORCONV_NONE);
    started = true;
}

std::string pkTestTempDir(const char* tag) {
    const char* base = std::getenv("TMPDIR");
    // An unset or empty TMPDIR falls back to /tmp. mkdtemp fills in the XXXXXX in place, which is
    // why it gets the string's writable buffer.
    std::string templ = std::string(base && *base ? base : "/tmp") + "/pk_" + tag + "_XXXXXX";
    if (!mkdtemp(&templ[0])) throw std::runtime_error("mkdtemp failed");
    return templ;
}

int pkTestRun(const std::string& command, std::string* output) {
    // stderr is folded into the captured output.
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return -1;
    std::string text;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) text.append(buf, n);
    int status = pclose(p);
    if (output) *output = text;
    // A child ended by a signal gives -1, the same as a failed popen.
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return -1;
}

std::string pkTestListing(const std::string& dir) {
    std::string out;
    pkTestRun("ls -A '" + dir + "'", &out);
    return out;
}

std::string pkTestSelfPath() {
    char buf[4096];
    // readlink writes no terminator, so one byte of the buffer is kept free for it.
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return "";
    buf[n] = 0;
    return buf;
}

std::string pkTestGameDir() { return POCKLETS_GAME_DIR; }

std::string pkTestXvfbRun(const char* screen) {
    return std::string("sh '") + POCKLETS_SOURCE_DIR + "/tests/support/with_xvfb.sh' " + screen + " ";
}
