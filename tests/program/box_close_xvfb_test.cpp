// What an answered box and a clicked menu leave on screen while the work they
// start runs, in a real window under Xvfb, in each rendering type: after Yes
// to the drastic-changes question, the save runs with none of the box left;
// a save from the group menu that fails shows its error box with no part of
// the menu beside it.
//
// The case runs this program again with PK_BOXCLOSE_CHILD set to the
// rendering type. The child runs the editor and tells each box before it
// runs (its rectangle and the centres of its buttons) and each window that
// remembers its background as it opens (the "Saving..." box). Its saver
// holds the first save until the driver has looked at the screen (SAVE HELD,
// then the file $TMPDIR/go_save) and fails the second.
#include <gtest/gtest.h>

#include <allegro.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "cset/cset.h"
#include "level/lvg.h"
#include "level/lvg_dialogs.h"
#include "main/main_stages.h"
#include "shell/guistyle.h"
#include "shell/settings.h"
#include "tests/level/lvg_testtiles.h"
#include "tests/level/lvg_write_straight.h"
#include "tests/program/child_driver.h"
#include "tests/support/allegro_env.h"
#include "tests/support/file_bytes.h"
#include "tests/support/level_builder.h"

namespace {

const char CHILD_VAR[] = "PK_BOXCLOSE_CHILD";

std::string tempPath(const char* name) {
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp ? tmp : "/tmp") + "/" + name;
}

// "x y w h" of the box, then the centres of its first three buttons.
void describeBox(xoguiRunParams* p, char* text, size_t size) {
    xoRect r;
    xoguiWindowGetRect(p->window, &r);
    int x[3], y[3];
    for (int i = 0; i < 3; ++i) childdriver::buttonCentre(p->window->children, i, &x[i], &y[i]);
    std::snprintf(text, size, "%d %d %d %d %d %d %d %d %d %d", static_cast<int>(r.x), static_cast<int>(r.y),
                  static_cast<int>(r.w), static_cast<int>(r.h), x[0], y[0], x[1], y[1], x[2], y[2]);
}

xoguiWindowHook realOpen = nullptr;
void tellOpen(xoguiWindow* w) {
    realOpen(w);
    xoRect r;
    xoguiWindowGetRect(w, &r);
    childdriver::report("OPEN %d %d %d %d", static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.w),
                        static_cast<int>(r.h));
}

int chooseGroup(const char*, char* path, const char*, int size, int, int) {
    std::snprintf(path, static_cast<size_t>(size), "%s", tempPath("g.lvg").c_str());
    return 1;
}

xoError tellLoad(LevelGroup** group, const char* path, int32_t* version, int32_t* scheme) {
    xoError r = lvgLoad(group, path, version, scheme);
    childdriver::report("LOADED %d", static_cast<int>(r));
    return r;
}

int savesTried = 0;
xoError heldOrFailingSave(LevelGroup* group, const char* path) {
    if (++savesTried > 1) {
        childdriver::report("SAVE FAILING");
        return XO_ERR_GENERIC;
    }
    childdriver::report("SAVE HELD");
    const std::string go = tempPath("go_save");
    for (int i = 0; i < 3000 && access(go.c_str(), F_OK) != 0; ++i) rest(10);
    xoError r = lvgSave(group, path);
    childdriver::report("SAVE ENDED %d", static_cast<int>(r));
    return r;
}

// Three small levels, each with a pipe across a different row.
void writeGroup(const std::string& path) {
    pkTestStartAllegro();
    lvgtest::installTiles();
    LevelGroup* group = nullptr;
    ASSERT_EQ(groupCreate(&group), XO_OK);
    ASSERT_EQ(groupInitNew(group), XO_OK);
    for (int i = 1; i < 3; ++i) {
        Level* l = pkTestLevel(16, 10);
        ASSERT_NE(l, nullptr);
        for (int32_t c = 0; c < 16; ++c) pkTestPut(l, c, 2 + 3 * i, 0, TILE_PIPE_LEFT_RIGHT);
        groupAppendLevel(group, l);
    }
    lvgTestWriteStraight(group, path);
    groupFree(group);
}

// A screenshot as rows of RGB bytes.
struct Picture {
    int w = 0, h = 0;
    std::string rgb;
    bool read(const std::string& ppm) {
        const std::string bytes = filebytes::readText(ppm);
        int maxval = 0, used = 0;
        if (std::sscanf(bytes.c_str(), "P6 %d %d %d%n", &w, &h, &maxval, &used) != 3 || maxval != 255) return false;
        rgb = bytes.substr(static_cast<size_t>(used) + 1);
        return rgb.size() >= static_cast<size_t>(w) * h * 3;
    }
    std::string at(int x, int y) const { return rgb.substr((static_cast<size_t>(y) * w + x) * 3, 3); }
};

struct Rect {
    int x, y, w, h;
    bool contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

// The numbers after `tag` on its n-th line (1-based) of `text`.
std::vector<int> numbersAfter(const std::string& text, const std::string& tag, int n = 1) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(tag, 0) != 0 || --n > 0) continue;
        std::istringstream in(line.substr(tag.size()));
        std::vector<int> v;
        for (int k; in >> k;) v.push_back(k);
        return v;
    }
    return {};
}

Rect boxRect(const std::vector<int>& v) { return v.size() >= 4 ? Rect{v[0], v[1], v[2], v[3]} : Rect{0, 0, 0, 0}; }

// Points of `area` (every `step` pixels, and its edges) outside `cover`
// that differ from the base picture.
int leftovers(const Picture& shot, const Picture& base, const Rect& area, const Rect& cover, int step, int* looked) {
    int differing = 0;
    for (int y = area.y; y < area.y + area.h; y += step)
        for (int x = area.x; x < area.x + area.w; x += step) {
            if (cover.contains(x, y) || x < 0 || y < 0 || x >= base.w || y >= base.h) continue;
            ++*looked;
            if (shot.at(x, y) != base.at(x, y)) ++differing;
        }
    return differing;
}

}  // namespace

TEST(BoxCloseChild, Run) {
    const char* mode = std::getenv(CHILD_VAR);
    if (!mode) GTEST_SKIP() << "runs only as the child of the Xvfb case";
    set_uformat(U_ASCII);
    childdriver::chooseWindowedDisplay(std::atoi(mode));
    ASSERT_GE(mainStartup(), 0);
    childdriver::hookBoxes(describeBox, true);
    realOpen = guiStyleNormal->openWindowHook;
    xoguiSetOpenWindowHook(guiStyleNormal, tellOpen);
    guiSetFileSelectFn(chooseGroup);
    lvgDialogsSetLoader(tellLoad);
    lvgDialogsSetSaver(heldOrFailingSave);
    childdriver::countFrames();
    childdriver::reportReady();
    xoError rc = csetRun();
    childdriver::report("LEFT rc=%d", static_cast<int>(rc));
    childdriver::stopCountingFrames();
    lvgDialogsSetSaver(nullptr);
    lvgDialogsSetLoader(nullptr);
    guiSetFileSelectFn(nullptr);
    xoguiSetOpenWindowHook(guiStyleNormal, realOpen);
    childdriver::unhookBoxes();
    mainShutdown();
}

class BoxCloseXvfb : public ::testing::TestWithParam<int> {};

TEST_P(BoxCloseXvfb, AnsweredBoxAndClickedMenuAreGoneWhileTheSaveRuns) {
    if (!childdriver::haveTools()) GTEST_SKIP() << "needs Xvfb, xdotool and ImageMagick";
    const int mode = GetParam();
    const std::string tag = "box_close_" + std::to_string(mode);
    // A short path keeps the error box narrow, so the menu's place lies beside it.
    const std::string dir = pkTestTempDir(("bc" + std::to_string(mode)).c_str());
    writeGroup(dir + "/g.lvg");
    if (HasFatalFailure()) return;
    char var[48];
    std::snprintf(var, sizeof var, "%s=%d", CHILD_VAR, mode);
    const std::string program = childdriver::copyWithSettings(
        dir,
        "[DISPLAY]\niswindowed = 1\nattempttousehardwarecursor = 1\n[GUI]\nenabletooltips = 0\n"
        "[CONSTRUCTIONSET]\nenablecsetbackups = 0\n");
    ASSERT_FALSE(program.empty());
    // The pointer rests over the panel, away from every box and menu; the
    // editor draws its carried object there.
    std::ostringstream s;
    s << "dir='" << dir << "'\nexport TMPDIR=\"$dir\" XDG_RUNTIME_DIR=\"$dir\"\n"
      << childdriver::startLines(dir, var, "BoxCloseChild.Run", 500, 470, program) << "pixel() { convert \"$1\" -format"
      << " \"%[fx:int(255*p{$2,$3}.r+.5)] %[fx:int(255*p{$2,$3}.g+.5)] %[fx:int(255*p{$2,$3}.b+.5)]\" info:; }\n"
      << "rest() { xdotool mousemove 500 470; }\n"
      << "boxes() { awaitn '^BOX' $1 $2; frames 5; return 0; }\n"
      << "await READY 2; focus; frames 10\n"
      << "ctrl l; await LOADED 3; frames 10\n"
      // Group menu (557, 432), "Delete Level" in it (614, 282), Yes by Enter.
      << "click 557 432; boxes 1 4; click 614 282; rest; boxes 2 5; press Return\n"
      << "awaitn '^CLOSED' 2 6; frames 10\n"
      << "import -window root \"$dir/base.png\"\n"
      // Ctrl+S asks about the drastic change: Yes, clicked.
      << "ctrl s; boxes 3 7\n"
      << "set -- $(grep '^BOX 3 ' \"$out\"); click $7 $8; rest\n"
      << "await 'SAVE HELD' 8\n"
      // The "Saving..." box, once it is in the picture.
      << "set -- $(grep '^OPEN' \"$out\" | tail -1); sx=$(($2 + $4 / 2)); sy=$(($3 + $5 / 2))\n"
      << "for i in $(seq 100); do import -window root \"$dir/saving.png\";"
      << " [ \"$(pixel \"$dir/saving.png\" $sx $sy)\" != \"$(pixel \"$dir/base.png\" $sx $sy)\" ] && break;"
      << " sleep 0.05; done\n"
      << "touch \"$dir/go_save\"; await 'SAVE ENDED' 9; frames 10\n"
      // Group menu, "Save group" (567, 342): the save fails.
      << "click 557 432; boxes 4 10; click 567 342; rest; await 'SAVE FAILING' 11; boxes 5 12\n"
      << "import -window root \"$dir/error.png\"\n"
      << "press Return; awaitn '^CLOSED' 5 13; frames 10; ctrl q\n"
      << "await '^LEFT' 14\n"
      << "for p in base saving error; do convert \"$dir/$p.png\" \"$dir/$p.ppm\";"
      << " cp \"$dir/$p.png\" '" << childdriver::buildPath(tag + "_") << "'$p.png; done\n";
    std::string log, child;
    int status = childdriver::run(dir, s.str(), 120, &log, &child);
    ASSERT_EQ(status, 0) << log << child;
    EXPECT_NE(child.find(childdriver::readyLine(mode)), std::string::npos) << child;
    EXPECT_NE(child.find("SAVE ENDED 0"), std::string::npos) << child;
    EXPECT_NE(child.find("LEFT rc=0"), std::string::npos) << child;

    Picture base, saving, error;
    ASSERT_TRUE(base.read(dir + "/base.ppm") && saving.read(dir + "/saving.ppm") && error.read(dir + "/error.ppm"));
    const Rect question = boxRect(numbersAfter(child, "BOX 3 "));
    const Rect menu = boxRect(numbersAfter(child, "BOX 4 "));
    const Rect errorBox = boxRect(numbersAfter(child, "BOX 5 "));
    // The first is the "Loading..." box, the second the held save's.
    const Rect progress = boxRect(numbersAfter(child, "OPEN ", 2));
    ASSERT_GT(question.w, 0) << child;
    ASSERT_GT(progress.w, 0) << child;

    // While the save runs: the question's buttons and the rest of it, beside
    // the "Saving..." box, show the editor as it was before.
    const std::vector<int> q = numbersAfter(child, "BOX 3 ");
    for (int i = 0; i < 3; ++i) {
        const int x = q[4 + 2 * i], y = q[5 + 2 * i];
        ASSERT_GE(x, 0) << child;
        EXPECT_TRUE(progress.contains(x, y) || saving.at(x, y) == base.at(x, y))
            << "button " << i << " at " << x << ", " << y << " still drawn while the save runs";
    }
    int looked = 0;
    EXPECT_EQ(leftovers(saving, base, question, progress, 4, &looked), 0) << "of " << looked << " points";
    // The "Saving..." box itself is there.
    EXPECT_NE(saving.at(progress.x + progress.w / 2, progress.y + progress.h / 2),
              base.at(progress.x + progress.w / 2, progress.y + progress.h / 2));

    // Under the failed save's box: no part of the menu. The progress window
    // stays up behind the box in its error state, as it should.
    ASSERT_GT(errorBox.w, 0) << child;
    looked = 0;
    EXPECT_EQ(leftovers(error, base, menu, errorBox, 2, &looked), 0) << "menu, of " << looked << " points";
    EXPECT_GT(looked, 0);
    if (!HasFailure()) pkTestRun("rm -rf '" + dir + "'");
}

INSTANTIATE_TEST_SUITE_P(Modes, BoxCloseXvfb, ::testing::Values(1, 2, 3, 4));
