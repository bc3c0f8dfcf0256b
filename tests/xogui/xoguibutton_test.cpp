// Buttons, clicks, drops and radio groups.
#include <vector>

#include "tests/xogui/xogui_fixture.h"

using namespace guitest;

namespace {

// Each activation is recorded as userValue * 1000 + argument, so 3007 means the button made with
// value 3 fired with argument 7, which is frame's default argument.
std::vector<intptr_t> actions;
xoError recordAction(xoguiComponent* c, intptr_t argument, xoguiEventInfo*) {
    actions.push_back(xoguiButtonFromComponent(c)->userValue * 1000 + argument);
    return XO_OK;
}
// Does nothing, so a button made with it adds nothing to actions and cannot disturb the expected
// records.
xoError otherAction(xoguiComponent*, intptr_t, xoguiEventInfo*) { return XO_OK; }

// Returned by recordDrop; DropOntoAnotherButton expects the target's own action to run only when
// this is nonzero.
int32_t dropResult = 0;
int drops = 0;
// Copy of the event info from the latest drop, so the test can check the button and coordinates
// after the call has returned.
xoguiEventInfo lastDrop;
int32_t recordDrop(xoguiComponent*, xoguiComponent*, xoguiEventInfo* info) {
    ++drops;
    lastDrop = *info;
    return dropResult;
}

// The recorders are namespace globals shared by every test, so SetUp empties them and each test
// starts with a fresh list.
class ButtonTest : public GuiFixture {
protected:
    xoguiList list{};
    void SetUp() override {
        GuiFixture::SetUp();
        actions.clear();
        drops = 0;
        ASSERT_GE(xoguiListInit(&list, gui), 0);
    }
    void TearDown() override {
        xoguiListDestroy(&list);
        GuiFixture::TearDown();
    }
    // Makes a 40 by 20 button at x, y and adds it to the fixture list; nothing here frees it,
    // because the tests rely on xoguiListDestroy in TearDown.
    xoguiButton* add(int32_t x, int32_t y, intptr_t value, int32_t toggle = 0, xoguiButtonAction action = recordAction,
                     xoguiDropCallback drop = nullptr) {
        xoguiButton* b = nullptr;
        xoRect r = {x, y, 40, 20};
        // EXPECT rather than ASSERT, because gtest's fatal assertions can only be used in
        // functions that return void.
        EXPECT_GE(xoguiButtonCreate(&b, gui, &r, 1, toggle, action, value, nullptr, 0, 0, 0, nullptr, drop, 0), 0);
        xoguiListAddButton(&list, b);
        return b;
    }
    // One GUI frame: poll, drag update, list update, drag end, in the same order the dialog loop
    // in the message box tests uses. Drop and drag state depend on this order.
    void frame(int32_t x, int32_t y, int32_t buttons, intptr_t argument = 7) {
        poll(x, y, buttons);
        xoguiDragUpdate(gui);
        xoguiComponent* activated = nullptr;
        // In this void helper a failed ASSERT returns only from frame; the calling test keeps
        // running.
        ASSERT_GE(xoguiListUpdate(&list, &activated, argument, 1), 0);
        xoguiDragEnd(gui);
    }
};

}  // namespace

TEST_F(ButtonTest, ClickRules) {
    struct Row {
        const char* name;
        std::vector<std::vector<int32_t>> frames;  // x, y, buttons
        size_t activations;
    } table[] = {
        {"press and release inside", {{10, 10, 0}, {10, 10, 1}, {12, 12, 0}}, 1},
        {"press outside, move in, release", {{200, 200, 1}, {10, 10, 1}, {10, 10, 0}}, 1},
        {"press inside, release outside", {{10, 10, 1}, {200, 200, 1}, {200, 200, 0}}, 0},
        {"other button releases", {{10, 10, 2}, {10, 10, 0}}, 0},
        {"hold without release", {{10, 10, 1}, {10, 10, 1}, {10, 10, 1}}, 0},
    };
    // The button covers 0..39 by 0..19, so 10,10 and 12,12 are inside it and 200,200 and 300,300
    // are outside.
    xoguiButton* b = add(0, 0, 3);
    for (const Row& row : table) {
        actions.clear();
        // The buttons value is a bit set with bit n-1 for button n, so 2 is the second button;
        // that row expects it never to click.
        for (const auto& f : row.frames) frame(f[0], f[1], f[2]);
        // A closing frame away from the button with nothing held keeps one row's press from
        // reaching the next row.
        frame(300, 300, 0);
        EXPECT_EQ(actions.size(), row.activations) << row.name;
        if (!actions.empty()) {
            EXPECT_EQ(actions[0], 3007) << row.name;
        }
    }
    // Looks: over while resting, pressed while held, over again after the click.
    frame(10, 10, 0);
    // over and pressed hold -1 when set and 0 when clear.
    EXPECT_EQ(b->base->over, -1);
    EXPECT_EQ(b->base->requestCurrent & XOGUI_MSG_LOOK_MASK, XOGUI_MSG_OVER_LOOK);
    frame(10, 10, 1);
    EXPECT_EQ(b->base->pressed, -1);
    EXPECT_EQ(b->base->requestCurrent & XOGUI_MSG_LOOK_MASK, XOGUI_MSG_PRESSED_LOOK);
    frame(10, 10, 0);
    EXPECT_EQ(b->base->pressed, 0);
    EXPECT_EQ(b->base->requestCurrent & XOGUI_MSG_LOOK_MASK, XOGUI_MSG_OVER_LOOK);
    // The click also leaves the button as the list's last activated component.
    EXPECT_EQ(list.lastActivated, b->base);
}

// A screen above ended on a press over the button (the settle ran), and the
// pointer button is let go on the screen below: that is no click there.
TEST_F(ButtonTest, APressThatEndedAScreenAboveIsNoClickBelow) {
    struct Row {
        const char* name;
        std::vector<int32_t> pressedAt;            // x, y of the press on the screen above
        std::vector<std::vector<int32_t>> frames;  // x, y, buttons, after the settle
        size_t activations;
    } table[] = {
        {"let go over the button", {10, 10}, {{10, 10, 1}, {10, 10, 0}}, 0},
        {"let go at once", {10, 10}, {{10, 10, 0}}, 0},
        {"held onto the button, let go there", {200, 200}, {{200, 200, 1}, {10, 10, 1}, {12, 12, 0}}, 0},
        {"let go, then a click of its own", {10, 10}, {{10, 10, 1}, {10, 10, 0}, {10, 10, 1}, {10, 10, 0}}, 1},
        {"let go elsewhere, pressed again outside, let go over it",
         {200, 200},
         {{200, 200, 0}, {200, 200, 1}, {10, 10, 1}, {10, 10, 0}},
         1},
    };
    // Same 40 by 20 button at the origin, so 10,10 is over it and 200,200 is not.
    xoguiButton* b = add(0, 0, 3);
    for (const Row& row : table) {
        actions.clear();
        // First a frame with nothing held, then one with button 1 down, so the press is new before
        // xoSettleInput runs on it.
        poll(row.pressedAt[0], row.pressedAt[1], 0);
        poll(row.pressedAt[0], row.pressedAt[1], 1);
        xoSettleInput();
        for (const auto& f : row.frames) {
            frame(f[0], f[1], f[2]);
            // Nor does the button look pressed while it is held over it.
            if (row.activations == 0) {
                // A spent press must neither click nor show the pressed look, even while it is
                // held over the button.
                EXPECT_EQ(b->base->pressed, 0) << row.name;
            }
        }
        frame(300, 300, 0);
        EXPECT_EQ(actions.size(), row.activations) << row.name;
    }
}

// The source sits at 0..39 and the target at 100..139, both at y 0..19. Only the target has a drop
// callback.
TEST_F(ButtonTest, DropOntoAnotherButton) {
    xoguiButton* source = add(0, 0, 1);
    xoguiButton* target = add(100, 0, 2, 0, recordAction, recordDrop);
    (void)source;
    // Runs once with each callback result, so both the refused case and the accepted case are
    // checked.
    for (int32_t result : {0, 1}) {
        actions.clear();
        drops = 0;
        dropResult = result;
        // Pressing on the source makes it the instance's drag source right away.
        frame(10, 10, 1);
        EXPECT_EQ(gui->dragSource, source->base);
        frame(110, 15, 1);
        frame(110, 15, 0);
        EXPECT_EQ(drops, 1);
        EXPECT_EQ(lastDrop.button, 1);
        // The coordinates are relative to the target: the pointer at 110,15 over a target at 100,0
        // gives 10,15.
        EXPECT_EQ(lastDrop.x, 10);
        EXPECT_EQ(lastDrop.y, 15);
        // Drag end after the release frame clears the drag source.
        EXPECT_EQ(gui->dragSource, nullptr);
        // A nonzero drop result also activates the target; zero leaves actions empty.
        EXPECT_EQ(actions.size(), result ? 1u : 0u) << "drop result " << result;
    }
    // The source is no drop target of itself: a plain click.
    drops = 0;
    actions.clear();
    // A press and release on the target alone is its own drag, and the test expects no drop, only
    // a click recorded as 2007.
    frame(110, 15, 1);
    frame(110, 15, 0);
    EXPECT_EQ(drops, 0);
    EXPECT_EQ(actions, std::vector<intptr_t>{2007});
    (void)target;
}

TEST_F(ButtonTest, RadioGroup) {
    // The plain button comes first so the test can show the group is still found past a non-toggle
    // button in front of it.
    add(0, 0, 7, 0, otherAction);  // a plain button before the group
    xoguiButton* g[3] = {add(0, 30, 0, 1), add(0, 60, 1, 1), add(0, 90, 2, 1)};
    xoguiListSetShown(&list, -1);
    for (int click = 0; click < 2; ++click) {
        actions.clear();
        // Activating the same radio button twice leaves it on rather than flipping it off, and
        // records 1005 (value 1, argument 5) each time.
        ASSERT_GE(xoguiButtonActivate(g[1], 5, nullptr), 0);
        EXPECT_EQ(g[0]->toggled, 0);
        EXPECT_EQ(g[1]->toggled, -1);
        EXPECT_EQ(g[2]->toggled, 0);
        EXPECT_EQ(actions, std::vector<intptr_t>{1005});
        EXPECT_EQ(xoguiButtonGetStatus(g[1]) & 0x10, 0x10);
        // The member that is off still gets a toggle-look request.
        EXPECT_NE(g[0]->base->requestCurrent & XOGUI_MSG_TOGGLE_LOOK, 0u);
    }
    // Activating another member moves the selection: g[1] turns off and g[2] turns on.
    ASSERT_GE(xoguiButtonActivate(g[2], 0, nullptr), 0);
    EXPECT_EQ(g[1]->toggled, 0);
    EXPECT_EQ(g[2]->toggled, -1);
}

TEST_F(ButtonTest, RadioWalkBackStopsAtHeadAndNonToggle) {
    // A toggle claiming index 2 with nothing but a plain button before it
    // is a lone toggle: it flips.
    add(0, 0, 9, 0, otherAction);
    // Made with toggle 5 and value 2; the test expects its toggleKind to become -1, so it flips on
    // each activation.
    xoguiButton* t = add(0, 30, 2, 5);
    EXPECT_EQ(t->toggleKind, -1);
    ASSERT_GE(xoguiButtonActivate(t, 0, nullptr), 0);
    EXPECT_EQ(t->toggled, -1);
    ASSERT_GE(xoguiButtonActivate(t, 0, nullptr), 0);
    EXPECT_EQ(t->toggled, 0);
    // A second list whose only button is the head, so the walk back finds nothing before it.
    xoguiList other{};
    ASSERT_GE(xoguiListInit(&other, gui), 0);
    xoguiButton* first = nullptr;
    xoRect r = {0, 0, 10, 10};
    // Toggle -1 and value 3; with no member before it, one activation turns it on.
    ASSERT_GE(xoguiButtonCreate(&first, gui, &r, 1, -1, recordAction, 3, nullptr, 0, 0, 0, nullptr, nullptr, 0), 0);
    xoguiListAddButton(&other, first);
    ASSERT_GE(xoguiButtonActivate(first, 0, nullptr), 0);
    EXPECT_EQ(first->toggled, -1);
    // Freed here because TearDown destroys only the fixture's list.
    xoguiListDestroy(&other);
}

TEST_F(ButtonTest, ToggleMessagesOnPlainButtonFail) {
    xoguiButton* b = add(0, 0, 0);
    // Starting from zero shows that nothing of a rejected message is applied, not even the redraw
    // bit that comes with it.
    b->base->requestCurrent = 0;
    for (uint32_t bits : {XOGUI_MSG_TOGGLE_ON, XOGUI_MSG_TOGGLE_OFF, XOGUI_MSG_TOGGLE_FLIP, XOGUI_MSG_TOGGLE_LOOK}) {
        // Every toggle message to a non-toggle button fails with the same error and leaves both
        // the request and toggled unchanged.
        EXPECT_EQ(xoguiButtonSendMessage(b, bits | XOGUI_MSG_REDRAW), XOGUI_ERR_BAD_BUTTON_MESSAGE);
        EXPECT_EQ(b->base->requestCurrent, 0u);
        EXPECT_EQ(b->toggled, 0);
    }
}

TEST_F(ButtonTest, DisabledButtonIgnoresPointer) {
    xoguiButton* b = add(0, 0, 1);
    // Disabling greys the button. The pointer then neither clicks it nor marks it as pointed at.
    xoguiComponentDisable(b->base);
    frame(10, 10, 1);
    frame(10, 10, 0);
    EXPECT_TRUE(actions.empty());
    EXPECT_EQ(b->base->over, 0);
    EXPECT_EQ(b->base->greyed, -1);
}

TEST_F(ButtonTest, StripIsCutInThirds) {
    // The 100-row strip is cut into three looks of 100 / 3 = 33 rows. The over look starts at row
    // 33 (colour 2) and the pressed look at row 66 (colour 3).
    BITMAP* strip = threeLookStrip();
    xoguiButton* b = nullptr;
    ASSERT_GE(xoguiButtonCreateFromStrip(&b, gui, 50, 60, 1, 0, recordAction, 0, strip, nullptr, nullptr, 0), 0);
    xoguiListAddButton(&list, b);
    EXPECT_EQ(b->stripNormal->h, 33);
    EXPECT_EQ(getpixel(b->stripOver, 0, 0), 2);
    EXPECT_EQ(getpixel(b->stripPressed, 0, 0), 3);
    // 34 by 37 is the 30 by 33 look plus 4 each way. The face drawn at 52,62 sits 2 pixels in from
    // the button at 50,60.
    EXPECT_EQ(b->base->rect->w, 34);
    EXPECT_EQ(b->base->rect->h, 37);
    EXPECT_EQ(xoguiPictureGetBitmap(b->face), b->stripNormal);
    // 60,70 lies inside the button, so the face switches to the over look and then, with button 1
    // held, to the pressed look.
    frame(60, 70, 0);
    EXPECT_EQ(xoguiPictureGetBitmap(b->face), b->stripOver);
    frame(60, 70, 1);
    EXPECT_EQ(xoguiPictureGetBitmap(b->face), b->stripPressed);
    xoguiListDraw(&list);
    EXPECT_EQ(pixel(52, 62), 3);
    // The list and its button are destroyed before the strip bitmap. The list is then set up again
    // so TearDown has a live list to destroy.
    xoguiListDestroy(&list);
    xoguiListInit(&list, gui);
    destroy_bitmap(strip);
}

TEST_F(ButtonTest, TextButtonSizes) {
    struct Row {
        const char* label;
        int32_t toggle, w, h;
    } table[] = {
        {"", 0, 2 * 19 + 2 + 4, 8 + 2 * 4 + 2 + 4},
        {"Yes", 0, 24 + 44, 8 + 14},
        {"Yes", -1, 24 + 48, 8 + 18},
    };
    for (const Row& row : table) {
        xoguiButton* b = nullptr;
        ASSERT_GE(xoguiButtonCreateText(&b, gui, 0, row.toggle, xoguiActionNone, 0, row.label, BODY_TEXT, -1, 5, 6, 19,
                                        4, nullptr, nullptr, 0),
                  0);
        EXPECT_EQ(b->base->rect->w, row.w) << row.label;
        EXPECT_EQ(b->base->rect->h, row.h) << row.label;
        EXPECT_EQ(b->face->base->rect->x, row.toggle ? 4 : 2);
        BITMAP* face = xoguiPictureGetBitmap(b->face);
        // The face is drawn as a bevel: very light at the top-left corner, very dark on the bottom
        // row and medium inside.
        EXPECT_EQ(getpixel(face, 0, 0), LIGHT_VERY);
        EXPECT_EQ(getpixel(face, face->w / 2, face->h - 1), DARK_VERY);
        EXPECT_EQ(getpixel(face, 3, 3), MEDIUM);
        // These buttons are in no list, so each is freed through its own destroy slot.
        b->base->ops->destroy(b->base);
    }
    // With no font set the text button cannot be made: the call returns XOGUI_ERR_NOT_INITIALISED
    // and leaves the out pointer null.
    xoguiSetFont(gui, nullptr);
    xoguiButton* b = nullptr;
    EXPECT_EQ(xoguiButtonCreateText(&b, gui, 0, 0, xoguiActionNone, 0, "x", 1, -1, 0, 0, 1, 1, nullptr, nullptr, 0),
              XOGUI_ERR_NOT_INITIALISED);
    EXPECT_EQ(b, nullptr);
}
