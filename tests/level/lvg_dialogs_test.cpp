// The level-group file dialogs: every load and save result with the boxes
// the user sees, backups, and the level picture. The file selector and the
// boxes are scripted through the program's hooks.
#include "level/lvg_dialogs.h"

#include <allegro.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/sysmacros.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "level/levelbitmap.h"
#include "level/lvg.h"
#include "shell/settings.h"
#include "tests/level/lvg_testtiles.h"
#include "tests/xogui/gui_screen_fixture.h"
#include "tests/support/file_bytes.h"
#include "tests/support/socket_file.h"
#include "xo/xofile_safe.h"
#include "xo/xoutil.h"

namespace {

using filebytes::Bytes;

// One box as the dialog hook received it: its style, title and text.
struct Shown {
    xoguiInstance* style;
    std::string title, text;
};

// Drives the scripted selector and box hook; tests reset the global copy with Script() before each
// case so nothing carries over.
struct Script {
    std::deque<std::string> selections;  // "" cancels the selector
    std::vector<std::string> selectorMessages;
    std::deque<bool> answers;  // Yes/OK or No/Cancel; Yes when empty
    std::vector<Shown> boxes;
};
Script script;

// Replaces the file selector: records each prompt, then answers with the next scripted path. An
// empty queue or an empty string returns 0 as a cancel; otherwise the path is copied, cut to the
// buffer's size, and 1 is returned.
int scriptedSelect(const char* message, char* path, const char*, int size, int, int) {
    script.selectorMessages.push_back(message);
    if (script.selections.empty()) return 0;
    std::string next = script.selections.front();
    script.selections.pop_front();
    if (next.empty()) return 0;
    std::snprintf(path, static_cast<size_t>(size), "%s", next.c_str());
    return 1;
}

// Runs in place of each box: records what the code under test last put in lvgLastBox, takes the
// next answer (Yes once the queue is empty), and marks as last activated the button whose
// userValue is the matching affirmative or negative id, as if it had been pressed. The walk stops
// at the list's sentinel.
xoError scriptedRunDialog(xoguiRunParams* params) {
    script.boxes.push_back({lvgLastBox.style, lvgLastBox.title, lvgLastBox.text});
    bool yes = true;
    if (!script.answers.empty()) {
        yes = script.answers.front();
        script.answers.pop_front();
    }
    const intptr_t want = yes ? XOGUI_ID_AFFIRMATIVE : XOGUI_ID_NEGATIVE;
    xoguiList* list = params->window->children;
    for (xoguiComponent* c = xoguiListFirst(list); c && c != list->sentinel; c = c->next)
        if (c->type == XOGUI_TYPE_BUTTON && xoguiButtonFromComponent(c)->userValue == want) list->lastActivated = c;
    return XO_OK;
}

using filebytes::readAll;

// Unlike filebytes::writeAll, which is not imported here, this writer asserts that the file
// opened; the assertion returns only from this helper.
void writeAll(const std::string& path, const Bytes& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// access follows links, so a link whose target is missing counts as absent.
bool exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// What stands at a name, so a refused save can be seen to have left it be.
struct Standing {
    bool there;
    mode_t type;
    dev_t device;
    ino_t inode;
    bool operator==(const Standing& o) const {
        return there == o.there && type == o.type && device == o.device && inode == o.inode;
    }
};
// lstat does not follow links, so a link is compared as the link itself; device takes st_rdev,
// which tells device files apart, and an absent name is all zeros.
Standing standing(const std::string& path) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) return Standing{false, 0, 0, 0};
    return Standing{true, st.st_mode & S_IFMT, st.st_rdev, st.st_ino};
}

// A loader that fails for lack of memory with no group while reporting version 7 and scheme 1.
xoError failingLoader(LevelGroup** group, const char*, int32_t* version, int32_t* scheme) {
    *group = nullptr;
    *version = 7;
    *scheme = 1;
    return XO_ERR_NOMEM;
}

// Every test runs with the selector and both box styles scripted, backups named with "bak" and
// saves in scheme 0; the working folder is recorded because some tests change into the temporary
// folder and TearDown must leave it before removing it.
class LvgDialogsTest : public guiscreen::GuiScreenFixture {
protected:
    void SetUp() override {
        GuiScreenFixture::SetUp();
        lvgtest::installTiles();
        xoIoRegisterErrors();
        script = Script();
        guiSetFileSelectFn(scriptedSelect);
        xoguiSetRunDialogHook(guiStyleError, scriptedRunDialog);
        xoguiSetRunDialogHook(guiStyleNormal, scriptedRunDialog);
        std::snprintf(backupfileextension, sizeof backupfileextension, "bak");
        compressionschemetouseforsaving = 0;
        dir = pkTestTempDir("lvgdialogs");
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        home = cwd;
    }
    // Clears the loader and selector hooks and sets the save scheme back to 1, so later suites see
    // none of this fixture's settings.
    void TearDown() override {
        ASSERT_EQ(chdir(home.c_str()), 0);
        groupFree(group);
        groupFree(loaded);
        lvgDialogsSetLoader(nullptr);
        guiSetFileSelectFn(nullptr);
        compressionschemetouseforsaving = 1;
        pkTestRun("rm -rf '" + dir + "'");
        GuiScreenFixture::TearDown();
    }

    // A group of n levels named "L0", "L1", ...
    LevelGroup* makeGroup(int n) {
        // groupInitNew already gives the group one level, so the loop adds n - 1 more, each at
        // default size.
        LevelGroup* g = nullptr;
        EXPECT_EQ(groupCreate(&g), XO_OK);
        EXPECT_EQ(groupInitNew(g), XO_OK);
        for (int i = 1; i < n; ++i) {
            Level* l = nullptr;
            EXPECT_EQ(levelCreate(&l), XO_OK);
            EXPECT_EQ(levelInitDefaults(l), XO_OK);
            groupAppendLevel(g, l);
        }
        return g;
    }
    // Saves an n-level group under name in the temporary folder and returns its path; the group
    // itself is freed.
    std::string saveGroup(const char* name, int n) {
        std::string path = dir + "/" + name;
        LevelGroup* g = makeGroup(n);
        EXPECT_EQ(lvgSave(g, path.c_str()), XO_OK);
        groupFree(g);
        return path;
    }
    // Frees the previous result first so repeated loads in one test do not leak; merge is 0.
    xoError load(const std::string& path, int32_t* version = nullptr) {
        groupFree(loaded);
        loaded = nullptr;
        return lvgLoadWithDialogs(&loaded, path.c_str(), 0, version);
    }

    std::string dir, home;
    LevelGroup* group = nullptr;
    LevelGroup* loaded = nullptr;
    char path[LVG_PATH_SIZE] = "";
};

// ---- choosing a file to load ----

TEST_F(LvgDialogsTest, ChoosingToLoad) {
    // The backup extension is "bak", so "old.BAK" checks that the match ignores case.
    std::string good = saveGroup("good.lvg", 1);
    std::string upper = saveGroup("old.BAK", 1);
    std::string missing = dir + "/nothere.lvg";
    // Each case scripts the selector and the boxes and gives the result (0 for a chosen file, 1
    // for a cancel), the path left in the buffer, the box titles in order and how often the
    // selector opened.
    struct Case {
        const char* what;
        std::vector<std::string> selections;
        std::deque<bool> answers;
        int32_t merge;
        xoError result;
        std::string path;
        std::vector<std::string> titles;
        int selectorRuns;
    } cases[] = {
        {"chosen", {good}, {}, 0, 0, good, {}, 1},
        {"cancelled", {""}, {}, 0, 1, "", {}, 1},
        {"missing, then cancelled", {missing, ""}, {}, 0, 1, "", {"Oh damnation!"}, 2},
        {"missing, then chosen", {missing, good}, {}, 1, 0, good, {"Oh damnation!"}, 2},
        {"backup extension in capitals, Yes", {upper}, {true}, 0, 0, upper, {"Possible backup file"}, 1},
        {"backup extension in capitals, No", {upper, good}, {false}, 1, 0, good, {"Possible backup file"}, 2},
    };
    // A missing file or a No to the backup warning reopens the selector, which is why those cases
    // take two selections; a cancel leaves the buffer empty.
    for (const Case& c : cases) {
        script = Script();
        script.selections.assign(c.selections.begin(), c.selections.end());
        script.answers = c.answers;
        path[0] = '\0';
        EXPECT_EQ(lvgChooseFileToLoad(path, c.merge, "lvg"), c.result) << c.what;
        EXPECT_EQ(std::string(path), c.path) << c.what;
        ASSERT_EQ(script.boxes.size(), c.titles.size()) << c.what;
        for (size_t i = 0; i < c.titles.size(); ++i) EXPECT_EQ(script.boxes[i].title, c.titles[i]) << c.what;
        ASSERT_EQ(static_cast<int>(script.selectorMessages.size()), c.selectorRuns) << c.what;
        // The first prompt depends only on the merge flag.
        EXPECT_EQ(script.selectorMessages[0], c.merge ? "Select group of levels to merge into the current group."
                                                      : "Select group of levels to load.")
            << c.what;
    }
}

// The missing-file box is an error box and takes the first answer; the backup warning is a normal
// box whose No reopens the selector, and the empty third selection cancels, giving 1. With merge 1
// the warning ends "Merge this file?".
TEST_F(LvgDialogsTest, BoxTextsOfTheLoadChooser) {
    std::string upper = saveGroup("old.BAK", 1);
    script.selections = {dir + "/nothere.lvg", upper, ""};
    script.answers = {true, false};
    EXPECT_EQ(lvgChooseFileToLoad(path, 1, "lvg"), 1);
    ASSERT_EQ(script.boxes.size(), 2u);
    EXPECT_EQ(script.boxes[0].style, guiStyleError);
    EXPECT_EQ(script.boxes[0].text, "The file \"" + dir + "/nothere.lvg\" does not exist.");
    EXPECT_EQ(script.boxes[1].style, guiStyleNormal);
    EXPECT_EQ(script.boxes[1].text, "Warning: The file \"" + upper +
                                        "\" you have chosen has the extension \"bak\" used for backup files. This "
                                        "might mean that it's a backup file and there's probably a newer version of "
                                        "the file around. Merge this file?");
}

// A folder chosen in the selector is named as one, and a pipe goes on to
// the load, which refuses it without waiting for a writer.
TEST_F(LvgDialogsTest, AFolderOrAPipeChosenToLoadIsRefused) {
    // The folder gets a box and the selector reopens, and the empty second selection cancels.
    // lvgLoad itself refuses the pipe and /dev/zero as not regular and the folder as a folder.
    ASSERT_EQ(pkTestRun("mkdir '" + dir + "/folder.lvg' && mkfifo '" + dir + "/pipe.lvg'"), 0);
    script.selections = {dir + "/folder.lvg", ""};
    EXPECT_EQ(lvgChooseFileToLoad(path, 0, "lvg"), 1);
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].text, "\"" + dir + "/folder.lvg\" is a folder, not a level-group file.");
    LevelGroup* g = nullptr;
    EXPECT_EQ(lvgLoad(&g, (dir + "/pipe.lvg").c_str(), nullptr, nullptr), XO_ERR_IO_NOTREGULAR_READ);
    EXPECT_EQ(g, nullptr);
    EXPECT_EQ(lvgLoad(&g, (dir + "/folder.lvg").c_str(), nullptr, nullptr), XO_ERR_IO_ISDIR);
    EXPECT_EQ(lvgLoad(&g, "/dev/zero", nullptr, nullptr), XO_ERR_IO_NOTREGULAR_READ);
}

// ---- loading ----

TEST_F(LvgDialogsTest, LoadsAGoodFileWithoutBoxes) {
    // The version reported is the file's own LVG version, 7 for what lvgSave writes here.
    std::string good = saveGroup("good.lvg", 3);
    int32_t version = -1;
    EXPECT_EQ(load(good, &version), 0);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(groupCountLevels(loaded), 3);
    EXPECT_EQ(version, 7);
    EXPECT_TRUE(script.boxes.empty());
}

// A missing file returns its I/O error and shows no box, leaving the message to the caller.
TEST_F(LvgDialogsTest, MissingFileIsReportedToTheCallerOnly) {
    EXPECT_EQ(load(dir + "/nothere.lvg"), XO_ERR_IO_NOENT);
    EXPECT_EQ(loaded, nullptr);
    EXPECT_TRUE(script.boxes.empty());
}

// Three headers: one naming LVG version 9, one naming version 7 with compression scheme 5, and
// text that is no group at all, as the expected box texts spell out.
TEST_F(LvgDialogsTest, HeaderFailuresShowTheirBoxesWithoutSalvage) {
    std::string future = dir + "/future.lvg";
    writeAll(future, {'l', 'V', 0, 9, 0, 0});
    std::string scheme = dir + "/scheme.lvg";
    writeAll(scheme, {'l', 'V', 0, 7, 0, 5, 0, 1, 0, 1});
    std::string other = dir + "/other.lvg";
    writeAll(other, {'N', 'o', 't', ' ', 'a', ' ', 'g', 'r', 'o', 'u', 'p'});
    struct Case {
        std::string path;
        int32_t merge;
        const char* title;
        std::vector<std::string> parts;
    } cases[] = {
        {future,
         0,
         "ERROR! File-format from the future detected!",
         {"Error loading level-group \"" + future + "\":\n",
          "The file you just tried to load has LVG version 9, but this version of Pocklets only supports LVG "
          "versions up to 7. Get a more up to date version of Pocklets."}},
        {future,
         1,
         "ERROR! File-format from the future detected!",
         {"Error merging level-group", "you just tried to merge has LVG version 9", "up to 7."}},
        {scheme,
         0,
         "ERROR! File-format with unknown compression scheme detected!",
         {"The file you just tried to load (which uses LVG version 7), uses compression-scheme #5 which is not "
          "supported. Get a version of Pocklets which supports this compresson scheme (a more up to date version)."}},
        {other, 0, "ERROR!", {"Error loading level-group \"" + other + "\":\n"}},
    };
    // Each header failure returns 1 with exactly one error box, no salvage offer and no group.
    for (const Case& c : cases) {
        script = Script();
        groupFree(loaded);
        loaded = nullptr;
        // The caller wants no version: the box still names the file's own.
        EXPECT_EQ(lvgLoadWithDialogs(&loaded, c.path.c_str(), c.merge, nullptr), 1) << c.title;
        ASSERT_EQ(script.boxes.size(), 1u) << c.title;
        EXPECT_EQ(script.boxes[0].style, guiStyleError);
        EXPECT_EQ(script.boxes[0].title, c.title);
        // Only the listed parts are checked, each as a substring of the box text.
        for (const std::string& part : c.parts) EXPECT_TRUE(has(script.boxes[0].text, part)) << script.boxes[0].text;
        EXPECT_EQ(loaded, nullptr);
    }
}

// With the loader failing for lack of memory, one box reports it and says the existing group was
// kept, and the call returns 1.
TEST_F(LvgDialogsTest, OutOfMemoryKeepsTheExistingGroup) {
    std::string good = saveGroup("good.lvg", 1);
    lvgDialogsSetLoader(failingLoader);
    EXPECT_EQ(load(good), 1);
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].title, "ERROR!");
    EXPECT_EQ(script.boxes[0].text, "Error: Out of memory when attempting to load level-group \"" + good +
                                        "\"\nPlease try this again with more free memory.\nThe existing level-group "
                                        "has been kept.");
}

// Cutting the file to two thirds ends its data part-way through, so the load offers a salvage.
TEST_F(LvgDialogsTest, ACutFileOffersTheSalvage) {
    std::string cut = saveGroup("cut.lvg", 3);
    Bytes bytes = readAll(cut);
    bytes.resize(bytes.size() * 2 / 3);
    writeAll(cut, bytes);

    // Cancel: 1, and the partly read group is left for the caller to free.
    script.answers = {false};
    EXPECT_EQ(load(cut), 1);
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].title, "ERROR!");
    EXPECT_TRUE(has(script.boxes[0].text, "Error loading level-group \"" + cut + "\" (LVG version 7):\n"));
    EXPECT_TRUE(has(script.boxes[0].text, "Press OK to attempt to salvage"));
    EXPECT_NE(loaded, nullptr);

    // OK: a complete group and the salvage notice.
    script = Script();
    // The second box is the salvage notice; between one and three levels survive, and the salvaged
    // group has its current level, name and finished message set.
    EXPECT_EQ(load(cut), LVG_SALVAGED);
    ASSERT_EQ(script.boxes.size(), 2u);
    EXPECT_EQ(script.boxes[1].style, guiStyleNormal);
    EXPECT_EQ(script.boxes[1].title, "Group partially salvaged");
    ASSERT_NE(loaded, nullptr);
    int n = groupCountLevels(loaded);
    EXPECT_GE(n, 1);
    EXPECT_LE(n, 3);
    EXPECT_TRUE(has(script.boxes[1].text,
                    std::to_string(n) + " levels were salvaged from level-group \"" + cut + "\".\nNote that not all"));
    EXPECT_EQ(loaded->current, groupFirstLevel(loaded));
    EXPECT_NE(loaded->name, nullptr);
    EXPECT_NE(loaded->finishedMessage, nullptr);
}

// ---- choosing a file to save ----

TEST_F(LvgDialogsTest, ChoosingToSave) {
    // "old.bak" exists and has the backup extension, so it raises both boxes; "new.BAK" does not
    // exist and raises only the backup one.
    std::string old = saveGroup("old.lvg", 1);
    std::string oldBackup = saveGroup("old.bak", 1);
    std::string fresh = dir + "/new.lvg";
    std::string freshBackup = dir + "/new.BAK";
    // The result is 0 for a chosen name and 1 for a cancel; each No reopens the selector, and the
    // overwrite question always comes before the backup one.
    struct Case {
        const char* what;
        std::vector<std::string> selections;
        std::deque<bool> answers;
        xoError result;
        std::string path;
        std::vector<std::string> titles;
    } cases[] = {
        {"new file", {fresh}, {}, 0, fresh, {}},
        {"cancelled", {""}, {}, 1, "", {}},
        {"overwrite Yes", {old}, {true}, 0, old, {"Overwrite existing file confirmation"}},
        {"overwrite No, then cancelled", {old, ""}, {false}, 1, "", {"Overwrite existing file confirmation"}},
        {"backup extension Yes", {freshBackup}, {true}, 0, freshBackup, {"Not a backup file"}},
        {"backup extension No, then new", {freshBackup, fresh}, {false}, 0, fresh, {"Not a backup file"}},
        {"existing backup: both asked",
         {oldBackup},
         {true, true},
         0,
         oldBackup,
         {"Overwrite existing file confirmation", "Not a backup file"}},
        {"existing backup: second No",
         {oldBackup, ""},
         {true, false},
         1,
         "",
         {"Overwrite existing file confirmation", "Not a backup file"}},
    };
    for (const Case& c : cases) {
        script = Script();
        script.selections.assign(c.selections.begin(), c.selections.end());
        script.answers = c.answers;
        path[0] = '\0';
        EXPECT_EQ(lvgChooseFileToSave(path, 0), c.result) << c.what;
        EXPECT_EQ(std::string(path), c.path) << c.what;
        ASSERT_EQ(script.boxes.size(), c.titles.size()) << c.what;
        for (size_t i = 0; i < c.titles.size(); ++i) EXPECT_EQ(script.boxes[i].title, c.titles[i]) << c.what;
        EXPECT_EQ(script.selectorMessages[0], "Select group of levels to save.") << c.what;
    }
    // With the split flag set the prompt asks for the group to split off.
    script = Script();
    lvgChooseFileToSave(path, 1);
    EXPECT_EQ(script.selectorMessages[0], "Select new group of levels to split off from current group.");
}

// ---- backups and saving ----

TEST_F(LvgDialogsTest, BackupNames) {
    // The extension after the last dot of the final name is replaced, or added when there is none:
    // "d.x/group" keeps its folder's dot and gains ".old", and "group." gets "bak" after its dot.
    // Room counts the terminator, so the 13 characters of "dir/group.bak" need 14; room 13, or the
    // longer "backup", gives 1.
    struct Case {
        const char* path;
        const char* extension;
        int32_t room;
        xoError result;
        const char* name;
    } cases[] = {
        {"dir/group.lvg", "bak", 64, 0, "dir/group.bak"},
        {"group", "bak", 64, 0, "group.bak"},
        {"group.", "bak", 64, 0, "group.bak"},
        {"d.x/group", "old", 64, 0, "d.x/group.old"},
        {"dir/group.lvg", "bak", 14, 0, "dir/group.bak"},
        {"dir/group.lvg", "bak", 13, 1, nullptr},
        {"dir/group.lvg", "backup", 14, 1, nullptr},
    };
    // out holds 64, but only room bytes are offered, so room alone sets the limit.
    for (const Case& c : cases) {
        char out[64];
        EXPECT_EQ(lvgFormBackupName(out, c.room, c.path, c.extension), c.result) << c.path << " " << c.room;
        if (c.name) {
            EXPECT_STREQ(out, c.name);
        }
    }
}

// The backup is a byte-for-byte copy of the file as it stands, made with no box.
TEST_F(LvgDialogsTest, BackupBeforeSaving) {
    std::string old = saveGroup("group.lvg", 2);
    Bytes before = readAll(old);
    std::string backup = dir + "/group.bak";

    EXPECT_EQ(lvgMakeBackup(old.c_str(), "bak"), 0);
    EXPECT_EQ(readAll(backup), before);
    EXPECT_TRUE(script.boxes.empty());

    // A newer backup replaces the old one.
    writeAll(backup, {'x'});
    EXPECT_EQ(lvgMakeBackup(old.c_str(), "bak"), 0);
    EXPECT_EQ(readAll(backup), before);

    // Nothing to back up: no copy, no box.
    EXPECT_EQ(lvgMakeBackup((dir + "/new.lvg").c_str(), "bak"), 0);
    EXPECT_FALSE(exists(dir + "/new.bak"));
    EXPECT_TRUE(script.boxes.empty());

    // A name with the backup extension is not backed up.
    std::string asBackup = saveGroup("saved.BAK", 1);
    // The match with "bak" ignores case, so "saved.BAK" is refused with a box and the call returns
    // 1.
    EXPECT_EQ(lvgMakeBackup(asBackup.c_str(), "bak"), 1);
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].title, "File has same file-extension as backup files");
    EXPECT_TRUE(has(script.boxes[0].text, "\"" + asBackup + "\" you are about to save has the extension \"bak\""));
}

TEST_F(LvgDialogsTest, ABackupNameThatDoesNotFitIsRefused) {
    // A real file whose path is longer than the choosers' buffer.
    std::string deep = dir;
    while (deep.size() < LVG_PATH_SIZE + 10) deep += "/" + std::string(200, 'd');
    // Each added component is 200 characters, and the file really exists, so only the length of
    // the name can cause the refusal.
    ASSERT_EQ(pkTestRun("mkdir -p '" + deep + "'"), 0);
    std::string file = deep + "/group.lvg";
    writeAll(file, {'l', 'V'});
    EXPECT_EQ(lvgMakeBackup(file.c_str(), "bak"), 1);
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].title, "ERROR!");
    EXPECT_TRUE(has(script.boxes[0].text, "Error making a backup"));
    EXPECT_TRUE(has(script.boxes[0].text, "too long"));
    EXPECT_FALSE(exists(deep + "/group.bak"));
}

// Names as long as the folder allows, up to the longest: the backup is made
// beside them without a box, and nothing else is left.
TEST_F(LvgDialogsTest, TheLongestNamesAreBackedUp) {
    // Lengths of most - 13, most - 7 and most: the stem is four shorter, so "stem.lvg" has exactly
    // that length and "stem.bak" is just as long.
    long most = pathconf(dir.c_str(), _PC_NAME_MAX);
    ASSERT_GT(most, 20);
    for (long length : {most - 13, most - 7, most}) {
        SCOPED_TRACE(length);
        const std::string stem(static_cast<size_t>(length) - 4, 'n');
        std::string file = saveGroup((stem + ".lvg").c_str(), 2);
        script = Script();
        EXPECT_EQ(lvgMakeBackup(file.c_str(), "bak"), 0);
        EXPECT_TRUE(script.boxes.empty()) << (script.boxes.empty() ? "" : script.boxes[0].text);
        EXPECT_EQ(readAll(dir + "/" + stem + ".bak"), readAll(file));
        // The listing shows only the file and its backup, so no temporary is left from the copy.
        EXPECT_EQ(pkTestListing(dir), stem + ".bak\n" + stem + ".lvg\n");
        std::remove(file.c_str());
        std::remove((dir + "/" + stem + ".bak").c_str());
    }
}

// The backup holds the two-level file, then the three-level group is saved over the target with no
// box.
TEST_F(LvgDialogsTest, SavingAndAFailedSaveKeepsTheOldFileAndTheBackup) {
    std::string target = saveGroup("group.lvg", 2);
    Bytes before = readAll(target);
    group = makeGroup(3);
    EXPECT_EQ(lvgMakeBackup(target.c_str(), "bak"), 0);
    EXPECT_EQ(lvgSaveWithDialogs(group, target.c_str(), 0), 0);
    EXPECT_TRUE(script.boxes.empty());
    EXPECT_NE(readAll(target), before);
    EXPECT_EQ(readAll(dir + "/group.bak"), before);

    // A text too long for the file makes the save fail part-way.
    Bytes saved = readAll(target);
    EXPECT_EQ(lvgMakeBackup(target.c_str(), "bak"), 0);
    xoStrReplace(&group->name, std::string(0x8000, 'n').c_str());
    // With and without the split flag the failed save returns 1 with one error box whose text
    // starts with the matching heading, and both the target and the fresh backup still hold the
    // earlier save.
    for (int32_t split = 0; split < 2; ++split) {
        script = Script();
        EXPECT_EQ(lvgSaveWithDialogs(group, target.c_str(), split), 1);
        ASSERT_EQ(script.boxes.size(), 1u);
        EXPECT_EQ(script.boxes[0].style, guiStyleError);
        EXPECT_EQ(script.boxes[0].title, "ERROR!");
        std::string head =
            "Error saving level-group \"" + target + "\"" + (split ? " while attempting to split" : "") + ":\n";
        EXPECT_EQ(script.boxes[0].text.rfind(head, 0), 0u) << script.boxes[0].text;
        EXPECT_EQ(readAll(target), saved);
        EXPECT_EQ(readAll(dir + "/group.bak"), saved);
    }
}

// ---- names that are not regular files ----

// Things in a file's place that a save must not replace, each with the
// failure that names it. A device is made with mknod where that is allowed
// (major 1, minor 3: the null device, so nothing is lost if one is written).
struct NotAFile {
    std::string name;  // in the test folder
    // A link reports the error of what it finally reaches: a pipe through one or two links is not
    // regular, a folder through one is a folder.
    xoError failure;
};

class NotAFileTest : public LvgDialogsTest {
protected:
    // "topipe.lvg" names the pipe relatively, "tofolder.lvg" names the folder by full path, and
    // "tolink.lvg" reaches the pipe through "topipe.lvg". The device and its link join the targets
    // only when mknod succeeds.
    void SetUp() override {
        LvgDialogsTest::SetUp();
        ASSERT_EQ(mkfifo((dir + "/pipe.lvg").c_str(), 0644), 0);
        ASSERT_EQ(mkdir((dir + "/folder.lvg").c_str(), 0755), 0);
        ASSERT_TRUE(socketfile::make(dir + "/socket.lvg"));
        hasDevice = mknod((dir + "/device.lvg").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
        targets = {{"pipe.lvg", XO_ERR_IO_NOTREGULAR}, {"socket.lvg", XO_ERR_IO_NOTREGULAR},
                   {"folder.lvg", XO_ERR_IO_ISDIR},    {"topipe.lvg", XO_ERR_IO_NOTREGULAR},
                   {"tofolder.lvg", XO_ERR_IO_ISDIR},  {"tolink.lvg", XO_ERR_IO_NOTREGULAR}};
        ASSERT_EQ(symlink("pipe.lvg", (dir + "/topipe.lvg").c_str()), 0);
        ASSERT_EQ(symlink((dir + "/folder.lvg").c_str(), (dir + "/tofolder.lvg").c_str()), 0);
        ASSERT_EQ(symlink("topipe.lvg", (dir + "/tolink.lvg").c_str()), 0);
        if (hasDevice) {
            targets.push_back({"device.lvg", XO_ERR_IO_NOTREGULAR});
            ASSERT_EQ(symlink("device.lvg", (dir + "/todevice.lvg").c_str()), 0);
            targets.push_back({"todevice.lvg", XO_ERR_IO_NOTREGULAR});
        }
        // All eight names are recorded, an absent one as not there, so the later check also sees
        // that nothing was made at them.
        for (const char* name : {"pipe.lvg", "socket.lvg", "folder.lvg", "device.lvg", "topipe.lvg", "tofolder.lvg",
                                 "tolink.lvg", "todevice.lvg"})
            before.push_back(standing(dir + "/" + name));
        listingBefore = listing();
    }
    std::string listing() { return pkTestListing(dir); }
    // Every name as it was, and nothing new beside them.
    void expectLeftAsTheyWere(const std::string& what) {
        size_t i = 0;
        for (const char* name : {"pipe.lvg", "socket.lvg", "folder.lvg", "device.lvg", "topipe.lvg", "tofolder.lvg",
                                 "tolink.lvg", "todevice.lvg"})
            EXPECT_TRUE(standing(dir + "/" + name) == before[i++]) << what << ": " << name;
        EXPECT_EQ(listing(), listingBefore) << what;
    }
    bool hasDevice = false;
    std::vector<NotAFile> targets;
    std::vector<Standing> before;
    std::string listingBefore;
};

// For each target, with and without the split flag, the save returns 1 and the box holds exactly
// the heading followed by the target's error string.
TEST_F(NotAFileTest, ASaveOverWhatIsNotAFileIsRefusedAndLeavesItBe) {
    group = makeGroup(2);
    for (const NotAFile& t : targets) {
        for (int32_t split = 0; split < 2; ++split) {
            std::string target = dir + "/" + t.name;
            script = Script();
            EXPECT_EQ(lvgSaveWithDialogs(group, target.c_str(), split), 1) << t.name;
            ASSERT_EQ(script.boxes.size(), 1u) << t.name;
            EXPECT_EQ(script.boxes[0].style, guiStyleError);
            EXPECT_EQ(script.boxes[0].title, "ERROR!");
            EXPECT_EQ(script.boxes[0].text, "Error saving level-group \"" + target + "\"" +
                                                (split ? " while attempting to split" : "") + ":\n" +
                                                xoGetErrorString(t.failure));
            expectLeftAsTheyWere(t.name);
        }
    }
    EXPECT_STREQ(xoGetErrorString(XO_ERR_IO_NOTREGULAR),
                 "It's not a regular file but a pipe, a device or a socket - it cannot be saved over or copied.");
}

// Neither what is backed up nor the backup's own name may be a pipe, a
// device or a socket: a pipe would be waited on, a device read for ever.
TEST_F(NotAFileTest, ABackupOfOrOntoWhatIsNotAFileIsRefused) {
    // A folder, directly or through a link, holds nothing to back up, so the call returns 0 with
    // no box; every other target is refused as not regular.
    for (const NotAFile& t : targets) {
        std::string target = dir + "/" + t.name;
        script = Script();
        xoError r = lvgMakeBackup(target.c_str(), "bak");
        if (t.failure == XO_ERR_IO_ISDIR) {
            // A folder holds no file to back up.
            EXPECT_EQ(r, 0) << t.name;
            EXPECT_TRUE(script.boxes.empty()) << t.name;
        } else {
            EXPECT_EQ(r, 1) << t.name;
            ASSERT_EQ(script.boxes.size(), 1u) << t.name;
            EXPECT_EQ(script.boxes[0].title, "ERROR!");
            // The backup name is the target's with its last three characters, "lvg", changed to
            // "bak".
            const std::string backup = target.substr(0, target.size() - 3) + "bak";
            EXPECT_EQ(script.boxes[0].text, "Error making a backup of \"" + target + "\" as \"" + backup +
                                                "\" (this error could involve either the level-file or the "
                                                "backup-file):\n" +
                                                xoGetErrorString(XO_ERR_IO_NOTREGULAR))
                << t.name;
        }
        expectLeftAsTheyWere(t.name);
    }
    // The other way round: a group file whose backup name is taken.
    for (const NotAFile& t : targets) {
        // Each source is a real group file named like the target but ending ".grp"; backing it up
        // with extension "lvg" aims the backup at the target's name, so the box carries that
        // name's error.
        std::string stem = t.name.substr(0, t.name.size() - 4);
        std::string source = saveGroup((stem + ".grp").c_str(), 1);
        script = Script();
        EXPECT_EQ(lvgMakeBackup(source.c_str(), "lvg"), 1) << t.name;
        ASSERT_EQ(script.boxes.size(), 1u) << t.name;
        EXPECT_TRUE(has(script.boxes[0].text, xoGetErrorString(t.failure))) << script.boxes[0].text;
        EXPECT_TRUE(has(script.boxes[0].text, "as \"" + dir + "/" + t.name + "\"")) << script.boxes[0].text;
        std::remove(source.c_str());
        expectLeftAsTheyWere(t.name + " as the backup");
    }
}

// Where mknod is refused, the system's null device stands in for one, but
// only where nothing can be written: the check before a save and a copy.
TEST_F(NotAFileTest, TheNullDeviceIsNeitherReplaceableNorCopied) {
    // xoSaveTarget follows the link to the name a save would write, and both that name and
    // /dev/null are refused; a copy from the null device or a pipe is refused before any copy file
    // exists, while a missing name or a regular group file is replaceable.
    EXPECT_EQ(xoCheckReplaceable("/dev/null"), XO_ERR_IO_NOTREGULAR);
    ASSERT_EQ(symlink("/dev/null", (dir + "/tonull").c_str()), 0);
    std::string target;
    ASSERT_EQ(xoSaveTarget((dir + "/tonull").c_str(), &target), XO_OK);
    EXPECT_EQ(target, "/dev/null");
    EXPECT_EQ(xoCheckReplaceable(target), XO_ERR_IO_NOTREGULAR);
    EXPECT_EQ(xoCopySafely("/dev/null", (dir + "/copy").c_str()), XO_ERR_IO_NOTREGULAR);
    EXPECT_EQ(xoCopySafely((dir + "/pipe.lvg").c_str(), (dir + "/copy").c_str()), XO_ERR_IO_NOTREGULAR);
    EXPECT_FALSE(exists(dir + "/copy"));
    EXPECT_EQ(xoCheckReplaceable(dir + "/nothere.lvg"), XO_OK);
    EXPECT_EQ(xoCheckReplaceable(saveGroup("good.lvg", 1)), XO_OK);
}

// A loop of links is named as one wherever a group's name is taken.
// Another writer in the folder puts a link to the player's file where the
// temporary was: the save, the backup and the level picture each fail with
// a box that says so, and neither the file nor the target changes.
std::string gSwapVictim;
// Called by the safe writer at each point it reports; once the temporary is written, a link to
// gSwapVictim is made under a side name and renamed over the temporary, replacing it in one step.
void swapInALink(int32_t point, const char* temp) {
    if (point != XO_SAFE_WRITTEN) return;
    const std::string made = std::string(temp) + ".planted";
    if (symlink(gSwapVictim.c_str(), made.c_str()) == 0) std::rename(made.c_str(), temp);
}

// The test changes into the folder because the picture is written as "pklvimxx.pcx" in the working
// folder; the backup, the picture and the victim start with known bytes to compare afterwards.
TEST_F(LvgDialogsTest, ATemporaryReplacedByALinkIsToldAndWritesNothing) {
    const std::string target = saveGroup("group.lvg", 2), victim = dir + "/victim";
    ASSERT_EQ(chdir(dir.c_str()), 0);
    writeAll(dir + "/group.bak", Bytes{'o', 'l', 'd'});
    writeAll(dir + "/pklvimxx.pcx", Bytes{'o', 'l', 'd'});
    writeAll(victim, Bytes{'m', 'i', 'n', 'e'});
    const Bytes saved = readAll(target);
    BITMAP* keep = levelBitmap;
    // A small 8-bit bitmap replaces the level picture for the image save, and the previous one is
    // put back at the end.
    levelBitmap = create_bitmap_ex(8, 64, 32);
    gSwapVictim = victim;
    xoSetSafeWriteHook(swapInALink);
    const std::string text = xoGetErrorString(XO_ERR_IO_TEMP_REPLACED);
    struct {
        const char* what;
        // The lambdas capture nothing, so they convert to plain function pointers.
        int32_t (*run)(const std::string& target, LevelGroup* g);
        const char* head;
    } operations[] = {
        {"save", [](const std::string& t, LevelGroup* g) { return lvgSaveWithDialogs(g, t.c_str(), 0); },
         "Error saving level-group \""},
        {"backup", [](const std::string& t, LevelGroup*) { return lvgMakeBackup(t.c_str(), "bak"); },
         "Error making a backup"},
        {"picture", [](const std::string&, LevelGroup*) { return levelSaveImage(); }, "The PCX-file \"pklvimxx.pcx\""},
    };
    group = makeGroup(3);
    // Each operation returns 1 with one error box that starts with its own heading and has the
    // temporary-replaced error on a line of its own, and none of the four files changes.
    for (const auto& o : operations) {
        SCOPED_TRACE(o.what);
        script = Script();
        EXPECT_EQ(o.run(target, group), 1);
        ASSERT_EQ(script.boxes.size(), 1u);
        EXPECT_EQ(script.boxes[0].style, guiStyleError);
        EXPECT_EQ(script.boxes[0].text.rfind(o.head, 0), 0u) << script.boxes[0].text;
        EXPECT_TRUE(has(script.boxes[0].text, "\n" + text)) << script.boxes[0].text;
        EXPECT_EQ(readAll(victim), Bytes({'m', 'i', 'n', 'e'}));
        EXPECT_EQ(readAll(target), saved);
        EXPECT_EQ(readAll(dir + "/group.bak"), Bytes({'o', 'l', 'd'}));
        EXPECT_EQ(readAll(dir + "/pklvimxx.pcx"), Bytes({'o', 'l', 'd'}));
    }
    xoSetSafeWriteHook(nullptr);
    destroy_bitmap(levelBitmap);
    levelBitmap = keep;
}

TEST_F(LvgDialogsTest, ALoopOfLinksIsNamedAsOne) {
    std::string a = dir + "/a.lvg", b = dir + "/b.lvg";
    // a and b point at each other, so any lookup through either ends in the loop error.
    ASSERT_EQ(symlink(b.c_str(), a.c_str()), 0);
    ASSERT_EQ(symlink(a.c_str(), b.c_str()), 0);
    const std::string loop = xoGetErrorString(XO_ERR_IO_LOOP);
    EXPECT_EQ(loop.rfind("Too many levels of symbolic links", 0), 0u) << loop;

    // The load chooser shows the error and the kept-group notice and leaves the path empty; the
    // save chooser below says the file cannot be saved there.
    script.selections = {a};
    EXPECT_EQ(lvgChooseFileToLoad(path, 0, "lvg"), 1);
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].text, "Error checking to see if the file \"" + a + "\" actually exists:\n" + loop +
                                        "\nThe existing level-group has been kept.");
    EXPECT_EQ(path[0], '\0');

    script = Script();
    script.selections = {a};
    EXPECT_EQ(lvgChooseFileToSave(path, 0), 1);
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].text, "Error checking to see if the file \"" + a + "\" already exists:\n" + loop +
                                        "\nThe file cannot be saved at this location. Try saving elsewhere instead.");

    // Loading returns the loop error itself, and the plain loader makes no group.
    EXPECT_EQ(load(a), XO_ERR_IO_LOOP);
    LevelGroup* g = nullptr;
    EXPECT_EQ(lvgLoad(&g, a.c_str(), nullptr, nullptr), XO_ERR_IO_LOOP);
    EXPECT_EQ(g, nullptr);

    script = Script();
    group = makeGroup(1);
    // A save over the loop shows the loop error under the usual heading.
    EXPECT_EQ(lvgSaveWithDialogs(group, a.c_str(), 0), 1);
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].text, "Error saving level-group \"" + a + "\":\n" + loop);
}

// ---- the level picture ----

TEST_F(LvgDialogsTest, LevelPictureWrittenAndRefused) {
    // The picture goes to the working folder, so the test works inside the temporary one; an 8-bit
    // 64 by 32 bitmap filled with colour 7 must come back with that width and colour.
    ASSERT_EQ(chdir(dir.c_str()), 0);
    BITMAP* keep = levelBitmap;
    levelBitmap = create_bitmap_ex(8, 64, 32);
    clear_to_color(levelBitmap, 7);
    EXPECT_EQ(levelSaveImage(), 0);
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].style, guiStyleNormal);
    EXPECT_EQ(script.boxes[0].title, "Level image successfully saved.");
    EXPECT_EQ(script.boxes[0].text, "Level image saved as 'pklvimxx.pcx'.");
    BITMAP* back = nullptr;
    EXPECT_EQ(pcxLoadWithDialog(&back, "pklvimxx.pcx"), 0);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->w, 64);
    EXPECT_EQ(getpixel(back, 10, 10), 7);
    destroy_bitmap(back);

    // A directory in the picture's place: the save is refused with a box.
    std::remove("pklvimxx.pcx");
    ASSERT_EQ(mkdir("pklvimxx.pcx", 0755), 0);
    script = Script();
    EXPECT_EQ(levelSaveImage(), 1);
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].style, guiStyleError);
    EXPECT_TRUE(has(script.boxes[0].text,
                    "The PCX-file \"pklvimxx.pcx\" could not be saved.\nThe following error "
                    "occured:\n"));
    destroy_bitmap(levelBitmap);
    levelBitmap = keep;

    script = Script();
    // Loading a missing picture returns 1 with a box that names it.
    EXPECT_EQ(pcxLoadWithDialog(&back, "nothere.pcx"), 1);
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_TRUE(has(script.boxes[0].text, "The PCX-file \"nothere.pcx\" could not be loaded."));
}

}  // namespace

// A name holding a line break or another control character is shown on one
// line of the box, the character written out.
TEST_F(LvgDialogsTest, ANameWithControlCharactersStaysOnOneLineOfTheBox) {
    // A line break, a return and a tab are written as backslash escapes, any other control
    // character as \x and two hex digits, as the bell shows.
    const struct {
        std::string name, shown;
    } names[] = {
        {"two\nlines.lvg", "two\\nlines.lvg"},
        {"back\rhome.lvg", "back\\rhome.lvg"},
        {"tab\there.lvg", "tab\\there.lvg"},
        {"bell\a.lvg", "bell\\x07.lvg"},
    };
    for (const auto& n : names) {
        SCOPED_TRACE(n.shown);
        const std::string path = dir + "/" + n.name;
        // The content is no group, so the load fails with a box naming the file; the scripted No
        // declines a salvage if one is offered, and any group made is freed.
        writeAll(path, Bytes{'n', 'o', 't'});
        script = Script();
        script.answers = {false};  // no salvage
        LevelGroup* g = nullptr;
        lvgLoadWithDialogs(&g, path.c_str(), 0, nullptr);
        groupFree(g);
        ASSERT_FALSE(script.boxes.empty());
        const std::string& text = script.boxes[0].text;
        EXPECT_TRUE(has(text, dir + "/" + n.shown)) << text;
        EXPECT_FALSE(has(text, n.name)) << text;
    }
}
