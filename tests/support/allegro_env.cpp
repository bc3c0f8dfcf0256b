#include "tests/support/allegro_env.h"

#include <allegro.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

void pkTestStartAllegro() {
    static bool started = false;
    if (started) return;
    set_uformat(U_ASCII);
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) throw std::runtime_error("install_allegro failed");
    set_color_conversion(COLORCONV_NONE);
    started = true;
}

std::string pkTestTempDir(const char* tag) {
    const char* base = std::getenv("TMPDIR");
    std::string templ = std::string(base && *base ? base : "/tmp") + "/pk_" + tag + "_XXXXXX";
    if (!mkdtemp(&templ[0])) throw std::runtime_error("mkdtemp failed");
    return templ;
}

int pkTestRun(const std::string& command, std::string* output) {
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return -1;
    std::string text;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) text.append(buf, n);
    int status = pclose(p);
    if (output) *output = text;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return -1;
}

std::string pkTestSelfPath() {
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return "";
    buf[n] = 0;
    return buf;
}

std::string pkTestGameDir() { return POCKLETS_GAME_DIR; }

namespace {
// The authority files of this test program's X servers, removed at exit.
struct XauthDir {
    std::string path;
    ~XauthDir() {
        if (!path.empty()) pkTestRun("rm -rf '" + path + "'");
    }
};
// Reached through a function: test programs build their commands during
// static initialisation too.
XauthDir& xauthDir() {
    static XauthDir dir;
    return dir;
}
int xvfbCalls = 0;
}  // namespace

std::string pkTestXvfbRun(const char* screen) {
    XauthDir& dir = xauthDir();
    if (dir.path.empty()) dir.path = pkTestTempDir("xauth");
    const int call = xvfbCalls++;
    // Test programs side by side search for a free display from their own
    // starting numbers. -noreset: a server that resets when its last client
    // leaves refuses the clients that connect meanwhile.
    const int start = 100 + static_cast<int>(getpid() % 200) * 4 + call % 4;
    return "xvfb-run -a -n " + std::to_string(start) + " -f '" + dir.path + "/auth" + std::to_string(call) +
           "' -s '-screen 0 " + screen + " -noreset' ";
}
