// Group play through its dialogs, with the library dialogs, the boxes and
// the game scripted.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "frontend/frontend.h"
#include "frontend/frontend_run.h"
#include "frontend/groupfinished.h"
#include "frontend/groupplay.h"
#include "frontend/prelevel.h"
#include "level/lvg.h"
#include "shell/display.h"
#include "shell/settings.h"
#include "tests/level/lvg_testtiles.h"
#include "tests/support/level_builder.h"
#include "tests/xogui/gui_screen_fixture.h"
#include "xo/xoutil.h"

using namespace guiscreen;

namespace {

// One answer to a library dialog: which one is expected, what is typed into
// the password field (null: left as it is), and the object that closes it.
struct DialogStep {
    char dialog;  // 'G' Play group, 'L' pre-level
    const char* typed;
    int closer;                 // 1 the affirmative button, 2 the other
    bool windowClosed = false;  // the window's close button was pressed while it was up
};

// Shared state between the hooks below and the tests. It holds the answers handed out front to
// back and what the hooks saw, and SetUp resets it to a fresh Script before each test.
struct Script {
    std::deque<DialogStep> dialogs;
    // scriptedGame takes one entry per call. A -1 entry is used up by an out-of-memory return and
    // not by a played game.
    std::deque<int> games;  // 1 won, 0 lost, -1 out of memory
    // While set, every game sets the quit request and reports a quit without touching games.
    bool quitInGame = false;
    bool exitConfirmed = false;    // the answer to "Exit confirmation"
    std::vector<std::string> log;  // what was shown, in order
    // Counts every call of scriptedBox, the Exit confirmation included.
    int boxes = 0;
    // Set by the fixture's per-frame script only while the group-finished screen is on top of the
    // screen stack.
    bool finishedShown = false;
};
// A global, because the hooks are plain functions with no context argument through which a Script
// could be passed.
Script script;

// Turns a null field into "(null)", so a log line can still be built from a dialog entry that was
// never filled in.
std::string text(const void* p) { return p ? static_cast<const char*>(p) : "(null)"; }

// Stands in for running a library dialog. It logs the dialog's shown fields, takes the next
// scripted step, checks it is for this dialog, types into the password field if asked, and returns
// the step's closer as the pressed object.
int scriptedPopup(DIALOG* dialog, int) {
    char which = dialog == playGroupDialog ? 'G' : dialog == preLevelDialog ? 'L' : '?';
    // The expected logs show entry 4 holding the group or level name, and entry 9 of the pre-level
    // dialog holding its "Level k of n in group" line.
    if (which == 'G') script.log.push_back("G " + text(dialog[4].dp) + " [" + text(dialog[PLAYGROUP_EDIT].dp) + "]");
    else if (which == 'L') script.log.push_back("L " + text(dialog[4].dp) + " / " + text(dialog[9].dp));
    // Running out of steps records a failure and returns 2, the non-affirmative closer, so the
    // code under test backs out instead of waiting on further answers.
    if (script.dialogs.empty()) {
        ADD_FAILURE() << "an unexpected dialog " << which;
        return 2;
    }
    // Copied before pop_front, which destroys the front element.
    DialogStep step = script.dialogs.front();
    script.dialogs.pop_front();
    EXPECT_EQ(step.dialog, which);
    // Typing applies only to the Play group dialog. A null typed leaves what the code put in the
    // field, such as a remembered password.
    if (step.typed && which == 'G') {
        char* field = static_cast<char*>(dialog[PLAYGROUP_EDIT].dp);
        // strncpy does not terminate a source of FRONTEND_PASSWORD_SIZE - 1 or more characters, so
        // the last byte is set by hand. A 100-character entry becomes FRONTEND_PASSWORD_SIZE - 1
        // characters and a terminator.
        std::strncpy(field, step.typed, FRONTEND_PASSWORD_SIZE - 1);
        field[FRONTEND_PASSWORD_SIZE - 1] = '\0';
    }
    // Any nonzero value counts as a pending quit request. It is raised before the dialog returns,
    // as if the close button had been pressed while it was up.
    if (step.windowClosed) screenQuitRequest = -1;
    return step.closer;
}

// Replaces running a message box for both GUI styles. Nothing is drawn or waited on, and XO_OK is
// returned either way.
xoError scriptedBox(xoguiRunParams* params) {
    ++script.boxes;
    // Asked while the quit request is set: "Exit confirmation", Yes first.
    if (screenQuitRequest) {
        script.log.push_back("box Exit confirmation");
        xoguiList* buttons = params->window->children;
        // Choosing the first child answers Yes. When exitConfirmed is false, lastActivated is left
        // as it was, which the tests expect to mean staying.
        if (script.exitConfirmed) buttons->lastActivated = xoguiListFirst(buttons);
        return XO_OK;
    }
    // The title comes from frontendLastBoxTitle, or "?" when none was recorded.
    script.log.push_back(std::string("box ") + (frontendLastBoxTitle ? frontendLastBoxTitle : "?"));
    return XO_OK;
}

// Replaces playing a level. It logs "play" and the level name, then reports the next scripted
// outcome.
xoError scriptedGame(Level* level, GamePlayOutcome* outcome) {
    script.log.push_back("play " + text(level->name));
    if (script.quitInGame) {
        // A quit in the game: the request is raised and the outcome is a quit, with no entry of
        // games used.
        screenQuitRequest = -1;
        *outcome = GAME_OUTCOME_QUIT;
        return XO_OK;
    }
    *outcome = GAME_OUTCOME_FAILED;
    // The outcome was already set to failed, so an out-of-memory return carries a lost outcome
    // with it.
    if (!script.games.empty() && script.games.front() < 0) {
        script.games.pop_front();
        return XO_ERR_NOMEM;
    }
    // With no entry left, a failure is recorded and the outcome stays failed.
    if (script.games.empty()) {
        ADD_FAILURE() << "an unexpected game";
    } else {
        // Any nonzero entry is a win, and 0 keeps the failed outcome.
        if (script.games.front()) *outcome = GAME_OUTCOME_WON;
        script.games.pop_front();
    }
    return XO_OK;
}

class GroupPlayTest : public GuiScreenFixture {
protected:
    void SetUp() override {
        GuiScreenFixture::SetUp();
        lvgtest::installTiles();
        // Music stays off while the screens run headless.
        enablemusic = 0;
        displayDrawTarget = fake.pages[0];
        frontendData = nullptr;
        // Both init calls signal failure with a negative value, so anything zero or above counts
        // as success.
        ASSERT_GE(xoInitScaledTextCache(font), 0);
        ASSERT_GE(groupFinishedInit(), 0);
        // Every box in either style goes through scriptedBox, so the box titles land in the log in
        // order.
        for (xoguiInstance* s : {guiStyleError, guiStyleNormal}) xoguiSetRunDialogHook(s, scriptedBox);
        guiSetPopupDialogFn(scriptedPopup);
        preLevelSetPlayFn(scriptedGame);
        script = Script{};
        // The password slots are globals and the tests read them directly, so each test starts
        // with all slots empty.
        std::memset(frontendPasswordSlots, 0, sizeof frontendPasswordSlots);
        frontendLastBoxTitle = nullptr;
        dir = pkTestTempDir("groupplay");
        // The group-finished screen leaves on Space, a few frames after it comes up.
        fake.script = [](int) {
            bool finished = screenStackTop && screenStackTop->ops == &groupFinishedScreenOps;
            static int frames = 0;
            if (finished) {
                script.finishedShown = true;
                ++frames;
            } else frames = 0;
            fake.raw.key[KEY_SPACE] = finished && frames % 6 == 5;
        };
    }
    void TearDown() override {
        // Frees any group a test left loaded, then unhooks in roughly the reverse order of SetUp.
        frontendFreeGroup();
        guiSetPopupDialogFn(nullptr);
        preLevelSetPlayFn(nullptr);
        groupFinishedShutdown();
        xoFreeScaledTextCache();
        GuiScreenFixture::TearDown();
    }
    // A group of n levels "L1".."Ln" with passwords "pw1".."pwn"; level
    // `incomplete` (from 1, 0 for none) lacks its exit.
    std::string saveGroup(int n, int incomplete = 0, const char* name = "Test group") {
        LevelGroup* g = nullptr;
        EXPECT_EQ(groupCreate(&g), XO_OK);
        EXPECT_EQ(groupInitNew(g), XO_OK);
        xoStrReplace(&g->name, name);
        // Any levels a new group comes with are removed, so the group holds exactly the n levels
        // built below. The next level is fetched before the current one is unlinked and freed.
        for (Level* l = groupFirstLevel(g); l;) {  // a new group may come with a level
            Level* next = groupNextLevel(g, l);
            levelUnlink(l);
            levelFree(l);
            l = next;
        }
        for (int k = 1; k <= n; k++) {
            Level* l = nullptr;
            EXPECT_EQ(levelCreate(&l), XO_OK);
            EXPECT_EQ(levelInitDefaults(l), XO_OK);
            std::string nm = "L" + std::to_string(k), pw = "pw" + std::to_string(k);
            xoStrReplace(&l->name, nm.c_str());
            xoStrReplace(&l->password, pw.c_str());
            // Row 0 gets a tap in column 0, pipes from column 1 to width - 2, and an exit in the
            // last column. The level numbered incomplete gets no exit.
            pkTestPut(l, 0, 0, 0, TILE_POCKLET_TAP);
            for (uint32_t c = 1; c + 1 < l->width; ++c) pkTestPut(l, c, 0, 0, TILE_PIPE_LEFT_RIGHT);
            if (k != incomplete) pkTestPut(l, l->width - 1, 0, 0, TILE_EXIT);
            groupAppendLevel(g, l);
        }
        // The first level is made current before saving.
        g->current = groupFirstLevel(g);
        // The files counter gives each saved group its own name, group1.lvg, group2.lvg and so on,
        // within the test's temp dir.
        std::string path = dir + "/group" + std::to_string(++files) + ".lvg";
        EXPECT_EQ(lvgSave(g, path.c_str()), XO_OK);
        // The group exists only in the file from here on; callers load it through the path.
        groupFree(g);
        return path;
    }
    // Checks the log and that every scripted dialog step and game was used up. It then clears only
    // the log, so the next phase of a test starts with an empty log.
    void expectLog(const std::vector<std::string>& want) {
        EXPECT_EQ(script.log, want);
        EXPECT_TRUE(script.dialogs.empty()) << "dialog steps left over";
        EXPECT_TRUE(script.games.empty()) << "games left over";
        script.log.clear();
    }
    std::string dir;
    int files = 0;
};

// The log line expected for a pre-level dialog. For example, pre(2, 3) gives: L L2 / Level 2 of 3
// in group "Test group".
std::string pre(int k, int of = 5, const char* group = "Test group") {
    return "L L" + std::to_string(k) + " / Level " + std::to_string(k) + " of " + std::to_string(of) + " in group \"" +
           group + "\"";
}

TEST_F(GroupPlayTest, WinningEveryLevelEndsInTheGroupFinishedScreen) {
    std::string path = saveGroup(5);
    script.dialogs = {{'G', "", 1},      {'L', nullptr, 1}, {'L', nullptr, 1}, {'L', nullptr, 1},
                      {'L', nullptr, 1}, {'L', nullptr, 1}, {'L', nullptr, 1}};
    // L1 is won, L2 is lost once and so shows its pre-level dialog again, and L2 through L5 are
    // then won. That makes six games for the six pre-level dialogs.
    script.games = {1, 0, 1, 1, 1, 1};
    EXPECT_EQ(frontendPlayGroupFile(path.c_str(), 1), XO_OK);
    expectLog({"G Test group []", pre(1), "play L1", pre(2), "play L2", pre(2), "play L2", pre(3), "play L3", pre(4),
               "play L4", pre(5), "play L5"});
    EXPECT_TRUE(script.finishedShown);
    EXPECT_EQ(frontendGroup, nullptr);
    EXPECT_EQ(frontendLevel, nullptr);
    EXPECT_STREQ(frontendPasswordSlots[1], "pw5") << "the last level reached stays remembered";
    EXPECT_EQ(script.boxes, 0);
}

// A level that cannot be played for want of memory (the largest sprite
// pool, say) shows its box and the pre-level screen again; the group stays.
TEST_F(GroupPlayTest, OutOfMemoryInTheGameReturnsToThePreLevelScreen) {
    std::string path = saveGroup(2);
    // The first game returns out of memory and the second wins L1. The closer 2 on the third
    // pre-level dialog backs out at L2.
    script.dialogs = {{'G', "", 1}, {'L', nullptr, 1}, {'L', nullptr, 1}, {'L', nullptr, 2}};
    script.games = {-1, 1};
    EXPECT_EQ(frontendPlayGroupFile(path.c_str(), 1), XO_OK);
    expectLog({"G Test group []", pre(1, 2), "play L1", "box Out of memory", pre(1, 2), "play L1", pre(2, 2)});
    EXPECT_EQ(script.boxes, 1);
}

TEST_F(GroupPlayTest, TheNextPasswordIsOfferedWhenTheGroupIsChosenAgain) {
    std::string path = saveGroup(5);
    script.dialogs = {{'G', "", 1}, {'L', nullptr, 1}, {'L', nullptr, 1}, {'L', nullptr, 1}, {'L', nullptr, 2}};
    script.games = {1, 1, 1};
    EXPECT_EQ(frontendPlayGroupFile(path.c_str(), 2), XO_OK);
    expectLog({"G Test group []", pre(1), "play L1", pre(2), "play L2", pre(3), "play L3", pre(4)});
    EXPECT_EQ(frontendGroup, nullptr) << "Back frees the group";
    EXPECT_STREQ(frontendPasswordSlots[2], "pw4");
    EXPECT_STREQ(frontendPasswordSlots[1], "") << "other groups keep their own slots";

    // A null typed keeps the offered text, so the dialog shows pw4 and play resumes at level 4.
    script.dialogs = {{'G', nullptr, 1}, {'L', nullptr, 2}};
    EXPECT_EQ(frontendPlayGroupFile(path.c_str(), 2), XO_OK);
    expectLog({"G Test group [pw4]", pre(4)});
}

TEST_F(GroupPlayTest, PasswordsMatchWithoutCaseAndTheSlotKeepsWhatWasTyped) {
    std::string path = saveGroup(5);
    struct Case {
        const char* typed;
        int level;
    } cases[] = {{"pw3", 3}, {"PW3", 3}, {"pW5", 5}, {"", 1}};
    for (const Case& c : cases) {
        // The slot holds "stale" before each case, so the later check shows the typed text
        // replaced it.
        frontendSetPassword(0, "stale");
        script.dialogs = {{'G', c.typed, 1}, {'L', nullptr, 2}};
        EXPECT_EQ(frontendPlayGroupFile(path.c_str(), 0), XO_OK) << c.typed;
        expectLog({"G Test group [stale]", pre(c.level)});
        EXPECT_STREQ(frontendPasswordSlots[0], c.typed) << "a blank entry empties the slot";
    }
}

TEST_F(GroupPlayTest, AWrongPasswordShowsItsBoxAndTheDialogAgainWithTheText) {
    std::string path = saveGroup(3);
    // The second step types nothing, so "nope" is still in the field and is refused again before
    // "PW2" is accepted.
    script.dialogs = {{'G', "nope", 1}, {'G', nullptr, 1}, {'G', "PW2", 1}, {'L', nullptr, 2}};
    EXPECT_EQ(frontendPlayGroupFile(path.c_str(), 3), XO_OK);
    expectLog({"G Test group []", "box No such level with password", "G Test group [nope]",
               "box No such level with password", "G Test group [nope]", pre(2, 3)});
    EXPECT_STREQ(frontendPasswordSlots[3], "PW2");

    // The dialog offers PW2 from the slot, "wrong" is refused, and Cancel then leaves the slot at
    // PW2.
    script.dialogs = {{'G', "wrong", 1}, {'G', nullptr, 2}};
    EXPECT_EQ(frontendPlayGroupFile(path.c_str(), 3), XO_NOT_PERFORMED) << "cancelled: nothing played";
    expectLog({"G Test group [PW2]", "box No such level with password", "G Test group [wrong]"});
    EXPECT_EQ(frontendGroup, nullptr);
    EXPECT_STREQ(frontendPasswordSlots[3], "PW2") << "a cancelled dialog changes no slot";
}

TEST_F(GroupPlayTest, AnIncompleteGroupIsRefusedWithTheBoxOfItsOrigin) {
    // A group of 4 whose level 3 lacks an exit. It is refused before any dialog, so no dialog
    // steps are scripted.
    std::string path = saveGroup(4, 3);
    struct Case {
        int slot;
        const char* box;
    } cases[] = {{0, "box Incomplete group"}, {4, "box Incomplete standard-group"}};
    for (const Case& c : cases) {
        EXPECT_EQ(frontendPlayGroupFile(path.c_str(), c.slot), XO_NOT_PERFORMED);
        expectLog({c.box});
        EXPECT_EQ(frontendGroup, nullptr);
    }
}

TEST_F(GroupPlayTest, AConfirmedQuitInTheGameEndsPlayAndFreesTheGroup) {
    std::string path = saveGroup(2);
    script.dialogs = {{'G', "", 1}, {'L', nullptr, 1}};
    script.quitInGame = true;
    EXPECT_EQ(frontendPlayGroupFile(path.c_str(), 0), XO_OK);
    expectLog({"G Test group []", pre(1, 2), "play L1"});
    EXPECT_EQ(frontendGroup, nullptr);
    EXPECT_EQ(frontendLevel, nullptr);
    EXPECT_NE(screenQuitRequest.load(), 0) << "the request stays for the title screen";
}

// The window's close button pressed while the Play group or the pre-level
// dialog was up is asked about once that dialog has ended, whichever way.
TEST_F(GroupPlayTest, TheCloseButtonDuringADialogIsAskedAbout) {
    struct Case {
        const char* name;
        std::deque<DialogStep> dialogs;
        bool confirmed;
        std::deque<int> games;
        xoError result;
        std::vector<std::string> log;
    };
    const std::string exitBox = "box Exit confirmation";
    // Each case has the dialog steps, whether the exit is confirmed, the games, the expected
    // result, and the log. The exit box shows right after the dialog during which the close button
    // was pressed.
    const Case cases[] = {
        {"pre-level, Back, stay",
         {{'G', "", 1}, {'L', nullptr, 2, true}},
         false,
         {},
         XO_OK,
         {"G Test group []", pre(1, 2), exitBox}},
        {"pre-level, Back, exit",
         {{'G', "", 1}, {'L', nullptr, 2, true}},
         true,
         {},
         XO_OK,
         {"G Test group []", pre(1, 2), exitBox}},
        {"pre-level, Play level, stay",
         {{'G', "", 1}, {'L', nullptr, 1, true}, {'L', nullptr, 2}},
         false,
         {0},
         XO_OK,
         {"G Test group []", pre(1, 2), exitBox, "play L1", pre(1, 2)}},
        {"Play group, Cancel, stay", {{'G', "", 2, true}}, false, {}, XO_NOT_PERFORMED, {"G Test group []", exitBox}},
        {"Play group, Cancel, exit", {{'G', "", 2, true}}, true, {}, XO_NOT_PERFORMED, {"G Test group []", exitBox}},
        {"Play group, Play, stay",
         {{'G', "", 1, true}, {'L', nullptr, 2}},
         false,
         {},
         XO_OK,
         {"G Test group []", exitBox, pre(1, 2)}},
        {"Play group, Play, exit", {{'G', "", 1, true}}, true, {}, XO_NOT_PERFORMED, {"G Test group []", exitBox}},
    };
    std::string path = saveGroup(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A confirmed case leaves the request set, so it is cleared before every case.
        screenQuitRequest = 0;
        script.dialogs = c.dialogs;
        script.games = c.games;
        script.exitConfirmed = c.confirmed;
        EXPECT_EQ(frontendPlayGroupFile(path.c_str(), 0), c.result);
        expectLog(c.log);
        EXPECT_EQ(frontendGroup, nullptr);
        EXPECT_EQ(screenQuitRequest.load() != 0, c.confirmed) << "the request stays only when the exit is confirmed";
    }
    // Cleared so the request does not carry over into later tests.
    screenQuitRequest = 0;
}

TEST_F(GroupPlayTest, CommandLineGroupIsPlayedOnceWithItsPasswordCutToTheSlot) {
    std::string path = saveGroup(3);
    std::string longPassword(100, 'x');
    // The fixture's path string outlives both calls that read the pointer.
    frontendCommandLineGroup = path.c_str();
    frontendCommandLinePassword = longPassword.c_str();
    script.dialogs = {{'G', nullptr, 2}};
    EXPECT_EQ(frontendPlayCommandLineGroup(), XO_OK);
    // The 100-character password is cut to FRONTEND_PASSWORD_SIZE - 1 characters in the slot that
    // the dialog shows.
    expectLog({"G Test group [" + std::string(FRONTEND_PASSWORD_SIZE - 1, 'x') + "]"});
    // Both pointers are cleared after use, so a second call finds nothing pending.
    EXPECT_EQ(frontendCommandLineGroup, nullptr);
    EXPECT_EQ(frontendCommandLinePassword, nullptr);
    EXPECT_EQ(frontendPlayCommandLineGroup(), XO_OK) << "nothing pending: nothing shown";
    expectLog({});

    frontendCommandLineGroup = path.c_str();
    // Matched without case, so PW3 leads to level 3 of 3.
    frontendCommandLinePassword = "PW3";
    script.dialogs = {{'G', nullptr, 1}, {'L', nullptr, 2}};
    EXPECT_EQ(frontendPlayCommandLineGroup(), XO_OK);
    expectLog({"G Test group [PW3]", pre(3, 3)});
}

TEST_F(GroupPlayTest, LevelLineIsCutToItsBuffer) {
    std::string longName(400, 'n');
    std::string path = saveGroup(1, 0, longName.c_str());
    script.dialogs = {{'G', "", 1}, {'L', nullptr, 2}};
    EXPECT_EQ(frontendPlayGroupFile(path.c_str(), 0), XO_OK);
    ASSERT_EQ(script.log.size(), 2u);
    // The text after "L L1 / " is the pre-level line, which the 400-character group name must cut
    // to PRELEVEL_LINE_SIZE - 1.
    std::string line = script.log[1].substr(std::string("L L1 / ").size());
    EXPECT_EQ(line.size(), static_cast<size_t>(PRELEVEL_LINE_SIZE - 1));
    // rfind from position 0 returning 0 means the line starts with that prefix.
    EXPECT_EQ(line.rfind("Level 1 of 1 in group \"nnn", 0), 0u);
}

TEST_F(GroupPlayTest, StandardGroupsAreLookedForInTheLevelsDirectoryThenBeside) {
    char cwd[1024];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    // Relative lookups of the standard group file now start in the temp dir.
    ASSERT_EQ(chdir(dir.c_str()), 0);
    EXPECT_EQ(frontendChooseGroupFile(1), XO_NOT_PERFORMED);
    expectLog({"box AIEEEE!"});

    std::string path = saveGroup(2);
    // Standard group 2 is looked for as nice_gp.lvg. Placed beside the program instead of in
    // levels, it still loads but first shows a box.
    ASSERT_EQ(rename(path.c_str(), (dir + "/nice_gp.lvg").c_str()), 0);
    script.dialogs = {{'G', nullptr, 2}};
    EXPECT_EQ(frontendChooseGroupFile(2), XO_NOT_PERFORMED);
    expectLog({"box A file is in the wrong place.", "G Test group []"});

    ASSERT_EQ(mkdir((dir + "/levels").c_str(), 0755), 0);
    // Found in levels, it opens the dialog with no box.
    ASSERT_EQ(rename((dir + "/nice_gp.lvg").c_str(), (dir + "/levels/nice_gp.lvg").c_str()), 0);
    script.dialogs = {{'G', nullptr, 2}};
    EXPECT_EQ(frontendChooseGroupFile(2), XO_NOT_PERFORMED);
    expectLog({"G Test group []"});
    ASSERT_EQ(chdir(cwd), 0);
}

}  // namespace
