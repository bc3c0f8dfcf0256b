// The editor's group commands: confirming, saving, backups and splitting.
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdio>

#include "cset/cset_cmds.h"
#include "cset/cset_group.h"
#include "cset/cset_info_dialog.h"
#include "level/levelbitmap.h"
#include "level/lvg.h"
#include "level/lvg_dialogs.h"
#include "xo/xofile.h"
#include "shell/settings.h"
#include "tests/cset/cset_cmd_fixture.h"
#include "tests/support/failing_malloc.h"
#include "xo/xoutil.h"

using namespace csettest;

namespace {

// Box answers are given as these indices: Yes, No, Cancel.
constexpr int YES = 0, NO = 1, CANCEL = 2;

// A file selector step that writes the path into the buffer, cut to `size`, and returns 1 to
// report a choice. cancelSelector's step returns 0 instead.
std::function<int(char*, int)> choose(const std::string& path) {
    return [path](char* buffer, int size) {
        std::snprintf(buffer, size, "%s", path.c_str());
        return 1;
    };
}
std::function<int(char*, int)> cancelSelector() {
    return [](char*, int) { return 0; };
}

// stat follows links, so a link to an existing file counts as existing.
bool exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// Every test starts with four levels named a, b, c, d in a fresh temporary directory. That
// directory is removed afterwards.
class GroupCmdTest : public CmdFixture {
protected:
    void SetUp() override {
        CmdFixture::SetUp();
        dir = pkTestTempDir("csetgroup");
        for (const char* n : {"a", "b", "c", "d"}) add(n, n);
    }
    void TearDown() override {
        pkTestRun("rm -rf '" + dir + "'");
        // The confirmation test sets this setting to 0, so it is put back to -1 for the next test.
        donotprompttosaveunsavedwhengroupchangedslightly = -1;
        CmdFixture::TearDown();
    }
    std::string file(const char* name) const { return dir + "/" + name; }
    // A group file of n levels named by their index letters.
    void writeGroup(const std::string& path, int n, const char* name, const char* password = "") {
        LevelGroup* g = nullptr;
        ASSERT_EQ(groupCreate(&g), XO_OK);
        ASSERT_EQ(groupDefaultTexts(g), XO_OK);
        g->groupWord = 1;
        g->extraLength = 0;
        xoStrReplace(&g->name, name);
        xoStrReplace(&g->password, password);
        // Every level written is named "m", as the merge and load tests below expect.
        for (int i = 0; i < n; ++i) groupAppendLevel(g, makeLevel("m"));
        g->current = groupFirstLevel(g);
        ASSERT_EQ(lvgSave(g, path.c_str()), XO_OK);
        groupFree(g);
    }
    std::string dir;
};

// With the setting as the fixture leaves it, a change of current level alone gives -1 without a
// box. With the setting at 0, the same state asks, and Cancel gives 0.
TEST_F(GroupCmdTest, ConfirmAsksOnlyWhenUnsavedByTheSetting) {
    csetState.changeState = CSET_OTHER_LEVEL;
    EXPECT_EQ(csetConfirmUnsavedChanges(1), -1);
    EXPECT_EQ(boxes.runs, 0);
    donotprompttosaveunsavedwhengroupchangedslightly = 0;
    boxes.answers = {CANCEL};
    EXPECT_EQ(csetConfirmUnsavedChanges(1), 0);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].title, "Exit confirmation");
    EXPECT_EQ(boxes.seen[0].text,
              "You are about to exit and there are unsaved changes in the group \"untitled\". Do you want to save the "
              "group?\n'Yes' exits and saves the group. 'No' exits and does not save the group, 'Cancel' cancels the "
              "exit.");
}

// NO returns -1 so the action goes ahead unsaved, and CANCEL returns 0. No file selector appears,
// and the change state is left alone.
TEST_F(GroupCmdTest, ConfirmCancelNoAndTitlesOfEachKind) {
    csetState.changeState = CSET_CHANGED;
    struct {
        int kind, answer, result;
        const char* title;
    } table[] = {
        {1, CANCEL, 0, "Exit confirmation"},
        {2, NO, -1, "Load group confirmation"},
        {3, CANCEL, 0, "Create new group confirmation"},
        {7, NO, -1, "Confirmation"},
    };
    for (const auto& row : table) {
        // Resets the box script so that seen[0] is this row's box.
        boxes = BoxScript{};
        boxes.answers = {row.answer};
        EXPECT_EQ(csetConfirmUnsavedChanges(row.kind), row.result) << row.kind;
        ASSERT_EQ(boxes.seen.size(), 1u);
        EXPECT_EQ(boxes.seen[0].title, row.title);
    }
    EXPECT_TRUE(fileMessages.empty());
    EXPECT_EQ(csetState.changeState, CSET_CHANGED);
}

// The known file is in a directory that does not exist, so the first save fails. The retry
// question then uses Save As, whose selector picks good.lvg. The save succeeds and the call
// returns -1 so the load can proceed.
TEST_F(GroupCmdTest, ConfirmYesSavesThenRetriesWithSaveAs) {
    csetState.changeState = CSET_CHANGED;
    std::strcpy(csetState.fileName, file("missing/dir/g.lvg").c_str());
    const std::string good = file("good.lvg");
    // Yes; the save fails (its error box); Yes again: the selector this time.
    boxes.answers = {YES, YES, YES};
    fileSteps.push_back(choose(good));
    EXPECT_EQ(csetConfirmUnsavedChanges(2), -1);
    EXPECT_EQ(boxes.runs, 3);
    std::vector<std::string> expected = {"Load group confirmation",
                                         "Save of existing group cancelled or failed when trying to load a group in!"};
    EXPECT_EQ(titles(), expected);
    EXPECT_EQ(boxes.seen[1].text,
              "When trying to load a group, the save of the existing group either failed or was cancelled, and there "
              "are still unsaved changes in the existing group \"untitled\". Do you want to make another attempt to "
              "save the existing group (possibly in a different location)?\n'Yes' makes another attempt to save the "
              "existing group before the new group is loaded. 'No' loads the new group in without saving the "
              "existing group, 'Cancel' cancels the load.");
    ASSERT_EQ(fileMessages.size(), 1u);
    EXPECT_EQ(fileMessages[0], "Select group of levels to save.");
    EXPECT_TRUE(exists(good));
    EXPECT_STREQ(csetState.fileName, good.c_str());
    EXPECT_EQ(csetState.changeState, CSET_SAVED);

    // A cancelled selector at the retry asks again; Cancel then aborts.
    csetState.changeState = CSET_DRASTIC;
    std::strcpy(csetState.fileName, file("missing/g.lvg").c_str());
    boxes = BoxScript{};
    boxes.answers = {YES, NO /* drastic: choose another file */, YES, CANCEL};
    fileSteps.push_back(cancelSelector());
    fileSteps.push_back(cancelSelector());
    EXPECT_EQ(csetConfirmUnsavedChanges(3), 0);
    expected = {"Create new group confirmation", "Saving with drastic changes confirmation",
                "Save of existing group cancelled or failed when trying to create a new group!",
                "Save of existing group cancelled or failed when trying to create a new group!"};
    EXPECT_EQ(titles(), expected);
    EXPECT_EQ(csetState.changeState, CSET_DRASTIC);
    EXPECT_STREQ(csetState.fileName, file("missing/g.lvg").c_str());
}

// A new group's name is still "levels/", so saving always opens the selector. A cancelled selector
// gives XO_NOT_PERFORMED and keeps the name. A first save creates no .bak because no file existed
// yet.
TEST_F(GroupCmdTest, SaveOfANewGroupAlwaysChoosesAndMakesABackupOfAnOldFile) {
    const std::string path = file("g.lvg");
    EXPECT_EQ(csetSaveGroup(0), XO_NOT_PERFORMED);  // the selector is cancelled
    EXPECT_STREQ(csetState.fileName, "levels/");
    fileSteps.push_back(choose(path));
    csetState.changeState = CSET_CHANGED;
    EXPECT_EQ(csetSaveGroup(0), XO_OK);
    EXPECT_STREQ(csetState.fileName, path.c_str());
    EXPECT_EQ(csetState.changeState, CSET_SAVED);
    EXPECT_FALSE(exists(file("g.bak")));
    csetState.changeState = CSET_CHANGED;
    EXPECT_EQ(csetSaveGroup(0), XO_OK);  // the known file, no selector
    // Both messages come from the two earlier selectors; the save to the known file opened none.
    EXPECT_EQ(fileMessages.size(), 2u);
    EXPECT_TRUE(exists(file("g.bak")));
}

// Splitting off from the first level is refused with a box, and the group keeps all four levels.
TEST_F(GroupCmdTest, SplitRefusedAtTheFirstLevelAndToTheSameFile) {
    const std::string own = file("own.lvg");
    fileSteps.push_back(choose(own));
    ASSERT_EQ(csetSaveGroup(0), XO_OK);
    csetState.changeState = CSET_OTHER_LEVEL;
    boxes.levelDialogs.push_back(chooseLevel(0));
    EXPECT_EQ(csetCmdSplitGroup(nullptr, 0, nullptr), XO_OK);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].title, "The group cannot be split like this");
    EXPECT_EQ(names(), "abcd");

    // The group's own file under another spelling and through a link.
    ASSERT_EQ(symlink(own.c_str(), file("link.lvg").c_str()), 0);
    boxes = BoxScript{};
    boxes.levelDialogs.push_back(chooseLevel(2));
    // Both spellings of the group's own file are refused with a box, and the third selector is
    // cancelled to end the command.
    fileSteps.push_back(choose(dir + "/./own.lvg"));
    fileSteps.push_back(choose(file("link.lvg")));
    fileSteps.push_back(cancelSelector());
    EXPECT_EQ(csetCmdSplitGroup(nullptr, 0, nullptr), XO_OK);
    std::vector<std::string> expected = {"Same filename as original.", "Same filename as original."};
    EXPECT_EQ(titles(), expected);
    EXPECT_EQ(names(), "abcd");
    EXPECT_EQ(csetState.changeState, CSET_OTHER_LEVEL);
    // csetSameFile returns -1 for the same file and 0 otherwise. Names that differ in case are
    // different here, and so is a path through a missing directory. Two spellings of a file that
    // does not exist yet still match.
    EXPECT_EQ(csetSameFile(own.c_str(), file("OWN.lvg").c_str()), 0);
    EXPECT_EQ(csetSameFile(file("x/../own.lvg").c_str(), own.c_str()), 0);  // x does not exist
    EXPECT_EQ(csetSameFile(file("new.lvg").c_str(), (dir + "/./new.lvg").c_str()), -1);
}

// The dialog swaps a and b, marks the group changed and chooses c. The save to a missing directory
// then fails. Order, current level, state and count must all come back as they were before the
// command.
TEST_F(GroupCmdTest, SplitRolledBackExactlyWhenTheSaveFails) {
    std::strcpy(csetState.fileName, file("own.lvg").c_str());
    csetState.changeState = CSET_CHANGED;
    csetState.group->current = groupLevelAt(csetState.group, 3);
    // Swap a and b in the dialog (a reordering), choose c, then the save fails.
    boxes.levelDialogs.push_back([](xoguiRunParams* p) {
        Level* a = groupLevelAt(csetState.group, 0);
        Level* b = groupLevelAt(csetState.group, 1);
        groupSwapLevels(a, b);
        csetRaiseChangeState(CSET_CHANGED);
        chooseLevel(2)(p);
    });
    fileSteps.push_back(choose(file("missing/split.lvg")));
    Level* current = csetState.group->current;
    EXPECT_EQ(csetCmdSplitGroup(nullptr, 0, nullptr), XO_OK);
    EXPECT_EQ(names(), "abcd");
    EXPECT_EQ(csetState.group->current, current);
    EXPECT_EQ(csetState.changeState, CSET_CHANGED);
    EXPECT_EQ(groupCountLevels(csetState.group), 4);
}

TEST_F(GroupCmdTest, SplitSavesTheTailAndKeepsTheRest) {
    std::strcpy(csetState.fileName, file("own.lvg").c_str());
    csetState.group->current = groupLevelAt(csetState.group, 0);
    // The dialog's argument points at the index that starts selected. With the current level at
    // index 0, that index is 1.
    boxes.levelDialogs.push_back([](xoguiRunParams* p) {
        // The current level is the first: the second starts chosen.
        EXPECT_EQ(*reinterpret_cast<int32_t*>(p->argument), 1);
        chooseLevel(2)(p);
    });
    const std::string out = file("split.lvg");
    fileSteps.push_back(choose(out));
    EXPECT_EQ(csetCmdSplitGroup(nullptr, 0, nullptr), XO_OK);
    // Levels c and d go to the new file. The current group keeps a and b, with b, the last
    // remaining level, as current. The state becomes drastic while the file name is unchanged.
    EXPECT_EQ(names(), "ab");
    EXPECT_STREQ(csetState.group->current->name, "b");
    EXPECT_EQ(csetState.changeState, CSET_DRASTIC);
    EXPECT_STREQ(csetState.fileName, file("own.lvg").c_str());
    ASSERT_FALSE(boxes.seen.empty());
    EXPECT_EQ(boxes.seen.back().title, "Split succeeded");
    EXPECT_EQ(boxes.seen.back().text, "The group has successfully been split.\nThe 2 split levels are now in \"" + out +
                                          "\"\nThere are 2 levels remaining in the current group.");
    LevelGroup* g = nullptr;
    ASSERT_EQ(lvgLoad(&g, out.c_str(), nullptr, nullptr), XO_OK);
    EXPECT_EQ(groupCountLevels(g), 2);
    EXPECT_STREQ(groupFirstLevel(g)->name, "c");
    groupFree(g);
}

// Every command that writes the group refuses a pipe or a device in the
// file's place (also behind a link) with the save's box, and leaves it be.
TEST_F(GroupCmdTest, EveryWriteOfTheGroupRefusesWhatIsNotAFile) {
    // A named pipe, a link to it and, only if mknod is allowed, a character device stand where the
    // group file would go.
    ASSERT_EQ(mkfifo(file("pipe.lvg").c_str(), 0644), 0);
    ASSERT_EQ(symlink("pipe.lvg", file("link.lvg").c_str()), 0);
    std::vector<std::string> targets = {file("pipe.lvg"), file("link.lvg")};
    // The null device's numbers: harmless should it ever be written.
    if (mknod(file("device.lvg").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) targets.push_back(file("device.lvg"));
    // lstat describes the link itself rather than its target. Type, device number and inode
    // together show whether any entry was replaced.
    auto kind = [](const std::string& path) {
        struct stat st;
        if (lstat(path.c_str(), &st) != 0) return std::string("missing");
        return std::to_string(st.st_mode & S_IFMT) + "/" + std::to_string(st.st_rdev) + "/" + std::to_string(st.st_ino);
    };
    std::vector<std::string> before;
    for (const std::string& t : targets) before.push_back(kind(t));
    for (const char* backup : {"pipe.bak", "link.bak", "device.bak"}) before.push_back(kind(file(backup)));

    // Backups and save-before-test are both turned on, so every command first tries a backup and
    // then the save, and both must be refused.
    enablecsetbackups = -1;
    savegroupbeforetest = -1;
    std::vector<std::string> lvgTexts;
    int lvgSeen = lvgLastBox.count;
    enum { SAVE, SAVE_AS, SPLIT, TEST } commands[] = {SAVE, SAVE_AS, SPLIT, TEST};
    const char* labels[] = {"Save", "Save as", "Split", "Test"};
    for (const std::string& target : targets) {
        for (auto command : commands) {
            std::string what = std::string(labels[command]) + " to " + target;
            boxes = BoxScript{};
            // Collects the text of each new group-file error box, detected by a change in its
            // counter.
            boxes.afterAnswer = [&] {
                if (lvgLastBox.count != lvgSeen) lvgTexts.push_back(lvgLastBox.text);
                lvgSeen = lvgLastBox.count;
            };
            lvgTexts.clear();
            fileSteps.clear();
            csetState.changeState = CSET_CHANGED;
            // Save and Test write to the known file name. Save As and Split start from "levels/"
            // and get the target from the selector.
            std::strcpy(csetState.fileName, command == SAVE || command == TEST ? target.c_str() : "levels/");
            if (command == SAVE_AS || command == SPLIT) fileSteps.push_back(choose(target));
            if (command == SPLIT) boxes.levelDialogs.push_back(chooseLevel(2));
            xoguiEventInfo info{};
            info.button = 1;
            // Sets the completion light on before each command runs.
            csetState.light.bComplete = -1;
            switch (command) {
                case SAVE: EXPECT_EQ(csetSaveGroup(0), XO_NOT_PERFORMED) << what; break;
                case SAVE_AS: EXPECT_EQ(csetSaveGroup(-1), XO_NOT_PERFORMED) << what; break;
                case SPLIT: EXPECT_EQ(csetCmdSplitGroup(nullptr, 0, nullptr), XO_OK) << what; break;
                // The save is refused, so the play never starts.
                case TEST: EXPECT_EQ(csetCmdTestLevel(nullptr, 0, &info), XO_OK) << what; break;
            }
            ASSERT_FALSE(lvgTexts.empty()) << what;
            std::string head = "Error saving level-group \"" + target + "\"" +
                               (command == SPLIT ? " while attempting to split" : "") + ":\n";
            // The last error box reports that the target is not a regular file. Split adds its own
            // wording to the heading.
            EXPECT_EQ(lvgTexts.back(), head + xoGetErrorString(XO_ERR_IO_NOTREGULAR)) << what;
            // The backup before it was refused the same way.
            ASSERT_GE(lvgTexts.size(), 2u) << what;
            EXPECT_TRUE(lvgTexts[lvgTexts.size() - 2].find(xoGetErrorString(XO_ERR_IO_NOTREGULAR)) != std::string::npos)
                << lvgTexts[lvgTexts.size() - 2];
            EXPECT_EQ(csetState.changeState, CSET_CHANGED) << what;
            EXPECT_EQ(names(), "abcd") << what;
            std::vector<std::string> after;
            for (const std::string& t : targets) after.push_back(kind(t));
            for (const char* backup : {"pipe.bak", "link.bak", "device.bak"}) after.push_back(kind(file(backup)));
            // After every command, each target and backup entry must be exactly as before.
            EXPECT_EQ(after, before) << what;
        }
    }
    savegroupbeforetest = 0;
}

TEST_F(GroupCmdTest, MergeUpTo255Levels) {
    // Adds 51 more levels, which makes 55.
    for (int i = 4; i < 55; ++i) add("x");
    writeGroup(file("200.lvg"), 200, "big");
    writeGroup(file("201.lvg"), 201, "bigger");
    fileSteps.push_back(choose(file("201.lvg")));
    csetUserValue(nullptr);
    // 55 + 201 = 256 is over the 255 limit, so the merge is refused with a box and the group is
    // unchanged.
    EXPECT_EQ(csetLoadOrMergeGroup(-1), XO_NOT_PERFORMED);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].title, "Oh dear!");
    EXPECT_EQ(boxes.seen[0].text,
              "These groups have toomany levels to merge. The maximum number of levels per group is 255.\nGroup "
              "\"untitled\" has 55 levels, and Group \"bigger\" has 201 levels.\nThe groups will not be merged");
    EXPECT_EQ(groupCountLevels(csetState.group), 55);
    boxes = BoxScript{};
    csetState.group->current = groupLevelAt(csetState.group, 1);
    fileSteps.push_back(choose(file("200.lvg")));
    // 55 + 200 = 255 fits. The merged levels go right after the current level b, at indices 2 to
    // 201, which puts c at 202. b stays current.
    EXPECT_EQ(csetLoadOrMergeGroup(-1), XO_OK);
    EXPECT_EQ(groupCountLevels(csetState.group), 255);
    EXPECT_STREQ(groupLevelAt(csetState.group, 2)->name, "m");
    EXPECT_STREQ(groupLevelAt(csetState.group, 202)->name, "c");
    EXPECT_STREQ(csetState.group->current->name, "b");
    EXPECT_EQ(csetState.changeState, CSET_CHANGED);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].title, "Merge succeeded");
}

TEST_F(GroupCmdTest, LoadAsksForTheGroupPassword) {
    const std::string path = file("locked.lvg");
    // The stored password is "SeSaMe".
    writeGroup(path, 3, "locked", "SeSaMe");
    fileSteps.push_back(choose(path));
    dialogSteps.push_back([](DIALOG* d) {
        setEdit(d, CSET_PASSWORD_EDIT, "wrong");
        return 1;
    });
    dialogSteps.push_back([](DIALOG* d) {
        EXPECT_STREQ(static_cast<char*>(d[CSET_PASSWORD_EDIT].dp), "wrong");  // what was typed stays
        // "sesame" is accepted, so the comparison ignores case. The first, wrong attempt produced
        // the only box.
        setEdit(d, CSET_PASSWORD_EDIT, "sesame");
        return 1;
    });
    LevelGroup* old = csetState.group;
    EXPECT_EQ(csetLoadOrMergeGroup(0), XO_OK);
    EXPECT_NE(csetState.group, old);
    EXPECT_STREQ(csetState.group->name, "locked");
    EXPECT_STREQ(csetState.fileName, path.c_str());
    EXPECT_EQ(csetState.changeState, CSET_SAVED);
    std::vector<std::string> expected = {"Wrong password."};
    EXPECT_EQ(titles(), expected);

    boxes = BoxScript{};
    fileSteps.push_back(choose(path));
    // A dialog result of 2 abandons the load: the old group stays and one box says so.
    dialogSteps.push_back([](DIALOG*) { return 2; });
    old = csetState.group;
    EXPECT_EQ(csetLoadOrMergeGroup(-1), XO_NOT_PERFORMED);
    EXPECT_EQ(csetState.group, old);
    EXPECT_EQ(groupCountLevels(old), 3);
    expected = {"Not loaded/merged."};
    EXPECT_EQ(titles(), expected);
}

TEST_F(GroupCmdTest, NewGroupDeleteAndNewLevel) {
    // Deleting c makes b, the level before it, current. Deleting the first level makes the next
    // level, b, current. Answering No keeps the level.
    csetState.group->current = groupLevelAt(csetState.group, 2);
    boxes.answers = {YES};
    EXPECT_EQ(csetCmdDeleteLevel(nullptr, 0, nullptr), XO_OK);
    EXPECT_EQ(names(), "abd");
    EXPECT_STREQ(csetState.group->current->name, "b");
    EXPECT_EQ(boxes.seen[0].text, "Delete this level: \n\"c\"\nAre you sure?");
    csetState.group->current = groupFirstLevel(csetState.group);
    boxes.answers = {YES};
    EXPECT_EQ(csetCmdDeleteLevel(nullptr, 0, nullptr), XO_OK);
    EXPECT_STREQ(csetState.group->current->name, "b");
    boxes.answers = {NO};
    EXPECT_EQ(csetCmdDeleteLevel(nullptr, 0, nullptr), XO_OK);
    EXPECT_EQ(names(), "bd");

    // The new level goes right after the current level b and becomes current.
    EXPECT_EQ(csetCmdNewLevel(nullptr, 0, nullptr), XO_OK);
    EXPECT_EQ(names(), "buntitledd");
    EXPECT_STREQ(csetState.group->current->name, "untitled");

    csetState.changeState = CSET_SAVED;
    // With nothing unsaved, a new group has one level, the file name reset to "levels/" and the
    // state drastic.
    EXPECT_EQ(csetNewGroup(), XO_OK);
    EXPECT_EQ(groupCountLevels(csetState.group), 1);
    EXPECT_EQ(csetState.group->current, groupFirstLevel(csetState.group));
    EXPECT_STREQ(csetState.fileName, "levels/");
    EXPECT_EQ(csetState.changeState, CSET_DRASTIC);

    // The only level deleted: a fresh one takes its place.
    Level* only = csetState.group->current;
    boxes.answers = {YES};
    EXPECT_EQ(csetCmdDeleteLevel(nullptr, 0, nullptr), XO_OK);
    EXPECT_EQ(groupCountLevels(csetState.group), 1);
    EXPECT_NE(csetState.group->current, nullptr);
    EXPECT_EQ(csetState.group->current, groupFirstLevel(csetState.group));
    (void)only;

    // The group now has 1 + 254 = 255 levels, so a new level is refused with a box.
    for (int i = 1; i < 255; ++i) add("z");
    boxes = BoxScript{};
    EXPECT_EQ(csetCmdNewLevel(nullptr, 0, nullptr), XO_OK);
    EXPECT_EQ(groupCountLevels(csetState.group), 255);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].text,
              "The maximium number of levels per group (255) has been reached. No more can be added");
}

TEST_F(GroupCmdTest, SelectLevelCancelRestoresOrderAndMark) {
    csetState.changeState = CSET_SAVED;
    Level* current = csetState.group->current;
    // The dialog swaps a and d and marks the group changed, and its chooseLevel(2, false) closes
    // without the choice taking effect. The order, the saved mark and the current level must all
    // come back.
    boxes.levelDialogs.push_back([](xoguiRunParams* p) {
        groupSwapLevels(groupLevelAt(csetState.group, 0), groupLevelAt(csetState.group, 3));
        csetRaiseChangeState(CSET_CHANGED);
        chooseLevel(2, false)(p);
    });
    EXPECT_EQ(csetCmdSelectLevel(nullptr, 0, nullptr), XO_OK);
    EXPECT_EQ(names(), "abcd");
    EXPECT_EQ(csetState.changeState, CSET_SAVED);
    EXPECT_EQ(csetState.group->current, current);

    boxes.levelDialogs.push_back(chooseLevel(2));
    EXPECT_EQ(csetCmdSelectLevel(nullptr, 0, nullptr), XO_OK);
    EXPECT_STREQ(csetState.group->current->name, "c");
    EXPECT_EQ(csetState.changeState, CSET_OTHER_LEVEL);
}

// Frees levels from the end until only one is left; with one level, both commands only show a box.
TEST_F(GroupCmdTest, OneLevelGroupsRefuseSelectAndSplit) {
    while (groupCountLevels(csetState.group) > 1) levelFree(groupLastLevel(csetState.group));
    EXPECT_EQ(csetCmdSelectLevel(nullptr, 0, nullptr), XO_OK);
    EXPECT_EQ(csetCmdSplitGroup(nullptr, 0, nullptr), XO_OK);
    std::vector<std::string> expected = {"This group has just one level", "This group has just one level"};
    EXPECT_EQ(titles(), expected);
    EXPECT_EQ(boxes.seen[1].text, "There is only one level in this group, so splitting it does not make sense.");
}

TEST_F(GroupCmdTest, OutOfMemoryKeepsTheOldGroupAndTheOnlyLevel) {
    // The first allocation after the question was answered fails.
    boxes.afterAnswer = [] { mallocsBeforeFailure = 0; };
    LevelGroup* old = csetState.group;
    csetState.changeState = CSET_CHANGED;
    boxes.answers = {NO};  // do not save
    xoError r = csetNewGroup();
    // The counter is expected back at -1, which shows the armed failure was used.
    EXPECT_EQ(mallocsBeforeFailure, -1);
    mallocsBeforeFailure = -1;
    EXPECT_EQ(r, XO_ERR_NOMEM);
    EXPECT_EQ(csetState.group, old);
    EXPECT_EQ(names(), "abcd");
    EXPECT_EQ(csetState.changeState, CSET_CHANGED);

    while (groupCountLevels(csetState.group) > 1) levelFree(groupLastLevel(csetState.group));
    Level* only = groupFirstLevel(csetState.group);
    csetState.group->current = only;
    boxes.answers = {YES};
    r = csetCmdDeleteLevel(nullptr, 0, nullptr);
    EXPECT_EQ(mallocsBeforeFailure, -1);
    mallocsBeforeFailure = -1;
    EXPECT_EQ(r, XO_ERR_NOMEM);
    EXPECT_EQ(csetState.group->current, only);
    EXPECT_EQ(groupFirstLevel(csetState.group), only);
    EXPECT_EQ(groupCountLevels(csetState.group), 1);
}

// A group file of no levels loads with a fresh level to edit, as an
// emptied group gets one.
TEST_F(GroupCmdTest, LoadOfAGroupWithNoLevelsGivesItOne) {
    const std::string path = file("empty.lvg");
    // Writes a group file that holds no levels.
    writeGroup(path, 0, "empty");
    fileSteps.push_back(choose(path));
    EXPECT_EQ(csetLoadOrMergeGroup(0), XO_OK);
    EXPECT_STREQ(csetState.group->name, "empty");
    EXPECT_EQ(groupCountLevels(csetState.group), 1);
    EXPECT_EQ(csetState.group->current, groupFirstLevel(csetState.group));
    EXPECT_NE(levelBitmap, nullptr);
    EXPECT_STREQ(csetState.fileName, path.c_str());
    // Adding the fresh level counts as a change.
    EXPECT_EQ(csetState.changeState, CSET_CHANGED);
}

// The level is gone when its successor's picture cannot be made: the failure
// reaches the editor screen, and the group is left as deleting leaves it.
TEST_F(GroupCmdTest, DeleteLevelReportsAFailedLevelPicture) {
    // The current level b is deleted, and the failure is armed for the allocation after the
    // answer. The deletion stands, a becomes current and no picture exists.
    csetState.group->current = groupLevelAt(csetState.group, 1);
    boxes.answers = {YES};
    boxes.afterAnswer = [] { mallocsBeforeFailure = 0; };
    xoError r = csetCmdDeleteLevel(nullptr, 0, nullptr);
    EXPECT_EQ(mallocsBeforeFailure, -1);
    mallocsBeforeFailure = -1;
    EXPECT_EQ(r, XO_ERR_GENERIC);
    EXPECT_EQ(levelBitmap, nullptr);
    EXPECT_EQ(names(), "acd");
    EXPECT_STREQ(csetState.group->current->name, "a");
    EXPECT_EQ(csetState.changeState, CSET_DRASTIC);
}

// The commands that change the current level when its picture cannot be
// made: the change stands, and the failure reaches the editor screen.
class LevelPictureCmdTest;
// One command's run and the group's expected state afterwards: the level names joined, the current
// level's name, the change state and the titles of the boxes shown.
struct LevelPictureCase {
    const char* command;
    xoError (*run)(LevelPictureCmdTest& test);
    const char* names;    // the group's levels afterwards
    const char* current;  // and its current level
    uint32_t changeState;
    std::vector<std::string> titles;  // the boxes told
};

// Cases are named by their command in test listings.
void PrintTo(const LevelPictureCase& c, std::ostream* out) { *out << c.command; }

// The using-declarations make the fixture's protected helpers public, so the case lambdas, which
// get only a reference to the test, can call them.
class LevelPictureCmdTest : public GroupCmdTest, public ::testing::WithParamInterface<LevelPictureCase> {
public:
    using GroupCmdTest::file;
    using GroupCmdTest::writeGroup;
};

// The next allocation the size of a default level's picture fails.
void failThePicture() {
    // Arms a failure for the next allocation at least as large as a default level's picture; the
    // test expects the size back at 0 once it is used.
    mallocFailureMinSize = size_t(LEVEL_DEFAULT_WIDTH) * SQUARE_SIZE * LEVEL_DEFAULT_HEIGHT * SQUARE_SIZE;
}

// A file selector step that chooses the path, then fails the picture.
std::function<int(char*, int)> chooseThenFail(const std::string& path) {
    // The failure is armed only after the file has been chosen, so allocations made before the
    // choice still succeed.
    return [path](char* buffer, int size) {
        failThePicture();
        return choose(path)(buffer, size);
    };
}

// clang-format off
const LevelPictureCase LEVEL_PICTURE_CASES[] = {
    {"NewLevel",
     [](LevelPictureCmdTest&) {
         // The new untitled level goes in after the current level a.
         failThePicture();
         return csetCmdNewLevel(nullptr, 0, nullptr);
     },
     "auntitledbcd", "untitled", CSET_CHANGED, {}},
    {"ClearLevel",
     [](LevelPictureCmdTest&) {
         // Clearing asks first, keeps all four levels and marks the change drastic.
         boxes.answers = {YES};
         failThePicture();
         return csetCmdClearLevel(nullptr, 0, nullptr);
     },
     "abcd", "a", CSET_DRASTIC, {"Clear level confirmation"}},
    {"SplitGroup",
     [](LevelPictureCmdTest& t) {
         // The split keeps a and b with b current, as in the successful split test, before the
         // picture fails.
         std::strcpy(csetState.fileName, t.file("own.lvg").c_str());
         boxes.levelDialogs.push_back(chooseLevel(2));
         fileSteps.push_back(chooseThenFail(t.file("split.lvg")));
         return csetCmdSplitGroup(nullptr, 0, nullptr);
     },
     "ab", "b", CSET_DRASTIC, {"Split succeeded"}},
    {"SelectLevel",
     [](LevelPictureCmdTest&) {
         // The failure is armed only after the dialog's choice, so it hits the picture of the
         // newly chosen level c.
         boxes.levelDialogs.push_back([](xoguiRunParams* p) {
             chooseLevel(2)(p);
             failThePicture();
         });
         return csetCmdSelectLevel(nullptr, 0, nullptr);
     },
     "abcd", "c", CSET_OTHER_LEVEL, {}},
    {"LoadGroup",
     [](LevelPictureCmdTest& t) {
         // The loaded group's three levels are each named "m", and it counts as saved.
         t.writeGroup(t.file("g.lvg"), 3, "loaded");
         fileSteps.push_back(chooseThenFail(t.file("g.lvg")));
         return csetLoadOrMergeGroup(0);
     },
     "mmm", "m", CSET_SAVED, {}},
    {"NewGroup",
     [](LevelPictureCmdTest&) {
         // With nothing unsaved, the new group is made before its picture fails.
         failThePicture();
         return csetNewGroup();
     },
     "untitled", "untitled", CSET_DRASTIC, {}},
};
// clang-format on

TEST_P(LevelPictureCmdTest, FailureIsReportedAfterTheChange) {
    const LevelPictureCase& c = GetParam();
    xoError r = c.run(*this);
    // Zero shows the armed failure was used.
    EXPECT_EQ(mallocFailureMinSize, 0u);
    mallocFailureMinSize = 0;
    EXPECT_EQ(r, XO_ERR_GENERIC);
    EXPECT_EQ(levelBitmap, nullptr);
    EXPECT_EQ(names(), c.names);
    ASSERT_NE(csetState.group->current, nullptr);
    EXPECT_STREQ(csetState.group->current->name, c.current);
    EXPECT_EQ(csetState.changeState, c.changeState);
    EXPECT_EQ(titles(), c.titles);
}

// Each case's test name is its command string.
INSTANTIATE_TEST_SUITE_P(Commands, LevelPictureCmdTest, ::testing::ValuesIn(LEVEL_PICTURE_CASES),
                         [](const ::testing::TestParamInfo<LevelPictureCase>& info) {
                             return std::string(info.param.command);
                         });

TEST_F(GroupCmdTest, OverLongPathsAreRefusedWithABox) {
    // A path 5 characters longer than CSET_FILE_NAME_MAX is refused with a box, returns 1 and
    // leaves the name unchanged. A path of exactly CSET_FILE_NAME_MAX characters is accepted and
    // returns 0.
    std::string path(CSET_FILE_NAME_MAX + 5, 'x');
    EXPECT_EQ(csetTakeFileName(path.c_str()), 1);
    EXPECT_STREQ(csetState.fileName, "levels/");
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].title, "File name too long");
    path.resize(CSET_FILE_NAME_MAX);
    EXPECT_EQ(csetTakeFileName(path.c_str()), 0);
    EXPECT_EQ(std::string(csetState.fileName), path);
}

}  // namespace
