// Message boxes over screens on the dialog screen.
#include <string>
#include <vector>

#include "shell/dialogscreen.h"
#include "tests/xogui/gui_screen_fixture.h"

using namespace guiscreen;

namespace {

// A screen under the boxes that counts what reaches it and opens a box from
// its first update.
struct Below {
    int updates = 0, ticks = 0, erases = 0, draws = 0;
    // Passes made while a box showed on top of it.
    int erasesUnderBox = 0, drawsUnderBox = 0;
    bool still = false;   // its draw marks it still
    bool paints = false;  // its whole draw paints the page with the backdrop
    std::function<void()> openBox;
};

bool boxShowsOnTop() { return screenIsDialog(screenTop()) && !screenTop()->hidden; }
Below below;

xoError belowEnter(ScreenNode*) { return XO_OK; }
xoError belowTick(ScreenNode*) {
    ++below.ticks;
    return XO_OK;
}
xoError belowUpdate(ScreenNode* node, int32_t) {
    ++below.updates;
    if (node == screenTop() && below.openBox) {
        auto open = below.openBox;
        below.openBox = nullptr;
        open();
        node->done = -1;
    }
    return XO_OK;
}
xoError belowErase(ScreenNode*) {
    ++below.erases;
    if (boxShowsOnTop()) ++below.erasesUnderBox;
    return XO_OK;
}
xoError belowDraw(ScreenNode* node) {
    ++below.draws;
    if (boxShowsOnTop()) ++below.drawsUnderBox;
    if (below.paints) {
        // As a real screen does: whole only when asked.
        screenUpdateRedrawFlags(node);
        if (screenNeedsFullRedraw(node)) clear_to_color(guiStyleNormal->target, BACKDROP);
    }
    if (below.still) screenMarkStill(node);
    return XO_OK;
}
const ScreenOps belowOps = {belowEnter, screenNoOp, belowTick, belowUpdate, belowErase, belowDraw};

class DialogScreenTest : public GuiScreenFixture {
protected:
    void SetUp() override {
        GuiScreenFixture::SetUp();
        below = Below{};
    }
    // Runs the screen below with a box opened from its update.
    void overScreen(std::function<void()> box) {
        below.openBox = std::move(box);
        ASSERT_GE(screenRun(&belowOps, nullptr), 0);
        EXPECT_EQ(screenStackTop, nullptr);
    }
};

}  // namespace

TEST_F(DialogScreenTest, KeysAnswerBoxOverScreen) {
    struct Row {
        int key;
        uint32_t flags;
        int32_t answer;
    } table[] = {
        {KEY_ENTER, 0x10000, -1},
        {KEY_ENTER_PAD, 0x90000, -1},
        {KEY_ESC, 0x150000, 0},
    };
    for (const Row& row : table) {
        fake.script = tapAt(row.key, 3);
        fake.waits = 0;
        int32_t answer = 99;
        overScreen([&] { answer = xoguiMessageBoxYesNo(guiStyleNormal, "Question", row.flags, "Sure?"); });
        EXPECT_EQ(answer, row.answer) << row.key;
    }
}

TEST_F(DialogScreenTest, ModalBoxFreezesScreenBelow) {
    for (uint32_t flags : {0x10000u, 0x150000u}) {
        below = Below{};
        fake.script = tapAt(KEY_ENTER, 6);
        fake.waits = 0;
        overScreen([&] { xoguiMessageBox(guiStyleNormal, "OK", nullptr, flags, "Hello"); });
        bool modal = flags & XOGUI_WINDOW_MODAL;
        // The first update opened the box; what follows came through it.
        EXPECT_EQ(below.updates > 1, !modal) << std::hex << flags;
        EXPECT_EQ(below.drawsUnderBox > 0, !modal) << std::hex << flags;
        EXPECT_EQ(below.erasesUnderBox > 0, !modal) << std::hex << flags;
        EXPECT_GT(below.ticks, 0) << std::hex << flags;
        // Once the box has gone, the screen below is drawn again, frozen or not.
        EXPECT_GT(below.draws, below.drawsUnderBox) << std::hex << flags;
    }
}

// What each page shows at the centre of the screen, where the box stood.
std::vector<int> pageCentres() {
    std::vector<int> v;
    for (int p = 0; p < fake.pageCount; ++p) v.push_back(getpixel(fake.pages[p], 320, 240));
    return v;
}

// The work a box's answer or a closing button starts finds every page
// showing the screen below again, not the box: a message box answered, and a
// button that closes its dialog, whose action runs while its dialog ends.
TEST_F(DialogScreenTest, WorkAfterABoxFindsItGoneFromEveryPage) {
    static std::vector<int> seen;
    static bool hiddenWhenActing = false;
    xoguiButtonAction act = [](xoguiComponent*, intptr_t, xoguiEventInfo*) -> xoError {
        seen = pageCentres();
        hiddenWhenActing = screenTop() && screenTop()->hidden;
        return XO_OK;
    };
    for (int pages : {1, 2, 3}) {
        for (bool menu : {false, true}) {
            SCOPED_TRACE(std::to_string(pages) + (menu ? " pages, a menu's button" : " pages, a message box"));
            below = Below{};
            below.paints = true;
            usePages(pages);
            for (int p = 0; p < pages; ++p) clear_to_color(fake.pages[p], BACKDROP);
            seen.clear();
            hiddenWhenActing = false;
            fake.waits = 0;
            std::vector<int> during;
            fake.script = [&during](int pass) {
                fake.raw.key[KEY_ENTER] = pass == 6 ? 1 : 0;
                if (pass == 5) during = pageCentres();
            };
            xoguiList list{};
            xoguiWindow* w = nullptr;
            if (menu) {
                // A grey box over the centre with one button that closes it on Enter.
                ASSERT_GE(xoguiListInit(&list, guiStyleNormal), 0);
                xoguiButton* b = nullptr;
                ASSERT_GE(xoguiButtonCreateText(&b, guiStyleNormal, 0, 0, act, 0, "Act", 1, -1, 0, 0, 19, 4, nullptr,
                                                nullptr, XOGUI_FLAG_CLOSES_DIALOG),
                          0);
                xoguiListAddButton(&list, b);
                xoguiKeyShortcut* k = nullptr;
                ASSERT_GE(xoguiKeyShortcutCreate(&k, guiStyleNormal, KEY_ENTER, 0x1F, 3, -1, &b->base, 0, 0), 0);
                xoguiListAddKeyShortcut(&list, k);
                ASSERT_GE(xoguiWindowCreateBlank(&w, &list, guiStyleNormal, 270, 200, 100, 80, 0), 0);
                overScreen([&] { xoguiRunDialog(w, 0); });
            } else {
                overScreen([&] {
                    xoguiMessageBox(guiStyleNormal, "OK", nullptr, 0x10000, "Hello");
                    seen = pageCentres();
                });
            }
            if (w) xoguiWindowFree(w);
            if (menu) {
                xoguiListDestroy(&list);
                EXPECT_TRUE(hiddenWhenActing);
            }
            // The box was on every page before its answer.
            for (int c : during) EXPECT_NE(c, BACKDROP);
            EXPECT_EQ(during.size(), static_cast<size_t>(pages));
            EXPECT_EQ(seen, std::vector<int>(static_cast<size_t>(pages), BACKDROP));
        }
    }
}

// Frames after which the box on top had marked itself still.
int stillFrames = 0;
void endFrameNotingStill() {
    fakeEndFrame();
    if (screenIsDialog(screenTop()) && screenIsMarkedStill(screenTop())) ++stillFrames;
}
const ScreenPlatform stillPlatform = {fakeSleep,    fakeBeginFrame, endFrameNotingStill, fakePageCount,
                                      fakeRetarget, fakeSound,      fakeWaitForTick,     nullptr};

TEST_F(DialogScreenTest, ABoxKeepsStillWhenOnlyInputCouldChangeIt) {
    struct Row {
        const char* what;
        uint32_t flags;
        bool belowStill;
        int heldKey;  // held while the box is up, 0 none
        int pages;
        bool still;
    } table[] = {
        {"over a still screen", 0x10000, true, 0, 1, true},
        {"over a still screen, three pages", 0x10000, true, 0, 3, true},
        {"over a screen that moves", 0x10000, false, 0, 1, false},
        {"modal, over a screen that moves", 0x150000, false, 0, 1, true},
        {"showing the debug text", 0x150000, false, KEY_TAB, 1, false},
    };
    screenTestUsePlatform(&stillPlatform);
    for (const Row& row : table) {
        SCOPED_TRACE(row.what);
        below = Below{};
        below.still = row.belowStill;
        usePages(row.pages);
        stillFrames = 0;
        fake.waits = 0;
        screenPendingTicks = 0;
        fake.script = [&row](int pass) {
            fake.raw.key[KEY_ENTER] = pass == 40 ? 1 : 0;
            if (row.heldKey) fake.raw.key[row.heldKey] = pass < 40 ? 1 : 0;
        };
        overScreen([&] { xoguiMessageBox(guiStyleNormal, "OK", nullptr, row.flags, "Hello"); });
        // Settled within a few frames, still from then on until the answer.
        if (row.still) EXPECT_GT(stillFrames, 30);
        else EXPECT_EQ(stillFrames, 0);
    }
}

TEST_F(DialogScreenTest, PointerClickAnswers) {
    // Yes/No/Cancel, centred: buttons 68, 60 and 84 wide with 10 between.
    // The box is 34 + 242 wide; its buttons sit 17 in, 41 down.
    const int boxW = 242 + 34, boxH = 8 + 22 + 50;
    const int x0 = (640 - boxW) / 2 + 17, y0 = (480 - boxH) / 2 + 41 + 11;
    struct Row {
        int x;
        int32_t answer;
    } table[] = {{x0 + 34, XOGUI_ID_AFFIRMATIVE}, {x0 + 78 + 30, XOGUI_ID_MIDDLE}, {x0 + 148 + 40, XOGUI_ID_NEGATIVE}};
    for (const Row& row : table) {
        fake.waits = 0;
        fake.script = [&](int pass) { pointer(row.x, y0, pass == 3 ? 1 : 0); };
        int32_t answer = 0;
        overScreen([&] { answer = xoguiMessageBoxYesNoCancel(guiStyleNormal, nullptr, 0x10000, "Save?"); });
        EXPECT_EQ(answer, row.answer) << row.x;
    }
}

TEST_F(DialogScreenTest, QuitRequestEndsOnlyNonCriticalBoxes) {
    screenQuitRequest = -1;
    fake.script = tapAt(KEY_ENTER, 20);
    EXPECT_EQ(xoguiMessageBoxYesNo(guiStyleNormal, nullptr, 0x10000, "Normal"), 0);
    EXPECT_LT(fake.waits, 5);
    fake.waits = 0;
    EXPECT_EQ(xoguiMessageBoxYesNo(guiStyleNormal, nullptr, 0x90000, "Critical"), -1);
    EXPECT_GE(fake.waits, 20);
}

TEST_F(DialogScreenTest, BoxesNest) {
    std::vector<int> depth;
    int32_t inner = 0;
    // The outer box's button opens the inner one.
    static std::function<void()> onClick;
    onClick = [&] {
        int d = 0;
        for (ScreenNode* n = screenStackTop; n; n = n->below) ++d;
        depth.push_back(d);
        fake.waits = 0;
        fake.script = tapAt(KEY_ESC, 3);
        inner = xoguiMessageBoxYesNo(guiStyleNormal, nullptr, 0x10000, "Inner");
        fake.waits = 0;
        fake.script = [](int) { std::memset(fake.raw.key, 0, sizeof fake.raw.key); };
    };
    xoguiButtonAction action = [](xoguiComponent*, intptr_t, xoguiEventInfo*) -> xoError {
        onClick();
        return XO_OK;
    };
    xoguiList list{};
    ASSERT_GE(xoguiListInit(&list, guiStyleNormal), 0);
    xoguiButton* b = nullptr;
    ASSERT_GE(xoguiButtonCreateText(&b, guiStyleNormal, 0, 0, action, 5, "Open", 1, -1, 0, 0, 19, 4, nullptr, nullptr,
                                    XOGUI_FLAG_CLOSES_DIALOG),
              0);
    xoguiListAddButton(&list, b);
    xoguiKeyShortcut* k = nullptr;
    ASSERT_GE(xoguiKeyShortcutCreate(&k, guiStyleNormal, KEY_O, 0x1F, 3, -1, &b->base, 0, 0), 0);
    xoguiListAddKeyShortcut(&list, k);
    xoguiWindow* w = nullptr;
    ASSERT_GE(xoguiDialogCreate(&w, &list, "Outer", guiStyleNormal, 1, -1, 0, 0, 16, 16, nullptr, 0x10000), 0);
    fake.script = tapAt(KEY_O, 2);
    ASSERT_GE(xoguiRunDialog(w, 0), 0);
    EXPECT_EQ(depth, std::vector<int>{1});
    EXPECT_EQ(inner, 0);
    EXPECT_EQ(list.lastActivated, b->base);
    EXPECT_EQ(screenStackTop, nullptr);
    xoguiWindowFree(w);
    xoguiListDestroy(&list);
}

TEST_F(DialogScreenTest, LeavingCancelsTitleBarDrag) {
    // Grab the title bar, then answer with Enter while still holding it.
    const int h = 8 + 22 + 50 + 10;
    const int top = (480 - h) / 2;
    fake.script = [&](int pass) {
        pointer(320 + (pass > 2 ? 5 : 0), top + 4, pass >= 2 ? 1 : 0);
        key(KEY_ENTER, pass == 5);
    };
    xoguiMessageBox(guiStyleNormal, "OK", "Dragged", 0x10000, "Text");
    EXPECT_EQ(guiStyleNormal->dragSource, nullptr);
}

TEST_F(DialogScreenTest, PressOutsideEndsWhenAsked) {
    for (uint32_t flags : {0x10000u, 0x30000u}) {
        xoguiWindow* w = nullptr;
        ASSERT_GE(xoguiWindowCreateBlank(&w, nullptr, guiStyleNormal, 0, 0, 100, 50, flags), 0);
        fake.waits = 0;
        fake.script = [](int pass) {
            pointer(5, 5, pass == 2 ? 1 : 0);
            if (pass == 10) screenQuitRequest = -1;
        };
        ASSERT_GE(xoguiRunDialog(w, 0), 0);
        screenQuitRequest = 0;
        EXPECT_EQ(fake.waits < 5, (flags & XOGUI_WINDOW_CLOSE_ON_OUTSIDE_PRESS) != 0) << std::hex << flags;
        xoguiWindowFree(w);
    }
}

namespace {

// The passes at which the screen under a box was asked to draw itself whole.
std::vector<int> wholeRedraws;
int scriptPass = 0;
xoError belowDrawWhole(ScreenNode* node) {
    screenUpdateRedrawFlags(node);
    if (screenRedrawRequested(node)) wholeRedraws.push_back(scriptPass);
    return XO_OK;
}
const ScreenOps belowWholeOps = {belowEnter, screenNoOp, belowTick, belowUpdate, belowErase, belowDrawWhole};

}  // namespace

// Tab prints the debug text over what lies under a box; once Tab is let go
// that is drawn again, so no text is left behind.
TEST_F(DialogScreenTest, DebugTextGoesWhenTabIsLetGo) {
    wholeRedraws.clear();
    fake.script = [](int pass) {
        scriptPass = pass;
        fake.raw.key[KEY_TAB] = pass >= 4 && pass < 8 ? 1 : 0;
        fake.raw.key[KEY_ENTER] = pass == 14 ? 1 : 0;
    };
    below.openBox = [] { xoguiMessageBox(guiStyleNormal, "OK", nullptr, 0x10000, "Hello"); };
    ASSERT_GE(screenRun(&belowWholeOps, nullptr), 0);
    bool afterTab = false;
    for (int pass : wholeRedraws) afterTab |= pass >= 8 && pass < 14;
    EXPECT_TRUE(afterTab);
}

namespace {

// A control of the box whose action takes a while: N goes down on the
// keyboard while it runs.
xoError nGoesDownMeanwhile(xoguiComponent*, intptr_t, xoguiEventInfo*) {
    fakeKeyGoesDown(KEY_N);
    return XO_OK;
}

}  // namespace

// A key that goes down while a control of the box acts is pressed at the
// next pass: here N, which closes the box.
TEST_F(DialogScreenTest, AKeyThatGoesDownWhileAControlActsIsStillPressed) {
    xoguiList list{};
    ASSERT_GE(xoguiListInit(&list, guiStyleNormal), 0);
    xoguiButton* b = nullptr;
    ASSERT_GE(xoguiButtonCreateText(&b, guiStyleNormal, 0, 0, nullptr, 0, "No", 1, -1, 0, 0, 19, 4, nullptr, nullptr,
                                    XOGUI_FLAG_CLOSES_DIALOG),
              0);
    xoguiListAddButton(&list, b);
    const xoguiKeyShortcutCallback cb = nGoesDownMeanwhile;
    xoguiKeyShortcut* k = nullptr;
    ASSERT_GE(xoguiKeyShortcutCreate(&k, guiStyleNormal, KEY_F11, 0x1F, XOGUI_TRIGGER_PRESSED, 0, &cb, 0, 0), 0);
    xoguiListAddKeyShortcut(&list, k);
    k = nullptr;
    ASSERT_GE(xoguiKeyShortcutCreate(&k, guiStyleNormal, KEY_N, 0x1F, XOGUI_TRIGGER_PRESSED, -1, &b->base, 0, 0), 0);
    xoguiListAddKeyShortcut(&list, k);
    xoguiWindow* w = nullptr;
    ASSERT_GE(xoguiDialogCreate(&w, &list, "Box", guiStyleNormal, 1, -1, 0, 0, 16, 16, nullptr, 0x10000), 0);
    fake.script = [](int pass) { fake.raw.key[KEY_F11] = pass == 2 ? 1 : 0; };
    ASSERT_GE(xoguiRunDialog(w, 0), 0);
    EXPECT_EQ(list.lastActivated, b->base);
    EXPECT_LT(fake.waits, 10);
    xoguiWindowFree(w);
    xoguiListDestroy(&list);
}
