// Windows and dialogs: positions, sizes and cuts.
#include <string>

#include "tests/xogui/xogui_fixture.h"

using namespace guitest;

namespace {

// Fixture giving each test an initialised empty list on the shared gui instance, destroyed after
// the test.
class WindowTest : public GuiFixture {
protected:
    xoguiList list{};
    void SetUp() override {
        GuiFixture::SetUp();
        ASSERT_GE(xoguiListInit(&list, gui), 0);
    }
    void TearDown() override {
        xoguiListDestroy(&list);
        GuiFixture::TearDown();
    }
};

// Three pages and the instance for the open hook, which is passed only the window; the test fills
// them before setting the hook.
BITMAP* pages[3];
xoguiInstance* hookGui;
// Puts a window on every page, as the program's open hook does.
void openOnEveryPage(xoguiWindow* w) {
    // For each page the current page and target are set first, so the background save and the blit
    // both go to that page; those saved backgrounds are what a later move restores.
    for (int p = 0; p < 3; ++p) {
        xoguiSetCurrentPage(hookGui, p);
        xoguiSetTarget(hookGui, pages[p]);
        xoguiWindowSaveBackground(w);
        xoguiWindowBlit(w);
    }
}

}  // namespace

// With XOGUI_WINDOW_CENTRE the given x and y are offsets from the centred place: a 200 by 100
// window centres at (220, 190) on 640 by 480, and (10, -5) moves it to (230, 185); without the
// flag the position is kept as given.
TEST_F(WindowTest, CentredPosition) {
    struct Row {
        int32_t x, y, ex, ey;
        uint32_t flags;
    } table[] = {
        {0, 0, 220, 190, XOGUI_WINDOW_CENTRE},
        {10, -5, 230, 185, XOGUI_WINDOW_CENTRE},
        {10, -5, 10, -5, 0},
    };
    for (const Row& row : table) {
        xoguiWindow* w = nullptr;
        ASSERT_GE(xoguiWindowCreateBlank(&w, nullptr, gui, row.x, row.y, 200, 100, row.flags), 0);
        xoRect r;
        xoguiWindowGetRect(w, &r);
        EXPECT_EQ(r.x, row.ex);
        EXPECT_EQ(r.y, row.ey);
        xoguiWindowFree(w);
    }
}

TEST_F(WindowTest, CreationFailures) {
    // A non-null output pointer counts as occupied: creation fails with XO_ERR_OCCUPIED and leaves
    // the value untouched.
    xoguiWindow* held = reinterpret_cast<xoguiWindow*>(0x1234);
    EXPECT_EQ(xoguiWindowCreate(&held, nullptr, gui, 0, 0, 10, 10, 0), XO_ERR_OCCUPIED);
    EXPECT_EQ(held, reinterpret_cast<xoguiWindow*>(0x1234));
    // A null output pointer is a sanity error.
    EXPECT_EQ(xoguiWindowCreate(nullptr, nullptr, gui, 0, 0, 10, 10, 0), XO_ERR_SANITY);
    xoguiInstance* other = nullptr;
    // A freshly created instance is not initialised, so it serves for the mixing and
    // initialisation checks.
    ASSERT_GE(xoguiInstanceCreate(&other), 0);
    xoguiWindow* w = nullptr;
    // The list belongs to the fixture's gui, not to other, so the instances are mixed.
    EXPECT_EQ(xoguiWindowCreate(&w, &list, other, 0, 0, 10, 10, 0), XOGUI_ERR_MIXED_INSTANCES);
    EXPECT_EQ(xoguiDialogCreate(&w, nullptr, "x", other, 1, -1, 0, 0, 16, 16, nullptr, 0), XOGUI_ERR_NOT_INITIALISED);
    EXPECT_EQ(xoguiWindowCreateText(&w, "x", other, 0, 0, 0), XOGUI_ERR_NOT_INITIALISED);
    // None of these failures writes a window to w.
    EXPECT_EQ(w, nullptr);
    // No run hook: the dialog cannot run.
    ASSERT_GE(xoguiWindowCreateBlank(&w, nullptr, other, 0, 0, 10, 10, 0), 0);
    EXPECT_EQ(xoguiRunDialog(w, 0), XOGUI_ERR_NOT_INITIALISED);
    xoguiWindowFree(w);
    xoguiInstanceFree(other);
}

TEST_F(WindowTest, TextWindowSizeAndWrap) {
    xoguiWindow* w = nullptr;
    // "abcde" gives 5 letters of 8 plus 4, 44 pixels wide, and one line of 8 plus 4, 12 high; the
    // border colour is on the edge pixel and the background just inside, and a text window has no
    // children.
    ASSERT_GE(xoguiWindowCreateText(&w, "abcde", gui, 0, 0, 0), 0);
    EXPECT_EQ(w->base->rect->w, 44);
    EXPECT_EQ(w->base->rect->h, 12);
    EXPECT_EQ(getpixel(w->bitmap, 0, 0), TIP_BORDER);
    EXPECT_EQ(getpixel(w->bitmap, 1, 1), TIP_BACK);
    EXPECT_EQ(w->children, nullptr);
    xoguiWindowFree(w);
    // 100 characters of 8 pixels wrap at 536 pixels: 67 characters at most.
    std::string words;
    for (int i = 0; i < 20; ++i) words += "abcd ";
    w = nullptr;
    ASSERT_GE(xoguiWindowCreateText(&w, words.c_str(), gui, 0, 0, 0), 0);
    // Two lines of 8 plus 4 make 20 pixels, and the width stays within the wrap width plus the
    // same 4.
    EXPECT_LE(w->base->rect->w, 536 + 4);
    EXPECT_EQ(w->base->rect->h, 2 * 8 + 4);
    xoguiWindowFree(w);
}

TEST_F(WindowTest, YesNoDialogLayout) {
    // In the first row 138 pixels of buttons plus 17 on each side make 172, and the 16 pixels of
    // "Hi" centred in 138 start at 17 + 61 = 78; in the last row 240 + 34 = 274, and the buttons
    // start 51 in, half of 240 - 138.
    struct Row {
        const char* text;
        const char* title;
        int32_t w, h, yesX, buttonY, textX, textY;
    } table[] = {
        // Buttons (68 + 10 + 60 = 138) wider than the text: the text is centred.
        {"Hi", nullptr, 172, 80, 17, 41, 78, 17},
        {"Hi", "Game Paused", 172, 90, 17, 51, 57, 27},  // the title widens the text area
        // Text (30 x 8 = 240) wider than the buttons: the buttons are centred.
        {"abcdefghijklmnopqrstuvwxyzabcd", nullptr, 274, 80, 17 + 51, 41, 17, 17},
    };
    for (const Row& row : table) {
        xoguiList buttons{};
        ASSERT_GE(xoguiListInit(&buttons, gui), 0);
        ASSERT_GE(xoguiAddButtonRow2(&buttons, 0, 0, "Yes", "No", nullptr, nullptr), 0);
        xoguiWindow* w = nullptr;
        ASSERT_GE(
            xoguiDialogCreate(&w, &buttons, row.text, gui, BODY_TEXT, -1, 0, 0, 16, 16, row.title, XOGUI_WINDOW_CENTRE),
            0);
        xoRect r;
        xoguiWindowGetRect(w, &r);
        EXPECT_EQ(r.w, row.w) << row.text;
        EXPECT_EQ(r.h, row.h) << row.text;
        EXPECT_EQ(r.x, (640 - row.w) / 2);
        EXPECT_EQ(r.y, (480 - row.h) / 2);
        // Yes is found at index 0 of the list and No at index 3.
        xoguiComponent* yes = xoguiListGetAt(&buttons, 0);
        xoguiComponent* no = xoguiListGetAt(&buttons, 3);
        EXPECT_EQ(yes->rect->x, row.yesX) << row.text;
        EXPECT_EQ(yes->rect->y, row.buttonY);
        // No stands 78 to the right of Yes: a 68 pixel button and a 10 pixel gap.
        EXPECT_EQ(no->rect->x, row.yesX + 78);
        EXPECT_EQ(no->rect->y, row.buttonY);
        // The text's ink starts at the text position (the glyphs may leave a margin).
        int minX = r.w, minY = r.h;
        for (int y = 0; y < r.h; ++y)
            for (int x = 0; x < r.w; ++x)
                if (getpixel(w->bitmap, x, y) == BODY_TEXT) {
                    if (x < minX) minX = x;
                    if (y < minY) minY = y;
                }
        EXPECT_GE(minX, row.textX) << row.text;
        EXPECT_LE(minX, row.textX + 2) << row.text;
        EXPECT_GE(minY, row.textY) << row.text;
        EXPECT_LE(minY, row.textY + 2) << row.text;
        // The title bar sits inside the 1 pixel border at (1, 1), 10 high and as wide as the
        // dialog less both borders; those 10 pixels are what the titled row adds to the height and
        // to the button and text rows.
        if (row.title) {
            xoguiComponent* bar = xoguiListGetAt(&buttons, 5);
            ASSERT_NE(bar, nullptr);
            EXPECT_EQ(bar->type, XOGUI_TYPE_TITLEBAR);
            EXPECT_EQ(bar->rect->x, 1);
            EXPECT_EQ(bar->rect->y, 1);
            EXPECT_EQ(bar->rect->h, 10);
            EXPECT_EQ(bar->rect->w, row.w - 2);
        }
        xoguiWindowFree(w);
        xoguiListDestroy(&buttons);
    }
}

// A title wider than the screen is cut to fit, ending in "...": the box
// stays on the screen and looks as it does with the title cut by hand.
TEST_F(WindowTest, OverWideTitleIsCutToTheScreen) {
    struct Row {
        const char* what;
        std::string title, cutByHand;
    } table[] = {
        // 636 pixels for the title: 76 letters of 8 and the "...".
        {"one endless word", std::string(100, 'T'), std::string(76, 'T') + "..."},
        {"words",
         [] {
             std::string s;
             for (int i = 0; i < 20; ++i) s += "Title" + std::to_string(i) + " ";
             return s;
         }(),
         ""},
    };
    // Each row builds a dialog with the over-wide title and, when a hand-cut title is given, a
    // second dialog with that title to compare against.
    for (const Row& row : table) {
        SCOPED_TRACE(row.what);
        xoRect r[2];
        xoguiWindow* w[2] = {nullptr, nullptr};
        xoguiList buttons[2]{};
        const std::string* titles[2] = {&row.title, &row.cutByHand};
        // The words row has no hand-cut title, so only the first dialog is made and checked
        // against the screen.
        const int made = row.cutByHand.empty() ? 1 : 2;
        for (int i = 0; i < made; ++i) {
            ASSERT_GE(xoguiListInit(&buttons[i], gui), 0);
            ASSERT_GE(xoguiAddButtonRow2(&buttons[i], 0, 0, "Yes", "No", nullptr, nullptr), 0);
            ASSERT_GE(xoguiDialogCreate(&w[i], &buttons[i], "Hi", gui, BODY_TEXT, -1, 0, 0, 16, 16, titles[i]->c_str(),
                                        XOGUI_WINDOW_CENTRE),
                      0);
            xoguiWindowGetRect(w[i], &r[i]);
        }
        // The dialog's left and right edges both stay on the 640 pixel screen.
        EXPECT_GE(r[0].x, 0);
        EXPECT_LE(r[0].x + r[0].w, 640);
        xoguiComponent* bar = xoguiListGetAt(&buttons[0], 5);
        ASSERT_NE(bar, nullptr);
        ASSERT_EQ(bar->type, XOGUI_TYPE_TITLEBAR);
        EXPECT_EQ(bar->rect->w, r[0].w - 2);
        if (made == 2) {
            // Same width and place, then the two title bar bitmaps are compared pixel by pixel and
            // must all match.
            EXPECT_EQ(r[0].w, r[1].w);
            EXPECT_EQ(r[0].x, r[1].x);
            BITMAP* cut = xoguiTitleBarFromComponent(bar)->bitmap;
            BITMAP* byHand = xoguiTitleBarFromComponent(xoguiListGetAt(&buttons[1], 5))->bitmap;
            ASSERT_EQ(cut->w, byHand->w);
            int differ = 0;
            for (int y = 0; y < cut->h; ++y)
                for (int x = 0; x < cut->w; ++x) differ += getpixel(cut, x, y) != getpixel(byHand, x, y);
            EXPECT_EQ(differ, 0);
        }
        for (int i = 0; i < made; ++i) {
            xoguiWindowFree(w[i]);
            xoguiListDestroy(&buttons[i]);
        }
    }
}

// A tooltip text taller than the screen is cut to the lines that fit, the
// last one ending in "...", as if the text had been cut by hand.
TEST_F(WindowTest, OverTallTextWindowIsCutToTheScreen) {
    std::string text, cutByHand;
    // 100 lines, far more than 480 pixels hold.
    for (int i = 0; i < 100; ++i) text += "line " + std::to_string(i) + "\n";
    // 480 - 4 pixels hold 59 lines of 8.
    for (int i = 0; i < 58; ++i) cutByHand += "line " + std::to_string(i) + "\n";
    cutByHand += "line 58...";
    xoguiWindow* w = nullptr;
    xoguiWindow* byHand = nullptr;
    ASSERT_GE(xoguiWindowCreateText(&w, text.c_str(), gui, 0, 0, 0), 0);
    ASSERT_GE(xoguiWindowCreateText(&byHand, cutByHand.c_str(), gui, 0, 0, 0), 0);
    // 59 lines of 8 plus 4 make 476, within the 480 pixel screen, and the window must match the
    // hand-cut one in size and in every pixel.
    EXPECT_EQ(w->base->rect->h, 59 * 8 + 4);
    EXPECT_EQ(w->base->rect->w, byHand->base->rect->w);
    ASSERT_EQ(w->bitmap->h, byHand->bitmap->h);
    ASSERT_EQ(w->bitmap->w, byHand->bitmap->w);
    int differ = 0;
    for (int y = 0; y < w->bitmap->h; ++y)
        for (int x = 0; x < w->bitmap->w; ++x) differ += getpixel(w->bitmap, x, y) != getpixel(byHand->bitmap, x, y);
    EXPECT_EQ(differ, 0);
    xoguiWindowFree(w);
    xoguiWindowFree(byHand);
}

// Three 8 bit pages are cleared to the backdrop; with the page count at 3 and the hook set,
// opening the window draws it on each, as the MEDIUM pixel at (110, 110) on every page shows.
TEST_F(WindowTest, MovingRestoresEveryPage) {
    for (BITMAP*& p : pages) {
        p = create_bitmap_ex(8, 640, 480);
        clear_to_color(p, BACKDROP);
    }
    hookGui = gui;
    xoguiSetPageCount(gui, 3);
    xoguiSetOpenWindowHook(gui, openOnEveryPage);
    xoguiWindow* w = nullptr;
    // The window keeps the background it covers, which is what lets the move clear its old place.
    ASSERT_GE(xoguiWindowCreateBlank(&w, nullptr, gui, 100, 100, 50, 40, XOGUI_WINDOW_REMEMBER_BACKGROUND), 0);
    xoguiWindowOpen(w);
    for (BITMAP* p : pages) EXPECT_EQ(getpixel(p, 110, 110), MEDIUM);
    // After the move, one draw per page, each with its page and target set, must put the old 50 by
    // 40 area back to the backdrop on every page and show the window at its new place, checked at
    // (310, 210).
    xoguiWindowMove(w, 300, 200, 0);
    for (int frame = 0; frame < 3; ++frame) {
        xoguiSetCurrentPage(gui, frame);
        xoguiSetTarget(gui, pages[frame]);
        xoguiWindowDraw(w);
    }
    for (BITMAP* p : pages) {
        for (int y = 100; y < 140; ++y)
            for (int x = 100; x < 150; ++x) ASSERT_EQ(getpixel(p, x, y), BACKDROP) << x << "," << y;
        EXPECT_EQ(getpixel(p, 310, 210), MEDIUM);
    }
    xoguiWindowFree(w);
    for (BITMAP* p : pages) destroy_bitmap(p);
    // The target is put back on the fixture's screen bitmap, since the pages it pointed at have
    // been destroyed.
    xoguiSetTarget(gui, screenBmp);
}

// A blank window with no child list can still be updated, opened, sent a message, drawn and
// closed.
TEST_F(WindowTest, WindowWithoutChildrenUpdatesAndDraws) {
    xoguiWindow* w = nullptr;
    ASSERT_GE(xoguiWindowCreateBlank(&w, nullptr, gui, 10, 10, 20, 20, 0), 0);
    // activated starts non-null so the test sees the update write null when nothing is activated.
    xoguiComponent* activated = reinterpret_cast<xoguiComponent*>(1);
    EXPECT_EQ(xoguiWindowUpdate(w, &activated, 0, 1), 0);
    EXPECT_EQ(activated, nullptr);
    xoguiWindowOpen(w);
    xoguiWindowSendMessage(w, 0);
    xoguiWindowDraw(w);
    // The inside is drawn in MEDIUM and the top left corner in LIGHT_VERY.
    EXPECT_EQ(pixel(15, 15), MEDIUM);
    EXPECT_EQ(pixel(10, 10), LIGHT_VERY);
    xoguiWindowClose(w);
    xoguiWindowFree(w);
}

namespace {

// Record of what happened, in order: the end hook adds "end " and notes the window, and the
// button's action adds "act".
std::string endings;
xoguiWindow* endedWindow = nullptr;
void noteEnd(xoguiWindow* w) {
    endings += "end ";
    endedWindow = w;
}
xoError noteAction(xoguiComponent*, intptr_t, xoguiEventInfo*) {
    endings += "act";
    return XO_OK;
}

}  // namespace

// A click on a button that closes its dialog, or a key of the dialog whose
// target closes dialogs, tells the end of that dialog before the action
// runs, so the action's work comes after the dialog has gone. Other buttons,
// and buttons the program activates itself, tell nothing.
TEST_F(WindowTest, ClosingButtonTellsTheDialogsEndBeforeItsAction) {
    enum How { CLICK, KEY, PROGRAM };
    struct Row {
        const char* what;
        uint32_t flags;
        How how;
        const char* told;
    } table[] = {
        {"a closing button clicked", XOGUI_FLAG_CLOSES_DIALOG, CLICK, "end act"},
        {"a plain button clicked", 0, CLICK, "act"},
        {"a key of the dialog on a closing button", XOGUI_FLAG_CLOSES_DIALOG, KEY, "end act"},
        {"a key of the dialog on a plain button", 0, KEY, "act"},
        {"a closing button the program activates", XOGUI_FLAG_CLOSES_DIALOG, PROGRAM, "act"},
    };
    // The end hook is set for the whole table and cleared after it, so other tests see none.
    xoguiSetEndDialogHook(gui, noteEnd);
    for (const Row& row : table) {
        SCOPED_TRACE(row.what);
        // The button stands in a window of its own; the key is the dialog's.
        xoguiList buttons{}, keys{};
        ASSERT_GE(xoguiListInit(&buttons, gui), 0);
        ASSERT_GE(xoguiListInit(&keys, gui), 0);
        xoguiButton* b = nullptr;
        // The row's flags decide whether the button closes its dialog; noteAction is its action.
        ASSERT_GE(
            xoguiButtonCreateText(&b, gui, 0, 0, noteAction, 0, "Go", 1, -1, 0, 0, 19, 4, nullptr, nullptr, row.flags),
            0);
        xoguiListAddButton(&buttons, b);
        xoguiKeyShortcut* k = nullptr;
        // The shortcut for G targets the button's base component and lives in the dialog's list,
        // not in the button's own window.
        ASSERT_GE(xoguiKeyShortcutCreate(&k, gui, KEY_G, 0x1F, 3, -1, &b->base, 0, 0), 0);
        xoguiListAddKeyShortcut(&keys, k);
        xoguiWindow* own = nullptr;
        xoguiWindow* dialog = nullptr;
        ASSERT_GE(xoguiWindowCreateBlank(&own, &buttons, gui, 0, 0, 100, 50, 0), 0);
        ASSERT_GE(xoguiWindowCreateBlank(&dialog, &keys, gui, 200, 200, 100, 50, 0), 0);
        xoguiListSetShown(&buttons, -1);
        // The record is cleared for each row, so the comparison sees only this row's events.
        endings.clear();
        endedWindow = nullptr;
        xoguiComponent* activated = nullptr;
        if (row.how == CLICK) {
            int32_t x, y;
            centreOf(b->base, &x, &y);
            // A click is three polls at the button's centre, up, down and up, each followed by an
            // update of the button's own window.
            for (int32_t held : {0, 1, 0}) {
                poll(x, y, held);
                ASSERT_GE(xoguiWindowUpdate(own, &activated, 0, 1), 0);
            }
        } else if (row.how == KEY) {
            tapKey(KEY_G, [&] { ASSERT_GE(xoguiWindowUpdate(dialog, &activated, 0, 1), 0); });
        } else {
            // Activating from the program goes through no window, so no end is told.
            ASSERT_GE(xoguiButtonActivate(b, 0, nullptr), 0);
        }
        EXPECT_EQ(endings, row.told);
        if (row.flags && row.how != PROGRAM) {
            // The window told to end is the one the activation came through: the button's own
            // window for a click, the dialog holding the key for a key.
            EXPECT_EQ(endedWindow, row.how == CLICK ? own : dialog);
        }
        xoguiWindowFree(dialog);
        xoguiWindowFree(own);
        xoguiListDestroy(&keys);
        xoguiListDestroy(&buttons);
    }
    xoguiSetEndDialogHook(gui, nullptr);
}
