// The game screen: plays one level on the screen stack.
#include "game/counters.h"
#include "game/game.h"
#include "game/game_enter.h"
#include "game/game_state.h"
#include "game/square_background_cache.h"
#include "level/leveldraw.h"
#include "level/levelbitmap.h"
#include "level/levelwindow.h"
#include "level/redrawgrid.h"
#include "shell/audio.h"
#include "shell/colourmap.h"
#include "shell/display.h"
#include "shell/guistyle.h"
#include "shell/screen.h"
#include "shell/settings.h"
#include "shell/sound_slots.h"
#include "xo/xogfx.h"
#include "xo/xoinput.h"

// What a square draws over its board; it stays inside the square.
static void drawSquareOverBoard(Square* square, int32_t column, int32_t row) {
    if (square->draw) square->draw(square, levelBitmap, column * 32, row * 32);
    square->redraw = 0;
    if (displayDirtyRectangles) redrawGridMarkSquare(column, row);
}

// Draws one square into the level bitmap as play shows it.
void gameDrawSquare(Square* square, int32_t column, int32_t row) {
    if (!levelBitmap) return;
    const SquareGrid grid = levelGrid(gameLevel);
    if (levelbackgrounddraw) squareBackgroundCacheDraw(levelBitmap, column, row, &grid);
    drawSquareOverBoard(square, column, row);
}

// The squares of a row from column c0 up to c1, their boards copied in one
// run first: what each draws over its board stays inside it.
void gameDrawSquareRun(int32_t c0, int32_t c1, int32_t row) {
    if (!levelBitmap) return;
    const SquareGrid grid = levelGrid(gameLevel);
    if (levelbackgrounddraw) squareBackgroundCacheDrawRun(levelBitmap, c0, c1, row, &grid);
    for (int32_t c = c0; c < c1; ++c) drawSquareOverBoard(&gameLevel->rows[row][c], c, row);
}

static xoError gameScreenEnter(ScreenNode* node) {
    xoError e = gameEnterLevel(static_cast<const Level*>(node->user));
    if (e < 0) return e;
    e = levelBitmapCreate(gameLevel);
    if (e < 0) {
        gameFreeWorkingState();
        return XO_ERR_NOMEM;
    }
    for (uint32_t r = 0; r < gameLevel->height; ++r)
        for (uint32_t c = 0; c < gameLevel->width; ++c)
            gameDrawSquare(&gameLevel->rows[r][c], static_cast<int32_t>(c), static_cast<int32_t>(r));
    guiApplyGameColours();
    if (guiStyleNormal) xoguiCancelDrag(guiStyleNormal);
    displayRequestPalette(DISPLAY_PALETTE_GLOBAL);
    screenInvalidate(node);
    viewClearChanged();
    soundPlayAt(SOUND_SWITCH_IN, 0, 0);
    if (musicPlayTune(gameTuneForLevel(gameLevel)) != 0 && enablemusic) {
        musicSetTempoForSpeed(gameLevel->speed);
        gameBringBendUpToDate(gameTimeLeft);
    }
    // The level's time starts when it shows, not while it was made ready.
    screenResetTicks();
    return XO_OK;
}

// The pointed square, or null (outside the level or over the panel, or the
// pointer not known to be in the window yet).
static Square* gamePointedSquare(int32_t* column, int32_t* row) {
    viewScreenToSquare(column, row, xoMouseX, xoMouseY);
    if (!gameLevel || !xoPointerKnown() || xoMouseY > GAME_LEVEL_AREA_BOTTOM) return nullptr;
    if (*column < 0 || *row < 0 || *column >= static_cast<int32_t>(gameLevel->width) ||
        *row >= static_cast<int32_t>(gameLevel->height))
        return nullptr;
    return &gameLevel->rows[*row][*column];
}

// The hovered square keeps its highlight while it is pointed at and its
// hover behaviour still says so.
static void gameUpdateHover(Square* pointed) {
    Square* h = gameHoveredSquare;
    if (h && (h != pointed || !h->hover || !h->hover(h, true))) {
        if (h->hover) h->hover(h, false);
        h->redraw = -1;
        gameHoveredSquare = nullptr;
    }
    if (!pointed || pointed == gameHoveredSquare || !pointed->hover) return;
    if (pointed->hover(pointed, true)) {
        pointed->redraw = -1;
        gameHoveredSquare = pointed;
    }
}

static xoError gameGuiUpdate(int32_t n) {
    xoguiDragUpdate(guiStyleNormal);
    xoguiComponent* activated = nullptr;
    xoError e = xoguiListUpdate(&gameGui, &activated, 0, static_cast<uint32_t>(n));
    if (e < 0) return e;
    xoguiDragEnd(guiStyleNormal);
    // The press that activated a component is not seen again below; what
    // came since the poll is the next frame's.
    if (activated) xoConsumeInputEdges();
    return XO_OK;
}

static bool shiftHeld() { return xoKeyHeldDown(KEY_LSHIFT) || xoKeyHeldDown(KEY_RSHIFT); }

// Player input of one frame while the game is on top.
static xoError gameUpdateInput(ScreenNode* node, int32_t n) {
    gameRequestedSpeed = gameSpeed;
    xoError e = gameGuiUpdate(n);
    if (e < 0) return e;
    if (node->done || !gameLevel) return XO_OK;
    if (screenQuitRequest) gameRequestQuit();
    int32_t column = 0, row = 0;
    Square* pointed = gamePointedSquare(&column, &row);
    if (xoPDButtonPressed(XO_PD_BUTTON_LEFT) || xoKeyPressed(KEY_ENTER) || xoKeyPressed(KEY_ENTER_PAD))
        squareClick(pointed, column, row);
    if (xoPDButtonHeldDown(XO_PD_BUTTON_RIGHT)) gameReleaseDelayedEggs();
    if (xoPDButtonHeldDown(XO_PD_BUTTON_MIDDLE)) gameRequestedSpeed = gameMinimumSpeed;
    if (xoPDButtonHeldDown(XO_PD_BUTTON_FOURTH)) gameRequestedSpeed = GAME_MAXIMUM_SPEED;
    if (xoMickeyZ != 0) {
        int32_t delta = xoMickeyZ * n;
        if (!invertmousewheelspeedchangedir) delta = -delta;
        if (shiftHeld()) delta *= 4;
        gameRequestedSpeed = gameClampSpeed(gameRequestedSpeed + delta);
    }
    if (gameSpeed != gameRequestedSpeed) {
        gameSpeed = gameRequestedSpeed;
        if (enablemusic && musicGetCurrentTune() != -1) musicSetTempoForSpeed(gameSpeed);
    }
    return XO_OK;
}

// Turns the frame's ticks into steps; steps run only while the game is on top.
xoError gameRunSteps(ScreenNode* node, int32_t n, bool top) {
    gameStepAccumulator += gameSpeed * n;
    while (gameStepAccumulator > 0 && !node->done) {
        if (top) {
            xoError e = gameStep(node);
            if (e < 0) return e;
        }
        gameStepAccumulator -= 60;
    }
    return XO_OK;
}

static xoError gameScreenUpdate(ScreenNode* node, int32_t n) {
    if (!gameLevel) return XO_OK;
    viewEdgeScroll(xoMouseX, xoMouseY, xoMickeyX * n, xoMickeyY * n);
    int32_t dx = 0, dy = 0;
    if (xoKeyHeldDown(KEY_3_PAD) || xoKeyHeldDown(KEY_6_PAD) || xoKeyHeldDown(KEY_9_PAD)) dx = 3 * n;
    else if (xoKeyHeldDown(KEY_1_PAD) || xoKeyHeldDown(KEY_4_PAD) || xoKeyHeldDown(KEY_7_PAD)) dx = -3 * n;
    if (xoKeyHeldDown(KEY_1_PAD) || xoKeyHeldDown(KEY_2_PAD) || xoKeyHeldDown(KEY_3_PAD)) dy = 3 * n;
    else if (xoKeyHeldDown(KEY_7_PAD) || xoKeyHeldDown(KEY_8_PAD) || xoKeyHeldDown(KEY_9_PAD)) dy = -3 * n;
    viewScrollBy(dx, dy);
    int32_t column = 0, row = 0;
    gameUpdateHover(gamePointedSquare(&column, &row));

    const bool top = screenTop() == node;
    if (top) {
        xoError e = gameUpdateInput(node, n);
        if (e < 0) return e;
    }
    if (!gameLevel || node->done) return XO_OK;
    xoError e = gameRunSteps(node, n, top);
    if (e < 0) return e;
    if (node->done) {
        gameEndLevel();
        return XO_OK;
    }
    countersTickIllumination(n);
    if (top && gameLevel) gameTickEffects(n);
    marchingAntsAdvance(n);
    return XO_OK;
}

static xoError gameScreenErase(ScreenNode* node) {
    if (screenTop() == node) xoguiListRestoreTooltipBackgrounds(&gameGui);
    return XO_OK;
}

const ScreenOps gameScreenOps = {gameScreenEnter,  screenNoOp,      screenReturnZero,
                                 gameScreenUpdate, gameScreenErase, gameScreenDraw};

xoError gamePlayLevel(Level* level, GamePlayOutcome* outcome) {
    if (!level) return XO_ERR_SANITY;
    xoError e = screenRun(&gameScreenOps, level);
    screenResetTicks();
    if (e < 0) {
        // A failure in play ends the level: its working state goes too.
        gameFreeWorkingState();
        return e;
    }
    if (outcome) *outcome = gameOutcome();
    return XO_OK;
}

void gameSetWindowTitle(const char* groupName) { xoSetWindowTitlef("Pocklets - %s", groupName ? groupName : ""); }
