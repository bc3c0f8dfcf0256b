// Key shortcuts and their latches.
#include <vector>

#include "tests/xogui/xogui_fixture.h"

using namespace guitest;

namespace {

// Counts action calls and copies the latest event info. The copy is guarded because info may be
// null.
int fired = 0;
xoguiEventInfo lastInfo;
xoError countAction(xoguiComponent*, intptr_t, xoguiEventInfo* info) {
    ++fired;
    if (info) lastInfo = *info;
    return XO_OK;
}

// One 40 by 20 button at the origin whose action counts firings; each test points shortcuts at it.
class ShortcutTest : public GuiFixture {
protected:
    xoguiList list{};
    xoguiButton* button = nullptr;
    void SetUp() override {
        GuiFixture::SetUp();
        fired = 0;
        ASSERT_GE(xoguiListInit(&list, gui), 0);
        xoRect r = {0, 0, 40, 20};
        ASSERT_GE(xoguiButtonCreate(&button, gui, &r, 1, 0, countAction, 0, nullptr, 0, 0, 0, nullptr, nullptr, 0), 0);
        xoguiListAddButton(&list, button);
    }
    void TearDown() override {
        xoguiListDestroy(&list);
        GuiFixture::TearDown();
    }
    xoguiKeyShortcut* addKey(int32_t key, int32_t mask, int32_t mode) {
        xoguiKeyShortcut* k = nullptr;
        // Passes the address of the button's base pointer with -1, where
        // CallbackTargetSetsLastActivated passes a callback's address with 0.
        EXPECT_GE(xoguiKeyShortcutCreate(&k, gui, key, mask, mode, -1, &button->base, 0, 0), 0);
        xoguiListAddKeyShortcut(&list, k);
        return k;
    }
    // One frame with the pointer far away.
    void frame() {
        // The pointer stays far from the button, so only keys can act on it.
        poll(500, 400, 0);
        xoguiComponent* activated = nullptr;
        ASSERT_GE(xoguiListUpdate(&list, &activated, 0, 1), 0);
    }
    // Only the look bits of the button's current request.
    uint32_t look() const { return button->base->requestCurrent & XOGUI_MSG_LOOK_MASK; }
};

}  // namespace

TEST(ShortcutMatch, Table) {
    struct Row {
        int32_t mask, set, result;
    } table[] = {
        {1, 1, 1},      {1, 4, 0}, {4, 4, 4},    {4, 6, 0},    {0x14, 6, 4}, {0x14, 1, 0}, {0x1F, 1, 1},
        {0x1F, 14, 14}, {2, 2, 2}, {0x1A, 8, 8}, {0x1F, 0, 0}, {6, 6, 6},    {8, 12, 0},
    };
    // Each row gives the expected return of the match for a shortcut's mask and the bits of the
    // modifiers held; 0 means no match, as in {1, 4, 0}.
    for (const Row& row : table)
        EXPECT_EQ(xoguiKeyShortcutMatch(row.mask, row.set), row.result) << row.mask << " " << row.set;
}

TEST_F(ShortcutTest, ModifierMasksDecideFiring) {
    struct Row {
        int32_t mask;
        std::vector<int32_t> modifiers;
        int fires;
    } table[] = {
        {1, {}, 1},
        {1, {KEY_LCONTROL}, 0},
        {0x1F, {KEY_LCONTROL, KEY_ALT}, 1},
        {4, {KEY_RCONTROL}, 1},
        {4, {KEY_LCONTROL, KEY_LSHIFT}, 0},
        {0x14, {KEY_LCONTROL, KEY_LSHIFT}, 1},
        {8, {KEY_ALTGR}, 1},
    };
    for (const Row& row : table) {
        // A fresh shortcut on F per row, with the mode that fires on the key-down frame.
        xoguiKeyShortcut* k = addKey(KEY_F, row.mask, 3);
        fired = 0;
        // The modifiers are held a frame before F, so they are already down when F arrives; after
        // release two quiet frames let any late firing show.
        for (int32_t m : row.modifiers) setKey(m, true);
        frame();
        setKey(KEY_F, true);
        frame();
        setKey(KEY_F, false);
        for (int32_t m : row.modifiers) setKey(m, false);
        frame();
        frame();
        EXPECT_EQ(fired, row.fires) << "mask " << row.mask;
        if (fired) {
            EXPECT_EQ(lastInfo.key, KEY_F);
        }
        // Freed so that the next row's shortcut is the only one on F.
        k->base->ops->destroy(k->base);
    }
}

TEST_F(ShortcutTest, LatchShowsPressedUntilKeyUp) {
    // Mask 0x1F and mode 3: the action runs on the frame Enter goes down.
    addKey(KEY_ENTER, 0x1F, 3);
    frame();
    setKey(KEY_ENTER, true);
    frame();
    EXPECT_EQ(fired, 1);
    // latch counts the shortcuts holding the button down; while it is nonzero the button keeps the
    // pressed look.
    EXPECT_EQ(button->base->latch, 1);
    EXPECT_EQ(look(), XOGUI_MSG_PRESSED_LOOK);
    // Holding the key fires nothing more; the action ran once, on the key-down frame.
    frame();
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(look(), XOGUI_MSG_PRESSED_LOOK);
    setKey(KEY_ENTER, false);
    frame();
    EXPECT_EQ(button->base->latch, 0);
    EXPECT_EQ(look(), XOGUI_MSG_NORMAL_LOOK);
}

// A still screen draws a button only when asked: each look the latch gives
// is drawn, also after the key went up while a box was open.
TEST_F(ShortcutTest, LatchLooksReachAStripButtonsFace) {
    BITMAP* strip = threeLookStrip();
    xoguiButton* board = nullptr;
    ASSERT_GE(xoguiButtonCreateFromStrip(&board, gui, 50, 60, 0, 0, countAction, 0, strip, nullptr, nullptr, 0), 0);
    xoguiListAddButton(&list, board);
    xoguiKeyShortcut* k = nullptr;
    ASSERT_GE(xoguiKeyShortcutCreate(&k, gui, KEY_F2, 0x1F, 3, -1, &board->base, 0, 0), 0);
    xoguiListAddKeyShortcut(&list, k);
    frame();
    xoguiListDraw(&list);
    // The normal look from the strip is colour 1.
    EXPECT_EQ(pixel(52, 62), 1);
    setKey(KEY_F2, true);
    frame();
    EXPECT_EQ(fired, 1);
    // The key-down frame sets the pressed face at once, and the next draw shows colour 3 even
    // though no pointer is over the button.
    EXPECT_EQ(xoguiPictureGetBitmap(board->face), board->stripPressed);
    xoguiListDraw(&list);
    EXPECT_EQ(pixel(52, 62), 3);
    // The box the action opened has closed after the key was let go.
    setKey(KEY_F2, false);
    frame();
    EXPECT_EQ(xoguiPictureGetBitmap(board->face), board->stripNormal);
    xoguiListDraw(&list);
    EXPECT_EQ(pixel(52, 62), 1);
    destroy_bitmap(strip);
}

TEST_F(ShortcutTest, TwoKeysOnOneButton) {
    addKey(KEY_ENTER, 0x1F, 3);
    // Both shortcuts aim at the same button, so their latches add up.
    addKey(KEY_ENTER_PAD, 0x1F, 3);
    setKey(KEY_ENTER, true);
    frame();
    setKey(KEY_ENTER_PAD, true);
    frame();
    EXPECT_EQ(button->base->latch, 2);
    setKey(KEY_ENTER, false);
    frame();
    // Letting go of one key leaves the other's latch, so the look stays pressed.
    EXPECT_EQ(button->base->latch, 1);
    EXPECT_EQ(look(), XOGUI_MSG_PRESSED_LOOK);
    setKey(KEY_ENTER_PAD, false);
    frame();
    EXPECT_EQ(button->base->latch, 0);
    EXPECT_EQ(look(), XOGUI_MSG_NORMAL_LOOK);
    // One firing per key-down, two in all.
    EXPECT_EQ(fired, 2);
}

TEST_F(ShortcutTest, DisablingReleasesLatchesOnce) {
    xoguiKeyShortcut* enter = addKey(KEY_ENTER, 0x1F, 3);
    xoguiKeyShortcut* pad = addKey(KEY_ENTER_PAD, 0x1F, 3);
    // Target disabled while latched: its shortcuts let go, the count stays at 0.
    setKey(KEY_ENTER, true);
    setKey(KEY_ENTER_PAD, true);
    frame();
    EXPECT_EQ(button->base->latch, 2);
    // Disabling the target drops both latches. Releasing the keys after it is enabled again must
    // not take the count below 0.
    xoguiComponentDisable(button->base);
    xoguiComponentEnable(button->base);
    setKey(KEY_ENTER, false);
    setKey(KEY_ENTER_PAD, false);
    frame();
    EXPECT_EQ(button->base->latch, 0);
    setKey(KEY_ENTER, true);
    frame();
    EXPECT_EQ(button->base->latch, 1);
    EXPECT_EQ(look(), XOGUI_MSG_PRESSED_LOOK);
    // A shortcut disabled while it holds its latch gives it back.
    xoguiComponentDisable(enter->base);
    EXPECT_EQ(button->base->latch, 0);
    EXPECT_EQ(look(), XOGUI_MSG_NORMAL_LOOK);
    frame();
    setKey(KEY_ENTER, false);
    frame();
    // Letting go of the key of a disabled shortcut does not lower the count again.
    EXPECT_EQ(button->base->latch, 0);
    xoguiComponentEnable(enter->base);
    setKey(KEY_ENTER, true);
    frame();
    EXPECT_EQ(button->base->latch, 1);
    (void)pad;
}

TEST_F(ShortcutTest, ModifiersArrivingLatchHeldKey) {
    // Mask 4 with mode 1. F alone does not latch; Left Control arriving while F is held does.
    xoguiKeyShortcut* k = addKey(KEY_F, 4, 1);
    setKey(KEY_F, true);
    frame();
    EXPECT_EQ(button->base->latch, 0);
    setKey(KEY_LCONTROL, true);
    frame();
    EXPECT_EQ(button->base->latch, 1);
    setKey(KEY_LCONTROL, false);
    setKey(KEY_F, false);
    frame();
    EXPECT_EQ(button->base->latch, 0);
    // Changes the mask in place, so the same shortcut is tried with a wider modifier set.
    k->modifierMask = 6;
    setKey(KEY_F, true);
    setKey(KEY_LCONTROL, true);
    frame();
    frame();
    setKey(KEY_LSHIFT, true);
    frame();
    EXPECT_EQ(button->base->latch, 0);  // only Shift arrived
}

TEST_F(ShortcutTest, CallbackTargetSetsLastActivated) {
    xoguiKeyShortcut* k = nullptr;
    xoguiKeyShortcutCallback cb = countAction;
    // Mode 4, 0 and the address of a callback, with user value 42. The callback runs on key-up,
    // not key-down, with the shortcut as lastActivated.
    ASSERT_GE(xoguiKeyShortcutCreate(&k, gui, KEY_Q, 1, 4, 0, &cb, 42, 0), 0);
    xoguiListAddKeyShortcut(&list, k);
    setKey(KEY_Q, true);
    frame();
    EXPECT_EQ(fired, 0);
    setKey(KEY_Q, false);
    frame();
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(list.lastActivated, k->base);
    xoguiKeyShortcut* copy = nullptr;
    // A clone copies the callback target and the user value.
    ASSERT_GE(xoguiKeyShortcutClone(&copy, k, 0), 0);
    EXPECT_EQ(copy->targetCallback, cb);
    EXPECT_EQ(copy->userValue, 42);
    copy->base->ops->destroy(copy->base);
}

TEST_F(ShortcutTest, TitleBarWithoutTitleIsPlainStrip) {
    xoguiTitleBar* t = nullptr;
    xoRect r = {5, 5, 50, 10};
    ASSERT_GE(xoguiTitleBarCreate(&t, gui, &r, nullptr), 0);
    // With no title the bar is a plain fill of the title-bar colour over all 50 by 10 pixels.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 50; ++x) ASSERT_EQ(getpixel(t->bitmap, x, y), TITLE_BAR);
    t->base->ops->destroy(t->base);
    ASSERT_GE(xoguiTitleBarCreate(&t, gui, &r, "Hi"), 0);
    bool text = false;
    // With a title some title-text pixel appears in the first 20 pixels of row 4.
    for (int x = 0; x < 20; ++x) text = text || getpixel(t->bitmap, x, 4) == TITLE_TEXT;
    EXPECT_TRUE(text);
    t->base->ops->destroy(t->base);
    xoguiSetFont(gui, nullptr);
    t = nullptr;
    // Without a font a bar with a title cannot be made.
    EXPECT_EQ(xoguiTitleBarCreate(&t, gui, &r, "Hi"), XOGUI_ERR_NOT_INITIALISED);
}
