// The component core's requests, messages and passes.
#include <vector>

#include "tests/xogui/xogui_fixture.h"

using namespace guitest;

namespace {

// A component type that records what the draw pass hands it.
std::vector<uint32_t> drawn;
// Counts calls to the update slot; failAt picks which of them returns an error.
int32_t updates = 0;
xoError failAt = 0;  // update number that fails, 0 = none

// The probe's slots: destroy frees through the core, messages go through the core's message
// application, update counts and fails on request, and draw records the request it is given.
void probeDestroy(xoguiComponent* c) { xoguiComponentFree(c); }
xoError probeMessage(xoguiComponent* c, uint32_t bits) { return xoguiComponentApplyMessage(c, bits); }
xoError probeUpdate(xoguiComponent*, xoguiComponent**, intptr_t, uint32_t) {
    ++updates;
    return updates == failAt ? XO_ERR_GENERIC : XO_OK;
}
void probeDraw(xoguiComponent*, uint32_t request) { drawn.push_back(request); }

// The probe's four functions, plus library no-op helpers in the other two slots.
const xoguiComponentOps probeOps = {probeDestroy, xoguiSlotReturnZero, probeMessage,
                                    probeUpdate,  probeDraw,           xoguiSlotDoNothing};

class CoreTest : public GuiFixture {
protected:
    xoguiList list{};
    void SetUp() override {
        GuiFixture::SetUp();
        drawn.clear();
        updates = 0;
        failAt = 0;
        ASSERT_GE(xoguiListInit(&list, gui), 0);
    }
    void TearDown() override {
        xoguiListDestroy(&list);
        GuiFixture::TearDown();
    }
    // Makes a probe, 20 by 20 at 10,10 unless told otherwise, and appends it to the fixture list,
    // which TearDown destroys.
    xoguiComponent* addProbe(xoRect r = {10, 10, 20, 20}, int32_t type = XOGUI_TYPE_PICTURE) {
        xoguiComponent* c = nullptr;
        EXPECT_GE(xoguiComponentCreate(&c, type, &probeOps, nullptr, gui, &r, 0, nullptr, nullptr, 0), 0);
        xoguiListAppend(&list, c);
        return c;
    }
};

}  // namespace

TEST_F(CoreTest, RequestIsReplayedOncePerPage) {
    struct Row {
        int32_t pages;
        std::vector<uint32_t> frames;  // what each of four frames draws after one redraw request
    } table[] = {
        {1, {0x10, 0, 0, 0}},
        {2, {0, 0x10, 0x10, 0, 0, 0, 0, 0}},
        {3, {0, 0, 0x10, 0, 0x10, 0, 0x10, 0, 0, 0, 0, 0}},
    };
    for (const Row& row : table) {
        xoguiSetPageCount(gui, row.pages);
        xoguiComponent* c = addProbe();
        // Clears the redraw the new component asks for on creation, so only the message sent below
        // shows in drawn.
        xoguiComponentClearRedraw(c);
        drawn.clear();
        xoguiComponentApplyMessage(c, XOGUI_MSG_REDRAW);
        for (int frame = 0; frame < 4; ++frame) xoguiListDraw(&list);
        EXPECT_EQ(drawn, row.frames) << row.pages << " pages";
        // Each row frees its probe so the next row's list holds only one.
        c->ops->destroy(c);
    }
}

TEST_F(CoreTest, MessageApplication) {
    struct Row {
        uint32_t before;
        int32_t greyedBefore;
        uint32_t bits;
        uint32_t after;
        int32_t greyedAfter;
    } table[] = {
        {0, 0, XOGUI_MSG_PRESSED_LOOK | XOGUI_MSG_NORMAL_LOOK, XOGUI_MSG_NORMAL_LOOK, 0},
        {XOGUI_MSG_OVER_LOOK, 0, XOGUI_MSG_PRESSED_LOOK, XOGUI_MSG_PRESSED_LOOK, 0},
        {0, 0, XOGUI_MSG_GREY, XOGUI_MSG_REDRAW, -1},
        {0, -1, XOGUI_MSG_GREY | XOGUI_MSG_UNGREY, XOGUI_MSG_REDRAW, 0},
        {0, 0, 0x70, 0x70, 0},
        {0, 0, XOGUI_MSG_TOGGLE_ON | 0x1, 0, 0},
        {XOGUI_MSG_REDRAW, 0, XOGUI_MSG_OVER_LOOK, XOGUI_MSG_REDRAW | XOGUI_MSG_OVER_LOOK, 0},
    };
    xoguiComponent* c = addProbe();
    for (const Row& row : table) {
        c->requestCurrent = row.before;
        c->greyed = row.greyedBefore;
        // The core's message application returns 0 even for the toggle bits here; the button's own
        // send-message rejects them.
        EXPECT_EQ(xoguiComponentApplyMessage(c, row.bits), 0);
        EXPECT_EQ(c->requestCurrent, row.after) << std::hex << row.bits;
        EXPECT_EQ(c->greyed, row.greyedAfter) << std::hex << row.bits;
    }
}

TEST_F(CoreTest, UpdatePassStopsAtFirstError) {
    addProbe();
    addProbe();
    addProbe();
    // With three probes and the second one failing, the third is never updated.
    failAt = 2;
    // Seeded with a non-null value so the test can see the failing pass still resets it to null.
    xoguiComponent* activated = reinterpret_cast<xoguiComponent*>(1);
    EXPECT_EQ(xoguiListUpdate(&list, &activated, 0, 1), XO_ERR_GENERIC);
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(activated, nullptr);
    // A null list is refused with XO_ERR_SANITY.
    EXPECT_EQ(xoguiListUpdate(nullptr, &activated, 0, 1), XO_ERR_SANITY);
}

TEST_F(CoreTest, BoundsStartFromFirstComponentAndSkipShortcuts) {
    xoguiKeyShortcut* k = nullptr;
    xoguiComponent* none = nullptr;
    ASSERT_GE(xoguiKeyShortcutCreate(&k, gui, KEY_A, 1, 3, -1, &none, 0, 0), 0);
    xoguiListAddKeyShortcut(&list, k);
    addProbe({50, 40, 10, 10});
    addProbe({70, 60, 5, 5});
    xoRect b;
    // The expected box runs from 0,0 out to 75,65, the far corner of the second probe (70 + 5, 60
    // + 5).
    xoguiListGetBounds(&b, &list);
    EXPECT_EQ(b.x, 0);
    EXPECT_EQ(b.y, 0);
    EXPECT_EQ(b.w, 75);
    EXPECT_EQ(b.h, 65);
}

TEST_F(CoreTest, GreyedComponentIsStippledInEveryPass) {
    xoguiComponent* c = addProbe({100, 100, 4, 4});
    xoguiComponentDisable(c);
    EXPECT_EQ(c->greyed, -1);
    EXPECT_EQ(c->enabled, 0);
    for (int pass = 0; pass < 2; ++pass) {
        clear_to_color(screenBmp, BACKDROP);
        xoguiListDraw(&list);
        // A checkerboard: medium at the two points whose coordinates sum to an odd number,
        // backdrop at the even ones. The test expects it on both passes, not only the first.
        EXPECT_EQ(pixel(100, 100), BACKDROP);
        EXPECT_EQ(pixel(101, 100), MEDIUM);
        EXPECT_EQ(pixel(100, 101), MEDIUM);
        EXPECT_EQ(pixel(101, 101), BACKDROP);
    }
    // Enabling removes the stipple on the next draw.
    xoguiComponentEnable(c);
    clear_to_color(screenBmp, BACKDROP);
    xoguiListDraw(&list);
    EXPECT_EQ(pixel(101, 100), BACKDROP);
}

TEST_F(CoreTest, AbsoluteRectFollowsOwnerChain) {
    xoguiButton* b = nullptr;
    xoRect r = {100, 50, 40, 30};
    ASSERT_GE(xoguiButtonCreate(&b, gui, &r, 1, 0, nullptr, 0, nullptr, 0, 0, 0, nullptr, nullptr, 0), 0);
    xoguiWindow* w = nullptr;
    // The window at 200,100 is created on the fixture list before the button is added to it.
    ASSERT_GE(xoguiWindowCreate(&w, &list, gui, 200, 100, 300, 200, 0), 0);
    xoguiListAddButton(&list, b);
    xoRect abs;
    // The face lies at 200 + 100 + 2, 100 + 50 + 2 = 302,152, through the window offset, the
    // button offset and a 2-pixel inset.
    xoguiComponentGetAbsoluteRect(&abs, b->face->base);
    EXPECT_EQ(abs.x, 302);
    EXPECT_EQ(abs.y, 152);
    poll(300, 150);
    EXPECT_EQ(xoguiComponentContainsPointer(b->base), 1);
    // The 40 by 30 button covers 300..339 by 150..179 on screen. 339,179 is inside; 340 and 299
    // are not.
    poll(339, 179);
    EXPECT_EQ(xoguiComponentContainsPointer(b->base), 1);
    poll(340, 150);
    EXPECT_EQ(xoguiComponentContainsPointer(b->base), 0);
    poll(299, 150);
    EXPECT_EQ(xoguiComponentContainsPointer(b->base), 0);
    xoguiWindowFree(w);
}

TEST_F(CoreTest, FreeingTheDragSourceEmptiesIt) {
    xoguiComponent* c = addProbe();
    gui->dragSource = c;
    // Destroying the component that is the drag source clears gui->dragSource and takes it off the
    // list.
    c->ops->destroy(c);
    EXPECT_EQ(gui->dragSource, nullptr);
    EXPECT_EQ(xoguiListCount(&list), 0);
}

TEST(CoreInstance, Defaults) {
    xoguiInstance* in = nullptr;
    // A null out pointer is refused with XO_ERR_SANITY.
    EXPECT_EQ(xoguiInstanceCreate(nullptr), XO_ERR_SANITY);
    ASSERT_GE(xoguiInstanceCreate(&in), 0);
    // The expected defaults: one page, tooltips on (-1), a delay of 115, no font and no drag
    // source.
    EXPECT_EQ(xoguiGetPageCount(in), 1);
    EXPECT_EQ(xoguiGetTooltipsEnabled(in), -1);
    EXPECT_EQ(xoguiGetTooltipDelay(in), 115u);
    EXPECT_EQ(xoguiGetFont(in), nullptr);
    EXPECT_EQ(in->dragSource, nullptr);
    xoguiInstanceFree(in);
}
