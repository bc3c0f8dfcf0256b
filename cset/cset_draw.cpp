// The editor screen's erase and draw: the level view through the redraw
// grid, the light, the carried object over a saved background, the status
// texts, the marching ants and the debug overlay.
#include <allegro.h>

#include <cstdio>

#include "cset/cset.h"
#include "cset/cset_gui.h"
#include "level/leveldraw.h"
#include "level/leveledit.h"
#include "level/levelbitmap.h"
#include "level/levelgroup_info.h"
#include "level/levelwindow.h"
#include "level/redrawgrid.h"
#include "level/tiles.h"
#include "shell/colourmap.h"
#include "shell/debugtext.h"
#include "shell/display.h"
#include "shell/guistyle.h"
#include "shell/screen.h"
#include "shell/settings.h"
#include "xo/xogfx.h"
#include "xo/xoinput.h"

// Picks the picture carried at the pointer. The eraser comes first, then the random tile. Items
// above TILE_EXIT are obstacles, whose pictures are indexed from LEVEL_OBJECT_OBSTACLE_BASE. Other
// items use their tile definition's bitmap, which is null while no definitions are loaded.
BITMAP* csetCarriedImage() {
    if (csetState.bEraser) return csetState.eraserImage;
    if (csetState.bRandomTile) return csetState.randomTileImage;
    int32_t item = csetState.items[csetState.paletteTab];
    if (item > TILE_EXIT) return tileObstaclePicture(item - LEVEL_OBJECT_OBSTACLE_BASE);
    return tileDefs ? tileDefs[item].bitmap : nullptr;
}

// Puts the current frame of the light animation on the test button only when the light is marked
// for redraw, then clears that mark.
void csetRefreshStatusLight() {
    StatusLight& l = csetState.light;
    if (!l.bRedraw) return;
    BITMAP** strip = csetState.lightStrips[csetLightAnimation()];
    if (strip) csetSetTestButtonFace(strip[l.frame]);
    l.bRedraw = 0;
}

// Whether a carried square at x, y of the given size sticks out of the
// level picture (the level redraw repaints what lies inside it).
static bool beyondLevelPicture(int32_t x, int32_t y, int32_t size) {
    const Level* level = csetCurrentLevel();
    int32_t w = level ? static_cast<int32_t>(level->width) * SQUARE_SIZE : 0;
    int32_t h = level ? static_cast<int32_t>(level->height) * SQUARE_SIZE : 0;
    // Reaching past the bottom of the view above the panel also counts, since the level redraw
    // does not repaint the panel.
    return x + size > w || y + size > h || y + size > CSET_PANEL_Y;
}

// Flushes from the first visible column and row to the level's edge, within the screen area above
// the panel.
static void flushLevelView(const Level* level, xoRect* flushed, int32_t force) {
    int32_t columns = static_cast<int32_t>(level->width) - viewState.firstColumn;
    int32_t rows = static_cast<int32_t>(level->height) - viewState.firstRow;
    redrawGridFlush(levelBitmap, columns, rows, xoGetScreenWidth(), xoGetScreenHeight() - CSET_PANEL_HEIGHT, flushed,
                    force);
}

// Only while the editor lies right below: a box over a box must not have the
// level painted over the first one.
void csetHideCarriedObject() {
    // Marks the carried square dirty in the redraw grid. Then, for each display page, it puts back
    // the saved background where the square lay outside the level picture and flushes the level
    // view, which repaints the rest. Afterwards no page still waits for a restore.
    if (!csetState.bCarriedShown) return;
    csetState.bCarriedShown = 0;
    ScreenNode* editor = screenTopNonDialog();
    const Level* level = csetCurrentLevel();
    if (!editor || editor->ops != &csetScreenOps || !level || !levelBitmap) return;
    BITMAP* image = csetCarriedImage();
    if (image) {
        xoRect r = {csetState.carriedX, csetState.carriedY, image->w, image->w};
        redrawGridMarkRect(&r);
    }
    for (int32_t p = 0; p < screenCurrentPageCount(); ++p) {
        screenBeginFrame();
        const CarriedBackground& b = csetState.backgrounds[displayPageIndex];
        if (b.size > 0 && beyondLevelPicture(b.x, b.y, b.size))
            blit(b.bitmap, displayDrawTarget, 0, 0, b.x, b.y, b.size, b.size);
        xoRect flushed = {0, 0, 0, 0};
        if (!leveldrawdirectlyontoscreen) flushLevelView(level, &flushed, 0);
        screenEndFrame();
    }
    csetState.pendingRestores = 0;
}

// Restores the tooltip backgrounds only when the editor is on top. It then puts back the
// background saved under the carried object on the current page, once for each page the object was
// last drawn on.
xoError csetScreenErase(ScreenNode* node) {
    if (screenTop() == node) csetListRestoreTooltipBackgrounds();
    if (csetState.pendingRestores != 0) {
        CarriedBackground& b = csetState.backgrounds[displayPageIndex];
        if (b.size > 0 && beyondLevelPicture(b.x, b.y, b.size))
            blit(b.bitmap, displayDrawTarget, 0, 0, b.x, b.y, b.size, b.size);
        --csetState.pendingRestores;
    }
    return XO_OK;
}

static void statusText(int32_t stripY, int32_t width, int32_t colour, const char* text) {
    // Copies the 6-pixel strip of the frame picture over the old text, then draws the new text
    // with no background (-1).
    if (csetState.framePicture)
        blit(csetState.framePicture, displayDrawTarget, 212, stripY, 212, CSET_PANEL_Y + stripY, width, 6);
    textout_ex(displayDrawTarget, displayFontSmall ? displayFontSmall : font, text, 212, CSET_PANEL_Y + stripY, colour,
               -1);
}

// Writes one of three status texts into out and returns its colour. Numbers are four digits, in
// hex when showdigitsashex is set. A selection at 2,3 sized 4 by 5 reads "0002,0003 - 0005,0007
// (0004,0005)".
int32_t csetStatusText(int32_t which, char* out, size_t size) {
    const bool hex = showdigitsashex != 0;
    const Level* level = csetCurrentLevel();
    const SelectedArea& s = csetState.selection;
    switch (which) {
        case CSET_STATUS_SELECTION:
            if (!csetHasSelection()) {
                std::snprintf(out, size, "NO AREA SELECTED");
                return xoguiGetColourControlsDarkVery(guiStyleNormal);
            }
            std::snprintf(out, size, hex ? "%04X,%04X - %04X,%04X (%04X,%04X)" : "%04d,%04d - %04d,%04d (%04d,%04d)",
                          s.x, s.y, s.x + s.w - 1, s.y + s.h - 1, s.w, s.h);
            return black;
        case CSET_STATUS_SIZE:
            std::snprintf(out, size, hex ? "%04Xx%04X" : "%04dx%04d", level ? static_cast<int32_t>(level->width) : 0,
                          level ? static_cast<int32_t>(level->height) : 0);
            return xoguiGetColourControlsLightVery(guiStyleNormal);
        default:
            if (!csetPointerOverLevel()) {
                std::snprintf(out, size, "NOT OVER ANY LEVEL SQUARE");
                return xoguiGetColourControlsDarkVery(guiStyleNormal);
            }
            int32_t column, row;
            viewScreenToSquare(&column, &row, xoMouseX, xoMouseY);
            std::snprintf(out, size, hex ? "%04X,%04X" : "%04d,%04d", column, row);
            return black;
    }
}

static void drawStatusTexts() {
    // Strip y in the frame picture and width, by text.
    static const int32_t strips[3][2] = {{58, 132}, {46, 36}, {52, 100}};
    for (int32_t which = 0; which < 3; ++which) {
        char text[96];
        int32_t colour = csetStatusText(which, text, sizeof text);
        statusText(strips[which][0], strips[which][1], colour, text);
    }
}

// Draws tile items as a layer with the current tile type, using type 0 when the item has no such
// state. The eraser, random tile and obstacles copy their image instead. The work bitmap is
// cleared first, so nothing from the last item remains.
static void composeCarried(BITMAP* image) {
    BITMAP* work = csetState.workBitmap;
    int32_t item = csetState.items[csetState.paletteTab];
    clear_to_color(work, 0);
    if (!csetState.bEraser && !csetState.bRandomTile && item <= TILE_EXIT) {
        SquareLayer layer = {};
        squareLayerSetKind(&layer, item);
        layer.tileType =
            item < TILE_PLACEABLE_COUNT && csetState.tileType < tileKindStateCount(item) ? csetState.tileType : 0;
        squareLayerDraw(work, &layer, 0, 0, -1);
    } else if (image) {
        blit(image, work, 0, 0, 0, 0, image->w, image->h);
    }
}

static void drawSelection(const Level* level) {
    const SelectedArea& s = csetState.selection;
    int32_t scrollX, scrollY;
    viewGetScroll(&scrollX, &scrollY);
    int32_t viewW = xoGetScreenWidth(), viewH = xoGetScreenHeight() - CSET_PANEL_HEIGHT;
    int32_t levelW = static_cast<int32_t>(level->width) * SQUARE_SIZE - scrollX;
    int32_t levelH = static_cast<int32_t>(level->height) * SQUARE_SIZE - scrollY;
    int32_t right = viewW < levelW ? viewW : levelW, bottom = viewH < levelH ? viewH : levelH;
    // Draws the marching ants, clipped to the part of the level inside the view. The limits are
    // given relative to the outline's own corner.
    auto outline = [&](int32_t column, int32_t row, int32_t w, int32_t h, int32_t colourRow) {
        int32_t x = column * SQUARE_SIZE - scrollX, y = row * SQUARE_SIZE - scrollY;
        marchingAntsDrawOutline(displayDrawTarget, x, y, w * SQUARE_SIZE, h * SQUARE_SIZE, -x, right - x, -y,
                                bottom - y, colourRow);
    };
    outline(s.x, s.y, s.w, s.h, 0);
    // A second outline marks the selection's corner square, in colour row 1 while a laid pipe is
    // remembered.
    outline(s.x, s.y, 1, 1, csetState.lastLaidPipe.x != -1 ? 1 : 0);
}

// Shows the overlay while Tab is held. The widest line is tracked so the rectangle marked in the
// redraw grid covers all the text and it is repainted next frame.
static void drawDebugOverlay(const Level* level) {
    debugTextSetX(32);
    debugTextSetY(44);
    int32_t widest = 0;
    auto line = [&](int32_t w) {
        if (w > widest) widest = w;
    };
    line(debugTextDisplayInfo());
    line(debugTextPointerInfo());
    int32_t column, row;
    viewScreenToSquare(&column, &row, xoMouseX, xoMouseY);
    line(debugTextPrintf("Mouse Square: X:%3d, Y:%3d ", column, row));
    line(debugTextPrintf("Current tile (or object) index: %d, current tile-type: %d",
                         csetState.items[csetState.paletteTab], csetState.tileType));
    line(viewDebugPrint());
    const SelectedArea& s = csetState.selection;
    line(debugTextPrintf("Selected Area: X:%3d, Y:%3d W:%3d, H:%3d ", s.x, s.y, s.w, s.h));
    line(debugTextPrintf("Carried object co-ords: X:%3d, Y:%3d ", csetState.carriedX, csetState.carriedY));
    const LastLaidPipe& p = csetState.lastLaidPipe;
    line(debugTextPrintf("Last laid pipe: Set: %s, X:%3d, Y:%3d, index:%d, type:%d, layer #:%d, DirOfPrev:%d ",
                         p.x != -1 ? "TRUE" : "FALSE", p.x, p.y, p.index, p.tileType, p.layer, p.dirOfPrev));
    const UndoBuffer& u = csetState.undo;
    line(debugTextPrintf("Undo buffer: Start=%d, Index=%d, End=%d, IsFull=%s, IsEmpty=%s, Size=%d ",
                         static_cast<int32_t>(u.start), static_cast<int32_t>(u.index), static_cast<int32_t>(u.end),
                         u.bIsFull ? "TRUE" : "FALSE", u.bIsEmpty ? "TRUE" : "FALSE", static_cast<int32_t>(u.size)));
    debugTextNewLine();
    if (level) line(levelDebugPrint(level));
    if (csetState.group) line(groupDebugPrint(csetState.group));
    line(debugTextPrintf("Changed since last save: %s ", csetChangeMark(csetState.changeState)));
    debugTextNewLine();
    line(debugTextPrintf("F1 : %d, F2: %d, F3: %d", xoKeyHeldDown(KEY_F1), xoKeyHeldDown(KEY_F2),
                         xoKeyHeldDown(KEY_F3)));
    line(debugTextPrintf("key_shifts: %08X", static_cast<unsigned>(key_shifts)));
    xoRect area = {32, 44, widest, debugTextGetY() - 44};
    redrawGridMarkRect(&area);
}

static xoError drawEditor(ScreenNode* node);

// On top, or right under a box on top, with nothing of it asked for or
// scrolled this frame, no selection's ants marching, nothing of the panel
// still to paint, no tooltip counting down and nothing dragged: only input
// or the light's next frame changes what it shows.
static void markStillWhenSettled(ScreenNode* node, bool viewMoved) {
    // The editor counts only when on top, or directly under a dialog that is on top.
    const bool top = screenTop() == node;
    const bool underBox = node->above && node->above == screenTop() && screenIsDialog(node->above);
    if (!top && !underBox) return;
    if (node->done || screenQuitRequest || node->redrawRequest || node->requestHistory1 || node->requestHistory2)
        return;
    if (viewMoved || csetState.frameFailure < 0 || displayPaletteSwitchPending()) return;
    if (top && csetHasSelection()) return;
    if (!csetListIsStill(top)) return;
    // The editor is marked still until the light's next frame is due.
    screenMarkStillFor(node, csetLightTicksUntilChange());
}

// A failure is not reported inside the frame: the next update shows its box.
xoError csetScreenDraw(ScreenNode* node) {
    // The view change is read before drawing, because drawEditor clears it with viewClearChanged.
    const bool viewMoved = viewHasChanged();
    xoError r = drawEditor(node);
    // Only the first failure is kept until the next update has shown its box.
    if (r < 0 && csetState.frameFailure >= 0) csetState.frameFailure = r;
    markStillWhenSettled(node, viewMoved);
    return XO_OK;
}

static xoError drawEditor(ScreenNode* node) {
    const bool top = screenTop() == node;
    screenUpdateRedrawFlags(node);
    const bool full = screenNeedsFullRedraw(node);
    const bool requested = screenRedrawRequested(node);
    const Level* level = csetCurrentLevel();
    BITMAP* target = displayDrawTarget;
    const int32_t viewW = xoGetScreenWidth(), viewH = xoGetScreenHeight() - CSET_PANEL_HEIGHT;
    // A full redraw blacks out the view area the level does not cover and paints the 640 by 64
    // panel frame.
    if (full) {
        int32_t lw = level ? static_cast<int32_t>(level->width) * SQUARE_SIZE : 0;
        int32_t lh = level ? static_cast<int32_t>(level->height) * SQUARE_SIZE : 0;
        if (lw < viewW) rectfill(target, lw, 0, viewW - 1, viewH - 1, 0);
        if (lh < viewH) rectfill(target, 0, lh, viewW - 1, viewH - 1, 0);
        if (csetState.framePicture) blit(csetState.framePicture, target, 0, 0, 0, CSET_PANEL_Y, 640, 64);
    }
    if (requested) csetListInvalidate();
    xoRect flushed = {0, 0, 0, 0};
    // The level's picture is made with the level; without it the level
    // cannot be shown.
    if (top && level && !levelBitmap) return XO_ERR_SANITY;
    // Under a box the level is drawn again only when asked: a closed box
    // over a menu leaves its picture there otherwise.
    if ((top || full) && level && levelBitmap) {
        SquareGrid grid = levelGrid(level);
        levelDrawDirtySquares(&grid, levelBitmap, 0, 0, grid.width, grid.height);
        // The flush is forced when the view scrolled or a redraw was asked for.
        if (!leveldrawdirectlyontoscreen) flushLevelView(level, &flushed, viewHasChanged() || requested ? -1 : 0);
    }
    csetRefreshStatusLight();
    // A full redraw has the boxes above drawn again.
    bool underBoxes = false;
    if (top || full) csetListDraw();
    else underBoxes = csetListDrawUnderBoxes(node);
    BITMAP* image = csetCarriedImage();
    if (top && image) {
        // Saves what lies under the carried square on this page, but only where it sticks out of
        // the level picture, which the level redraw repaints anyway.
        CarriedBackground& b = csetState.backgrounds[displayPageIndex];
        b.size = image->w;
        b.x = csetState.carriedX;
        b.y = csetState.carriedY;
        if (beyondLevelPicture(b.x, b.y, b.size)) blit(target, b.bitmap, b.x, b.y, 0, 0, b.size, b.size);
    }
    if (top) csetListSaveTooltipBackgrounds();
    drawStatusTexts();
    if (top && image) {
        composeCarried(image);
        displayDrawCarriedObject(target, csetState.workBitmap, csetState.carriedX, csetState.carriedY,
                                 carriedobjecttranslucencyuseblendedcolours);
        if (displayDirtyRectangles) {
            xoRect r = {csetState.carriedX, csetState.carriedY, image->w, image->w};
            redrawGridMarkRectCorners(&r);
        }
        // The saved background has to be put back on every page, so the restore count starts at
        // the page count.
        csetState.pendingRestores = displayGetPageCount();
        csetState.bCarriedShown = -1;
    }
    if (top) csetListBlitTooltips();
    // A flush that copied anything may have covered the ants, so the selection is drawn again.
    const bool copied = flushed.w > 0 && flushed.h > 0;
    if (level && csetHasSelection() && (top || full || copied)) drawSelection(level);
    const LastLaidPipe& p = csetState.lastLaidPipe;
    if (level && p.x != -1 && csetHasSelection()) {
        int32_t sx, sy;
        viewLevelToScreen(&sx, &sy, csetState.selection.x * SQUARE_SIZE, csetState.selection.y * SQUARE_SIZE);
        // The mask holds one bit for the direction of the previous pipe, or none.
        DirectionMask mask = p.dirOfPrev == DIR_NONE ? 0 : (1u << p.dirOfPrev);
        if (sy <= 384) squareDrawExitMarks(target, mask, 0, sx, sy);
    }
    // Whatever this frame painted may lie under boxes above, so those are told to draw again.
    if (requested || copied || underBoxes) screenInvalidateAbove(node);
    if (top && xoKeyHeldDown(KEY_TAB)) drawDebugOverlay(level);
    viewClearChanged();
    return XO_OK;
}
