// The level-select and split-group dialogs.
#include "cset/cset_cmds.h"
#include "cset/cset_group.h"
#include "shell/settings.h"
#include "tests/cset/cset_cmd_fixture.h"
#include "xo/xoinput.h"

using namespace csettest;

namespace {

// Fixture that drives the dialogs frame by frame through a zeroed raw input record, so a test
// decides which keys are held in each frame.
class LevelDialogTest : public CmdFixture {
protected:
    void SetUp() override {
        CmdFixture::SetUp();
        std::memset(&raw, 0, sizeof raw);
        // Hands the zeroed record to the input layer before any dialog runs; TearDown passes
        // nullptr before the base teardown so nothing reads the record after the fixture is gone.
        xoInputTestUse(&raw, 3, 0);
    }
    void TearDown() override {
        xoInputTestUse(nullptr, 1, 0);
        CmdFixture::TearDown();
    }
    // One frame of the dialog with the given key held.
    xoguiComponent* frame(xoguiRunParams* p, int key) {
        // Every key is cleared first, so only the one passed is held; passing 0 holds no key at
        // all.
        std::memset(raw.key, 0, sizeof raw.key);
        if (key) raw.key[key] = 1;
        xoPollInput();
        xoguiComponent* activated = nullptr;
        // Runs one update of the window and returns the component activated in that frame, or
        // nullptr when nothing was activated.
        EXPECT_GE(xoguiWindowUpdate(p->window, &activated, p->argument, 1), 0);
        return activated;
    }
    void addLevels(int n) {
        // Only level 0 is named "first", so a tooltip check can tell it apart from the rest.
        for (int i = 0; i < n; ++i) add(i == 0 ? "first" : "other");
    }
    xoInputRaw raw{};
};

// Sixteen cells fit in a row: index 15 shares row 0's y, and index 16 wraps to x of index 0 at y +
// 23. The buttons then sit 10 px below that second row.
TEST_F(LevelDialogTest, SelectGridOfSeventeenWithButtonsBelowTheSecondRow) {
    addLevels(17);
    boxes.levelDialogs.push_back([](xoguiRunParams* p) {
        xoguiList* list = p->window->children;
        const xoRect* a = xoguiListGetAt(list, 0)->rect;
        const xoRect* b = xoguiListGetAt(list, 1)->rect;
        const xoRect* q = xoguiListGetAt(list, 15)->rect;
        const xoRect* s = xoguiListGetAt(list, 16)->rect;
        EXPECT_EQ(a->w, 30);
        EXPECT_EQ(a->h, 23);
        EXPECT_EQ(b->x - a->x, 30);
        EXPECT_EQ(q->y, a->y);
        EXPECT_EQ(s->x, a->x);
        EXPECT_EQ(s->y - a->y, 23);
        xoguiComponent* select = buttonWithValue(list, XOGUI_ID_AFFIRMATIVE);
        ASSERT_NE(select, nullptr);
        EXPECT_EQ(select->rect->y, s->y + s->h + 10);
        EXPECT_EQ(select->rect->x, a->x);
        EXPECT_STREQ(xoguiListGetAt(list, 0)->tooltipText, "first");
        // The current level's button is pressed in and nothing is answered yet.
        EXPECT_EQ(*reinterpret_cast<int32_t*>(p->argument), 0);
        EXPECT_EQ(list->lastActivated, nullptr);
        // Cancelling still reports index 0, the position of the current level, alongside the
        // NEGATIVE answer.
        chooseLevel(-1, false)(p);
    });
    int32_t answer = 0, index = -1;
    EXPECT_EQ(csetSelectLevelDialog(&answer, &index, csetState.group), XO_OK);
    EXPECT_EQ(answer, XOGUI_ID_NEGATIVE);
    EXPECT_EQ(index, 0);
}

TEST_F(LevelDialogTest, KeyIShowsTheInfoAndEscAnswersNegative) {
    addLevels(3);
    // Making level 1 current is why the dialog's argument starts at 1.
    csetState.group->current = groupLevelAt(csetState.group, 1);
    boxes.levelDialogs.push_back([this](xoguiRunParams* p) {
        EXPECT_EQ(*reinterpret_cast<int32_t*>(p->argument), 1);
        frame(p, 0);
        int before = boxes.runs;
        raw.key[KEY_LCONTROL] = 1;
        xoguiComponent* a = frame(p, KEY_I);
        // The info box counts as one more run of a box while the select dialog stays open.
        EXPECT_EQ(boxes.runs, before + 1);  // the level's info box
        EXPECT_TRUE(a == nullptr || !a->closesDialog);
        frame(p, 0);
        a = frame(p, KEY_ESC);
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(a->closesDialog);
    });
    int32_t answer = 0, index = -1;
    EXPECT_EQ(csetSelectLevelDialog(&answer, &index, csetState.group), XO_OK);
    EXPECT_EQ(answer, XOGUI_ID_NEGATIVE);
}

// With 20 levels the cells shrink to 26x19 but keep a 29 px step, which leaves a 3 px gap between
// cells for the marker lines.
TEST_F(LevelDialogTest, SplitMarkerFramesTheLevelsThatWouldMove) {
    addLevels(20);
    csetState.group->current = groupFirstLevel(csetState.group);
    boxes.levelDialogs.push_back([](xoguiRunParams* p) {
        xoguiList* list = p->window->children;
        BITMAP* bmp = p->window->bitmap;
        // With the first level current, the split point starts at 1, so the frame begins at level
        // 1.
        EXPECT_EQ(*reinterpret_cast<int32_t*>(p->argument), 1);
        const xoRect* a = xoguiListGetAt(list, 0)->rect;
        const xoRect* b = xoguiListGetAt(list, 1)->rect;
        EXPECT_EQ(a->w, 26);
        EXPECT_EQ(a->h, 19);
        EXPECT_EQ(b->x - a->x, 29);
        // The two lines in the gap left of level 1 are its frame; level 0
        // has none.
        EXPECT_EQ(getpixel(bmp, b->x - 1, b->y + 5), yellow);
        EXPECT_EQ(getpixel(bmp, b->x - 2, b->y + 5), red);
        EXPECT_NE(getpixel(bmp, a->x + a->w, a->y + 5), red);
        // Second row: level 16 is inside, framed on the left edge of the grid.
        const xoRect* s = xoguiListGetAt(list, 16)->rect;
        EXPECT_EQ(getpixel(bmp, s->x - 1, s->y + 5), yellow);
        // Choosing level 17 moves the frame: level 1's left side is erased.
        EXPECT_GE(xoguiButtonActivate(xoguiButtonFromComponent(xoguiListGetAt(list, 17)), p->argument, nullptr), 0);
        EXPECT_EQ(*reinterpret_cast<int32_t*>(p->argument), 17);
        EXPECT_EQ(getpixel(bmp, b->x - 1, b->y + 5), xoguiGetColourControlsMedium(list->instance));
        const xoRect* t = xoguiListGetAt(list, 17)->rect;
        EXPECT_EQ(getpixel(bmp, t->x - 1, t->y + 5), yellow);
        // Marking the affirmative button as last activated ends the dialog with AFFIRMATIVE and
        // index 17.
        list->lastActivated = buttonWithValue(list, XOGUI_ID_AFFIRMATIVE);
    });
    int32_t answer = 0, index = -1;
    EXPECT_EQ(csetSplitDialog(&answer, &index, csetState.group), XO_OK);
    EXPECT_EQ(answer, XOGUI_ID_AFFIRMATIVE);
    EXPECT_EQ(index, 17);
}

}  // namespace
