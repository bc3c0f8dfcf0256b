// The title screen and the front-end datafile every front-end screen draws from.
#pragma once
#include <allegro.h>

#include <cstdint>

#include "shell/screen.h"
#include "xo/xoerror.h"
#include "xogui/xogui.h"

// Objects of "datfiles/pkfront.dat".
constexpr int32_t FRONTDATA_PALETTE = 0;
constexpr int32_t FRONTDATA_BACKGROUND = 1;
constexpr int32_t FRONTDATA_LOGO = 2;
constexpr int32_t FRONTDATA_BOARD_TITLE = 3;
constexpr int32_t FRONTDATA_BOARD_MAKER = 4;
constexpr int32_t FRONTDATA_BOARD_BACK = 5;
constexpr int32_t FRONTDATA_PLANK_FIRST = 6;  // plank n (1-4) is object 5 + n
constexpr int32_t FRONTDATA_COVER = 10;
constexpr int32_t FRONTDATA_STRIP_PLAY = 11;
constexpr int32_t FRONTDATA_STRIP_CSET = 12;
constexpr int32_t FRONTDATA_STRIP_SETTINGS = 13;
constexpr int32_t FRONTDATA_STRIP_CREDITS = 14;
constexpr int32_t FRONTDATA_STRIP_ABOUT = 15;
constexpr int32_t FRONTDATA_STRIP_HELP = 16;
constexpr int32_t FRONTDATA_STRIP_EXIT = 17;
constexpr int32_t FRONTDATA_CAPTION = 18;
constexpr int32_t FRONTDATA_STRIP_BACK = 19;
constexpr int32_t FRONTDATA_STRIP_EASY = 20;
constexpr int32_t FRONTDATA_STRIP_NICE = 21;
constexpr int32_t FRONTDATA_STRIP_OHMY = 22;
constexpr int32_t FRONTDATA_STRIP_AAAARGH = 23;
constexpr int32_t FRONTDATA_STRIP_LOGIC = 24;
constexpr int32_t FRONTDATA_STRIP_LOADOWN = 25;
constexpr int32_t FRONTDATA_SUPERPOCKLET = 26;
constexpr int32_t FRONTDATA_SUPERDUCK = 27;
constexpr int32_t FRONTDATA_THROWN_POCKLET = 28;
constexpr int32_t FRONTDATA_THROWN_DUCK = 29;
constexpr int32_t FRONTDATA_PALETTE_INTERLUDE = 30;
constexpr int32_t FRONTDATA_GROUPFINISHED = 31;
constexpr int32_t FRONTDATA_CREDITS_PICTURE = 32;
constexpr int32_t FRONTDATA_CREDITS_TEXT = 33;
constexpr int32_t FRONTDATA_COUNT = 34;

// Loaded by the front-end stage; null before and after.
extern DATAFILE* frontendData;

// Checks that a loaded front-end datafile holds what the screens read; false
// with the reason written into why.
bool frontendDataCheck(const DATAFILE* data, char* why, int32_t room);
xoError frontendLoadData();
void frontendUnloadData();

// The title screen's operations.
extern const ScreenOps frontendScreenOps;

// Front-end colours on both styles, drag cancelled, title keys redrawn.
void frontendPrepareGui();
// After a nested screen: the title screen's GUI, boards, palette and window title back.
void frontendRestoreTitle(ScreenNode* node);
// Sink one menu; the other rises once it is gone.
void frontendSinkMainMenu();
void frontendSinkPlayMenu();
// Brings the two super-fowl in from the edges again (key Z).
xoError frontendRestartCharge(xoguiComponent* component, intptr_t argument, xoguiEventInfo* info);

// The front-end start-up stage.
xoError frontendInit();
void frontendShutdown();
