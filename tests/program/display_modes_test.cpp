// The display on a real X11 server (Xvfb): each rendering mode with and
// without fall-back, the magnified window, the start-up screen, and the
// whole game's exit when a mode or the global datafile cannot be had.
//
// Each case runs this program again under an X server of its own with PK_DISPLAY_CHILD
// set; the child opens the display with the given settings and reports.
#include <gtest/gtest.h>

#include <allegro.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "shell/colourmap.h"
#include "shell/display.h"
#include "shell/globaldata.h"
#include "shell/settings.h"
#include "tests/program/program_driver.h"
#include "tests/support/allegro_env.h"
#include "tests/support/file_bytes.h"

namespace {

std::string xvfb() { return pkTestXvfbRun("1600x1200x24"); }

bool haveXvfb() { return pkTestRun("command -v Xvfb") == 0; }

void onSwitch() {}

// "name=value name=value" from the environment into the DISPLAY settings.
void applyChildSettings(const char* settingsText) {
    std::istringstream in(settingsText ? settingsText : "");
    std::string item;
    while (in >> item) {
        size_t eq = item.find('=');
        if (eq == std::string::npos) continue;
        std::string key = item.substr(0, eq);
        int32_t v = std::atoi(item.c_str() + eq + 1);
        if (key == "renderingtype") renderingtype = v;
        if (key == "fallback") setlesserrenderingtypeifsettingfails = v;
        if (key == "iswindowed") iswindowed = v;
        if (key == "multiplier") windowedmodesizemultiplier = v;
        if (key == "translucency") translucentshadowtranslucency = static_cast<uint32_t>(v);
        if (key == "direct") leveldrawdirectlyontoscreen = v;
    }
}

std::string windowTitles() {
    std::string out;
    pkTestRun("xwininfo -root -tree | grep -o '\"Pocklets[^\"]*\"'", &out);
    return out;
}

// The child: open the display, log two lines, report, shut down.
TEST(DisplayChild, Run) {
    const char* childSettings = std::getenv("PK_DISPLAY_CHILD");
    if (!childSettings) GTEST_SKIP() << "runs only as the child of the other cases";
    set_uformat(U_ASCII);
    ASSERT_EQ(0, install_allegro(SYSTEM_AUTODETECT, &errno, atexit));
    xoInitErrors();
    applyChildSettings(childSettings);
    ASSERT_GE(globalDataLoad(), 0);
    xoError rc = displayInit(onSwitch, onSwitch);
    std::printf("RESULT rc=%08X", static_cast<unsigned>(rc));
    if (rc >= 0) {
        xoLog("Setting up generic audio subsystem.");
        xoLog("Setting up sound subsystem.");
        std::printf(" mode=%d pages=%d name=%s magnified=%d screen=%dx%d logical=%dx%d palette=%d",
                    static_cast<int>(renderingtype), static_cast<int>(displayGetPageCount()),
                    displayGetRenderingModeName(), static_cast<int>(displayWindowMagnified), SCREEN_W, SCREEN_H,
                    static_cast<int>(xoGetScreenWidth()), static_cast<int>(xoGetScreenHeight()),
                    static_cast<int>(displayGetCurrentPalette()));
        std::printf(" shadow248=%d,%d,%d", displayPaletteGlobal[248].r, displayPaletteGlobal[248].g,
                    displayPaletteGlobal[248].b);
        // Installing again and again must not pile up Allegro's callbacks.
        int refused = 0;
        for (int i = 0; i < 12; ++i) refused += xoInstallDisplaySwitchCallbacks(onSwitch, onSwitch) < 0;
        std::printf(" refused=%d direct=%d", refused, static_cast<int>(leveldrawdirectlyontoscreen));
        std::string titles = windowTitles();
        for (char& c : titles)
            if (c == '\n') c = ' ';
        std::printf(" titles=[%s]", titles.c_str());
        if (const char* root = std::getenv("PK_DISPLAY_ROOTSHOT"))
            pkTestRun(std::string("import -window root '") + root + "'");
        if (const char* shot = std::getenv("PK_DISPLAY_SHOT")) {
            BITMAP* copy = create_bitmap_ex(8, 640, 480);
            BITMAP* seen = screen;
            if (renderingtype == DISPLAY_MODE_PAGE_FLIP) seen = displayVideoPages[1 - displayPageIndex];
            blit(seen, copy, 0, 0, 0, 0, 640, 480);
            save_pcx(shot, copy, displayPaletteGlobal);
            destroy_bitmap(copy);
        }
        displayShutdown(onSwitch, onSwitch);
    }
    std::printf(" END\n");
    std::fflush(stdout);
    globalDataUnload();
    allegro_exit();
}

// Runs one child per settings line, all on one Xvfb server; one report each.
std::vector<std::string> runChildren(const std::vector<std::string>& settings, const std::string& shot = "",
                                     const std::string& screen = "1600x1200x24") {
    std::string script;
    for (const std::string& one : settings) {
        script += "PK_DISPLAY_CHILD='" + one + "' ";
        if (!shot.empty()) script += "PK_DISPLAY_SHOT='" + shot + "' ";
        script += "'" + pkTestSelfPath() + "' --gtest_filter=DisplayChild.Run; echo; ";
    }
    std::string file = pkTestTempDir("display_children") + "/run.sh";
    {
        std::ofstream f(file);
        f << script << "\n";
    }
    std::string out;
    pkTestRun("cd '" + pkTestGameDir() + "' && " + pkTestXvfbRun(screen.c_str()) + "sh '" + file + "'", &out);
    std::vector<std::string> reports;
    size_t at = 0;
    for (size_t i = 0; i < settings.size(); ++i) {
        size_t begin = out.find("RESULT ", at);
        size_t end = begin == std::string::npos ? std::string::npos : out.find(" END", begin);
        if (end == std::string::npos) {
            reports.push_back("no report: " + out.substr(at));
            continue;
        }
        reports.push_back(out.substr(begin, end - begin));
        at = end;
    }
    return reports;
}

struct ModeCase {
    const char* settings;
    const char* expect;  // fragments of the child's report, space separated
};

class DisplayModes : public ::testing::Test {
protected:
    void SetUp() override {
        if (!haveXvfb()) GTEST_SKIP() << "no Xvfb";
    }
    // One child per case on one server; each report holds every fragment.
    static void expectReports(const ModeCase* cases, size_t n, const std::string& screen = "1600x1200x24") {
        std::vector<std::string> settings;
        for (size_t i = 0; i < n; ++i) settings.push_back(cases[i].settings);
        std::vector<std::string> reports = runChildren(settings, "", screen);
        ASSERT_EQ(settings.size(), reports.size());
        for (size_t i = 0; i < n; ++i) {
            std::istringstream want(cases[i].expect);
            std::string piece;
            while (want >> piece)
                EXPECT_NE(std::string::npos, reports[i].find(piece)) << settings[i] << "\n" << reports[i];
        }
    }
};

TEST_F(DisplayModes, EachModeWithAndWithoutFallBack) {
    const ModeCase cases[] = {
        {"iswindowed=1 renderingtype=1 fallback=0", "rc=00000000 mode=1 pages=1 name=straight refused=0"},
        {"iswindowed=1 renderingtype=2 fallback=0", "rc=00000000 mode=2 pages=1 name=double-buffering"},
        // Paging copies each frame's changes onto the page on view: one page is drawn.
        {"iswindowed=1 renderingtype=3 fallback=0", "rc=00000000 mode=3 pages=1 name=page-flipping"},
        // X11's window cannot triple-buffer: it pages, as the default does.
        {"iswindowed=1 renderingtype=4 fallback=0", "rc=00000000 mode=3 pages=1 name=page-flipping"},
        {"iswindowed=1 renderingtype=1 fallback=-1", "rc=00000000 mode=1 pages=1"},
        {"iswindowed=1 renderingtype=2 fallback=-1", "rc=00000000 mode=2 pages=1"},
        {"iswindowed=1 renderingtype=3 fallback=-1", "rc=00000000 mode=3 pages=1"},
        {"iswindowed=1 renderingtype=4 fallback=-1", "rc=00000000 mode=3 pages=1 name=page-flipping"},
        // The stand-in for the accelerated driver is a plain window; the
        // default settings (2, 4, no fall-back) page instead of failing.
        {"iswindowed=2 renderingtype=3 fallback=0", "mode=3 pages=1 magnified=0 screen=640x480"},
        {"iswindowed=2 renderingtype=4 fallback=0", "rc=00000000 mode=3 pages=1 magnified=0 screen=640x480"},
        // A magnified window always runs double-buffered.
        {"iswindowed=1 renderingtype=3 fallback=0 multiplier=2",
         "rc=00000000 mode=2 pages=1 name=double-buffering magnified=-1 screen=1280x960 logical=640x480"},
        // Below 1 the multiplier acts as 1; no window, no magnification.
        {"iswindowed=1 renderingtype=2 fallback=0 multiplier=0", "rc=00000000 mode=2 magnified=0 screen=640x480"},
        {"iswindowed=1 renderingtype=2 fallback=0 multiplier=-3", "rc=00000000 mode=2 magnified=0 screen=640x480"},
        // Only a window can be magnified.
        {"iswindowed=2 renderingtype=2 fallback=0 multiplier=2", "rc=00000000 mode=2 magnified=0 screen=640x480"},
    };
    expectReports(cases, std::size(cases));
}

// Drawing the level straight onto the draw target holds only where that is
// one bitmap for the whole run; a paging mode turns it off.
TEST_F(DisplayModes, LevelDrawnStraightOntoTheScreenOnlyWithoutPaging) {
    const ModeCase cases[] = {
        {"iswindowed=1 renderingtype=1 fallback=0 direct=-1", "rc=00000000 mode=1 pages=1 direct=-1"},
        {"iswindowed=1 renderingtype=2 fallback=0 direct=-1", "rc=00000000 mode=2 pages=1 direct=-1"},
        {"iswindowed=1 renderingtype=3 fallback=0 direct=-1", "rc=00000000 mode=3 pages=1 direct=0"},
        {"iswindowed=2 renderingtype=4 fallback=0 direct=-1", "rc=00000000 mode=3 pages=1 direct=0"},
        {"iswindowed=1 renderingtype=3 fallback=0 multiplier=2 direct=-1", "rc=00000000 mode=2 pages=1 direct=-1"},
        {"iswindowed=1 renderingtype=3 fallback=0 direct=0", "rc=00000000 mode=3 pages=1 direct=0"},
    };
    expectReports(cases, std::size(cases));
}

// On a 1024x768 desktop a 2x window (1280x960) cannot fit: the multiplier
// comes down to 1, in every rendering type.
TEST_F(DisplayModes, MagnifiedWindowLargerThanTheDesktopComesDown) {
    const ModeCase cases[] = {
        {"iswindowed=1 renderingtype=4 fallback=0 multiplier=2", "rc=00000000 mode=3 magnified=0 screen=640x480"},
        {"iswindowed=1 renderingtype=2 fallback=0 multiplier=2", "rc=00000000 mode=2 magnified=0 screen=640x480"},
        {"iswindowed=1 renderingtype=3 fallback=-1 multiplier=3", "rc=00000000 mode=3 magnified=0 screen=640x480"},
    };
    expectReports(cases, std::size(cases), "1024x768x24");
}

TEST_F(DisplayModes, StartUpScreenTitleAndPalette) {
    std::string shot = pkTestTempDir("display_shot") + "/startup.pcx";
    std::string report = runChildren({"iswindowed=1 renderingtype=2 fallback=0"}, shot)[0];
    EXPECT_NE(std::string::npos, report.find("titles=[\"Pocklets 0.3.0.2 - initialising...\"")) << report;
    EXPECT_NE(std::string::npos, report.find("palette=1")) << report;
    // Translucency 128 halves the board shade 240 into the shadow entry 248.
    pkTestStartAllegro();
    DATAFILE* d = load_datafile((pkTestGameDir() + "/datfiles/pkglobal.dat").c_str());
    ASSERT_NE(nullptr, d);
    const RGB* pal = static_cast<const RGB*>(d[0].dat);
    char want[64];
    std::snprintf(want, sizeof want, "shadow248=%d,%d,%d", pal[240].r * 128 >> 8, pal[240].g * 128 >> 8,
                  pal[240].b * 128 >> 8);
    EXPECT_NE(std::string::npos, report.find(want)) << report;

    // The screen: black, "Please wait..." in white above the centre line and
    // the last log line in white below it, the earlier one erased.
    PALETTE filePal;
    BITMAP* b = load_pcx(shot.c_str(), filePal);
    ASSERT_NE(nullptr, b);
    FONT* gui = static_cast<FONT*>(d[2].dat);
    const int h = text_height(gui);
    auto countWhite = [&](int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < 640; ++x) n += getpixel(b, x, y) == white;
        return n;
    };
    auto countOther = [&](int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < 640; ++x) {
                int c = getpixel(b, x, y);
                n += c != white && c != black;
            }
        return n;
    };
    EXPECT_EQ(0, countOther(0, 480));
    EXPECT_GT(countWhite(240 - h, 240), 20);
    EXPECT_GT(countWhite(240, 240 + h), 20);
    EXPECT_EQ(0, countWhite(0, 240 - h));
    EXPECT_EQ(0, countWhite(240 + h, 480));
    // The second line is shorter than the first: nothing of the first is left.
    const int lastWidth = text_length(gui, "Setting up sound subsystem.");
    for (int y = 240; y < 240 + h; ++y)
        for (int x = 0; x < 640; ++x)
            if (x < 320 - lastWidth / 2 - 1 || x > 320 + lastWidth / 2 + 1) {
                EXPECT_EQ(black, getpixel(b, x, y));
            }
    destroy_bitmap(b);
    unload_datafile(d);
}

// The whole game, started in a copy of the game folder.
class GameStart : public ::testing::Test {
protected:
    void SetUp() override {
        if (!haveXvfb()) GTEST_SKIP() << "no Xvfb";
        pkTestStartAllegro();
        dir_ = pkTestTempDir("display_game") + "/game";
        // The executable and its datafiles; the display needs nothing more.
        const std::string src = pkTestGameDir();
        ASSERT_EQ(0, pkTestRun("mkdir -p '" + dir_ + "' && cp '" + src + "/pocklets' '" + dir_ + "/' && cp -r '" + src +
                               "/datfiles' '" + src + "/levels' '" + dir_ + "/'"));
    }
    int run(std::string* out) {
        // A lock directory of its own: other games may be running.
        return pkTestRun("cd '" + dir_ + "' && XDG_RUNTIME_DIR='" + dir_ + "' timeout 60 " + xvfb() + "./pocklets",
                         out);
    }
    // Up to the title screen, then left with Esc; the program's output in *out.
    // With args on the command line and `before` (shell lines) run once the
    // window is up.
    int runAndLeave(std::string* out, const std::string& args = "", const std::string& before = "") {
        int rc = pkTestRun(leaveCommand(dir_, args, before));
        *out = filebytes::readText(dir_ + "/leave.txt");
        return rc;
    }
    // The shell command of such a run in the game folder `game`.
    static std::string leaveCommand(const std::string& game, const std::string& args, const std::string& before) {
        programdriver::writeQuitScript(game + "/leave.sh", args, game + "/leave.txt", before);
        return "cd '" + game + "' && XDG_RUNTIME_DIR='" + game + "' timeout 90 " + xvfb() + "sh leave.sh";
    }
    void writeIni(const char* text) {
        std::ofstream f(dir_ + "/pocklets.ini");
        f << text;
    }
    std::string dir_;
};

TEST_F(GameStart, WithoutSettingsFileTheWindowOpens) {
    if (!programdriver::haveXdotool()) GTEST_SKIP() << "needs xdotool";
    std::string out;
    EXPECT_EQ(0, runAndLeave(&out)) << out;
    EXPECT_EQ(std::string::npos, out.find("POCKLETS: Error")) << out;
}

// The plain window with the default rendering type pages, as the default
// settings do.
TEST_F(GameStart, PlainWindowAloneOpens) {
    if (!programdriver::haveXdotool()) GTEST_SKIP() << "needs xdotool";
    writeIni("[DISPLAY]\niswindowed = 1\n");
    std::string out;
    EXPECT_EQ(0, runAndLeave(&out)) << out;
    EXPECT_EQ(std::string::npos, out.find("POCKLETS: Error")) << out;
}

// A pipe, a folder or a device named on the command line: a box says what
// is wrong, and the title screen follows; nothing waits on the pipe.
TEST_F(GameStart, CommandLineGroupThatIsNoFileShowsABox) {
    if (!programdriver::haveXdotool()) GTEST_SKIP() << "needs xdotool";
    ASSERT_EQ(0, pkTestRun("mkfifo '" + dir_ + "/pipe.lvg' && mkdir '" + dir_ + "/folder.lvg'"));
    const char* const names[] = {"pipe", "folder", "device"};
    const std::string args[] = {"pipe.lvg", "folder.lvg", "/dev/zero"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(names[i]);
        const std::string shot = std::string(POCKLETS_BINARY_DIR) + "/cmdline_" + names[i] + ".png";
        std::string out;
        EXPECT_EQ(0, runAndLeave(&out, args[i], "drawn 1; import -window root '" + shot + "'; press Return")) << out;
        EXPECT_NE(std::string::npos, out.find("You've just left Pocklets")) << out;
    }
}

// Tune loop points from the settings file: the ones Allegro's player would
// spin on for ever (freezing the title, Esc and all) take the whole tune.
// The tunes play through the MIDI player even with no sound device. The
// runs wait out the tune side by side, each in a game folder and under an X
// server of its own.
TEST_F(GameStart, TuneLoopPointsLeaveTheTitleAnswering) {
    if (!programdriver::haveXdotool()) GTEST_SKIP() << "needs xdotool";
    const char* const loops[] = {"0 1", "1 1", "7 7", "4 12", "0 -1"};
    std::string all;
    for (int i = 0; i < 5; ++i) {
        const std::string game = dir_ + "_loop" + std::to_string(i);
        ASSERT_EQ(0, pkTestRun("cp -r '" + dir_ + "' '" + game + "'"));
        std::string ini = "[AUDIO]\n";
        for (int t = 0; t < 7; ++t) ini += "tune00" + std::to_string(t) + "settings = " + loops[i] + "\n";
        std::ofstream(game + "/pocklets.ini") << ini;
        // Long enough for the title's tune to reach its loop's end.
        all += "{ " + leaveCommand(game, "", "sleep 8") + "; echo $? > rc; } & ";
    }
    pkTestRun(all + "wait");
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(loops[i]);
        const std::string game = dir_ + "_loop" + std::to_string(i);
        const std::string out = filebytes::readText(game + "/leave.txt");
        EXPECT_EQ("0\n", filebytes::readText(game + "/rc")) << out;
        EXPECT_NE(std::string::npos, out.find("You've just left Pocklets")) << out;
    }
}

// The full screen cannot triple-buffer on X11 either; without fall-back the
// stage stops, naming the mode it tried.
TEST_F(GameStart, TripleBufferingWithoutFallBackStopsNamingTheMode) {
    writeIni("[DISPLAY]\niswindowed = 0\nrenderingtype = 4\nsetlesserrenderingtypeifsettingfails = 0\n");
    std::string out;
    EXPECT_EQ(255, run(&out));
    EXPECT_NE(std::string::npos,
              out.find("POCKLETS: Error setting up Pocklets graphics: No graphics mode could be opened. The last one "
                       "tried was the full screen of 640x480 pixels in 8-bit colour, triple-buffering (iswindowed = "
                       "0, renderingtype = 4): "))
        << out;
}

// A depth no mode has is named as the unsigned number the settings held.
TEST_F(GameStart, AnImpossibleDepthIsNamedAsRead) {
    writeIni("[DISPLAY]\niswindowed = 1\ngfxcolourdepthtouse = 4294967295\n");
    std::string out;
    EXPECT_EQ(255, run(&out));
    EXPECT_NE(std::string::npos, out.find("tried was a window of 640x480 pixels in 4294967295-bit colour, ")) << out;
}

TEST_F(GameStart, MissingOrBrokenGlobalDatafileStopsStageTwo) {
    const std::string dat = dir_ + "/datfiles/pkglobal.dat";
    const char* const message = "POCKLETS: Error setting up Pocklets global datafile: ";
    std::string out;
    ASSERT_EQ(0, std::remove(dat.c_str()));
    EXPECT_EQ(255, run(&out));
    EXPECT_NE(std::string::npos, out.find(message)) << out;

    // Truncated: the file ends inside its objects.
    const std::string whole = filebytes::readText(pkTestGameDir() + "/datfiles/pkglobal.dat");
    for (size_t keep : {size_t(0), size_t(12), whole.size() / 3, whole.size() - 40}) {
        {
            std::ofstream f(dat, std::ios::binary | std::ios::trunc);
            f.write(whole.data(), static_cast<std::streamsize>(keep));
        }
        EXPECT_EQ(255, run(&out)) << keep;
        EXPECT_NE(std::string::npos, out.find(message)) << keep << "\n" << out;
    }
}

}  // namespace
