// The title screen without a window: the boards' waits and states, the
// menu swap, the super-fowl charge and throws, and leaving.
#include <allegro.h>
#include <allegro/internal/aintern.h>
#include <gtest/gtest.h>

#include <vector>

#include "frontend/frontend.h"
#include "frontend/quit_transition.h"
#include "frontend/title.h"
#include "shell/display.h"
#include "shell/settings.h"
#include "tests/xogui/gui_screen_fixture.h"

namespace {

using guiscreen::GuiScreenFixture;

class TitleScreenTest : public GuiScreenFixture {
protected:
    void SetUp() override {
        GuiScreenFixture::SetUp();
        // The screen draws where the GUI styles draw.
        displayDrawTarget = guiscreen::fake.pages[0];
        ASSERT_EQ(frontendInit(), 0);
        node = ScreenNode();
        node.ops = &frontendScreenOps;
        screenStackTop = &node;
        ASSERT_EQ(frontendScreenOps.enter(&node), 0);
    }
    void TearDown() override {
        screenStackTop = nullptr;
        frontendShutdown();
        displayDrawTarget = nullptr;
        fastexit = 0;
        GuiScreenFixture::TearDown();
    }
    // One update of n ticks after a poll of the scripted input.
    void tick(int32_t n = 1) {
        xoPollInput();
        ASSERT_EQ(frontendScreenOps.update(&node, n), 0);
    }
    std::vector<int32_t> states(int32_t first) const {
        std::vector<int32_t> out;
        for (int32_t i = first; i < first + BOARDS_PER_MENU; ++i) out.push_back(frontendBoards[i].state);
        return out;
    }
    // Ticks until the board reaches the state; -1 if it never does.
    int32_t ticksUntil(int32_t board, int32_t state, int32_t limit = 400) {
        for (int32_t t = 1; t <= limit; ++t) {
            tick();
            if (frontendBoards[board].state == state) return t;
        }
        return -1;
    }
    // One frame on the current page of the fake display, then the flip.
    void drawPage() {
        displayDrawTarget = guiscreen::fake.pages[guiscreen::fake.page];
        ASSERT_EQ(frontendScreenOps.erase(&node), 0);
        ASSERT_EQ(frontendScreenOps.draw(&node), 0);
        guiscreen::fakeEndFrame();
        guiscreen::fakeRetarget();
    }
    bool buttonsEnabled(int32_t board) const {
        xoguiComponent* c = xoguiListFirst(&frontendBoards[board].components);
        return c && c->enabled;
    }
    ScreenNode node{};
};

TEST_F(TitleScreenTest, OnEntryTheMainMenuWaitsToRiseBoardAfterBoard) {
    // U = 9 by default: 2, U + 2, ... 5U + 2.
    const int32_t waits[BOARDS_PER_MENU] = {2, 11, 20, 29, 38, 47};
    for (int32_t i = 0; i < BOARDS_PER_MENU; ++i) {
        EXPECT_EQ(frontendBoards[i].state, BOARD_WAIT_RISE) << i;
        EXPECT_EQ(frontendBoards[i].wait, waits[i]) << i;
        EXPECT_EQ(frontendBoards[i].y, 425) << i;
        EXPECT_FALSE(buttonsEnabled(i) && xoguiListCount(&frontendBoards[i].components)) << i;
        EXPECT_EQ(frontendBoards[BOARD_SELECT_TITLE + i].state, BOARD_HIDDEN) << i;
    }
    EXPECT_EQ(frontendBoards[BOARD_MAIN_TITLE].x, 337 - 153);
    EXPECT_EQ(frontendBoards[BOARD_MAIN_TITLE].targetY, 10);
    EXPECT_EQ(frontendCurrentMenu, MENU_MAIN);
    // The last board starts rising 47 ticks after entry.
    EXPECT_EQ(ticksUntil(BOARD_HELP_EXIT, BOARD_RISING), 47);
}

TEST_F(TitleScreenTest, BoardStepTable) {
    struct Case {
        const char* what;
        int32_t state, y, wait, n;
        int32_t wantState, wantY, wantWait;
    } cases[] = {
        {"waiting to rise counts down", BOARD_WAIT_RISE, 425, 5, 2, BOARD_WAIT_RISE, 425, 3},
        {"waiting to rise ends at 0", BOARD_WAIT_RISE, 425, 2, 2, BOARD_RISING, 425, 0},
        {"waiting to rise ends below 0", BOARD_WAIT_RISE, 425, 1, 3, BOARD_RISING, 425, -2},
        {"rising moves by speed x n", BOARD_RISING, 425, 0, 2, BOARD_RISING, 393, 0},
        {"rising stops at its target", BOARD_RISING, 120, 0, 1, BOARD_SHOWN, 115, 0},
        {"rising lands exactly", BOARD_RISING, 131, 0, 1, BOARD_SHOWN, 115, 0},
        {"shown stays", BOARD_SHOWN, 115, 0, 9, BOARD_SHOWN, 115, 0},
        {"waiting to sink counts down", BOARD_WAIT_SINK, 115, 12, 6, BOARD_WAIT_SINK, 115, 6},
        {"waiting to sink ends", BOARD_WAIT_SINK, 115, 6, 6, BOARD_SINKING, 115, 0},
        {"sinking moves down", BOARD_SINKING, 115, 0, 1, BOARD_SINKING, 131, 0},
        {"sinking stops at the start", BOARD_SINKING, 420, 0, 1, BOARD_HIDDEN, 425, 0},
        {"hidden stays", BOARD_HIDDEN, 425, 0, 5, BOARD_HIDDEN, 425, 0},
    };
    for (const Case& c : cases) {
        FrontendBoard& b = frontendBoards[BOARD_PLAY];
        b.state = c.state;
        b.y = c.y;
        b.wait = c.wait;
        frontendBoardStep(&b, c.n);
        EXPECT_EQ(b.state, c.wantState) << c.what;
        EXPECT_EQ(b.y, c.wantY) << c.what;
        EXPECT_EQ(b.wait, c.wantWait) << c.what;
        xoRect r;
        xoguiWindowGetRect(b.window, &r);
        EXPECT_EQ(r.y, b.y) << c.what;
        bool visible = c.wantState != BOARD_HIDDEN && c.wantState != BOARD_WAIT_RISE;
        EXPECT_EQ(frontendBoardVisible(&b), visible) << c.what;
    }
}

TEST_F(TitleScreenTest, ButtonsWorkOnlyOnShownBoards) {
    EXPECT_FALSE(buttonsEnabled(BOARD_PLAY));
    ASSERT_GT(ticksUntil(BOARD_PLAY, BOARD_RISING), 0);
    EXPECT_FALSE(buttonsEnabled(BOARD_PLAY));
    ASSERT_GT(ticksUntil(BOARD_PLAY, BOARD_SHOWN), 0);
    EXPECT_TRUE(buttonsEnabled(BOARD_PLAY));
    frontendSinkMainMenu();
    EXPECT_FALSE(buttonsEnabled(BOARD_PLAY));
}

TEST_F(TitleScreenTest, PlayAndBackSwapTheMenus) {
    ASSERT_GT(ticksUntil(BOARD_HELP_EXIT, BOARD_SHOWN), 0);
    frontendSinkMainMenu();
    // Bottom board first, D = 6 ticks apart.
    const int32_t waits[BOARDS_PER_MENU] = {30, 24, 18, 12, 6, 0};
    EXPECT_EQ(states(BOARD_MAIN_TITLE), std::vector<int32_t>(6, BOARD_WAIT_SINK));
    for (int32_t i = 0; i < BOARDS_PER_MENU; ++i) EXPECT_EQ(frontendBoards[i].wait, waits[i]) << i;

    ASSERT_GT(ticksUntil(BOARD_MAIN_TITLE, BOARD_HIDDEN), 0);
    EXPECT_EQ(frontendCurrentMenu, MENU_PLAY);
    EXPECT_EQ(states(BOARD_MAIN_TITLE), std::vector<int32_t>(6, BOARD_HIDDEN));
    const int32_t rise[BOARDS_PER_MENU] = {25, 34, 43, 52, 61, 70};
    for (int32_t i = 0; i < BOARDS_PER_MENU; ++i) {
        EXPECT_EQ(frontendBoards[BOARD_SELECT_TITLE + i].state, BOARD_WAIT_RISE) << i;
        EXPECT_EQ(frontendBoards[BOARD_SELECT_TITLE + i].wait, rise[i]) << i;
    }
    // The select-level title rises 25 ticks after the main title sank.
    EXPECT_EQ(ticksUntil(BOARD_SELECT_TITLE, BOARD_RISING), 25);
    ASSERT_GT(ticksUntil(BOARD_LOAD_OWN, BOARD_SHOWN), 0);
    EXPECT_EQ(states(BOARD_SELECT_TITLE), std::vector<int32_t>(6, BOARD_SHOWN));
    EXPECT_EQ(frontendBoards[BOARD_BACK].y, 73);

    frontendSinkPlayMenu();
    ASSERT_GT(ticksUntil(BOARD_SELECT_TITLE, BOARD_HIDDEN), 0);
    EXPECT_EQ(frontendCurrentMenu, MENU_MAIN);
    EXPECT_EQ(frontendBoards[BOARD_MAIN_TITLE].wait, 25);
    EXPECT_EQ(frontendBoards[BOARD_HELP_EXIT].wait, 70);
}

TEST_F(TitleScreenTest, SuperFowlChargeInAndStop) {
    EXPECT_EQ(frontendSuperFowl.pockletX, 670);
    EXPECT_EQ(frontendSuperFowl.duckX, -167);
    int32_t arrived = -1;
    for (int32_t t = 1; t <= 40 && arrived < 0; ++t) {
        tick();
        if (frontendSuperFowl.pockletCharge == FOWL_ARRIVED) arrived = t;
        else EXPECT_EQ(frontendSuperFowl.pockletX, 670 - 16 * t);
    }
    EXPECT_EQ(arrived, 22);
    EXPECT_EQ(frontendSuperFowl.pockletX, 333);
    EXPECT_EQ(frontendSuperFowl.duckX, 170);
    EXPECT_EQ(frontendSuperFowl.duckCharge, FOWL_ARRIVED);
    // Key Z brings them in again.
    key(KEY_Z, true);
    tick();
    key(KEY_Z, false);
    EXPECT_EQ(frontendSuperFowl.pockletCharge, FOWL_CHARGING);
    EXPECT_GT(frontendSuperFowl.pockletX, 600);
}

TEST_F(TitleScreenTest, ClicksOnTheSuperFowlThrow) {
    for (int i = 0; i < 30; ++i) tick();
    ASSERT_EQ(frontendSuperFowl.pockletCharge, FOWL_ARRIVED);
    BITMAP* pocklet = static_cast<BITMAP*>(frontendData[FRONTDATA_SUPERPOCKLET].dat);
    BITMAP* duck = static_cast<BITMAP*>(frontendData[FRONTDATA_SUPERDUCK].dat);
    // A transparent and a drawn pixel inside each hit area.
    auto find = [](BITMAP* b, int x0, int y0, int w, int h, bool drawn, int* fx, int* fy) {
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x)
                if ((getpixel(b, x, y) != 0) == drawn) {
                    *fx = x;
                    *fy = y;
                    return true;
                }
        return false;
    };
    int px, py, tx, ty, dx, dy;
    ASSERT_TRUE(find(pocklet, 82, 25, 50, 99, true, &px, &py));
    ASSERT_TRUE(find(pocklet, 82, 25, 50, 99, false, &tx, &ty));
    ASSERT_TRUE(find(duck, 0, 17, 43, 78, true, &dx, &dy));
    auto click = [&](int x, int y) {
        pointer(x, y, 1);
        tick();
        pointer(x, y, 0);
        tick(0);
    };
    click(333 + tx, 285 + ty);
    EXPECT_FALSE(frontendThrown[0].active) << "a transparent pixel throws nothing";
    click(333 + px, 285 + py);
    ASSERT_TRUE(frontendThrown[0].active);
    EXPECT_EQ(frontendThrown[0].vx, 4);
    EXPECT_EQ(frontendThrown[0].vy, 2);
    // It started at (333 + 83, 285 + 28) and moved once: 5 x (4, 2).
    EXPECT_EQ(frontendThrown[0].x, 333 + 83 + 20);
    EXPECT_EQ(frontendThrown[0].y, 285 + 28 + 10);
    int32_t x = frontendThrown[0].x;
    click(333 + px, 285 + py);
    EXPECT_EQ(frontendThrown[0].x, x + 20) << "no second throw while the first flies";
    // The duck can still throw.
    click(170 + dx, 304 + dy);
    ASSERT_TRUE(frontendThrown[1].active);
    EXPECT_EQ(frontendThrown[1].vx, -3);
    EXPECT_EQ(frontendThrown[1].x, 170 + 21 - 15);
    // Both fall off the bottom of the screen.
    for (int i = 0; i < 30; ++i) tick();
    EXPECT_FALSE(frontendThrown[0].active);
    EXPECT_FALSE(frontendThrown[1].active);
}

TEST_F(TitleScreenTest, DrawsTheBoardsOverTheBackground) {
    for (int i = 0; i < 120; ++i) tick();
    ASSERT_EQ(frontendBoards[BOARD_HELP_EXIT].state, BOARD_SHOWN);
    ASSERT_EQ(frontendScreenOps.draw(&node), 0);
    BITMAP* background = static_cast<BITMAP*>(frontendData[FRONTDATA_BACKGROUND].dat);
    // Sky at the corner, a board under the pole's top, the logo on the title board.
    EXPECT_EQ(getpixel(guiscreen::fake.pages[0], 2, 2), getpixel(background, 2, 2));
    int differs = 0;
    for (int x = 200; x < 480; x += 7)
        if (getpixel(guiscreen::fake.pages[0], x, 40) != getpixel(background, x, 40)) ++differs;
    EXPECT_GT(differs, 30);
}

// Once everything has stopped, both flipped pages show the boards with the
// logo, and further frames leave the pages as they are.
TEST_F(TitleScreenTest, AStillTitleIsOnBothPagesAndIsNotDrawnAgain) {
    usePages(2);
    for (int i = 0; i < 400; ++i) tick();
    ASSERT_EQ(frontendBoards[BOARD_HELP_EXIT].state, BOARD_SHOWN);
    ASSERT_EQ(frontendSuperFowl.pockletCharge, FOWL_ARRIVED);
    auto frame = [this]() { drawPage(); };
    for (int i = 0; i < 6; ++i) frame();
    BITMAP* const* pages = guiscreen::fake.pages;
    BITMAP* background = static_cast<BITMAP*>(frontendData[FRONTDATA_BACKGROUND].dat);
    int differs = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) ASSERT_EQ(getpixel(pages[0], x, y), getpixel(pages[1], x, y)) << x << "," << y;
    for (int x = 200; x < 480; x += 7)
        if (getpixel(pages[1], x, 40) != getpixel(background, x, 40)) ++differs;
    EXPECT_GT(differs, 30) << "the title board lacks its logo";
    putpixel(pages[0], 2, 2, 7);
    putpixel(pages[1], 2, 2, 7);
    for (int i = 0; i < 4; ++i) frame();
    EXPECT_EQ(getpixel(pages[0], 2, 2), 7);
    EXPECT_EQ(getpixel(pages[1], 2, 2), 7);
}

// The rows, in bands of 16, where two pictures differ.
std::vector<int> changedBands(BITMAP* a, BITMAP* b) {
    std::vector<int> bands;
    for (int y0 = 0; y0 < 480; y0 += 16) {
        bool differs = false;
        for (int y = y0; y < y0 + 16 && !differs; ++y)
            for (int x = 0; x < 640 && !differs; ++x) differs = getpixel(a, x, y) != getpixel(b, x, y);
        if (differs) bands.push_back(y0);
    }
    return bands;
}

// Once the title marks itself still, the loop drops its ticks: anything that
// would still move then freezes unseen. Here its ticks run on long after the
// mark, and neither the frames drawn meanwhile nor the title drawn afresh
// differ from what was on the pages at the mark.
TEST_F(TitleScreenTest, NothingMovesOnceTheTitleIsStill) {
    usePages(2);
    static int32_t stillFrames;
    static BITMAP* atMark[2];
    stillFrames = 0;
    atMark[0] = create_bitmap_ex(8, 640, 480);
    atMark[1] = create_bitmap_ex(8, 640, 480);
    // Each wait for input comes after a frame that marked the title still;
    // input "comes" at once, so the ticks go on.
    static ScreenNode* title;
    title = &node;
    ScreenPlatform platform = guiscreen::fakePlatform;
    // The frames switch the palette and the page drawn on, as the display's do.
    platform.endFrame = []() {
        displayDeferredPaletteSwitch();
        guiscreen::fakeEndFrame();
        displayDrawTarget = guiscreen::fake.pages[guiscreen::fake.page];
    };
    platform.waitForInput = [](int32_t) -> int32_t {
        if (stillFrames++ == 0)
            for (int p = 0; p < 2; ++p) blit(guiscreen::fake.pages[p], atMark[p], 0, 0, 0, 0, 640, 480);
        if (stillFrames > 900) title->done = -1;
        return 1;
    };
    screenTestUsePlatform(&platform);
    ASSERT_EQ(screenLoop(&node), 0);
    screenTestUsePlatform(&guiscreen::fakePlatform);
    ASSERT_GT(stillFrames, 900) << "the title never kept still after " << guiscreen::fake.frames << " frames";
    EXPECT_EQ(frontendBoards[BOARD_HELP_EXIT].state, BOARD_SHOWN);
    node.done = 0;
    for (int p = 0; p < 2; ++p)
        EXPECT_EQ(changedBands(atMark[p], guiscreen::fake.pages[p]), std::vector<int>()) << "page " << p;
    for (int p = 0; p < 2; ++p) {
        screenInvalidate(&node);
        drawPage();
    }
    for (int p = 0; p < 2; ++p)
        EXPECT_EQ(changedBands(atMark[p], guiscreen::fake.pages[p]), std::vector<int>()) << "drawn afresh, page " << p;
    destroy_bitmap(atMark[0]);
    destroy_bitmap(atMark[1]);
}

// Through the real presentation of the back buffer: a still title puts
// nothing on view, while a highlight under the pointer and the boards of a
// menu change put on view what they touch, every frame they change.
TEST_F(TitleScreenTest, OnlyWhatChangedIsPutOnView) {
    static std::vector<DisplayRect> shown;
    shown.clear();
    const int32_t mode = renderingtype;
    const int vsyncBefore = _wait_for_vsync;
    _wait_for_vsync = 0;  // no display to wait for
    renderingtype = DISPLAY_MODE_DOUBLE_BUFFER;
    displayBackBuffer = guiscreen::fake.pages[0];
    ASSERT_EQ(displayCreatePresentedCopy(), XO_OK);
    displaySetPresentHook([](const DisplayRect& r) { shown.push_back(r); });
    auto frame = [this]() {
        shown.clear();
        tick();
        displayDrawTarget = displayBackBuffer;
        displayBeginFrame();
        EXPECT_EQ(frontendScreenOps.erase(&node), 0);
        EXPECT_EQ(frontendScreenOps.draw(&node), 0);
        displayEndFrame();
        return shown;
    };
    auto covers = [](const std::vector<DisplayRect>& rects, int32_t x, int32_t y) {
        for (const DisplayRect& r : rects)
            if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h) return true;
        return false;
    };
    for (int i = 0; i < 400; ++i) tick();
    ASSERT_EQ(frontendBoards[BOARD_HELP_EXIT].state, BOARD_SHOWN);
    EXPECT_EQ(frame().size(), 1u) << "the first frame shows everything";
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(frame().empty()) << "a still title, frame " << i;

    // The pointer over the Play button lights it.
    const int32_t px = 337 + frontendboardplaypos.x + frontendboardplaybuttonplay.x + 12;
    const int32_t py = frontendboardplaypos.y + frontendboardplaybuttonplay.y + 10;
    pointer(px, py, 0);
    std::vector<DisplayRect> lit;
    for (int i = 0; i < 3 && lit.empty(); ++i) lit = frame();
    ASSERT_FALSE(lit.empty()) << "the highlight was not put on view";
    EXPECT_TRUE(covers(lit, px, py));
    int64_t area = 0;
    for (const DisplayRect& r : lit) area += static_cast<int64_t>(r.w) * r.h;
    EXPECT_LT(area, 640 * 480 / 8) << "a highlight puts a small part on view";
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_TRUE(frame().empty()) << "the highlight stays as it is";

    // Play lets the main menu sink: every frame until it is gone shows it.
    pointer(600, 20, 0);
    frontendSinkMainMenu();
    int32_t moving = 0;
    for (int i = 0; i < 30; ++i) moving += !frame().empty();
    EXPECT_GE(moving, 25);

    displaySetPresentHook(nullptr);
    displayDestroyPresentedCopy();
    displayBackBuffer = nullptr;
    renderingtype = mode;
    _wait_for_vsync = vsyncBefore;
}

// Tab shows the debug text over a still title; once it is let go, both
// pages show the title as it was before.
TEST_F(TitleScreenTest, DebugTextGoesWhenTabIsLetGo) {
    usePages(2);
    for (int i = 0; i < 400; ++i) tick();
    ASSERT_EQ(frontendSuperFowl.pockletCharge, FOWL_ARRIVED);
    auto frame = [this]() {
        tick();
        drawPage();
    };
    for (int i = 0; i < 6; ++i) frame();
    BITMAP* const* pages = guiscreen::fake.pages;
    BITMAP* still = create_bitmap_ex(8, 640, 480);
    blit(pages[0], still, 0, 0, 0, 0, 640, 480);
    auto differing = [&](BITMAP* page) {
        int n = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) n += getpixel(page, x, y) != getpixel(still, x, y);
        return n;
    };
    guiscreen::GuiScreenFixture::key(KEY_TAB, true);
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_GT(differing(pages[0]) + differing(pages[1]), 100) << "no debug text";
    guiscreen::GuiScreenFixture::key(KEY_TAB, false);
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(differing(pages[0]), 0);
    EXPECT_EQ(differing(pages[1]), 0);
    destroy_bitmap(still);
}

TEST_F(TitleScreenTest, AQuitRequestRunsTheTransitionAndLeaves) {
    quitTransitionReset();
    screenStackTop = nullptr;
    int frames = 0;
    guiscreen::fake.script = [&frames](int pass) {
        if (pass == 20) screenQuitRequest = -1;
        frames = pass;
    };
    ASSERT_EQ(screenRun(&frontendScreenOps, nullptr), 0);
    EXPECT_EQ(screenQuitRequest, -1);
    // The transition took its 60 updates after the request.
    EXPECT_GE(frames, 20 + 59);
    EXPECT_EQ(quitTransitionCountdown(), -1);
}

}  // namespace
