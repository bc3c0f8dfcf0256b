// The editor screen: change marks and the unsaved rule, selection by
// dragging, the carried object's place, the level test's refusals, select
// all and none, the light, level reordering by drag and drop.
#include <cstdio>
#include <cstring>
#include <vector>

#include "cset/cset_extern.h"
#include "level/levelbitmap.h"
#include "level/levelwindow.h"
#include "level/lvg.h"
#include "shell/settings.h"
#include "tests/cset/cset_screen_fixture.h"
#include "tests/support/failing_malloc.h"
#include "xo/xoutil.h"

using csetscreen::EditorScreenTest;
using csetscreen::seenBoxes;

// Each row gives a state, its mark, whether it counts as changed, and whether it counts as unsaved
// with the slight-change option off (0) and on (-1). Only CSET_OTHER_LEVEL and the unknown values
// 0 and 5 stop counting as unsaved when the option is on. Unknown values get the "?" mark but
// still count as changed.
TEST(CsetChangeState, MarksAndUnsavedRule) {
    struct Row {
        uint32_t state;
        const char* mark;
        int32_t changed, unsavedSlightOff, unsavedSlightOn;
    };
    const Row rows[] = {
        {CSET_SAVED, "", 0, 0, 0},
        {CSET_OTHER_LEVEL, "+", -1, -1, 0},
        {CSET_CHANGED, "*", -1, -1, -1},
        {CSET_DRASTIC, "*!", -1, -1, -1},
        {0, "?", -1, -1, 0},
        {5, "?", -1, -1, 0},
    };
    // The option is a global that the loop overwrites on every row, so its value is kept here and
    // put back after the loop for the tests that follow.
    const int32_t saved = donotprompttosaveunsavedwhengroupchangedslightly;
    for (const Row& r : rows) {
        EXPECT_STREQ(csetChangeMark(r.state), r.mark) << r.state;
        EXPECT_EQ(csetIsChanged(r.state), r.changed) << r.state;
        donotprompttosaveunsavedwhengroupchangedslightly = 0;
        EXPECT_EQ(csetIsUnsaved(r.state), r.unsavedSlightOff) << r.state;
        donotprompttosaveunsavedwhengroupchangedslightly = -1;
        EXPECT_EQ(csetIsUnsaved(r.state), r.unsavedSlightOn) << r.state;
    }
    donotprompttosaveunsavedwhengroupchangedslightly = saved;
}

// Entering the screen from the fixture's SetUp gives the saved state, a title made from the
// group's name, the first palette tab, a default item on each tab, no selection, no remembered
// pipe, and both modes off.
TEST_F(EditorScreenTest, EnteringStartsCleanWithTitle) {
    EXPECT_EQ(csetState.changeState, CSET_SAVED);
    EXPECT_EQ(std::string(csetWindowTitle()), std::string("Pocklets constructionset - ") + csetState.group->name);
    EXPECT_EQ(csetState.paletteTab, 0);
    const int32_t items[CSET_TAB_COUNT] = {2, 110, 35, 188, 175, 159};
    for (int32_t t = 0; t < CSET_TAB_COUNT; ++t) EXPECT_EQ(csetState.items[t], items[t]) << t;
    EXPECT_FALSE(csetHasSelection());
    // An x of -1 means no pipe is remembered; the select commands reset it to the same value.
    EXPECT_EQ(csetState.lastLaidPipe.x, -1);
    EXPECT_EQ(csetState.bEraser, 0);
    EXPECT_EQ(csetState.bRandomTile, 0);
}

// Raising keeps the higher of the two states: DRASTIC then CHANGED stays DRASTIC.
// csetSetChangeState can lower it again, and the title suffix always follows the mark checked in
// the table test.
TEST_F(EditorScreenTest, RaisingNeverLowersAndSetsTheTitle) {
    const std::string base = std::string("Pocklets constructionset - ") + csetState.group->name;
    csetRaiseChangeState(CSET_OTHER_LEVEL);
    EXPECT_EQ(csetWindowTitle(), base + "+");
    csetRaiseChangeState(CSET_DRASTIC);
    csetRaiseChangeState(CSET_CHANGED);
    EXPECT_EQ(csetState.changeState, CSET_DRASTIC);
    EXPECT_EQ(csetWindowTitle(), base + "*!");
    csetSetChangeState(CSET_SAVED);
    EXPECT_EQ(csetWindowTitle(), base);
}

TEST_F(EditorScreenTest, ChangeIndicatorColours) {
    BITMAP* bmp = xoguiPictureGetBitmap(csetGui.changeIndicator);
    // Counts the pixels of one colour over the whole indicator bitmap.
    auto count = [&](int colour) {
        int n = 0;
        for (int y = 0; y < bmp->h; ++y)
            for (int x = 0; x < bmp->w; ++x) n += getpixel(bmp, x, y) == colour;
        return n;
    };
    // The saved state leaves every pixel at colour 0. The other-level state draws green and no
    // red; the drastic state draws red and no green.
    csetShowChangeState(CSET_SAVED);
    EXPECT_EQ(count(0), bmp->w * bmp->h);
    csetShowChangeState(CSET_OTHER_LEVEL);
    EXPECT_GT(count(green), 0);
    EXPECT_EQ(count(red), 0);
    csetShowChangeState(CSET_DRASTIC);
    EXPECT_GT(count(red), 0);
    EXPECT_EQ(count(green), 0);
}

// Every page shows the mark of the state last set and nothing of the one
// before: a mark taken away leaves the panel under it.
TEST_F(EditorScreenTest, TheChangeMarkShowsOnlyTheStateLastSet) {
    // The frame picture is the panel backdrop the expected image is built from, so it must exist.
    ASSERT_NE(csetState.framePicture, nullptr);
    BITMAP* mark = xoguiPictureGetBitmap(csetGui.changeIndicator);
    xoRect at;
    xoguiComponentGetAbsoluteRect(&at, csetGui.changeIndicator->base);
    // An 8-bit bitmap the size of the indicator's on-screen rectangle, destroyed once all cases
    // are done.
    BITMAP* expected = create_bitmap_ex(8, at.w, at.h);
    // Draws n frames, each into the page the fake display is on, then ends the frame and moves to
    // the next page. With n equal to the page count, every page is drawn once.
    auto drawFrames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            displayDrawTarget = guiscreen::fake.pages[guiscreen::fake.page];
            ASSERT_EQ(csetScreenDraw(&node), XO_OK);
            guiscreen::fakeEndFrame();
            guiscreen::fakeRetarget();
        }
    };
    struct Change {
        uint32_t from, to;
    };
    const Change changes[] = {{CSET_DRASTIC, CSET_SAVED},
                              {CSET_CHANGED, CSET_SAVED},
                              {CSET_DRASTIC, CSET_OTHER_LEVEL},
                              {CSET_CHANGED, CSET_OTHER_LEVEL}};
    // With more than one page, a page that is not redrawn keeps the previous mark, so each page
    // count is tried.
    for (int pages : {1, 2, 3}) {
        usePages(pages);
        for (const Change& c : changes) {
            SCOPED_TRACE(testing::Message() << pages << " pages, " << c.from << " to " << c.to);
            // Invalidating first makes the first round a full redraw. The "from" mark is then
            // drawn onto every page before the "to" state is set, so any leftover of the old mark
            // would show.
            screenInvalidate(&node);
            drawFrames(pages);
            csetShowChangeState(c.from);
            drawFrames(pages);
            csetShowChangeState(c.to);
            drawFrames(pages);
            // The expected picture is the panel under the indicator, moved up by CSET_PANEL_Y
            // because the frame picture starts at the panel's top. The mark is masked over it, so
            // the mark's colour-0 pixels show the panel.
            blit(csetState.framePicture, expected, at.x, at.y - CSET_PANEL_Y, 0, 0, at.w, at.h);
            masked_blit(mark, expected, 0, 0, 0, 0, at.w, at.h);
            for (int p = 0; p < pages; ++p) {
                int wrong = 0;
                for (int y = 0; y < at.h; ++y)
                    for (int x = 0; x < at.w; ++x)
                        wrong += getpixel(guiscreen::fake.pages[p], at.x + x, at.y + y) != getpixel(expected, x, y);
                EXPECT_EQ(wrong, 0) << "page " << p;
            }
        }
    }
    destroy_bitmap(expected);
}

// The layer and corner buttons a selection enables look on every page as
// they do drawn enabled from the start: nothing of the stipple stays.
TEST_F(EditorScreenTest, ButtonsEnabledAgainLookEnabledInFull) {
    // The four layer buttons and the corners button, the controls that a selection enables.
    const int32_t enabled[] = {CSET_BTN_LAYER_FIRST, CSET_BTN_LAYER_FIRST + 1, CSET_BTN_LAYER_FIRST + 2,
                               CSET_BTN_LAYER_FIRST + 3, CSET_BTN_CORNERS};
    auto drawFrames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            displayDrawTarget = guiscreen::fake.pages[guiscreen::fake.page];
            ASSERT_EQ(csetScreenDraw(&node), XO_OK);
            guiscreen::fakeEndFrame();
            guiscreen::fakeRetarget();
        }
    };
    // Collects the pixels inside each listed button's rectangle on one page, always in the same
    // order, so two results can be compared index by index.
    auto buttonPixels = [&](int page) {
        std::vector<int> pixels;
        for (int32_t i : enabled) {
            xoRect r;
            xoguiComponentGetAbsoluteRect(&r, csetGui.buttons[i]->base);
            for (int y = r.y; y < r.y + r.h; ++y)
                for (int x = r.x; x < r.x + r.w; ++x) pixels.push_back(getpixel(guiscreen::fake.pages[page], x, y));
        }
        return pixels;
    };
    for (int pages : {1, 2, 3}) {
        SCOPED_TRACE(testing::Message() << pages << " pages");
        usePages(pages);
        // The pointer is moved over the level first. An empty selection (-1, -1, 0, 0) then greys
        // the buttons, and the assertion checks that this precondition holds.
        ASSERT_EQ(step(sx(8), sy(8), 0), XO_OK);
        ASSERT_EQ(csetSetSelection(-1, -1, 0, 0), XO_OK);
        screenInvalidate(&node);
        drawFrames(pages);
        ASSERT_TRUE(csetGui.buttons[CSET_BTN_CORNERS]->base->greyed);
        // A 1x1 selection enables the buttons, and only the ordinary per-frame drawing repaints
        // them. Their pixels are taken as "after".
        ASSERT_EQ(csetSetSelection(2, 2, 1, 1), XO_OK);
        drawFrames(pages);
        std::vector<int> after[3];
        for (int p = 0; p < pages; ++p) after[p] = buttonPixels(p);
        // A full redraw gives the reference look. Any pixel that differs from "after" is left over
        // from the greyed drawing.
        screenInvalidate(&node);
        drawFrames(pages);
        for (int p = 0; p < pages; ++p) {
            const std::vector<int> whole = buttonPixels(p);
            int wrong = 0;
            for (size_t k = 0; k < whole.size(); ++k) wrong += after[p][k] != whole[k];
            EXPECT_EQ(wrong, 0) << "page " << p;
        }
    }
}

// A right-button (2) drag from (5,5) to (3,7), and from (3,7) to (5,5), must both give columns 3
// to 5 and rows 5 to 7. The press alone already makes a one-square selection.
TEST_F(EditorScreenTest, DraggingWithTheRightButtonSelectsInEitherDirection) {
    const int from[2][2] = {{5, 5}, {3, 7}};
    const int to[2][2] = {{3, 7}, {5, 5}};
    for (int i = 0; i < 2; ++i) {
        // A frame with the buttons up, away from the level, so each round starts with a fresh
        // press.
        ASSERT_EQ(step(0, 0, 0), XO_OK);
        ASSERT_EQ(step(sx(from[i][0]), sy(from[i][1]), 2), XO_OK);
        EXPECT_EQ(csetState.selection.w, 1);
        ASSERT_EQ(step(sx(4), sy(6), 2), XO_OK);
        ASSERT_EQ(step(sx(to[i][0]), sy(to[i][1]), 2), XO_OK);
        const SelectedArea& s = csetState.selection;
        EXPECT_EQ(s.x, 3) << i;
        EXPECT_EQ(s.y, 5) << i;
        EXPECT_EQ(s.w, 3) << i;
        EXPECT_EQ(s.h, 3) << i;
        // Letting go over the level keeps it.
        ASSERT_EQ(step(sx(to[i][0]), sy(to[i][1]), 0), XO_OK);
        EXPECT_TRUE(csetHasSelection());
        char text[96];
        csetStatusText(CSET_STATUS_SELECTION, text, sizeof text);
        // The text is the top-left square, the bottom-right square (inclusive), then the width and
        // height, each as four decimal digits: 3..5 gives a width of 3.
        EXPECT_STREQ(text, "0003,0005 - 0005,0007 (0003,0003)");
    }
}

TEST_F(EditorScreenTest, ReleasingOverTheLayerPanelKeepsTheSelection) {
    ASSERT_EQ(step(sx(2), sy(2), 2), XO_OK);
    // The release happens over layer 3's button and keeps the selection. A release over the panel
    // outside the layers clears it.
    ASSERT_EQ(step(300, 440, 2), XO_OK);  // over layer 3's button
    ASSERT_EQ(step(300, 440, 0), XO_OK);
    EXPECT_TRUE(csetHasSelection());
    ASSERT_EQ(step(sx(2), sy(2), 2), XO_OK);
    ASSERT_EQ(step(300, 470, 2), XO_OK);  // the panel outside the layers
    ASSERT_EQ(step(300, 470, 0), XO_OK);
    EXPECT_FALSE(csetHasSelection());
    char text[96];
    csetStatusText(CSET_STATUS_SELECTION, text, sizeof text);
    // The status texts show once nothing is selected and the pointer is not over the level.
    EXPECT_STREQ(text, "NO AREA SELECTED");
    csetStatusText(CSET_STATUS_POINTER, text, sizeof text);
    EXPECT_STREQ(text, "NOT OVER ANY LEVEL SQUARE");
}

// With hex digits on, a 20x16 selection at 0,0 ends at 19,15 and shows 0013,000F and (0014,0010).
// The size text gives the level's 20x13 as 0014x000D.
TEST_F(EditorScreenTest, StatusTextsInHex) {
    const int32_t saved = showdigitsashex;
    showdigitsashex = -1;
    csetSetSelection(0, 0, 20, 16);
    char text[96];
    csetStatusText(CSET_STATUS_SELECTION, text, sizeof text);
    EXPECT_STREQ(text, "0000,0000 - 0013,000F (0014,0010)");
    csetStatusText(CSET_STATUS_SIZE, text, sizeof text);
    EXPECT_STREQ(text, "0014x000D");
    // The option is put back before the last call, so that call shows the same size in decimal.
    showdigitsashex = saved;
    csetStatusText(CSET_STATUS_SIZE, text, sizeof text);
    EXPECT_STREQ(text, "0020x0013");
}

// Both select commands reset the remembered pipe, checked through its x and dirOfPrev. Select all
// then covers the whole level from column 0.
TEST_F(EditorScreenTest, SelectAllForgetsTheLastLaidPipeAsSelectNoneDoes) {
    for (auto command : {csetKeySelectAll, csetKeySelectNone}) {
        // The pipe is set again before each command so that each one is tested from a pipe that is
        // remembered.
        csetState.lastLaidPipe = LastLaidPipe{1, 4, 4, 3, 0, DIR_LEFT};
        ASSERT_EQ(command(nullptr, 0, nullptr), XO_OK);
        EXPECT_EQ(csetState.lastLaidPipe.x, -1);
        EXPECT_EQ(csetState.lastLaidPipe.dirOfPrev, DIR_NONE);
    }
    csetKeySelectAll(nullptr, 0, nullptr);
    EXPECT_EQ(csetState.selection.x, 0);
    EXPECT_EQ(csetState.selection.w, static_cast<int32_t>(level()->width));
    EXPECT_EQ(csetState.selection.h, static_cast<int32_t>(level()->height));
}

// The carried image snaps to the square under the pointer, at its top-left (96, 64 for square
// 3,2), plus a shift that depends on the item. The eraser has no shift.
TEST_F(EditorScreenTest, CarriedObjectsSitInTheirSquare) {
    struct Row {
        int32_t tab, item, shift;
    };
    const Row rows[] = {{0, 2, 0}, {3, 188, 10}, {4, 175, 10}, {4, 184, 12}, {5, 167, 12}, {5, 159, 8}};
    for (const Row& r : rows) {
        csetState.paletteTab = r.tab;
        csetState.items[r.tab] = r.item;
        // The pointer is 5 px right of and 3 px above the square's middle, at 117,77, still inside
        // square 3,2, so the result shows the snapping.
        ASSERT_EQ(step(sx(3) + 5, sy(2) - 3, 0), XO_OK);
        EXPECT_EQ(csetState.carriedX, 96 + r.shift) << r.item;
        EXPECT_EQ(csetState.carriedY, 64 + r.shift) << r.item;
    }
    csetState.bEraser = -1;
    ASSERT_EQ(step(sx(3), sy(2), 0), XO_OK);
    EXPECT_EQ(csetState.carriedX, 96);
    csetState.bEraser = 0;
    // Over the panel outside the layers the image hangs from the pointer.
    csetState.paletteTab = 0;
    // Over the panel outside the layers, 300,470 gives 284,454: the image sits 16 px up and left
    // of the pointer.
    ASSERT_EQ(step(300, 470, 0), XO_OK);
    EXPECT_EQ(csetState.carriedX, 284);
    EXPECT_EQ(csetState.carriedY, 454);
    // Over a layer button it sits on the face.
    ASSERT_EQ(step(260, 430, 0), XO_OK);
    EXPECT_EQ(csetState.carriedX, 256);
    EXPECT_EQ(csetState.carriedY, 424);
}

// A left-button test (button 1) of an incomplete level shows only the refusal box.
TEST_F(EditorScreenTest, TestingAnIncompleteLevelIsRefused) {
    ASSERT_FALSE(csetState.light.bComplete);
    xoguiEventInfo info{};
    info.button = 1;
    ASSERT_EQ(csetCmdTestLevel(nullptr, 0, &info), XO_OK);
    ASSERT_EQ(seenBoxes.size(), 1u);
    EXPECT_EQ(seenBoxes[0].title, "Incomplete level.");
    EXPECT_EQ(seenBoxes[0].text, "Level not complete!\nCan't be tested 'till complete.\nCompleteness needed.");
    // The right-button form, and a key with Shift, never test.
    for (xoguiEventInfo right : {xoguiEventInfo{2, 0, 0, 0, 0}, xoguiEventInfo{0, 0, 0, KEY_T, XOGUI_MOD_SHIFT}}) {
        seenBoxes.clear();
        csetState.light.bComplete = -1;
        ASSERT_EQ(csetCmdTestLevel(nullptr, 0, &right), XO_OK);
        ASSERT_EQ(seenBoxes.size(), 1u);
        EXPECT_EQ(seenBoxes[0].title, "Waaaah!");
        EXPECT_EQ(seenBoxes[0].text, "Debug mode is not yet implemented");
    }
    // Neither a refusal nor the debug box changes the change state.
    EXPECT_EQ(csetState.changeState, CSET_SAVED);
}

// The game stage is not up here, so the play fails: its code goes up to
// the screen (the real play runs under Xvfb, tests/program).
TEST_F(EditorScreenTest, TestingPassesTheGameFailureUp) {
    // A complete level and a left button reach the play. The command's negative code comes back,
    // it shows no box of its own, and the level is not marked as changed.
    csetState.light.bComplete = -1;
    xoguiEventInfo info{};
    info.button = 1;
    EXPECT_LT(csetCmdTestLevel(nullptr, 0, &info), 0);
    EXPECT_TRUE(seenBoxes.empty());
    EXPECT_EQ(csetState.changeState, CSET_SAVED);
}

// W stores the view's scroll as the level's start view only with Ctrl, and only then marks the
// level as changed.
TEST_F(EditorScreenTest, StartViewStoredWithCtrlOnly) {
    level()->startViewX = level()->startViewY = 0;
    // The view is scrolled away from the 0,0 start. The test then compares with the scroll the
    // view reports, not with 32.
    viewSetScroll(32, 0);
    xoguiEventInfo plain{0, 0, 0, KEY_W, XOGUI_MOD_NONE};
    ASSERT_EQ(csetKeyLevelStartView(nullptr, 0, &plain), XO_OK);
    EXPECT_EQ(level()->startViewX, 0);
    EXPECT_EQ(csetState.changeState, CSET_SAVED);
    viewSetScroll(32, 0);
    xoguiEventInfo ctrl{0, 0, 0, KEY_W, XOGUI_MOD_CTRL};
    ASSERT_EQ(csetKeyLevelStartView(nullptr, 0, &ctrl), XO_OK);
    int32_t x, y;
    viewGetScroll(&x, &y);
    EXPECT_EQ(level()->startViewX, x);
    EXPECT_EQ(csetState.changeState, CSET_CHANGED);
}

TEST_F(EditorScreenTest, LightPlaysTheChangeAnimationOnceThenTheSteadyOne) {
    // Without an edit, an incomplete level shows the steady unready animation.
    csetRefreshCompletenessNoAnimation();
    ASSERT_FALSE(csetState.light.bComplete);
    EXPECT_EQ(csetLightAnimation(), CSET_LIGHT_UNREADY);
    // As an edit that completed the level leaves it.
    csetState.light.bComplete = -1;
    csetState.light.bChanging = -1;
    csetState.light.frame = 0;
    // The light is set up as a level just made complete: it changes, starts at frame 0, and has a
    // full frame of ticks left.
    csetState.light.ticksLeft = csetLightTicksPerFrame(CSET_LIGHT_TO_READY);
    EXPECT_EQ(csetLightAnimation(), CSET_LIGHT_TO_READY);
    int32_t ticks = csetLightTicksPerFrame(CSET_LIGHT_TO_READY) * csetLightFrameCount(CSET_LIGHT_TO_READY);
    // After ticks-per-frame times frame-count ticks the last frame still shows. Only one more tick
    // switches to the ready strip's frame 0.
    csetAdvanceStatusLight(ticks);
    EXPECT_EQ(csetLightAnimation(), CSET_LIGHT_TO_READY);
    EXPECT_EQ(csetState.light.frame, csetLightFrameCount(CSET_LIGHT_TO_READY) - 1);
    csetAdvanceStatusLight(1);
    EXPECT_EQ(csetLightAnimation(), CSET_LIGHT_READY);
    EXPECT_EQ(csetState.light.frame, 0);
}

// The light's wake-up count skips frames that look the same as the one shown, so an unchanged
// picture does not wake the editor.
TEST_F(EditorScreenTest, TheLightWakesTheEditorOnlyForAnotherPicture) {
    // The blinking light's frames: the first three look alike.
    const int32_t count = csetLightFrameCount(CSET_LIGHT_UNREADY), delay = csetLightTicksPerFrame(CSET_LIGHT_UNREADY);
    ASSERT_GE(count, 4);
    std::vector<BITMAP*> frames(static_cast<size_t>(count));
    for (int32_t f = 0; f < count; ++f) {
        frames[f] = create_bitmap_ex(8, 4, 4);
        // Frames 0 to 2 are all colour 7, and every later frame f gets its own colour 7+f.
        clear_to_color(frames[f], f < 3 ? 7 : 7 + f);
    }
    // The real strip pointer is kept so it can be put back before the test frames, borrowed from
    // the vector, are destroyed.
    BITMAP** kept = csetState.lightStrips[CSET_LIGHT_UNREADY];
    csetState.lightStrips[CSET_LIGHT_UNREADY] = frames.data();
    StatusLight& l = csetState.light;
    l = StatusLight{0, 0, 3, 0, 0};
    const int32_t ticks = csetLightTicksUntilChange();
    // From this state the first frame step comes after 4 ticks. Frames 1 and 2 look like frame 0,
    // so each adds one delay, giving 4 + 2*delay until frame 3 shows.
    EXPECT_EQ(ticks, 4 + 2 * delay);
    csetAdvanceStatusLight(ticks - 1);
    EXPECT_EQ(l.frame, 2);
    csetAdvanceStatusLight(1);
    EXPECT_EQ(l.frame, 3);
    // Every frame then differs from the one before; the last wraps to the first.
    EXPECT_EQ(csetLightTicksUntilChange(), delay);
    // A change animation goes over to another strip: its next frame counts.
    l = StatusLight{-1, 0, 2, -1, 0};
    // In this changing state, the count stops at the next frame step, 3 ticks here, since the next
    // strip's picture counts as a change.
    EXPECT_EQ(csetLightTicksUntilChange(), 3);
    csetState.lightStrips[CSET_LIGHT_UNREADY] = kept;
    for (BITMAP* b : frames) destroy_bitmap(b);
}

// ---- level order ----

class LevelOrderTest : public EditorScreenTest {
protected:
    // Four levels named A to D, each with a 30-px-wide button in its own list. Each button uses
    // the drag-drop handler under test and has the level's name as its tooltip.
    xoguiList list{};
    xoguiButton* buttons[4] = {};
    void SetUp() override {
        EditorScreenTest::SetUp();
        // The editor's group already holds one level, and three more make four.
        for (int i = 1; i < 4; ++i) {
            Level* l = nullptr;
            ASSERT_EQ(levelCreate(&l), XO_OK);
            ASSERT_EQ(levelInitDefaults(l), XO_OK);
            groupAppendLevel(csetState.group, l);
        }
        for (int i = 0; i < 4; ++i) {
            Level* l = groupLevelAt(csetState.group, i);
            xoStrReplace(&l->name, std::string(1, static_cast<char>('A' + i)).c_str());
        }
        ASSERT_GE(xoguiListInit(&list, guiStyleNormal), 0);
        for (int i = 0; i < 4; ++i) {
            xoRect r = {i * 30, 0, 30, 23};
            ASSERT_GE(xoguiButtonCreate(&buttons[i], guiStyleNormal, &r, 1, 0, nullptr, i, nullptr, -1, 22, 15,
                                        groupLevelAt(csetState.group, i)->name, csetOnLevelListDragDrop, 0),
                      0);
            xoguiListAddButton(&list, buttons[i]);
        }
    }
    void TearDown() override {
        xoguiListDestroy(&list);
        EditorScreenTest::TearDown();
    }
    std::string order() {
        std::string s;
        for (int i = 0; i < groupCountLevels(csetState.group); ++i) s += groupLevelAt(csetState.group, i)->name;
        return s;
    }
    std::string tooltips() {
        std::string s;
        for (xoguiButton* b : buttons) s += b->base->tooltipText;
        return s;
    }
    // Drops the source button onto the target button at x inside the target (0 to 29) and y 5,
    // with the given mouse button.
    int32_t drop(int target, int source, int button, int x) {
        xoguiEventInfo info{button, x, 5, 0, 0};
        return csetOnLevelListDragDrop(buttons[target]->base, buttons[source]->base, &info);
    }
};

// The left button swaps source and target: A dropped on D gives DBCA. The tooltips follow the new
// order, and the group is marked as changed.
TEST_F(LevelOrderTest, LeftButtonSwaps) {
    EXPECT_EQ(drop(3, 0, 1, 2), 0);
    EXPECT_EQ(order(), "DBCA");
    EXPECT_EQ(tooltips(), "DBCA");
    EXPECT_EQ(csetState.changeState, CSET_CHANGED);
}

// The right button moves the source next to the target. x 2 is in the left half of a 30-px button
// and puts it before, x 20 is in the right half and puts it after.
TEST_F(LevelOrderTest, RightButtonMovesToTheHalfDroppedOn) {
    struct Row {
        int target, source, x;
        const char* after;
    };
    const Row rows[] = {
        {3, 0, 2, "BCAD"},   // left half of D: just before it
        {3, 0, 20, "BCDA"},  // right half: just after it
        {0, 2, 2, "CABD"},   // moving left, before A
        {0, 2, 20, "ACBD"},  // after A
    };
    for (const Row& r : rows) {
        // Back to ABCD.
        while (order() != "ABCD") {
            Level* levels[4];
            for (int i = 0; i < 4; ++i) levels[i] = groupLevelAt(csetState.group, i);
            for (int i = 0; i < 4; ++i)
                if (levels[i]->name[0] != 'A' + i) {
                    for (int j = i + 1; j < 4; ++j)
                        if (levels[j]->name[0] == 'A' + i) groupSwapLevels(levels[i], levels[j]);
                    break;
                }
        }
        // The reset swaps do not touch the tooltips, so they are set again to match ABCD.
        for (int i = 0; i < 4; ++i) buttons[i]->base->tooltipText = groupLevelAt(csetState.group, i)->name;
        EXPECT_EQ(drop(r.target, r.source, 2, r.x), 0);
        EXPECT_EQ(order(), r.after) << r.target << r.source << r.x;
        EXPECT_EQ(tooltips(), r.after);
    }
}

TEST_F(LevelOrderTest, DropsThatChangeNothing) {
    // Left half of the next button, right half of the previous one.
    EXPECT_EQ(drop(2, 1, 2, 2), 0);
    EXPECT_EQ(drop(0, 1, 2, 20), 0);
    EXPECT_EQ(order(), "ABCD");
    EXPECT_EQ(csetState.changeState, CSET_SAVED);
    // Other buttons and foreign sources are not handled.
    EXPECT_EQ(drop(2, 1, 3, 2), -1);
    xoguiList other{};
    ASSERT_GE(xoguiListInit(&other, guiStyleNormal), 0);
    xoguiButton* stranger = nullptr;
    xoRect r = {0, 0, 10, 10};
    ASSERT_GE(xoguiButtonCreate(&stranger, guiStyleNormal, &r, 1, 0, nullptr, 0, nullptr, 0, 0, 0, nullptr, nullptr, 0),
              0);
    xoguiListAddButton(&other, stranger);
    xoguiEventInfo info{1, 2, 2, 0, 0};
    EXPECT_EQ(csetOnLevelListDragDrop(buttons[0]->base, stranger->base, &info), -1);
    xoguiListDestroy(&other);
    EXPECT_EQ(order(), "ABCD");
}

namespace {

std::string failedCommandSavePath;
// Replaces the file selector: it writes the test's save path into path (at most size bytes) and
// returns 1 as if a file was chosen.
int savedToChosen(const char*, char* path, const char*, int size, int, int) {
    std::snprintf(path, static_cast<size_t>(size), "%s", failedCommandSavePath.c_str());
    return 1;
}

}  // namespace

// A command that fails (here the Test button: the game stage is not up)
// shows the editor's error box, offers to save the unsaved group and keeps
// the editor running with its group.
TEST_F(EditorScreenTest, AFailedCommandShowsItsBoxAndKeepsTheGroup) {
    std::string dir = pkTestTempDir("cset_failed_command");
    failedCommandSavePath = dir + "/kept.lvg";
    guiSetFileSelectFn(savedToChosen);
    LevelGroup* group = csetState.group;
    // The group is made unsaved and the level complete, so the click reaches the play and the save
    // offer is made.
    csetRaiseChangeState(CSET_CHANGED);
    csetState.light.bComplete = -1;
    // A press and release at 612,448, the Test button. The update after the release still returns
    // XO_OK.
    ASSERT_EQ(step(612, 448, 1), XO_OK);
    EXPECT_EQ(step(612, 448, 0), XO_OK) << "the failure stays in the editor";
    // Only the save question goes through the box observer. answerFirst picks the first button of
    // each dialog, the Yes that saves.
    ASSERT_EQ(seenBoxes.size(), 1u);
    EXPECT_EQ(seenBoxes[0].title, "Save after an error");
    EXPECT_GE(csetscreen::dialogsRun, 2) << "the error box and the question";
    EXPECT_EQ(csetState.group, group);
    EXPECT_NE(csetCurrentLevel(), nullptr);
    EXPECT_EQ(csetState.changeState, CSET_SAVED) << "answered Yes: saved";
    LevelGroup* loaded = nullptr;
    // The file written through savedToChosen must load as a group.
    EXPECT_EQ(lvgLoad(&loaded, failedCommandSavePath.c_str(), nullptr, nullptr), XO_OK);
    groupFree(loaded);
    // Editing goes on.
    EXPECT_EQ(step(sx(1), sy(1), 0), XO_OK);
    guiSetFileSelectFn(nullptr);
    pkTestRun("rm -rf '" + dir + "'");
}

// A frame that cannot show the level (its picture is gone) takes the path of
// a failed command: the box, the offer to save, and editing goes on when the
// picture can be made again; when it cannot, the editor ends as leaving it
// does, so its group is freed, instead of being dropped with it.
TEST_F(EditorScreenTest, AFailedFrameShowsItsBoxAndKeepsOrEndsTheEditorWithItsGroup) {
    std::string dir = pkTestTempDir("cset_failed_frame");
    failedCommandSavePath = dir + "/kept.lvg";
    guiSetFileSelectFn(savedToChosen);
    struct Case {
        const char* what;
        bool unsaved;
        bool pictureFails;
    };
    const Case cases[] = {
        {"unsaved, the picture made again", true, false},
        {"saved, the picture made again", false, false},
        {"unsaved, no picture to be had", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        seenBoxes.clear();
        csetscreen::dialogsRun = 0;
        node.done = 0;
        std::remove(failedCommandSavePath.c_str());
        LevelGroup* group = csetState.group;
        if (c.unsaved) csetRaiseChangeState(CSET_CHANGED);
        // Destroying the level picture does not fail the draw and opens no dialog. The failure
        // shows in the next update.
        levelBitmapDestroy();
        EXPECT_EQ(csetScreenDraw(&node), XO_OK) << "the frame is not where the box opens";
        EXPECT_EQ(csetscreen::dialogsRun, 0);
        // Makes allocations fail from the level picture's byte size up (width and height in
        // squares times SQUARE_SIZE each), so the picture cannot be made again. The limit is
        // cleared right after the step.
        if (c.pictureFails) mallocFailureMinSize = size_t(level()->width) * SQUARE_SIZE * level()->height * SQUARE_SIZE;
        EXPECT_EQ(step(sx(1), sy(1), 0), XO_OK) << "the failure stays in the editor";
        mallocFailureMinSize = 0;
        // Without unsaved changes, only the error box runs, and no question goes to the observer.
        EXPECT_GE(csetscreen::dialogsRun, c.unsaved ? 2 : 1) << "the error box, and the question when unsaved";
        ASSERT_EQ(seenBoxes.size(), c.unsaved ? 1u : 0u);
        if (c.unsaved) {
            EXPECT_EQ(seenBoxes[0].title, "Save after an error");
            EXPECT_EQ(csetState.changeState, CSET_SAVED) << "answered Yes: saved";
            LevelGroup* loaded = nullptr;
            EXPECT_EQ(lvgLoad(&loaded, failedCommandSavePath.c_str(), nullptr, nullptr), XO_OK);
            groupFree(loaded);
        }
        EXPECT_EQ(csetState.group, group) << "freed only when the editor is left";
        // The editor is ended only when the picture cannot be made. Otherwise the picture is back
        // and the next step draws normally.
        EXPECT_EQ(node.done != 0, c.pictureFails);
        EXPECT_EQ(levelBitmap != nullptr, !c.pictureFails);
        if (!c.pictureFails) {
            EXPECT_EQ(step(sx(1), sy(1), 0), XO_OK) << "editing goes on";
        }
    }
    // Clears the done flag left by the last case.
    node.done = 0;
    guiSetFileSelectFn(nullptr);
    pkTestRun("rm -rf '" + dir + "'");
}

namespace {

// A control of the editor whose action takes a while: F6 (the second
// palette tab) goes down on the keyboard while it runs.
xoError f6GoesDownMeanwhile(xoguiComponent*, intptr_t, xoguiEventInfo*) {
    // Presses F6 on the fake keyboard while the shortcut's action runs.
    guiscreen::fakeKeyGoesDown(KEY_F6);
    return XO_OK;
}

}  // namespace

TEST_F(EditorScreenTest, AKeyThatGoesDownWhileAControlActsIsStillPressedNextFrame) {
    // The test shortcut is on F11 and triggers when the key is pressed. Its callback presses F6.
    const xoguiKeyShortcutCallback cb = f6GoesDownMeanwhile;
    xoguiKeyShortcut* k = nullptr;
    ASSERT_GE(xoguiKeyShortcutCreate(&k, guiStyleNormal, KEY_F11, 0x1F, XOGUI_TRIGGER_PRESSED, 0, &cb, 0, 0), 0);
    xoguiListAddKeyShortcut(&csetGui.main, k);
    // A plain press first.
    key(KEY_F7, true);
    ASSERT_GE(step(700, 10, 0), 0);
    key(KEY_F7, false);
    ASSERT_GE(step(700, 10, 0), 0);
    ASSERT_EQ(csetState.paletteTab, 2);
    key(KEY_F11, true);
    ASSERT_GE(step(700, 10, 0), 0);
    for (int f = 0; f < 3; ++f) ASSERT_GE(step(700, 10, 0), 0);
    // Tab 1 after the later frames means that the F6 press made during the action was not lost.
    EXPECT_EQ(csetState.paletteTab, 1) << "F6 went down while a control acted";
}
