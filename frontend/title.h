// The title screen's parts: the twelve boards on the pole, the two
// super-fowl with what they throw, and the title screen's own keys.
#pragma once
#include <cstdint>

#include "shell/sound_slots.h"
#include "xo/xoerror.h"
#include "xogui/xogui.h"

constexpr int32_t BOARD_RISING = 1;
constexpr int32_t BOARD_SINKING = 2;
constexpr int32_t BOARD_SHOWN = 3;
constexpr int32_t BOARD_HIDDEN = 4;
constexpr int32_t BOARD_WAIT_RISE = 5;
constexpr int32_t BOARD_WAIT_SINK = 6;

constexpr int32_t MENU_MAIN = 1;
constexpr int32_t MENU_PLAY = 2;

// The boards in creation, update and drawing order: the main menu's six,
// then the play menu's six, each menu top first.
enum TitleBoard : int32_t {
    BOARD_MAIN_TITLE,
    BOARD_MAKER,
    BOARD_PLAY,
    BOARD_CSET_SETTINGS,
    BOARD_CREDITS_ABOUT,
    BOARD_HELP_EXIT,
    BOARD_SELECT_TITLE,
    BOARD_BACK,
    BOARD_EASY_NICE,
    BOARD_OHMY_AAAARGH,
    BOARD_LOGIC,
    BOARD_LOAD_OWN,
    FRONTEND_BOARD_COUNT
};
constexpr int32_t BOARDS_PER_MENU = 6;

// Ticks after the last board of one menu is gone before the other starts.
constexpr int32_t MENU_SWITCH_WAIT = 25;
constexpr int32_t MENU_FIRST_WAIT = 2;

struct FrontendBoard {
    xoguiWindow* window;
    xoguiList components;
    int32_t state;
    int32_t x, y;
    int32_t targetY;
    int32_t wait;
};

constexpr int32_t FOWL_CHARGING = 1;
constexpr int32_t FOWL_ARRIVED = 2;

struct SuperFowlState {
    int32_t pockletX;
    int32_t duckX;
    int32_t pockletCharge;
    int32_t duckCharge;
};

struct ThrownSprite {
    int32_t x, y;
    int32_t vx, vy;
    int32_t active;
};

extern FrontendBoard frontendBoards[FRONTEND_BOARD_COUNT];
extern int32_t frontendCurrentMenu;
extern SuperFowlState frontendSuperFowl;
extern ThrownSprite frontendThrown[2];
extern xoguiList frontendTitleKeys;

// Boards: made once on the datafile's pictures, freed last first.
xoError frontendCreateBoards();
void frontendFreeBoards();
// Every board back below the pole with its buttons off; the main menu waits to rise.
void frontendResetBoards();
bool frontendBoardVisible(const FrontendBoard* board);
void frontendBoardStep(FrontendBoard* board, int32_t n);
void frontendUpdateBoards(int32_t n);
void frontendSwitchMenus();
xoError frontendUpdateBoardWindows(xoguiComponent** activated, int32_t n);
void frontendDrawBoards();
void frontendRedrawBoards();
void frontendSaveBoardTooltips();
void frontendBlitBoardTooltips();
void frontendRestoreBoardTooltips();

// The title screen's own keys, and the colours of the group-play dialogs.
xoError frontendCreateGlobalKeys();
void frontendDestroyGlobalKeys();

// Super-fowl: the charge, the clicks that throw, the flight, the pictures.
void frontendChargeRestart();
void frontendUpdateFowl(int32_t n);
void frontendDrawFowl(BITMAP* target);
// Bottom edge of the area the super-fowl cover.
int32_t frontendFowlAreaBottom();
