// The title screen's boards: their table, buttons and keys, and how they
// rise, sink and swap menus.
#include <allegro.h>

#include "frontend/frontend.h"
#include "frontend/frontend_commands.h"
#include "frontend/groupplay.h"
#include "frontend/title.h"
#include "shell/audio.h"
#include "shell/guistyle.h"
#include "shell/settings.h"

// Indexed by TitleBoard. Each entry is built by frontendCreateBoards and placed by
// frontendResetBoards.
FrontendBoard frontendBoards[FRONTEND_BOARD_COUNT];
int32_t frontendCurrentMenu = MENU_MAIN;

namespace {

// offset is relative to the board, and userValue is passed to action. Up to three keys trigger the
// button, and the first 0 ends the list.
struct ButtonLayout {
    int32_t strip;
    const xoVec* offset;
    xoguiButtonAction action;
    intptr_t userValue;
    const char* tooltip;
    int32_t keys[3];  // 0 ends
};

// A button entry with a null offset ends that board's buttons, so an entry left as {} holds none.
struct BoardLayout {
    int32_t image;         // datafile object, or 0 for a plank
    const int32_t* plank;  // plank-number setting
    const xoVec* position;
    ButtonLayout buttons[2];
};

// clang-format off
const BoardLayout BOARDS[FRONTEND_BOARD_COUNT] = {
    {FRONTDATA_BOARD_TITLE, nullptr, &frontendboardmainpos, {}},
    {FRONTDATA_BOARD_MAKER, nullptr, &frontendboardzindosoftwarelogopos, {}},
    {0, &frontendboardnumbertouseboardplay, &frontendboardplaypos,
     {{FRONTDATA_STRIP_PLAY, &frontendboardplaybuttonplay, frontendCmdPlay, 0, "Play Pocklets.",
       {KEY_P, KEY_ENTER, KEY_ENTER_PAD}}}},
    {0, &frontendboardnumbertouseboardcsetsettings, &frontendboardcsetsettingspos,
     {{FRONTDATA_STRIP_CSET, &frontendboardcsetsettingsbuttoncset, frontendCmdEditor, 0,
       "The Pocklets construction-set (level-editor):\nThis is where you can create your own levels.", {}},
      {FRONTDATA_STRIP_SETTINGS, &frontendboardcsetsettingsbuttonsettings, frontendCmdSettings, 0, "Settings.", {}}}},
    {0, &frontendboardnumbertouseboardcreditsabout, &frontendboardcreditsaboutpos,
     {{FRONTDATA_STRIP_CREDITS, &frontendboardcreditsaboutbuttoncredits, frontendCmdCredits, 0,
       "Credits: Who did what...", {}},
      {FRONTDATA_STRIP_ABOUT, &frontendboardcreditsaboutbuttonabout, frontendCmdAbout, 0,
       "About: Information about this build of Pocklets.", {}}}},
    {0, &frontendboardnumbertouseboardhelpquit, &frontendboardhelpquitpos,
     {{FRONTDATA_STRIP_HELP, &frontendboardhelpquitbuttonhelp, frontendCmdHelp, 0, "Help", {}},
      {FRONTDATA_STRIP_EXIT, &frontendboardhelpquitbuttonquit, frontendCmdExit, 0,
       "Exit Pocklets (not that you'd want to...).", {}}}},
    {FRONTDATA_BOARD_TITLE, nullptr, &frontendboardselectlevelpos, {}},
    {FRONTDATA_BOARD_BACK, nullptr, &frontendboardbackpos,
     {{FRONTDATA_STRIP_BACK, &frontendboardbackbuttonbackpos, frontendCmdBack, 0, "Back to Pocklets main-menu.",
       {KEY_B, KEY_BACKSPACE, KEY_CAPSLOCK}}}},
    {0, &frontendboardnumbertouseboardlevelgroupsboard1, &frontendboardlevelgroups1pos,
     {{FRONTDATA_STRIP_EASY, &frontendboardlevelgroupsbuttongroup1, frontendOnGroupButton, 1,
       "Easy level-group - Levels for novices that show the basics of Pocklets.", {KEY_F1}},
      {FRONTDATA_STRIP_NICE, &frontendboardlevelgroupsbuttongroup2, frontendOnGroupButton, 2,
       "Nice level-group - Some fun and not too hard levels to play.", {KEY_F2}}}},
    {0, &frontendboardnumbertouseboardlevelgroupsboard2, &frontendboardlevelgroups2pos,
     {{FRONTDATA_STRIP_OHMY, &frontendboardlevelgroupsbuttongroup3, frontendOnGroupButton, 3,
       "OhMy level-group - Some levels that make you say \"Oh My!\".", {KEY_F3}},
      {FRONTDATA_STRIP_AAAARGH, &frontendboardlevelgroupsbuttongroup4, frontendOnGroupButton, 4,
       "Aaaargh! level-group - Aaaaaaaaaaaaaaaargggghhhhhhh!", {KEY_F4}}}},
    {0, &frontendboardnumbertouseboardlevelgroupsboard3, &frontendboardlevelgroups3pos,
     {{FRONTDATA_STRIP_LOGIC, &frontendboardlevelgroupsbuttongroup5, frontendOnGroupButton, 5,
       "Logic level-group - Levels that rely on computational-logic.", {KEY_F5}}}},
    {0, &frontendboardnumbertouseboardlevelgroupsboard4, &frontendboardlevelgroups4pos,
     {{FRONTDATA_STRIP_LOADOWN, &frontendboardlevelgroupsbuttongrouploadandplay, frontendOnGroupButton, 0,
       "Load your own level-group and play it.", {KEY_L}}}},
};
// clang-format on

BITMAP* boardImage(int32_t i) {
    const BoardLayout& layout = BOARDS[i];
    int32_t object = layout.image;
    // A plank setting outside 1 to 4 becomes 1; n = 3 picks FRONTDATA_PLANK_FIRST + 2.
    if (!object) {
        int32_t n = *layout.plank;
        if (n < 1 || n > 4) n = 1;
        object = FRONTDATA_PLANK_FIRST - 1 + n;
    }
    return static_cast<BITMAP*>(frontendData[object].dat);
}

xoError createButtons(FrontendBoard* board, const BoardLayout& layout) {
    for (const ButtonLayout& b : layout.buttons) {
        // A null offset marks the end of the button list.
        if (!b.offset) break;
        xoguiButton* button = nullptr;
        BITMAP* strip = static_cast<BITMAP*>(frontendData[b.strip].dat);
        xoError r = xoguiButtonCreateFromStrip(&button, guiStyleNormal, b.offset->x, b.offset->y, 0, 0, b.action,
                                               b.userValue, strip, b.tooltip, nullptr, XOGUI_FLAG_MASKED);
        // An error is returned at once and leaves in the list whatever was added before it.
        if (r < 0) return r;
        xoguiListAddButton(&board->components, button);
        for (int32_t key : b.keys) {
            if (!key) break;
            xoguiKeyShortcut* shortcut = nullptr;
            // Each shortcut triggers the button it was made for, by way of the button's base
            // component.
            r = xoguiKeyShortcutCreate(&shortcut, guiStyleNormal, key, 0x1F, XOGUI_TRIGGER_PRESSED, -1, &button->base,
                                       0, 0);
            if (r < 0) return r;
            xoguiListAddKeyShortcut(&board->components, shortcut);
        }
    }
    return XO_OK;
}

xoError boardCreate(FrontendBoard* board, int32_t i) {
    // The list is set up first because the window is created on top of it.
    xoError r = xoguiListInit(&board->components, guiStyleNormal);
    if (r < 0) return r;
    BITMAP* image = boardImage(i);
    // The board is centred on the pole: a centre of 320 and an image 100 wide give x = 270.
    // frontendResetBoards later replaces this with the layout's offset.
    board->x = frontendpolecentrex - image->w / 2;
    board->y = frontendboardyposstart;
    board->state = BOARD_HIDDEN;
    r = xoguiWindowCreateOnBitmap(&board->window, image, &board->components, guiStyleNormal, board->x, board->y,
                                  XOGUI_WINDOW_MASKED);
    if (r < 0) return r;
    return createButtons(board, BOARDS[i]);
}

void moveWindow(FrontendBoard* b) { xoguiWindowMove(b->window, b->x, b->y, 0); }

void playBoardSound() { soundPlayAt(SOUND_BOARD, frontendsuperpockletposend.x, frontendsuperpockletposend.y); }

// The bottom board starts at once and each board above it waits one more down-wait, so the menu's
// title board goes last. Its tooltips are closed and its buttons turned off first, so nothing on
// it can be used while it sinks.
void sinkMenu(int32_t first) {
    // Bottom board first, each the down-wait later than the one below it.
    for (int32_t k = 0; k < BOARDS_PER_MENU; ++k) {
        FrontendBoard* b = &frontendBoards[first + BOARDS_PER_MENU - 1 - k];
        xoguiListCloseTooltips(&b->components);
        xoguiListDisableAll(&b->components);
        b->state = BOARD_WAIT_SINK;
        b->wait = k * frontendboardtimetowaitfornextboardtomovedown;
    }
}

// The top board goes first. With start 2 and an up-wait of 10, the six boards wait 2, 12, 22, 32,
// 42 and 52 ticks.
void riseMenu(int32_t first, int32_t start) {
    for (int32_t k = 0; k < BOARDS_PER_MENU; ++k) {
        FrontendBoard* b = &frontendBoards[first + k];
        b->state = BOARD_WAIT_RISE;
        b->wait = start + k * frontendboardtimetowaitfornextboardtomoveup;
    }
}

}  // namespace

// Boards are built in index order, and the build stops at the first failure.
xoError frontendCreateBoards() {
    for (int32_t i = 0; i < FRONTEND_BOARD_COUNT; ++i) {
        xoError r = boardCreate(&frontendBoards[i], i);
        if (r < 0) return r;
    }
    return XO_OK;
}

void frontendFreeBoards() {
    // Boards are freed last first, and each window is freed before its list. The cleared window
    // pointer and the emptied list make a second call skip work that is already done.
    for (int32_t i = FRONTEND_BOARD_COUNT - 1; i >= 0; --i) {
        FrontendBoard* b = &frontendBoards[i];
        if (b->window) xoguiWindowFree(b->window);
        b->window = nullptr;
        if (b->components.sentinel) xoguiListDestroy(&b->components);
        b->components = xoguiList();
    }
}

void frontendResetBoards() {
    for (int32_t i = 0; i < FRONTEND_BOARD_COUNT; ++i) {
        FrontendBoard* b = &frontendBoards[i];
        // x comes from the pole centre plus the layout's offset. The board starts at the bottom,
        // hidden, and moves up to targetY.
        b->x = frontendpolecentrex + BOARDS[i].position->x;
        b->targetY = BOARDS[i].position->y;
        xoguiListDisableAll(&b->components);
        b->y = frontendboardyposstart;
        b->state = BOARD_HIDDEN;
        b->wait = 0;
        // Boards whose window was never created get their fields reset but are not moved.
        if (b->window) moveWindow(b);
    }
    frontendCurrentMenu = MENU_MAIN;
    // Only the main menu is queued to rise. The play menu stays hidden until frontendSwitchMenus
    // brings it up.
    riseMenu(BOARD_MAIN_TITLE, MENU_FIRST_WAIT);
}

// A board waiting to sink still counts as visible, and one waiting to rise does not.
bool frontendBoardVisible(const FrontendBoard* b) { return b->state != BOARD_HIDDEN && b->state != BOARD_WAIT_RISE; }

// Rising and sinking move speed*n pixels per tick and stop exactly on their end point. With speed
// 8, starting at y 480 with a target of 100, the board arrives after 48 ticks. When a wait runs
// out, the ticks left over are not carried into the movement. A shown or hidden board is not
// touched at all.
void frontendBoardStep(FrontendBoard* b, int32_t n) {
    bool hiddenNow = false;
    switch (b->state) {
        case BOARD_RISING:
            b->y -= frontendboardspeed * n;
            if (b->y <= b->targetY) {
                b->y = b->targetY;
                b->state = BOARD_SHOWN;
                playBoardSound();
                // The buttons work again only once the board has stopped in place.
                xoguiListEnableAll(&b->components);
            }
            break;
        case BOARD_SINKING:
            b->y += frontendboardspeed * n;
            if (b->y >= frontendboardyposstart) {
                b->y = frontendboardyposstart;
                b->state = BOARD_HIDDEN;
                hiddenNow = true;
            }
            break;
        case BOARD_WAIT_RISE:
            b->wait -= n;
            if (b->wait <= 0) b->state = BOARD_RISING;
            break;
        case BOARD_WAIT_SINK:
            b->wait -= n;
            if (b->wait <= 0) {
                b->state = BOARD_SINKING;
                playBoardSound();
            }
            break;
        default: return;
    }
    if (!b->window) return;
    moveWindow(b);
    // Out of sight: nothing of it is drawn again until it rises.
    if (hiddenNow) xoguiComponentClearRedraw(b->window->base);
}

void frontendUpdateBoards(int32_t n) {
    for (FrontendBoard& b : frontendBoards) frontendBoardStep(&b, n);
}

void frontendSwitchMenus() {
    // The other menu starts rising only when the current menu's title board is hidden. That board
    // sinks last, so by then its whole menu is gone.
    if (frontendCurrentMenu == MENU_MAIN && frontendBoards[BOARD_MAIN_TITLE].state == BOARD_HIDDEN) {
        frontendCurrentMenu = MENU_PLAY;
        riseMenu(BOARD_SELECT_TITLE, MENU_SWITCH_WAIT);
    } else if (frontendCurrentMenu == MENU_PLAY && frontendBoards[BOARD_SELECT_TITLE].state == BOARD_HIDDEN) {
        frontendCurrentMenu = MENU_MAIN;
        riseMenu(BOARD_MAIN_TITLE, MENU_SWITCH_WAIT);
    }
}

void frontendSinkMainMenu() { sinkMenu(BOARD_MAIN_TITLE); }
void frontendSinkPlayMenu() { sinkMenu(BOARD_SELECT_TITLE); }

// Every board window is updated, hidden ones too. If more than one component is activated, the
// last one wins; if none is, *activated is left unchanged.
xoError frontendUpdateBoardWindows(xoguiComponent** activated, int32_t n) {
    for (FrontendBoard& b : frontendBoards) {
        xoguiComponent* one = nullptr;
        xoError r = xoguiWindowUpdate(b.window, &one, 0, static_cast<uint32_t>(n));
        // The component is recorded before the error check, so it is still reported when an update
        // fails.
        if (one) *activated = one;
        if (r < 0) return r;
    }
    return XO_OK;
}

void frontendRedrawBoards() {
    for (FrontendBoard& b : frontendBoards)
        if (frontendBoardVisible(&b)) xoguiWindowSendMessage(b.window, 0);
}

void frontendDrawBoards() {
    for (int32_t i = 0; i < FRONTEND_BOARD_COUNT; ++i) {
        FrontendBoard* b = &frontendBoards[i];
        if (!frontendBoardVisible(b)) continue;
        // The board is drawn on this page for its own and the other pages' requests.
        const xoguiComponent* base = b->window->base;
        // The redraw request is read before the window is drawn. The logo and caption go over
        // their boards only when a redraw was requested.
        bool redraw = (xoguiComponentRequests(base) & XOGUI_MSG_REDRAW) != 0;
        xoguiWindowDraw(b->window);
        if (!redraw) continue;
        BITMAP* target = xoguiGetTarget(guiStyleNormal);
        if (i == BOARD_MAIN_TITLE)
            draw_sprite(target, static_cast<BITMAP*>(frontendData[FRONTDATA_LOGO].dat),
                        b->x + frontendboardmainpockletslogooffset.x, b->y + frontendboardmainpockletslogooffset.y);
        else if (i == BOARD_SELECT_TITLE)
            draw_sprite(target, static_cast<BITMAP*>(frontendData[FRONTDATA_CAPTION].dat),
                        b->x + frontendboardselectlevelimgoffset.x, b->y + frontendboardselectlevelimgoffset.y);
    }
}

// Boards with no components, such as the title boards, are skipped by this and the two functions
// below.
void frontendSaveBoardTooltips() {
    for (FrontendBoard& b : frontendBoards)
        if (xoguiListCount(&b.components)) xoguiListSaveTooltipBackgrounds(&b.components);
}

void frontendBlitBoardTooltips() {
    for (FrontendBoard& b : frontendBoards)
        if (xoguiListCount(&b.components)) xoguiListBlitTooltips(&b.components);
}

void frontendRestoreBoardTooltips() {
    for (FrontendBoard& b : frontendBoards)
        if (xoguiListCount(&b.components)) xoguiListRestoreTooltipBackgrounds(&b.components);
}
