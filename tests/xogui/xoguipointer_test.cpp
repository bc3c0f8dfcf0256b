// Tooltips and the pointer passes.
#include <string>

#include "tests/xogui/xogui_fixture.h"

using namespace guitest;

namespace {

// Fixture whose list holds a single button covering the whole 640 by 480 screen, with the tooltip
// text "Tip" and a tooltip delay of 5, so every known pointer position is over it.
class PointerTest : public GuiFixture {
protected:
    xoguiList list{};
    xoguiButton* button = nullptr;
    void SetUp() override {
        GuiFixture::SetUp();
        ASSERT_GE(xoguiListInit(&list, gui), 0);
        xoRect r = {0, 0, 640, 480};
        // The rectangle spans the full screen, so the tests can put the pointer anywhere on it and
        // still be over the button.
        ASSERT_GE(xoguiButtonCreate(&button, gui, &r, 1, 0, xoguiActionNone, 0, nullptr, 0, 0, 0, "Tip", nullptr, 0),
                  0);
        xoguiListAddButton(&list, button);
        xoguiSetTooltipDelay(gui, 5);
    }
    void TearDown() override {
        xoguiListDestroy(&list);
        GuiFixture::TearDown();
    }
    // One frame as the program runs it: the fixture's poll sets the pointer position and buttons,
    // then the list updates once with the given elapsed time; the activated component is not
    // looked at.
    void frame(int32_t x, int32_t y, uint32_t elapsed, int32_t buttons = 0) {
        poll(x, y, buttons);
        xoguiComponent* activated = nullptr;
        ASSERT_GE(xoguiListUpdate(&list, &activated, 0, elapsed), 0);
    }
};

}  // namespace

TEST_F(PointerTest, TooltipOpensAfterDelay) {
    frame(100, 100, 2);  // enters: countdown 5
    EXPECT_EQ(button->base->tooltipCountdown, 5u);
    // Each frame after entering takes its elapsed time off the countdown: 5 becomes 3, then 1.
    frame(100, 100, 2);
    frame(100, 100, 2);
    EXPECT_EQ(button->base->tooltipCountdown, 1u);
    EXPECT_EQ(button->base->tooltipWindow, nullptr);
    // A further 2 would take the countdown of 1 below zero, so the tooltip opens on this frame.
    frame(100, 100, 2);
    ASSERT_NE(button->base->tooltipWindow, nullptr);
    xoRect r;
    xoguiWindowGetRect(button->base->tooltipWindow, &r);
    // The tooltip sits 8 right of and 12 below the pointer at (100, 100); its size is the three 8
    // pixel letters of "Tip" plus 4, 28, by one 8 pixel line plus 4, 12.
    EXPECT_EQ(r.x, 108);
    EXPECT_EQ(r.y, 112);
    EXPECT_EQ(r.w, 28);
    EXPECT_EQ(r.h, 12);
    // A press closes it.
    frame(100, 100, 1, 1);
    EXPECT_EQ(button->base->tooltipWindow, nullptr);
}

// Until the pointer is known to be anywhere, the library's guess of where it
// is lights nothing and opens no tooltip; once it moves it counts.
TEST_F(PointerTest, AnUnknownPointerIsOverNothing) {
    // With the pointer marked unknown, frames at the screen's centre leave the button unlit, start
    // no countdown and report no containment.
    xoInputTestPointerKnown(false);
    for (int i = 0; i < 4; ++i) frame(320, 240, 2);
    EXPECT_EQ(button->base->over, 0);
    EXPECT_EQ(button->base->tooltipCountdown, 0u);
    EXPECT_EQ(button->base->tooltipWindow, nullptr);
    EXPECT_EQ(xoguiComponentContainsPointer(button->base), 0);
    xoInputTestPointerKnown(true);
    // Once the pointer is known, a move of one pixel is enough for the button to be entered and
    // the countdown to start at 5.
    frame(321, 240, 2);
    EXPECT_NE(button->base->over, 0);
    EXPECT_EQ(button->base->tooltipCountdown, 5u);
}

TEST_F(PointerTest, TooltipIsPushedInsideTheScreen) {
    // At this point near the bottom right corner the tooltip would start at (638, 482), past both
    // edges; it is shifted so its right and bottom edges meet the screen's.
    frame(630, 470, 1);
    // An elapsed time of 10 passes the delay of 5 in one frame.
    frame(630, 470, 10);
    ASSERT_NE(button->base->tooltipWindow, nullptr);
    xoRect r;
    xoguiWindowGetRect(button->base->tooltipWindow, &r);
    EXPECT_EQ(r.x + r.w, 640);
    EXPECT_EQ(r.y + r.h, 480);
}

TEST_F(PointerTest, VeryLongTooltipStaysOnTheScreen) {
    std::string text;
    // 300 copies of a 31 character sentence wrap to a text far taller than the screen; it is
    // opened at the top row, the middle and near the bottom.
    for (int i = 0; i < 300; ++i) text += "A tooltip that goes on and on. ";
    for (int32_t y : {0, 100, 470}) {
        xoguiWindow* tip = nullptr;
        ASSERT_GE(xoguiTooltipOpen(&tip, gui, 100, y, text.c_str()), 0);
        xoRect r;
        xoguiWindowGetRect(tip, &r);
        EXPECT_GE(r.y, 0) << y;
        EXPECT_LE(r.y + r.h, 480) << y;
        xoguiTooltipClose(&tip);
    }
}

// With tooltips off, the countdown set on entering stays at 5 and is not run down, and no window
// opens even after an elapsed 10.
TEST_F(PointerTest, TooltipsOffKeepCountdown) {
    xoguiSetTooltipsEnabled(gui, 0);
    frame(50, 50, 1);
    frame(50, 50, 10);
    EXPECT_EQ(button->base->tooltipWindow, nullptr);
    EXPECT_EQ(button->base->tooltipCountdown, 5u);
}

xoError doNothing(xoguiComponent*, intptr_t, xoguiEventInfo*) { return XO_OK; }

TEST_F(PointerTest, ListIsStillOnlyWhenNothingWaitsOnTimeOrToBeDrawn) {
    // A key shortcut draws nothing: its requests are never taken and do not count.
    xoguiKeyShortcut* k = nullptr;
    xoguiKeyShortcutCallback cb = doNothing;
    ASSERT_GE(xoguiKeyShortcutCreate(&k, gui, KEY_Q, 1, 4, 0, &cb, 0, 0), 0);
    xoguiListAddKeyShortcut(&list, k);
    EXPECT_FALSE(xoguiListIsStill(&list));  // the button was never drawn
    // One pass as a screen makes it: update, the end of a drag, draw.
    auto pass = [&](int32_t x, int32_t y, uint32_t elapsed, int32_t buttons) {
        frame(x, y, elapsed, buttons);
        xoguiDragEnd(gui);
        xoguiListDraw(&list);
        return xoguiListIsStill(&list);
    };
    // After one draw nothing is pending, so the list is still.
    xoguiListDraw(&list);
    EXPECT_TRUE(xoguiListIsStill(&list));
    EXPECT_FALSE(pass(100, 100, 1, 0));  // enters: the tooltip counts down
    EXPECT_TRUE(pass(100, 100, 10, 0));  // the tooltip is up: nothing waits any more
    EXPECT_FALSE(pass(100, 100, 1, 1));  // held down, a drag begun
    // x = 700 is off the 640 pixel screen, so the release ends the drag away from the button.
    EXPECT_TRUE(pass(700, 100, 1, 0));   // let go outside
    // With tooltips off a countdown opens nothing.
    xoguiSetTooltipsEnabled(gui, 0);
    EXPECT_TRUE(pass(100, 100, 1, 0));
    EXPECT_NE(button->base->tooltipCountdown, 0u);
}

// The tooltip opened at (108, 112) has its border on its edge pixel, so (109, 113) is inside its
// background; restoring puts back the backdrop the save took, and closing the tooltips also clears
// the countdown.
TEST_F(PointerTest, TooltipBackgroundIsRestored) {
    frame(100, 100, 1);
    frame(100, 100, 10);
    xoguiListSaveTooltipBackgrounds(&list);
    xoguiListBlitTooltips(&list);
    EXPECT_EQ(pixel(109, 113), TIP_BACK);
    xoguiListRestoreTooltipBackgrounds(&list);
    EXPECT_EQ(pixel(109, 113), BACKDROP);
    xoguiListCloseTooltips(&list);
    EXPECT_EQ(button->base->tooltipWindow, nullptr);
    EXPECT_EQ(button->base->tooltipCountdown, 0u);
}

TEST_F(PointerTest, EscapePutsDraggedDialogBack) {
    xoguiList buttons{};
    ASSERT_GE(xoguiListInit(&buttons, gui), 0);
    ASSERT_GE(xoguiAddButtonRow1(&buttons, 0, 0, "OK", nullptr), 0);
    xoguiWindow* w = nullptr;
    ASSERT_GE(xoguiDialogCreate(&w, &buttons, "Text", gui, BODY_TEXT, -1, 100, 100, 16, 16, "Title", 0), 0);
    // Each step polls, lets the drag follow the pointer, updates the dialog with elapsed time 1
    // and then ends the frame's drag, in that order.
    auto step = [&](int32_t x, int32_t y, int32_t b) {
        poll(x, y, b);
        xoguiDragUpdate(gui);
        xoguiComponent* activated = nullptr;
        ASSERT_GE(xoguiWindowUpdate(w, &activated, 0, 1), 0);
        xoguiDragEnd(gui);
    };
    step(105, 103, 0);
    step(105, 103, 1);  // grab the title bar
    ASSERT_NE(gui->dragSource, nullptr);
    EXPECT_EQ(gui->dragSource->type, XOGUI_TYPE_TITLEBAR);
    // Moving the pointer by (50, 30) from the grab point moves the dialog by the same amount, to
    // (150, 130).
    step(155, 133, 1);
    EXPECT_EQ(w->base->rect->x, 150);
    EXPECT_EQ(w->base->rect->y, 130);
    setKey(KEY_ESC, true);
    // Escape during the drag puts the dialog back where it started and drops the drag source, even
    // though the pointer still moves.
    step(170, 140, 1);
    EXPECT_EQ(w->base->rect->x, 100);
    EXPECT_EQ(w->base->rect->y, 100);
    EXPECT_EQ(gui->dragSource, nullptr);
    setKey(KEY_ESC, false);
    step(200, 160, 1);  // still held: no new drag
    EXPECT_EQ(w->base->rect->x, 100);
    // Releasing the button ends the press before the dialog is freed.
    step(200, 160, 0);
    xoguiWindowFree(w);
    xoguiListDestroy(&buttons);
}

TEST_F(PointerTest, EventInfoIsRelativeToComponent) {
    xoguiEventInfo info;
    // Coordinates are made relative to the face component, whose origin the numbers put at (2, 2):
    // 30 - 28 and 40 - 38; the mouse button passes through and the key is left 0.
    xoguiEventInfoFill(&info, button->face->base, 30, 40, 2);
    EXPECT_EQ(info.button, 2);
    EXPECT_EQ(info.x, 28);
    EXPECT_EQ(info.y, 38);
    EXPECT_EQ(info.key, 0);
}
