// The information dialog's numbers, ranges, messages and layout.
#include <cstdio>

#include "cset/cset_cmds.h"
#include "cset/cset_info.h"
#include "cset/cset_info_dialog.h"
#include "level/levelbitmap.h"
#include "tests/cset/cset_cmd_fixture.h"
#include "tests/support/failing_malloc.h"

using namespace csettest;

namespace {

// The sixteen values in the order they are tested.
struct Field {
    // The name is used only in failure output.
    const char* name;
    // Both bounds are inclusive. Each field is probed one below low, at low, at high and one above
    // high.
    int64_t low, high;
    const char* message;
};
// The order matches fieldText's indices. The first-failure test relies on index 6 being checked
// before 13, and 13 before 15.
const Field FIELDS[16] = {
    {"pockletsAtStart", 1, 1024,
     "An invalid value has been entered for the Number of Pocklets at Start. Must be a number between 1 and 1024."},
    {"pockletTarget", 1, 2048,
     "An invalid value has been entered for the Target Number of Pocklets. Must be a number between 1 and 2048."},
    {"releaseDelay", 1, 512,
     "An invalid value has been entered for the Pocklet Release Delay. Must be a number between 1 and 512."},
    {"duckConstipation", 1, 512,
     "An invalid value has been entered for the Duck constipation. Must be a number between 1 and 512."},
    {"timeLimit", 1, 30000,
     "An invalid value has been entered for the Time limit. Must be a number between 1 and 30000."},
    {"maxIncubatorEggs", 1, 640,
     "An invalid value has been entered for the Maximum eggs in the incubator. Must be a number between 1 and 640."},
    {"hatchTime", 40, 1200,
     "An invalid value has been entered for the Time to hatch an egg. Must be a number between 40 and 1200."},
    {"layTime", 10, 450,
     "An invalid value has been entered for the Time to lay an egg. Must be a number between 10 and 450."},
    {"superfowlLayTime", 3, 300,
     "An invalid value has been entered for the Time for a superfowl to lay an egg. Must be a number between 3 and "
     "300."},
    {"speed", 10, 180, "An invalid value has been entered for the Level Speed. Must be a number between 10 and 180."},
    {"tune", 0, 254, "An invalid value has been entered for the Tune Number. Must be a number between 0 and 254."},
    {"green", -800, 800,
     "An invalid value has been entered for the number of green keys. Must be a number between -800 and 800."},
    {"red", -800, 800,
     "An invalid value has been entered for the number of red keys. Must be a number between -800 and 800."},
    {"blue", -800, 800,
     "An invalid value has been entered for the number of blue keys. Must be a number between -800 and 800."},
    {"yellow", -800, 800,
     "An invalid value has been entered for the number of yellow keys. Must be a number between -800 and 800."},
    {"spritePoolSize", 256, 20000000,
     "An invalid value has been entered for the Sprite pool size. Must be a number between 256 and 20000000."},
};

// Returns the form's editable buffer for index i, in FIELDS order. The four key counts are indices
// 11 to 14.
char* fieldText(LevelDialogText& f, int i) {
    char* texts[16] = {f.pockletsAtStart,
                       f.pockletTarget,
                       f.releaseDelay,
                       f.duckConstipation,
                       f.timeLimit,
                       f.maxIncubatorEggs,
                       f.hatchTime,
                       f.layTime,
                       f.superfowlLayTime,
                       f.speed,
                       f.tune,
                       f.keys[0],
                       f.keys[1],
                       f.keys[2],
                       f.keys[3],
                       f.spritePoolSize};
    // i must lie in 0 to 15, because the local array has exactly sixteen entries.
    return texts[i];
}

// This text is shown when the first level of a group is given a password.
const char* const FIRST_LEVEL_PASSWORD =
    "There is no point in entering a password for the first level in a group because to start playing a group at "
    "the first level, you just leave the password blank. The password will be ingored, unless you move the level "
    "further along the group.";
const char* const NO_PASSWORD = "Warning: This level has no password.\nOnly the first level should have no password.";
const char* const SAME_PASSWORD =
    "Warning: There is another level in this level-group that has the same password as this level.";

// The group has three levels: first has no password, second has PASS2 and third has PASS3.
class InfoTest : public CmdFixture {
protected:
    void SetUp() override {
        CmdFixture::SetUp();
        first = add("one");
        second = add("two", "PASS2");
        third = add("three", "PASS3");
    }
    // Parses the dialog texts into a params entry, then validates the entry against the texts. The
    // tests below expect -1 when accepted and 0 when refused.
    int32_t validate(const LevelDialogText& form) {
        LevelParamsEntry entry;
        csetParseLevelParams(&entry, &form);
        return csetValidateLevelParams(&entry, &form);
    }
    Level *first = nullptr, *second = nullptr, *third = nullptr;
};

// csetParseNumber skips leading whitespace, takes an optional sign, reads digits up to the first
// non-digit, and gives 0 when there are none. Values past 64 bits saturate at INT64_MIN or
// INT64_MAX.
TEST_F(InfoTest, NumbersReadLikeTheLibraryButInSixtyFourBits) {
    struct {
        const char* text;
        int64_t value;
        // clang-format off
    } table[] = {
        {"", 0},          {"abc", 0},          {"  42", 42},          {"+7x", 7},       {"-800", -800},
        {"\t-0", 0},      {"12 34", 12},       {"4294967297", 4294967297LL},         {"65537", 65537},
        {"99999999999999999999999", INT64_MAX}, {"-99999999999999999999999", INT64_MIN},
    };
    // clang-format on
    for (const auto& row : table) EXPECT_EQ(csetParseNumber(row.text), row.value) << row.text;
}

// For each field, low-1 and high+1 are refused with one "Oh dear!" box carrying that field's
// message. Low and high are accepted with no box.
TEST_F(InfoTest, EverySixteenRangesAtTheirBoundsWithTheirMessages) {
    csetState.group->current = first;
    for (int i = 0; i < 16; ++i) {
        const Field& f = FIELDS[i];
        struct {
            int64_t value;
            bool ok;
        } probes[] = {{f.low - 1, false}, {f.low, true}, {f.high, true}, {f.high + 1, false}};
        for (const auto& p : probes) {
            LevelDialogText form;
            // Starting from the first level's own values ensures only field i can be out of range.
            levelToDialog(&form, first, 0);
            // snprintf bounds the write to 12 bytes including the terminator. The longest probe,
            // 20000001, needs 9.
            std::snprintf(fieldText(form, i), 12, "%lld", static_cast<long long>(p.value));
            // Clears the boxes recorded by the previous probe.
            boxes = BoxScript{};
            EXPECT_EQ(validate(form), p.ok ? -1 : 0) << f.name << " " << p.value;
            if (p.ok) {
                EXPECT_TRUE(boxes.seen.empty()) << f.name << " " << p.value;
            } else {
                ASSERT_EQ(boxes.seen.size(), 1u) << f.name << " " << p.value;
                EXPECT_EQ(boxes.seen[0].title, "Oh dear!");
                EXPECT_EQ(boxes.seen[0].text, f.message);
            }
        }
    }
}

// Each text would fall in range if it were cut to 8, 16 or 32 bits, so its refusal shows the full
// 64-bit value is compared. For example, 65546 - 65536 = 10, which would be a valid number of
// pocklets at start.
TEST_F(InfoTest, LongNumbersDoNotWrapIntoRange) {
    csetState.group->current = first;
    struct {
        int field;
        const char* text;  // what a narrower reading would take for a valid value
    } table[] = {
        {0, "65546"},         // 10 in 16 bits
        {4, "65636"},         // 100 in 16 bits
        {10, "256"},          // 0 in 8 bits
        {11, "4294967296"},   // 0 in 32 bits
        {15, "4294968296"},   // 1000 in 32 bits
        {15, "-4294966296"},  // 1000 in 32 bits
    };
    for (const auto& row : table) {
        LevelDialogText form;
        levelToDialog(&form, first, 0);
        // A plain strcpy is used here. The longest text, "-4294966296", is 11 characters plus the
        // terminator.
        std::strcpy(fieldText(form, row.field), row.text);
        boxes = BoxScript{};
        EXPECT_EQ(validate(form), 0) << row.text;
        ASSERT_EQ(boxes.seen.size(), 1u);
        EXPECT_EQ(boxes.seen[0].text, FIELDS[row.field].message);
    }
}

// Three fields are broken at once, and only the message of the earliest in FIELDS order appears.
// Once hatchTime is fixed, blue keys at index 13 is reported, not the empty pool field at 15.
TEST_F(InfoTest, OnlyTheFirstFailureIsShown) {
    csetState.group->current = first;
    LevelDialogText form;
    levelToDialog(&form, first, 0);
    // The empty pool text parses as 0, which is below its low bound of 256.
    std::strcpy(form.spritePoolSize, "");  // an empty pool field is refused
    std::strcpy(form.keys[2], "900");
    std::strcpy(form.hatchTime, "0");
    EXPECT_EQ(validate(form), 0);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].text, FIELDS[6].message);
    std::strcpy(form.hatchTime, "180");
    // keys[0] is green keys, index 11, and its empty text reads as 0, within -800 to 800, so it is
    // passed over. keys[2] with 900 is reported.
    std::strcpy(form.keys[0], "");  // empty keys read as 0
    boxes = BoxScript{};
    EXPECT_EQ(validate(form), 0);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].text, FIELDS[13].message);
}

// Password checks only warn. Every row must validate to -1, with either no box or one "Ahem!" box.
TEST_F(InfoTest, PasswordWarningsNeverRefuse) {
    struct {
        Level* current;
        const char* password;
        const char* warning;  // null: none
        // clang-format off
    } table[] = {
        {nullptr, "ABC", FIRST_LEVEL_PASSWORD}, {nullptr, "", nullptr},     {nullptr, "PASS3", FIRST_LEVEL_PASSWORD},
        {nullptr, "", NO_PASSWORD},            {nullptr, "PASS3", SAME_PASSWORD},
        {nullptr, "PASS2", nullptr},           {nullptr, "NEW", nullptr},
    };
    // clang-format on
    Level* currents[] = {first, first, first, second, second, second, second};
    // Row i runs with currents[i] as both the group's current level and the source of the form.
    // The first three rows use the first level and the rest use the second. On the second level,
    // "PASS3" matches the third level and warns, while "PASS2" is its own password and does not.
    for (size_t i = 0; i < sizeof table / sizeof table[0]; ++i) {
        csetState.group->current = currents[i];
        LevelDialogText form;
        levelToDialog(&form, currents[i], 0);
        std::strcpy(form.password, table[i].password);
        boxes = BoxScript{};
        // An empty password warns on the second level but not on the first. A password that
        // matches another level warns about the first level rather than about the duplicate.
        EXPECT_EQ(validate(form), -1) << i;
        if (!table[i].warning) {
            EXPECT_TRUE(boxes.seen.empty()) << i;
        } else {
            ASSERT_EQ(boxes.seen.size(), 1u) << i;
            EXPECT_EQ(boxes.seen[0].title, "Ahem!");
            EXPECT_EQ(boxes.seen[0].text, table[i].warning);
        }
    }
}

TEST_F(InfoTest, DialogHasItsObjectsInPlace) {
    // Each dialog array ends with a yield entry followed by a null-proc terminator, which fixes
    // the info dialog's length at 89 entries before the null.
    EXPECT_EQ(csetInfoDialog[0].proc, d_shadow_box_proc);
    EXPECT_EQ(csetInfoDialog[0].w, 614);
    EXPECT_EQ(csetInfoDialog[88].proc, d_yield_proc);
    EXPECT_EQ(csetInfoDialog[89].proc, nullptr);
    EXPECT_EQ(csetBordersDialog[18].proc, d_yield_proc);
    EXPECT_EQ(csetBordersDialog[19].proc, nullptr);
    EXPECT_EQ(csetPasswordDialogObjects[CSET_PASSWORD_EDIT].proc, d_edit_proc);
    EXPECT_EQ(csetPasswordDialogObjects[8].proc, nullptr);
    int edits = 0;
    // Counts edit fields up to the terminating null proc, which must come to 26.
    for (DIALOG* d = csetInfoDialog; d->proc; ++d) edits += d->proc == d_edit_proc;
    EXPECT_EQ(edits, 10 + 11 + 4 + 1);
    // Number fields come in groups of three dialog entries, with the edit at offset 2. So entry 3
    // * 4 is the label of the fifth number field, the time limit, and 3 * 4 + 2 is its edit.
    EXPECT_STREQ(static_cast<const char*>(csetInfoDialog[CSET_INFO_NUMBER_FIELDS + 3 * 4].dp), "Time limit (seconds):");
    EXPECT_STREQ(static_cast<const char*>(csetInfoDialog[CSET_INFO_KEY_FIELDS + 9].dp), "Yellow:");
}

TEST_F(InfoTest, CancelAndUnchangedOkLeaveEverything) {
    csetState.group->current = second;
    csetState.changeState = CSET_OTHER_LEVEL;
    // Each dialogSteps entry handles one dialog run. It edits the fields and returns the button
    // that ends the dialog: here 2, a cancel.
    dialogSteps.push_back([](DIALOG* d) {
        setEdit(d, CSET_INFO_GROUP_FIELDS + 2, "changed but cancelled");
        return 2;
    });
    // After the cancel, the group name must still be "untitled".
    EXPECT_EQ(csetCmdLevelGroupInfo(nullptr, 0, nullptr), XO_OK);
    EXPECT_STREQ(csetState.group->name, "untitled");
    dialogSteps.push_back([](DIALOG* d) {
        // The stored password stays PASS2 and the state stays CSET_OTHER_LEVEL. So a lower-case
        // retype of the same password counts as no change.
        setEdit(d, CSET_INFO_LEVEL_FIELDS + 3 + 2, "pass2");  // retyped in lower case
        return 1;
    });
    EXPECT_EQ(csetCmdLevelGroupInfo(nullptr, 0, nullptr), XO_OK);
    EXPECT_EQ(dialogRuns, 2);
    EXPECT_EQ(csetState.changeState, CSET_OTHER_LEVEL);
    EXPECT_STREQ(second->password, "PASS2");
}

// On the first run, a time limit of 0 is refused and the box is shown. The dialog then runs again
// with the texts as they were left, and the second OK stores everything, including the values
// typed before the refusal.
TEST_F(InfoTest, OkStoresTextsAndNumbersAfterARefusal) {
    csetState.group->current = third;
    dialogSteps.push_back([](DIALOG* d) {
        // These read-only entries show the level's index in the group, its size in squares, its
        // file name and its completeness.
        EXPECT_STREQ(static_cast<char*>(d[CSET_INFO_LEVEL_INDEX].dp), "Level 3 of 3");
        EXPECT_STREQ(static_cast<char*>(d[CSET_INFO_LEVEL_SIZE].dp), "X: 20, Y: 13");
        EXPECT_STREQ(static_cast<char*>(d[CSET_INFO_FILE_NAME].dp), "levels/");
        EXPECT_STREQ(static_cast<char*>(d[CSET_INFO_LEVEL_COMPLETE].dp), "Incomplete :-(");
        setEdit(d, CSET_INFO_GROUP_FIELDS + 2, "My group");
        setEdit(d, CSET_INFO_GROUP_FIELDS + 3 + 2, "secret");
        setEdit(d, CSET_INFO_LEVEL_FIELDS + 3 + 2, "newpass");
        setEdit(d, CSET_INFO_NUMBER_FIELDS + 3 * 4 + 2, "0");  // time limit
        return 1;
    });
    dialogSteps.push_back([](DIALOG* d) {
        // The texts as they were left, passwords upper-cased.
        EXPECT_STREQ(static_cast<char*>(d[CSET_INFO_GROUP_FIELDS + 2].dp), "My group");
        EXPECT_STREQ(static_cast<char*>(d[CSET_INFO_LEVEL_FIELDS + 3 + 2].dp), "NEWPASS");
        setEdit(d, CSET_INFO_NUMBER_FIELDS + 3 * 4 + 2, "300");
        // KEY_FIELDS + 3 + 2 is the second key count's edit field, which is stored in keys[1].
        setEdit(d, CSET_INFO_KEY_FIELDS + 3 + 2, "-5");
        setEdit(d, CSET_INFO_POOL_FIELD + 2, "4096");
        return 1;
    });
    EXPECT_EQ(csetCmdLevelGroupInfo(nullptr, 0, nullptr), XO_OK);
    EXPECT_EQ(dialogRuns, 2);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].text, FIELDS[4].message);
    EXPECT_STREQ(csetState.group->name, "My group");
    EXPECT_STREQ(csetState.group->password, "SECRET");
    EXPECT_STREQ(third->password, "NEWPASS");
    EXPECT_EQ(third->timeLimit, 300);
    EXPECT_EQ(third->keys[1], -5);
    EXPECT_EQ(third->spritePoolSize, 4096);
    EXPECT_EQ(csetState.changeState, CSET_CHANGED);
}

// mallocsBeforeFailure counts successful allocations down. With 2, the third text copy fails, the
// command returns XO_ERR_NOMEM, and none of the four edits reaches the group or the level.
TEST_F(InfoTest, OutOfMemoryWhileStoringLeavesTheGroupUnchanged) {
    csetState.group->current = first;
    dialogSteps.push_back([](DIALOG* d) {
        setEdit(d, CSET_INFO_GROUP_FIELDS + 2, "New name");
        setEdit(d, CSET_INFO_GROUP_FIELDS + 6 + 2, "New author");
        setEdit(d, CSET_INFO_LEVEL_FIELDS + 2, "New level");
        setEdit(d, CSET_INFO_NUMBER_FIELDS + 2, "20");
        mallocsBeforeFailure = 2;  // the third text copy fails
        return 1;
    });
    EXPECT_EQ(csetCmdLevelGroupInfo(nullptr, 0, nullptr), XO_ERR_NOMEM);
    // A value of -1 afterwards shows the failure was actually reached.
    EXPECT_EQ(mallocsBeforeFailure, -1);
    mallocsBeforeFailure = -1;
    EXPECT_STREQ(csetState.group->name, "untitled");
    EXPECT_STREQ(csetState.group->author, "");
    EXPECT_STREQ(first->name, "one");
    EXPECT_EQ(first->pockletsAtStart, 10);
    EXPECT_EQ(csetState.changeState, CSET_SAVED);
}

// A one-level group, 20 by 13 squares, as the size label below shows.
class BordersTest : public CmdFixture {
protected:
    void SetUp() override {
        CmdFixture::SetUp();
        add("one");
    }
    // Builds a dialog step that fills the top, bottom, left and right edits, each group three
    // entries apart, and presses OK.
    static std::function<int(DIALOG*)> borders(const char* top, const char* bottom, const char* left,
                                               const char* right) {
        return [=](DIALOG* d) {
            setEdit(d, CSET_BORDERS_FIELDS + 2, top);
            setEdit(d, CSET_BORDERS_FIELDS + 3 + 2, bottom);
            setEdit(d, CSET_BORDERS_FIELDS + 6 + 2, left);
            setEdit(d, CSET_BORDERS_FIELDS + 9 + 2, right);
            return 1;
        };
    }
};

// Each refusal shows one box and reopens the dialog. The negative bottom is refused first. Then
// width 20+109 = 129 is over 128 and is reported before height 13+200. Then height 13+116 = 129 is
// refused. All zeros is accepted but resizes nothing.
TEST_F(BordersTest, RefusalsAskAgainAndNothingChangesOnCancel) {
    Level* level = csetCurrentLevel();
    dialogSteps.push_back([](DIALOG* d) {
        EXPECT_STREQ(static_cast<char*>(d[CSET_BORDERS_SIZE].dp), "X: 20, Y: 13");
        EXPECT_STREQ(static_cast<char*>(d[CSET_BORDERS_FIELDS + 2].dp), "0");
        return borders("1", "-1", "0", "0")(d);
    });
    dialogSteps.push_back(borders("200", "0", "0", "109"));  // both too large: width first
    dialogSteps.push_back(borders("116", "0", "0", "0"));
    dialogSteps.push_back(borders("0", "0", "0", "0"));  // nothing to do
    EXPECT_EQ(csetCmdAddBorders(nullptr, 0, nullptr), XO_OK);
    EXPECT_EQ(dialogRuns, 4);
    ASSERT_EQ(boxes.seen.size(), 3u);
    EXPECT_EQ(boxes.seen[0].text,
              "Do not enter negative numbers for any of the border values.\nIf you wish to shrink the level, use the "
              "'Crop' feature instead.");
    EXPECT_EQ(boxes.seen[1].text, "The resulting level width will be greater than the maximum allowed which is 128.");
    EXPECT_EQ(boxes.seen[2].text, "The resulting level height will be greater than the maximum allowed which is 128.");
    // The level pointer is unchanged, so no resize happened.
    EXPECT_EQ(csetCurrentLevel(), level);
    // Typing values and then cancelling must leave both the level and the saved state.
    dialogSteps.push_back([](DIALOG* d) {
        borders("3", "3", "3", "3")(d);
        return 2;  // typed, then cancelled
    });
    EXPECT_EQ(csetCmdAddBorders(nullptr, 0, nullptr), XO_OK);
    EXPECT_EQ(csetCurrentLevel(), level);
    EXPECT_EQ(csetState.changeState, CSET_SAVED);
}

// Adding 2 rows on top and 108 columns on the left turns 20x13 into 128x15. The start view moves
// by the added squares times 32 pixels, then is clamped.
TEST_F(BordersTest, GrowsTheLevelShiftsAndClampsTheStartView) {
    Level* level = csetCurrentLevel();
    level->startViewX = 0;
    level->startViewY = 32;
    csetState.selection = SelectedArea{1, 1, 2, 2};
    dialogSteps.push_back(borders("2", "0", "108", "0"));
    const uint32_t checks = csetCompletenessChecks();
    EXPECT_EQ(csetCmdAddBorders(nullptr, 0, nullptr), XO_OK);
    level = csetCurrentLevel();
    // Completeness is computed once for the new level, and its result goes to the light.
    EXPECT_EQ(csetCompletenessChecks() - checks, 1u) << "the grown level is looked at once";
    EXPECT_EQ(csetState.light.bComplete, levelIsComplete(level));
    EXPECT_EQ(level->width, 128u);
    EXPECT_EQ(level->height, 15u);
    // 108 columns right: 3456 px, within the limit of 128 * 32 - 640.
    EXPECT_EQ(level->startViewX, 3456);
    // 3 rows down is 96 px, but a 15-row level scrolls only 480 - 416 = 64.
    EXPECT_EQ(level->startViewY, 15 * 32 - 416);
    EXPECT_EQ(csetState.changeState, CSET_CHANGED);
    // The selection is cleared, which an x of -1 shows.
    EXPECT_EQ(csetState.selection.x, -1);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].title, "The size is...");
    EXPECT_EQ(boxes.seen[0].text, "The new size is 128, 15");
}

// Resizes whose new picture cannot be made: the level keeps its new size,
// the failure reaches the editor screen and the size is not told.
struct ResizePictureCase {
    // The command's name is printed by PrintTo and used as the instance name.
    const char* command;
    // Sets up and runs the command, returning its error.
    xoError (*run)();
    uint32_t width, height;  // the level afterwards
    uint32_t changeState;
};

// gtest calls PrintTo to show the parameter in failure messages.
void PrintTo(const ResizePictureCase& c, std::ostream* out) { *out << c.command; }

// borders is made public so the case lambdas, which sit outside the fixture, can call it.
class ResizePictureCmdTest : public BordersTest, public ::testing::WithParamInterface<ResizePictureCase> {
public:
    using BordersTest::borders;
};

// The next allocation the size of a picture of that many squares fails.
void failThePicture(uint32_t width, uint32_t height) {
    // The picture's size is the square counts times SQUARE_SIZE in each direction. The size_t cast
    // keeps the product from overflowing an int.
    mallocFailureMinSize = size_t(width) * SQUARE_SIZE * height * SQUARE_SIZE;
}

const ResizePictureCase RESIZE_PICTURE_CASES[] = {
    {"AddBorders",
     [] {
         dialogSteps.push_back([](DIALOG* d) {
             // The failure is armed only once the dialog runs, and it is sized for the 20x14
             // picture that one extra top row gives.
             failThePicture(20, 14);
             return ResizePictureCmdTest::borders("1", "0", "0", "0")(d);
         });
         return csetCmdAddBorders(nullptr, 0, nullptr);
     },
     20, 14, CSET_CHANGED},
    {"CropLevel",
     [] {
         // A selection starting at column 1 gives the 19x13 level expected afterwards.
         csetState.selection = SelectedArea{1, 0, 19, 13};
         failThePicture(19, 13);
         return csetCmdCropLevel(nullptr, 0, nullptr);
     },
     19, 13, CSET_DRASTIC},
};

TEST_P(ResizePictureCmdTest, FailureIsReportedAfterTheResize) {
    const ResizePictureCase& c = GetParam();
    xoError r = c.run();
    // A threshold of 0 afterwards shows the failing allocation was reached.
    EXPECT_EQ(mallocFailureMinSize, 0u);
    mallocFailureMinSize = 0;
    EXPECT_EQ(r, XO_ERR_GENERIC);
    EXPECT_EQ(levelBitmap, nullptr);
    Level* level = csetCurrentLevel();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->width, c.width);
    EXPECT_EQ(level->height, c.height);
    EXPECT_EQ(csetState.changeState, c.changeState);
    EXPECT_EQ(csetState.selection.x, -1);
    EXPECT_TRUE(boxes.seen.empty());
}

// Names each instance by its command.
INSTANTIATE_TEST_SUITE_P(Commands, ResizePictureCmdTest, ::testing::ValuesIn(RESIZE_PICTURE_CASES),
                         [](const ::testing::TestParamInfo<ResizePictureCase>& info) {
                             return std::string(info.param.command);
                         });

// Crop refuses with "Oops..." when nothing is selected (x of -1) or when the selection is under 3
// squares wide or high. A 20x13 selection covering the whole level shows no box.
TEST_F(BordersTest, CropNeedsASelectionOfThreeByThree) {
    Level* level = csetCurrentLevel();
    struct {
        SelectedArea area;
        const char* text;
    } table[] = {
        {{-1, 0, 3, 3}, "An area needs to be selected in order to be able to crop to the selection"},
        {{0, 0, 2, 5}, "Cropping to a width smaller than the mimimum width of 3 is currently not supported"},
        {{0, 0, 5, 2}, "Cropping to a height smaller than the mimimum height of 3 is currently not supported"},
        {{0, 0, 20, 13}, nullptr},
    };
    for (const auto& row : table) {
        boxes = BoxScript{};
        csetState.selection = row.area;
        EXPECT_EQ(csetCmdCropLevel(nullptr, 0, nullptr), XO_OK);
        if (row.text) {
            ASSERT_EQ(boxes.seen.size(), 1u);
            EXPECT_EQ(boxes.seen[0].title, "Oops...");
            EXPECT_EQ(boxes.seen[0].text, row.text);
        } else {
            EXPECT_TRUE(boxes.seen.empty());
        }
        // The level pointer is unchanged in every row, including the whole-level selection.
        EXPECT_EQ(csetCurrentLevel(), level);
    }
    // None of these rows marks the group changed.
    EXPECT_EQ(csetState.changeState, CSET_SAVED);
}

// Cropping to the 3x3 area at column 2, row 1 moves the start view back by 2*32 and 1*32. So x
// goes from 40-64 = -24 up to 0, and y from 100-32 = 68 is clamped to 0.
TEST_F(BordersTest, CropCutsToTheSelectionAndMovesTheStartViewBack) {
    Level* level = csetCurrentLevel();
    level->startViewX = 40;
    level->startViewY = 100;
    csetState.selection = SelectedArea{2, 1, 3, 3};
    const uint32_t checks = csetCompletenessChecks();
    EXPECT_EQ(csetCmdCropLevel(nullptr, 0, nullptr), XO_OK);
    level = csetCurrentLevel();
    EXPECT_EQ(csetCompletenessChecks() - checks, 1u) << "the cropped level is looked at once";
    EXPECT_EQ(csetState.light.bComplete, levelIsComplete(level));
    EXPECT_EQ(level->width, 3u);
    EXPECT_EQ(level->height, 3u);
    EXPECT_EQ(level->startViewX, 0);  // not -24
    EXPECT_EQ(level->startViewY, 0);  // 68, then clamped to a level smaller than the view
    EXPECT_EQ(csetState.changeState, CSET_DRASTIC);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].text, "The new size is 3, 3");
}

}  // namespace
