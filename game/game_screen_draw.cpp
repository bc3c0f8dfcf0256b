// Drawing the game screen: changed squares, effects, the view, the time and
// speed displays, the counters, the panel GUI, the closing iris and debug.
#include <cstdio>

#include "game/counters.h"
#include "game/game_state.h"
#include "level/levelbitmap.h"
#include "level/levelgroup_info.h"
#include "level/levelwindow.h"
#include "level/redrawgrid.h"
#include "shell/audio.h"
#include "shell/debugtext.h"
#include "shell/display.h"
#include "shell/screen.h"
#include "shell/settings.h"
#include "xo/xogfx.h"
#include "xo/xoinput.h"

namespace {
// These hold what was drawn last. -1 never matches a real value, so the first draw sees a change.
int32_t lastTimeHalf = -1, lastTimeColour = -1;
int32_t lastSpeed = -1, lastMinimumSpeed = -1;
}  // namespace

// Example with level speed L = 50: halfUnit is 25, and 480 steps left gives h = 19, under the last
// 500 steps. With no pools h is odd, so the clock is bright red. With one pool it blinks on bit 2
// of h, two seconds at a time. With both pools it follows quarter seconds. At 1 step or less it is
// always bright red.
int32_t gameTimeColour(int32_t* half) {
    const uint32_t L = gameLevel->speed;
    const bool extra = gameExtraTimePool != 0, takeAway = gameTakeAwayTimePool != 0;
    int32_t colour = white;
    if (extra && takeAway) colour = yellow;
    else if (extra) colour = green;
    else if (takeAway) colour = red;
    // For L under 2 or under 4 these would be 0, so they fall back to 1 and the divisions stay
    // valid.
    const uint32_t halfUnit = L / 2 ? L / 2 : 1, quarterUnit = L / 4 ? L / 4 : 1;
    const uint32_t h = gameTimeLeft / halfUnit;
    *half = static_cast<int32_t>(h);
    if (gameTimeLeft < 10 * L) {
        if (gameTimeLeft <= 1) colour = redbright;
        else if (!extra && !takeAway && (h & 1)) colour = redbright;
        else if (extra != takeAway && (h & 4)) colour = redbright;
        else if (extra && takeAway && ((gameTimeLeft / quarterUnit) & 1)) colour = redbright;
    }
    return colour;
}

void gameFormatTime(char* text, size_t size) {
    const uint32_t L = gameLevel->speed;
    // Example with L = 50 and 3125 steps left: 3125 / 3000 gives 1 minute and (3125 / 50) % 60
    // gives 2, so the text is "   1:02".
    std::snprintf(text, size, "%4d:%02d", static_cast<int>(gameTimeLeft / (L * 60)),
                  static_cast<int>((gameTimeLeft / L) % 60));
}

static void gameDrawTime(BITMAP* target, xoRect* dirty) {
    int32_t half = 0;
    const int32_t colour = gameTimeColour(&half);
    // A change sets the count to the number of video pages, so each page gets the new clock before
    // it stops being redrawn.
    if (half != lastTimeHalf || colour != lastTimeColour) gameTimeRedraw = gamePageCount();
    lastTimeHalf = half;
    lastTimeColour = colour;
    if (gameTimeRedraw <= 0) return;
    // The panel's own pixels are copied back under the text first, so the old digits do not show
    // through. The source y is in panel coordinates.
    if (gamePanelBitmap) blit(gamePanelBitmap, target, 520, 427 - GAME_PANEL_Y, 520, 427, 114, 18);
    char text[32];
    gameFormatTime(text, sizeof text);
    xoDrawScaledOutlinedText(target, text, 520, 427, 2 << 16, 2 << 16, colour, black);
    xoRectAccumulate(dirty, 520, 427, 114, 18);
    --gameTimeRedraw;
}

static void gameDrawSpeed(BITMAP* target, xoRect* dirty) {
    // A change of the minimum speed redraws the speed too, as the speed bar shows it.
    if (gameMinimumSpeed != lastMinimumSpeed || gameSpeed != lastSpeed) gameSpeedRedraw = gamePageCount();
    lastMinimumSpeed = gameMinimumSpeed;
    lastSpeed = gameSpeed;
    if (gameSpeedRedraw <= 0) return;
    if (gamePanelBitmap) blit(gamePanelBitmap, target, 566, 452 - GAME_PANEL_Y, 566, 452, 23, 10);
    char text[16];
    std::snprintf(text, sizeof text, showdigitsashex ? "%3X" : "%3u", static_cast<unsigned>(gameSpeed));
    xoDrawOutlinedText(target, text, displayFontGui ? displayFontGui : font, 566, 452, green, black, -1);
    xoRectAccumulate(dirty, 566, 452, 23, 10);
    gameDrawSpeedBar(gameSpeed);
    --gameSpeedRedraw;
}

static void gameDrawDebug() {
    debugTextSetX(32);
    debugTextSetY(52);
    debugTextDisplayInfo();
    debugTextPrintf("Number of sprites active:%8d   Number of effect-sprites active:%8d",
                    static_cast<int>(gameSpritePool.active), static_cast<int>(gameEffectPool.active));
    debugTextPointerInfo();
    int32_t column, row;
    viewScreenToSquare(&column, &row, xoMouseX, xoMouseY);
    debugTextPrintf("Mouse Square: X:%3d, Y:%3d ", static_cast<int>(column), static_cast<int>(row));
    viewDebugPrint();
    levelDebugPrint(gameLevel);
    debugTextPrintf("Extra time pool: %10d, Take-away time pool: %10d ", static_cast<int>(gameExtraTimePool),
                    static_cast<int>(gameTakeAwayTimePool));
    debugTextPrintf("Music tempo: %d ", static_cast<int>(musicTempo));
    // The debug text's area is marked in the redraw grid so that it is covered again by the level.
    xoRect r = {32, 52, xoGetScreenWidth() - 32, debugTextGetY() - 52};
    redrawGridMarkRect(&r);
}

// Squares whose redraw flag is set, then every live effect, into the level
// bitmap. Only the squares in view are drawn: the others keep their flag and
// are drawn once they scroll into view, so a busy level costs what its view
// shows.
static void gameDrawLevelChanges() {
    const int32_t width = static_cast<int32_t>(gameLevel->width), height = static_cast<int32_t>(gameLevel->height);
    // The view's window of squares, clamped to the level's size.
    int32_t c0 = viewState.firstColumn, r0 = viewState.firstRow;
    int32_t c1 = c0 + REDRAW_GRID_COLUMNS, r1 = r0 + REDRAW_GRID_ROWS;
    if (c0 < 0) c0 = 0;
    if (r0 < 0) r0 = 0;
    if (c1 > width) c1 = width;
    if (r1 > height) r1 = height;
    for (int32_t r = r0; r < r1; ++r) {
        Square* row = gameLevel->rows[r];
        for (int32_t c = c0; c < c1;) {
            int32_t end = c;
            while (end < c1 && row[end].redraw) ++end;
            if (end > c) gameDrawSquareRun(c, end, r);
            c = end + 1;
        }
    }
    if (!levelBitmap) return;
    for (const EffectSprite* e = effectSpritePoolLiveAfter(&gameEffectPool, nullptr); e;
         e = effectSpritePoolLiveAfter(&gameEffectPool, e)) {
        if (!e->frames) continue;
        // The frame index is clamped to the last frame and to no lower than 0. The position is in
        // 16.16 fixed point and is shifted down to pixels.
        int32_t f = e->frame < e->animSet->frameCount ? e->frame : e->animSet->frameCount - 1;
        if (f < 0) f = 0;
        if (BITMAP* b = e->frames[f]) draw_sprite(levelBitmap, b, e->x >> 16, e->y >> 16);
    }
}

// The panel with its fixed parts.
static void gameDrawPanel(BITMAP* target) {
    if (gamePanelBitmap) blit(gamePanelBitmap, target, 0, 0, 0, GAME_PANEL_Y, gamePanelBitmap->w, GAME_PANEL_HEIGHT);
    if (gameDataFile)
        if (BITMAP* b = static_cast<BITMAP*>(gameDataFile[GAME_DATA_RELEASE_EGGS].dat))
            draw_sprite(target, b, 525, 445);
    xoDrawOutlinedText(target, gameLevel->name ? gameLevel->name : "", displayFontGui ? displayFontGui : font, 0,
                       GAME_PANEL_Y, black, white, -1);
}

// Right under a box on top (the pause box), play does not go on: with
// nothing of the screen asked for, scrolled or still to be drawn, and the
// panel settled, only input or a counter's light going out changes it.
static void gameMarkStillUnderBox(ScreenNode* node, bool viewMoved, const xoRect& dirty) {
    ScreenNode* above = node->above;
    // Only applies while the node directly above is the top node and is a dialog.
    if (!above || above != screenTop() || !screenIsDialog(above)) return;
    if (node->done || screenQuitRequest || node->redrawRequest || node->requestHistory1 || node->requestHistory2)
        return;
    if (viewMoved || dirty.w > 0 || displayPaletteSwitchPending()) return;
    // The panel's controls are not updated under the box: only what they
    // still have to draw counts, not a key held when the box came.
    if (gameTimeRedraw > 0 || gameSpeedRedraw > 0 || !xoguiListIsDrawn(&gameGui)) return;
    const int32_t lit = countersTicksUntilChange();
    // If a counter light will change in lit ticks, the screen stays still only for that long.
    if (lit > 0) screenMarkStillFor(node, lit);
    else screenMarkStill(node);
}

xoError gameScreenDraw(ScreenNode* node) {
    if (!gameLevel) return XO_OK;
    BITMAP* target = displayDrawTarget;
    if (!target) return XO_OK;
    // -1 makes redrawGridFlush redraw the whole view after a scroll.
    int32_t full = viewHasChanged() ? -1 : 0;
    xoRect dirty;
    xoRectSet(&dirty, 0, 0, 0, 0);
    screenUpdateRedrawFlags(node);
    const int32_t levelW = static_cast<int32_t>(gameLevel->width) * 32;
    const int32_t levelH = static_cast<int32_t>(gameLevel->height) * 32;
    if (screenNeedsFullRedraw(node)) {
        // Colour 0 is the see-through pink of the palette: beside and below a
        // small level the screen is black.
        if (levelW < 640) rectfill(target, levelW, 0, 639, GAME_LEVEL_AREA_BOTTOM, black);
        if (levelH < 416) rectfill(target, 0, levelH, 639, GAME_LEVEL_AREA_BOTTOM, black);
        gameDrawPanel(target);
        // After a full redraw, the clock and speed are drawn on every page again.
        gameTimeRedraw = gameSpeedRedraw = gamePageCount();
    }
    if (screenRedrawRequested(node)) {
        xoguiListInvalidate(&gameGui);
        full = -1;
    }
    const bool top = screenTop() == node;
    // Under a box, squares keep their redraw flags until the game is on top again.
    if (top) gameDrawLevelChanges();
    if (!leveldrawdirectlyontoscreen && levelBitmap)
        redrawGridFlush(levelBitmap, static_cast<int32_t>(gameLevel->width), static_cast<int32_t>(gameLevel->height),
                        xoGetScreenWidth(), xoGetScreenHeight() - GAME_PANEL_HEIGHT, &dirty, full);
    gameDrawTime(target, &dirty);
    gameDrawSpeed(target, &dirty);
    countersDraw();
    xoguiListDraw(&gameGui);
    if (top) {
        xoguiListSaveTooltipBackgrounds(&gameGui);
        xoguiListBlitTooltips(&gameGui);
    }
    const uint32_t c = gameEndCountdown;
    if (c != 0 && (top || dirty.w > 0)) {
        const int32_t L = gameLevel->speed;
        const int32_t divisor = L > 1 ? L - 1 : 1;
        // Example with L = 50, c = 2 and an accumulator of -30: (400 + 200) / 49 gives a radius of
        // 12. The accumulator term moves the iris smoothly between steps.
        int32_t radius = (static_cast<int32_t>(c - 1) * 400 - gameStepAccumulator * 400 / 60) / divisor;
        if (radius < 0) radius = 0;
        xoDrawIris(target, xoGetScreenWidth() / 2, xoGetScreenHeight() / 2, radius, 0, 0, xoGetScreenWidth() - 1,
                   GAME_LEVEL_AREA_BOTTOM, black);
        // The whole level area counts as changed, so the iris gets through to the screen.
        xoRectSet(&dirty, 0, 0, xoGetScreenWidth(), GAME_PANEL_Y);
    }
    // Whatever lies above, such as a box, is drawn again over the changed pixels.
    if (screenRedrawRequested(node) || dirty.w > 0) screenInvalidateAbove(node);
    if (top && xoKeyHeldDown(KEY_TAB)) gameDrawDebug();
    if (!top) gameMarkStillUnderBox(node, full != 0, dirty);
    // The view's change is cleared after use, so the next frame only sees new movement.
    viewClearChanged();
    return XO_OK;
}
