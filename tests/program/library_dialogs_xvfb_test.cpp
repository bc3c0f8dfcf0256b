// The library's own dialogs and file selector over a running screen, in a
// real window under Xvfb, in each rendering mode: every opening is looked for
// on the screen (the dialog's pixels and the fresh picture of the screen
// below), each is closed with Esc, Enter or a click, and the screen below
// must see no key or click of that. Then the file selector answered with
// Enter over an existing file: the overwrite question is shown and waits.
//
// The case runs this program again under an X server of its own with PK_LIBDIALOG_CHILD
// set to the rendering type; the child starts the stages and runs a backdrop
// screen that opens the dialogs, telling on standard output what it does.
#include <gtest/gtest.h>

#include <allegro.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "cset/cset_group.h"
#include "cset/cset_info_dialog.h"
#include "frontend/prelevel.h"
#include "level/levelgroup.h"
#include "level/lvg_dialogs.h"
#include "main/main_stages.h"
#include "shell/display.h"
#include "shell/screen.h"
#include "tests/program/child_driver.h"
#include "tests/support/allegro_env.h"
#include "xo/xoinput.h"

namespace {

const char CHILD_VAR[] = "PK_LIBDIALOG_CHILD";
constexpr int OPENINGS = 10;

LevelGroup* group = nullptr;
GroupDialogText groupForm;
LevelDialogText levelForm;
char bordersText[4][6];
char sizeText[32];
char passwordTyped[64];
char selectorPath[LVG_PATH_SIZE];

int32_t runPlayGroup() {
    playGroupSetupDialog(group);
    return playGroupRunDialog();
}
int32_t runPreLevel() {
    preLevelSetupDialog(group, groupFirstLevel(group));
    return preLevelRunDialog();
}
int32_t runPassword() { return csetPasswordDialog("levels/locked.lvg", passwordTyped); }
int32_t runInfo() {
    csetInfoDialogAttach(&groupForm, &levelForm);
    return guiPopupAllegroDialog(csetInfoDialog, -1);
}
int32_t runBorders() {
    csetBordersDialogAttach(bordersText, sizeText);
    return guiPopupAllegroDialog(csetBordersDialog, -1);
}
int32_t runSelector() {
    std::strcpy(selectorPath, "levels/none.lvg");
    return guiFileSelect("Select group of levels to load.", selectorPath, "lvg", LVG_PATH_SIZE, LVG_SELECTOR_WIDTH,
                         LVG_SELECTOR_HEIGHT);
}

struct DialogCase {
    const char* name;
    DIALOG* dialog;  // null: the file selector
    int32_t (*run)();
};
const DialogCase CASES[] = {
    {"playgroup", playGroupDialog, runPlayGroup},         {"prelevel", preLevelDialog, runPreLevel},
    {"password", csetPasswordDialogObjects, runPassword}, {"info", csetInfoDialog, runInfo},
    {"borders", csetBordersDialog, runBorders},           {"selector", nullptr, runSelector},
};
constexpr int CASE_COUNT = sizeof CASES / sizeof CASES[0];

int opening = 0;      // openings so far
int edges = 0;        // key and click edges the backdrop saw since the last return
int calmUpdates = 0;  // updates since the last return
bool waitingCalm = false;
int backdropColour = 0;

// "r g b" of a palette index as the window shows it.
void rgbOf(int index, int* r, int* g, int* b) {
    PALETTE pal;
    get_palette(pal);
    *r = _rgb_scale_6[pal[index].r];
    *g = _rgb_scale_6[pal[index].g];
    *b = _rgb_scale_6[pal[index].b];
}

// A point inside d[0], 3 pixels in, covered by none of the other objects.
void freePoint(DIALOG* d, int* x, int* y) {
    for (int py = d[0].y + d[0].h - 4; py > d[0].y + 3; --py)
        for (int px = d[0].x + 3; px < d[0].x + d[0].w - 3; ++px) {
            bool covered = false;
            for (DIALOG* o = d + 1; o->proc && !covered; ++o)
                covered = px >= o->x - 2 && px < o->x + o->w + 2 && py >= o->y - 2 && py < o->y + o->h + 2;
            if (!covered) {
                *x = px;
                *y = py;
                return;
            }
        }
    *x = d[0].x + 3;
    *y = d[0].y + 3;
}

// Reports the dialog about to run: where to look and what for, and where its
// first button is. Runs inside the dialog call, after the screen below was
// drawn and the dialog centred.
const DialogCase* current = nullptr;
void tellPopup(DIALOG* d, int selectorW, int selectorH) {
    int x, y, cx = -1, cy = -1, colour;
    if (d) {
        freePoint(d, &x, &y);
        for (DIALOG* o = d; o->proc; ++o)
            if (o->proc == d_button_proc) {
                cx = o->x + o->w / 2;
                cy = o->y + o->h / 2;
                break;
            }
        colour = d[0].bg;
    } else {
        x = (SCREEN_W - selectorW) / 2 + 4;
        y = (SCREEN_H + selectorH) / 2 - 6;
        colour = gui_bg_color;
    }
    int r, g, b, br, bg, bb;
    rgbOf(colour, &r, &g, &b);
    rgbOf(backdropColour, &br, &bg, &bb);
    childdriver::report("POPUP %d %s %d %d %d %d %d %d %d %d %d %d", opening, current->name, x, y, r, g, b, br, bg, bb,
                        cx, cy);
}

int popupHook(DIALOG* d, int focus) {
    tellPopup(d, 0, 0);
    return popup_dialog(d, focus);
}

int selectorHook(const char* message, char* path, const char* ext, int size, int w, int h) {
    tellPopup(nullptr, w, h);
    return file_select_ex(message, path, ext, size, w, h);
}

xoError backdropEnter(ScreenNode* node) {
    screenInvalidate(node);
    return XO_OK;
}

// The overwrite case: a selector on an existing file, then the question.
void runOverwriteCase() {
    std::strcpy(selectorPath, std::getenv("PK_LIBDIALOG_FILE"));
    current = &CASES[CASE_COUNT - 1];
    opening = -1;
    xoError r = lvgChooseFileToSave(selectorPath, 0);
    childdriver::report("CHOSEN %d '%s'", static_cast<int>(r), selectorPath);
}

xoError backdropUpdate(ScreenNode* node, int32_t) {
    if (screenTop() != node) return XO_OK;
    if (waitingCalm) {
        if (xoKeyPressed(KEY_ESC) || xoKeyPressed(KEY_ENTER) || xoPDButtonPressed(XO_PD_BUTTON_LEFT) ||
            xoPDButtonReleased(XO_PD_BUTTON_LEFT))
            ++edges;
        bool up = xoKeyHeldUp(KEY_ESC) && xoKeyHeldUp(KEY_ENTER) && xoPDButtonHeldUp(XO_PD_BUTTON_LEFT);
        if (++calmUpdates < 3 || !up) return XO_OK;
        childdriver::report("CALM %d edges=%d at %d %d", opening, edges, static_cast<int>(xoMouseX),
                            static_cast<int>(xoMouseY));
        waitingCalm = false;
        ++opening;
        return XO_OK;
    }
    if (opening >= OPENINGS * CASE_COUNT) {
        runOverwriteCase();
        node->done = -1;
        return XO_OK;
    }
    current = &CASES[opening % CASE_COUNT];
    // Not drawn yet: only a fresh picture of this screen shows it.
    backdropColour = (opening & 1) ? green : blue;
    screenInvalidate(node);
    // Whatever was seen before the dialog counts against it too.
    xoSettleInput();
    int32_t answer = current->run();
    childdriver::report("RETURNED %d %d", opening, static_cast<int>(answer));
    edges = 0;
    calmUpdates = 0;
    waitingCalm = true;
    return XO_OK;
}

xoError backdropErase(ScreenNode*) { return XO_OK; }

xoError backdropDraw(ScreenNode* node) {
    screenUpdateRedrawFlags(node);
    if (screenNeedsFullRedraw(node)) clear_to_color(displayDrawTarget, backdropColour);
    return XO_OK;
}

const ScreenOps backdropOps = {backdropEnter,  screenNoOp,    screenReturnZero,
                               backdropUpdate, backdropErase, backdropDraw};

void describeBox(xoguiRunParams* p, char* text, size_t size) {
    int x0, y0;
    childdriver::buttonCentre(p->window->children, 0, &x0, &y0);
    xoRect r;
    xoguiWindowGetRect(p->window, &r);
    std::snprintf(text, size, "%d %d %d %d", x0, y0, static_cast<int>(r.x + 3), static_cast<int>(r.y + r.h - 4));
}

}  // namespace

TEST(LibraryDialogsChild, Run) {
    const char* mode = std::getenv(CHILD_VAR);
    if (!mode) GTEST_SKIP() << "runs only as the child of the Xvfb case";
    set_uformat(U_ASCII);
    childdriver::chooseWindowedDisplay(std::atoi(mode));
    ASSERT_GE(mainStartup(), 0);
    ASSERT_GE(groupCreate(&group), 0);
    ASSERT_GE(groupInitNew(group), 0);
    groupTextsToDialog(&groupForm, group);
    levelToDialog(&levelForm, groupFirstLevel(group), 0);
    for (auto& t : bordersText) std::strcpy(t, "0");
    std::strcpy(sizeText, "20 x 15");
    guiSetPopupDialogFn(popupHook);
    guiSetFileSelectFn(selectorHook);
    childdriver::hookBoxes(describeBox, true);
    childdriver::reportReady();
    xoError rc = screenRun(&backdropOps, nullptr);
    childdriver::report("LEFT rc=%d", static_cast<int>(rc));
    childdriver::unhookBoxes();
    guiSetPopupDialogFn(nullptr);
    guiSetFileSelectFn(nullptr);
    groupFree(group);
    mainShutdown();
}

class LibraryDialogsXvfb : public ::testing::TestWithParam<int> {};

// Shell lines: look X Y (r g b at X Y and at the corner (2, 2), from one
// screenshot), near r g b R G B (each within 8; as many triples as
// given), seen N X Y r g b BR BG BB (screenshots until the dialog's point and
// the backdrop's corner show, told "SEEN N" or "HIDDEN N").
const char LOOK_LINES[] =
    "look() { import -window root -format \"%[fx:int(255*p{$1,$2}.r+.5)] %[fx:int(255*p{$1,$2}.g+.5)]"
    " %[fx:int(255*p{$1,$2}.b+.5)] %[fx:int(255*p{2,2}.r+.5)] %[fx:int(255*p{2,2}.g+.5)]"
    " %[fx:int(255*p{2,2}.b+.5)]\" info:; }\n"
    "near() { echo \"$*\" | awk '{n=NF/2;for(i=1;i<=n;i++){d=$i-$(i+n);if(d<-8||d>8)exit 1}}'; }\n"
    "seen() { for i in $(seq 40); do got=$(look $2 $3)\n"
    "  near $got $4 $5 $6 $7 $8 $9 && { echo SEEN $1; return 0; }\n"
    "  sleep 0.05; done; echo HIDDEN $1 at $2 $3: $got; return 1; }\n";

TEST_P(LibraryDialogsXvfb, EachDialogShowsAndItsClosingKeyOrClickStaysInIt) {
    if (!childdriver::haveTools()) GTEST_SKIP() << "needs Xvfb, xdotool and ImageMagick";
    const int mode = GetParam();
    std::string dir = pkTestTempDir(("libdialogs" + std::to_string(mode)).c_str());
    const std::string file = dir + "/existing.lvg";
    std::ofstream(file) << "an older group";
    const std::string shot = childdriver::buildPath("library_dialogs_" + std::to_string(mode) + ".png");
    char var[40];
    std::snprintf(var, sizeof var, "%s=%d", CHILD_VAR, mode);
    std::ostringstream script;
    script << "export TMPDIR='" << dir << "' XDG_RUNTIME_DIR='" << dir << "' PK_LIBDIALOG_FILE='" << file << "'\n"
           << childdriver::startLines(dir, var, "LibraryDialogsChild.Run", 600, 20) << LOOK_LINES
           << "await READY 2; focus\n"
           << "n=0; while [ $n -lt " << OPENINGS * CASE_COUNT << " ]; do\n"
           << "  await \"POPUP $n \" 3\n"
           << "  set -- $(grep \"^POPUP $n \" \"$out\")\n"
           << "  name=$3; cx=${12}; cy=${13}\n"
           << "  seen $2 $4 $5 $6 $7 $8 $9 ${10} ${11}\n"
           << "  [ $n -eq 6 ] && import -window root '" << shot
           << "'\n"
           // Esc, Enter or a click on the dialog's first button (Enter for
           // the selector, whose buttons this side does not know).
           << "  how=$((n / " << CASE_COUNT << " % 3)); [ $how -eq 2 ] && [ $cx -lt 0 ] && how=1\n"
           << "  case $how in 0) press Escape;; 1) press Return;;"
           << " 2) click $cx $cy;; esac\n"
           // A dialog that Enter does not close is closed with Esc. The
           // pointer leaves the button once the click was taken.
           << "  lines \"^RETURNED $n \" 1 20 || { echo STAYED $n $name $how; press Escape; }\n"
           << "  [ $how -eq 2 ] && xdotool mousemove 600 20\n"
           << "  await \"^CALM $n \" 4\n"
           << "  n=$((n + 1))\n"
           << "done\n"
           // Enter over the existing file: the question shows and waits.
           << "await 'POPUP -1 ' 5\n"
           << "set -- $(grep '^POPUP -1 ' \"$out\"); seen $2 $4 $5 $6 $7 $8 $9 ${10} ${11}\n"
           << "press Return\n"
           << "await '^BOX 1 ' 6\n"
           << "set -- $(grep '^BOX 1 ' \"$out\")\n"
           << "for i in $(seq 40); do\n"
           << "  near $(look $5 $6 | cut -d' ' -f1-3) $(grep '^POPUP -1 ' \"$out\" | cut -d' ' -f9-11) || break;"
           << " sleep 0.05; done\n"
           << "import -window root '" << childdriver::buildPath("library_dialogs_overwrite.png") << "'\n"
           << "grep -q '^CLOSED 1' \"$out\" && echo ANSWERED_UNSEEN\n"
           << "echo FILE $(cat '" << file << "')\n"
           << "press Escape\n"
           << "awaitn '^POPUP -1 ' 2 7; awaitn '^CLOSED 1' 1 8\n"
           << "set -- $(grep '^POPUP -1 ' \"$out\" | tail -1); seen $2 $4 $5 $6 $7 $8 $9 ${10} ${11}\n"
           << "press Escape\n"
           << "await '^LEFT' 9\n";
    std::string log, child;
    int status = childdriver::run(dir, script.str(), 240, &log, &child);
    EXPECT_EQ(status, 0) << log << child;
    EXPECT_EQ(log.find("HIDDEN"), std::string::npos) << log;
    int seen = 0;
    for (size_t at = log.find("SEEN "); at != std::string::npos; at = log.find("SEEN ", at + 1)) ++seen;
    EXPECT_EQ(seen, OPENINGS * CASE_COUNT + 2) << log;
    int calm = 0;
    for (size_t at = child.find("CALM "); at != std::string::npos; at = child.find("CALM ", at + 1)) {
        ++calm;
        EXPECT_EQ(child.compare(child.find("edges=", at), 7, "edges=0"), 0) << child.substr(at, 40);
    }
    EXPECT_EQ(calm, OPENINGS * CASE_COUNT) << child;
    EXPECT_EQ(log.find("ANSWERED_UNSEEN"), std::string::npos) << log << child;
    EXPECT_NE(log.find("FILE an older group"), std::string::npos) << log;
    EXPECT_NE(child.find("CHOSEN 1 "), std::string::npos) << child;
    EXPECT_NE(child.find(childdriver::readyLine(mode)), std::string::npos) << child;
    EXPECT_NE(child.find("LEFT rc=0"), std::string::npos) << child;
    pkTestRun("rm -rf '" + dir + "'");
}

// Straight to the screen, double-buffered, and page flipping (the window's
// default: X11 cannot triple-buffer).
INSTANTIATE_TEST_SUITE_P(Modes, LibraryDialogsXvfb, ::testing::Values(1, 2, 3));
