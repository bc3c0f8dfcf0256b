// What the editor's menus leave and show, in a real window under Xvfb, in
// each rendering mode: a box closed while the group menu is still open leaves
// the level view as it was; a level cropped from that menu shows as cropped
// under the box that tells its size; the blocks menu, which lies partly over
// the layer buttons, looks the same whether those are greyed or not; the
// tile-type menu stays whole while the tab face under it turns; keys typed
// into a library dialog just before its OK is clicked reach it first.
//
// Each case runs this program again under an X server of its own with
// PK_CSETMENUS_CHILD set to the rendering type; the child runs the editor and
// tells when each library dialog opens and where each box stood once it
// closed, menus among the boxes.
#include <gtest/gtest.h>

#include <allegro.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "cset/cset.h"
#include "main/main_stages.h"
#include "shell/guistyle.h"
#include "tests/program/child_driver.h"
#include "tests/support/allegro_env.h"

namespace {

const char CHILD_VAR[] = "PK_CSETMENUS_CHILD";

xoguiRunDialogHook realHooks[2] = {nullptr, nullptr};
int dialogsOpened = 0;

// "BOX" with the centre of the box's second button.
xoError tellBox(xoguiRunParams* params, int style) {
    int x1, y1;
    childdriver::buttonCentre(params->window->children, 1, &x1, &y1);
    childdriver::report("BOX %d %d", x1, y1);
    xoError r = realHooks[style](params);
    xoRect rect;
    xoguiWindowGetRect(params->window, &rect);
    childdriver::report("CLOSED %d %d %d %d", static_cast<int>(rect.x), static_cast<int>(rect.y),
                        static_cast<int>(rect.w), static_cast<int>(rect.h));
    return r;
}
xoError tellNormalBox(xoguiRunParams* params) { return tellBox(params, 0); }
xoError tellErrorBox(xoguiRunParams* params) { return tellBox(params, 1); }

// "DIALOG" with where it stands, its focus and fields as they change
// (childdriver::popupWatchedDialog), "DIALOG_END" once it closed.
int tellDialog(DIALOG* dialog, int focus) {
    childdriver::report("DIALOG %d %d %d %d %d", ++dialogsOpened, dialog->x, dialog->y, dialog->w, dialog->h);
    const int r = childdriver::popupWatchedDialog(dialog, focus);
    childdriver::report("DIALOG_END %d", dialogsOpened);
    return r;
}

}  // namespace

TEST(CsetMenusChild, Run) {
    const char* mode = std::getenv(CHILD_VAR);
    if (!mode) GTEST_SKIP() << "runs only as the child of the Xvfb case";
    set_uformat(U_ASCII);
    childdriver::chooseWindowedDisplay(std::atoi(mode));
    ASSERT_GE(mainStartup(), 0);
    realHooks[0] = guiStyleNormal->runDialogHook;
    realHooks[1] = guiStyleError->runDialogHook;
    guiStyleNormal->runDialogHook = tellNormalBox;
    guiStyleError->runDialogHook = tellErrorBox;
    guiSetPopupDialogFn(tellDialog);
    childdriver::countFrames();
    childdriver::reportReady();
    xoError rc = csetRun();
    childdriver::report("LEFT rc=%d", static_cast<int>(rc));
    childdriver::stopCountingFrames();
    guiSetPopupDialogFn(nullptr);
    guiStyleNormal->runDialogHook = realHooks[0];
    guiStyleError->runDialogHook = realHooks[1];
    mainShutdown();
}

namespace {

// Shell helpers of the cases: pixel PNG X Y (its red, green and blue);
// boxes N CODE (until N boxes, menus among them, have been told and a few
// frames drawn since, or end with CODE); region NAME GEOMETRY (a screenshot
// NAME and its part in GEOMETRY); differing A B (how many pixels the parts
// differ in).
const char HELPERS[] =
    "pixel() { convert \"$1\" -format"
    " \"%[fx:int(255*p{$2,$3}.r+.5)] %[fx:int(255*p{$2,$3}.g+.5)] %[fx:int(255*p{$2,$3}.b+.5)]\" info:; }\n"
    "boxes() { awaitn '^BOX' $1 $2; frames 5; return 0; }\n"
    "region() { import -window root \"$dir/$1.png\"; convert \"$dir/$1.png\" -crop $2 +repage \"$dir/$1_part.png\"; }\n"
    "differing() { echo DIFFERING $(compare -metric AE \"$dir/$1_part.png\" \"$dir/$2_part.png\" null: 2>&1); }\n";

}  // namespace

class CsetMenusXvfb : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        if (!childdriver::haveTools()) GTEST_SKIP() << "needs Xvfb, xdotool and ImageMagick";
    }
    void TearDown() override {
        if (!dir.empty()) pkTestRun("rm -rf '" + dir + "'");
    }

    // The case's folder and the first lines of its script: the child started
    // with the pointer at x, y, then the helpers. Empty when the copy failed.
    std::string begin(const char* name, int x, int y) {
        dir = pkTestTempDir((name + std::to_string(GetParam())).c_str());
        char var[40];
        std::snprintf(var, sizeof var, "%s=%d", CHILD_VAR, GetParam());
        const std::string program =
            childdriver::copyWithSettings(dir, "[DISPLAY]\niswindowed = 1\nattempttousehardwarecursor = 1\n");
        if (program.empty()) return "";
        return "dir='" + dir + "'\nexport TMPDIR=\"$dir\" XDG_RUNTIME_DIR=\"$dir\"\n" +
               childdriver::startLines(dir, var, "CsetMenusChild.Run", x, y, program) + HELPERS;
    }

    // Runs the script to its end and expects the editor left cleanly.
    void run(const std::string& script) {
        int status = childdriver::run(dir, script, 90, &log, &child);
        EXPECT_EQ(status, 0) << log << child;
        EXPECT_NE(child.find(childdriver::readyLine(GetParam())), std::string::npos) << child;
        EXPECT_NE(child.find("LEFT rc=0"), std::string::npos) << child;
    }

    std::string shot(const char* name) const {
        return childdriver::buildPath(std::string(name) + "_" + std::to_string(GetParam()) + ".png");
    }

    std::string dir, log, child;
};

TEST_P(CsetMenusXvfb, BoxClosedOverTheGroupMenuLeavesTheLevelView) {
    const std::string start = begin("csetmenubox", 557, 432);
    ASSERT_FALSE(start.empty());
    std::ostringstream script;
    // Group menu button (557, 432); "Add borders" in the menu (613, 372).
    script << start << "await READY 2; focus\n"
           << "for i in $(seq 40); do import -window root '" << dir << "/base.png'\n"
           << "  [ \"$(pixel '" << dir << "/base.png' 60 200)\" != \"0 0 0\" ] && break; sleep 0.05; done\n"
           << "click 557 432; boxes 1 3; click 613 372\n"
           << "await '^DIALOG 1 ' 3\n"
           // Top border -1, then OK: the refusal's box.
           << "set -- $(grep '^DIALOG 1 ' \"$out\"); dx=$3; dy=$4\n"
           << "click $((dx + 120)) $((dy + 61)); awaitn '^FOCUS' 1 3; xdotool key End BackSpace minus 1\n"
           << "awaitn '^FIELD .* -1$' 1 3; click $((dx + 75)) $((dy + 159))\n"
           << "boxes 2 4; press Return\n"
           << "await '^DIALOG 2 ' 5\n"
           // Inside the closed box, left of the dialog: as before the menu opened.
           << "set -- $(grep '^CLOSED ' \"$out\"); px=$(($2 + 6)); py=$(($3 + $5 / 2))\n"
           << "[ $px -lt $dx ] || echo BOX_UNDER_DIALOG\n"
           << "clean=0; for i in $(seq 60); do import -window root '" << dir << "/s.png'\n"
           << "  [ \"$(pixel '" << dir << "/s.png' $px $py)\" = \"$(pixel '" << dir << "/base.png' $px $py)\" ]"
           << " && { echo CLEAN; clean=1; break; }; sleep 0.05; done\n"
           << "[ $clean = 1 ] || echo LEFT_ON_SCREEN $px $py: $(pixel '" << dir << "/s.png' $px $py) / $(pixel '" << dir
           << "/base.png' $px $py)\n"
           << "cp '" << dir << "/s.png' '" << shot("cset_menu_box") << "'\n"
           << "press Escape\n"
           << "for i in $(seq 100); do [ \"$(pixel '" << dir << "/s.png' 320 240)\" = \"$(pixel '" << dir
           << "/base.png' 320 240)\" ] && break; import -window root '" << dir << "/s.png'; sleep 0.05; done\n"
           << "ctrl q\n"
           << "await '^LEFT' 6\n";
    run(script.str());
    EXPECT_EQ(log.find("BOX_UNDER_DIALOG"), std::string::npos) << log << child;
    EXPECT_EQ(log.find("LEFT_ON_SCREEN"), std::string::npos) << log << child;
    EXPECT_NE(log.find("CLEAN"), std::string::npos) << log << child;
}

// The value typed just before OK is clicked is the one OK takes, however
// late the dialog reads them: the keys and the click reach it together (the
// child stopped while they are sent), and the border of -1 is refused.
TEST_P(CsetMenusXvfb, KeysTypedBeforeOkReachTheFieldFirst) {
    const std::string start = begin("csetmenuorder", 557, 432);
    ASSERT_FALSE(start.empty());
    std::ostringstream script;
    script << start << "await READY 2; focus; frames 5\n"
           << "click 557 432; boxes 1 3; click 613 372\n"
           << "await '^DIALOG 1 ' 3\n"
           << "set -- $(grep '^DIALOG 1 ' \"$out\"); dx=$3; dy=$4\n"
           << "click $((dx + 120)) $((dy + 61)); awaitn '^FOCUS' 1 3\n"
           << "kill -STOP $child; xdotool key End BackSpace minus 1; click $((dx + 75)) $((dy + 159));"
           << " kill -CONT $child\n"
           << "await '^DIALOG_END 1' 4\n"
           << "if lines '^BOX' 2 100; then echo REFUSED; press Return; await '^DIALOG 2 ' 5; press Escape;"
           << " await '^DIALOG_END 2' 6; fi\n"
           << "frames 3; ctrl q\n"
           << "await '^LEFT' 7\n";
    run(script.str());
    EXPECT_NE(log.find("REFUSED"), std::string::npos) << log << child;
}

// Cropped to 4 by 3 squares: beside the new level the view is black while
// the size box shows over it.
TEST_P(CsetMenusXvfb, LevelCroppedFromTheGroupMenuShowsUnderItsSizeBox) {
    const std::string start = begin("csetcropmenu", 100, 100);
    ASSERT_FALSE(start.empty());
    std::ostringstream script;
    // Group menu button (557, 432); "Crop level" in the menu (613, 401).
    script << start
           << "await READY 2; focus; frames 10\n"
           // Columns 3-6, rows 3-5, dragged with the right button.
           // Each step seen by frames of its own: the editor samples once a frame.
           << "xdotool mousemove 100 100; frames 2; xdotool mousedown 3; frames 2; xdotool mousemove 150 130;"
           << " frames 2; xdotool mousemove 200 170; frames 2; xdotool mouseup 3; frames 2\n"
           << "click 557 432; boxes 1 3; click 613 401; boxes 2 3\n"
           << "black=0; for i in $(seq 60); do import -window root '" << dir << "/s.png'\n"
           << "  [ \"$(pixel '" << dir << "/s.png' 300 50)\" = \"0 0 0\" ] && { black=1; break; }; sleep 0.05; done\n"
           << "[ $black = 1 ] && echo CROPPED_VIEW || echo OLD_VIEW $(pixel '" << dir << "/s.png' 300 50)\n"
           << "cp '" << dir << "/s.png' '" << shot("cset_crop_menu") << "'\n"
           << "press Return; await '^CLOSED' 4\n"
           // Leaving asks about the cropped group: No.
           << "frames 5; ctrl q; boxes 3 5\n"
           << "set -- $(grep '^BOX' \"$out\" | tail -1); click $2 $3\n"
           << "await '^LEFT' 5\n";
    run(script.str());
    EXPECT_NE(log.find("CROPPED_VIEW"), std::string::npos) << log << child;
}

// With no selection the layer buttons are greyed, and greyed controls are
// stippled on every pass: not over the menu.
TEST_P(CsetMenusXvfb, BlocksMenuLooksTheSameOverGreyedLayerButtons) {
    const std::string start = begin("csetblocksmenu", 200, 100);
    ASSERT_FALSE(start.empty());
    std::ostringstream script;
    // Blocks-menu button (378, 469); the menu stands at (345, 291) and
    // reaches below the panel's top (416), over layer buttons 1 and 2.
    // Greyed controls are drawn again on every frame: some frames go by with
    // the menu up before the look.
    script << start << "menu() { click 378 469; boxes $2 3; xdotool mousemove 200 100; frames 30;"
           << " region $1 60x150+350+300; press Escape; frames 10; }\n"
           << "await READY 2; focus; frames 10\n"
           << "menu greyed 1\n"
           // A square selected with the right button: the layer buttons are live.
           << "click 200 100 3\n"
           << "menu live 2\n"
           << "differing greyed live\n"
           << "cp '" << dir << "/greyed.png' '" << shot("cset_blocks_menu") << "'\n"
           << "ctrl q\n"
           << "await '^LEFT' 3\n";
    run(script.str());
    EXPECT_NE(log.find("DIFFERING 0\n"), std::string::npos) << log << child;
}

// Page Up turns the item of tab 1, whose face lies under the tile-type menu;
// the menu stays as it was over it.
TEST_P(CsetMenusXvfb, TileTypeMenuStaysOverTheTabFaceTurnedUnderIt) {
    const std::string start = begin("csettypemenu", 300, 200);
    ASSERT_FALSE(start.empty());
    std::ostringstream script;
    // Tab 1 (108, 440); the tile-types button (108, 471) opens its menu with
    // the right button, over tab 1's face.
    script << start << "await READY 2; focus; frames 10\n"
           << "click 108 440; click 108 471 3; boxes 1 3; xdotool mousemove 300 200; frames 30\n"
           << "region before 60x180+85+290; press Prior; frames 30; region after 60x180+85+290\n"
           << "differing before after\n"
           << "cp '" << dir << "/after.png' '" << shot("cset_type_menu") << "'\n"
           << "press Escape; frames 10\n"
           << "ctrl q\n"
           << "await '^LEFT' 4\n";
    run(script.str());
    EXPECT_NE(log.find("DIFFERING 0\n"), std::string::npos) << log << child;
}

INSTANTIATE_TEST_SUITE_P(Modes, CsetMenusXvfb, ::testing::Values(1, 2, 3));
