// The clipboard ring: nine blocks, of which the newest is pasted, turned
// and flipped; delete, cut and the pastes change many squares at once.
#include <algorithm>

#include "cset/cset_boxes.h"
#include "cset/cset_cmds.h"
#include "cset/cset_gui.h"
#include "level/blos.h"
#include "level/leveledit.h"
#include "shell/guistyle.h"

namespace {

// Returns the block pushed last. Returns null while the ring is empty (newest is -1 after
// csetClipboardFree) or when newest lies outside the slots.
Blos* newestBlock() {
    const ClipboardRing& ring = csetState.clipboard;
    if (ring.newest < 0 || ring.newest >= CSET_CLIPBOARD_SLOTS) return nullptr;
    return ring.blocks[ring.newest];
}

void pushBlock(Blos* block) {
    ClipboardRing& ring = csetState.clipboard;
    // Advances newest circularly: -1 becomes slot 0, and with nine slots, slot 8 wraps to 0. The
    // block that was in the slot is freed first, so the ring owns every pushed block and, once
    // full, each push drops the oldest.
    ring.newest = ring.newest < 0 ? 0 : (ring.newest + 1) % CSET_CLIPBOARD_SLOTS;
    blosFree(ring.blocks[ring.newest]);
    ring.blocks[ring.newest] = block;
}

// The selection within the current level; false when there is none.
bool selectedRect(const Level* level, int32_t* x, int32_t* y, int32_t* w, int32_t* h) {
    if (!level || !csetHasSelection()) return false;
    const SelectedArea& s = csetState.selection;
    // Clips the selection to the level. A selection at x 5, w 10 in an 8-wide level gives w 3. If
    // no square of the selection lies inside the level, the result is false.
    const int32_t right = std::min<int32_t>(s.x + s.w, static_cast<int32_t>(level->width));
    const int32_t bottom = std::min<int32_t>(s.y + s.h, static_cast<int32_t>(level->height));
    *x = s.x;
    *y = s.y;
    *w = right - s.x;
    *h = bottom - s.y;
    return *w > 0 && *h > 0;
}

// Many squares changed: nothing of the earlier edits can be undone.
void afterChange() {
    // The layer panel shows the selected square as it is now.
    if (csetHasSelection()) csetShowSquare(csetCurrentLevel(), csetState.selection.x, csetState.selection.y);
    // The keypad's next pipe would continue from a square the block change may have overwritten.
    csetForgetLastLaidPipe();
    csetRaiseChangeState(CSET_CHANGED);
    csetRefreshCompleteness();
    csetUndoClear();
}

void refuse(const char* title, const char* text) {
    csetTell(guiStyleError, "OK", title, XOGUI_WINDOW_CENTRE, "%s", text);
}

const char* const OUT_OF_RANGE =
    "Parts of the block of squares you are trying to paste protrude from the edge of the level, or the level is "
    "to small for this block of squares";
const char* const CANNOT_OVERWRITE =
    "The current BLOS contains some tiles that are either not possible to paste at their target positions (eg. "
    "taps, exits, pipes leading off the edge), or would place toomany tiles of a certain type in the level (eg. "
    "spacewarps of the same type).";
const char* const CANNOT_MERGE =
    "The current BLOS contains some tiles that are either not possible to paste at their target positions (eg. "
    "taps, exits, pipes leading off the edge, attempting to make pipes that monopolise a square coexist with other "
    "pipes), or would place toomany tiles of a certain type in the level (eg. spacewarps of the same type).";

// Copies the clipped selection into a new block and makes it the ring's newest. With cut, the
// copied area is then cleared. Without a selection nothing happens. A copy failure is reported in
// a box, and XO_OK is still returned with both ring and level unchanged.
xoError copySelection(bool cut) {
    Level* level = csetCurrentLevel();
    int32_t x, y, w, h;
    if (!selectedRect(level, &x, &y, &w, &h)) return XO_OK;
    Blos* block = nullptr;
    xoError r = blosCopyFromLevel(&block, level, x, y, static_cast<uint32_t>(w), static_cast<uint32_t>(h));
    if (r < 0) {
        csetReportError(r);
        return XO_OK;
    }
    pushBlock(block);
    if (cut) {
        // Clearing comes after the push, so a cut area is never lost without its copy in the ring.
        levelClearRect(level, x, y, w, h);
        afterChange();
    }
    return XO_OK;
}

// Pastes the newest block with its top-left square at the selection's top-left corner. It refuses
// with a box when the block sticks out of the level or the block check fails, and changes nothing
// in that case.
xoError paste(bool transparent) {
    Level* level = csetCurrentLevel();
    Blos* block = newestBlock();
    if (!level || !block || !csetHasSelection()) return XO_OK;
    const int32_t x = csetState.selection.x, y = csetState.selection.y;
    // The bottom-right square is computed in 64 bits so a large position plus size cannot
    // overflow. For example, x 30 with a 5-wide block reaches column 34, which is refused in a
    // 34-wide level.
    const int64_t right = static_cast<int64_t>(x) + block->width - 1;
    const int64_t bottom = static_cast<int64_t>(y) + block->height - 1;
    if (right >= level->width || bottom >= level->height) {
        refuse("Out of range", OUT_OF_RANGE);
        return XO_OK;
    }
    // Overwriting and merging each have their own check and their own refusal text.
    if (transparent ? !blosCanPasteTransparent(block, level, x, y) : !blosCanPasteOverwrite(block, level, x, y)) {
        refuse("Cannot be placed here", transparent ? CANNOT_MERGE : CANNOT_OVERWRITE);
        return XO_OK;
    }
    if (transparent) blosPasteTransparent(block, level, x, y);
    else blosPasteOverwrite(level, block, x, y);
    // The selection becomes the pasted area, so a following cut or paste acts on it. Its failure
    // code is returned only after afterChange, because the level has already changed.
    xoError r = csetSetSelection(x, y, static_cast<int32_t>(block->width), static_cast<int32_t>(block->height));
    afterChange();
    return r < 0 ? r : XO_OK;
}

// Holds what a turn or flip needs to check a block. That is the kind-count function, the minimum
// and the kind map handed to blosCanTransform, plus the title and text of the refusal box.
struct Transform {
    TileKindCount count;
    int32_t minimum;
    TileKindMap map;
    const char* title;
    const char* text;
};

// The map is null here; turn passes the map of the chosen direction instead.
const Transform ROTATE = {tileKindRotationCount, 4, nullptr, "Cannot be rotated",
                          "Parts of the block of squares you are trying to rotate contain components that cannot be "
                          "rotated, such as a tap or an exit."};

// Rotates the newest ring block in place. Only the clipboard changes, not the level, so no change
// state is raised and the undo ring is kept.
xoError turn(bool left) {
    Blos* block = newestBlock();
    if (!block) return XO_OK;
    if (!blosCanTransform(block, ROTATE.count, ROTATE.minimum, left ? tileKindRotate90Acw : tileKindRotate90Cw)) {
        refuse(ROTATE.title, ROTATE.text);
        return XO_OK;
    }
    xoError r = left ? blosRotateLeft(block) : blosRotateRight(block);
    if (r < 0) csetReportError(r);
    return XO_OK;
}

// Flips the newest block with the given operation after the transform's check. Like turn, it
// leaves the level and its change state alone.
xoError flip(const Transform& t, void (*operation)(Blos*)) {
    Blos* block = newestBlock();
    if (!block) return XO_OK;
    if (!blosCanTransform(block, t.count, t.minimum, t.map)) {
        refuse(t.title, t.text);
        return XO_OK;
    }
    operation(block);
    return XO_OK;
}

const Transform FLIP_VERTICALLY = {tileKindMirrorUdCount, 2, tileKindMirrorUpDown, "Cannot be flipped vertically",
                                   "Parts of the block of squares you are trying to flip contain components that "
                                   "cannot be flipped vertically, such as a tap."};
const Transform FLIP_HORIZONTALLY = {tileKindMirrorLrCount, 2, tileKindMirrorLeftRight,
                                     "Cannot be flipped horizontally",
                                     "Parts of the block of squares you are trying to flip contain components that "
                                     "cannot be flipped horizontally, such as a tap or an exit."};

}  // namespace

// Clears the clipped selection without keeping a copy in the ring, unlike cut.
xoError csetCmdDeleteArea(xoguiComponent*, intptr_t, xoguiEventInfo*) {
    Level* level = csetCurrentLevel();
    int32_t x, y, w, h;
    if (!selectedRect(level, &x, &y, &w, &h)) return XO_OK;
    levelClearRect(level, x, y, w, h);
    afterChange();
    return XO_OK;
}

xoError csetCmdCut(xoguiComponent*, intptr_t, xoguiEventInfo*) { return copySelection(true); }
xoError csetCmdCopy(xoguiComponent*, intptr_t, xoguiEventInfo*) { return copySelection(false); }
xoError csetCmdPasteOverwrite(xoguiComponent*, intptr_t, xoguiEventInfo*) { return paste(false); }
xoError csetCmdPasteTransparent(xoguiComponent*, intptr_t, xoguiEventInfo*) { return paste(true); }
xoError csetCmdBlosRotateLeft(xoguiComponent*, intptr_t, xoguiEventInfo*) { return turn(true); }
xoError csetCmdBlosRotateRight(xoguiComponent*, intptr_t, xoguiEventInfo*) { return turn(false); }
xoError csetCmdBlosFlipVertically(xoguiComponent*, intptr_t, xoguiEventInfo*) {
    return flip(FLIP_VERTICALLY, blosFlipVertical);
}
xoError csetCmdBlosFlipHorizontally(xoguiComponent*, intptr_t, xoguiEventInfo*) {
    return flip(FLIP_HORIZONTALLY, blosFlipHorizontal);
}

// Nulls each slot after freeing it, so a later push does not free the same block again. Setting
// newest to -1 marks the ring empty for newestBlock and pushBlock.
void csetClipboardFree() {
    ClipboardRing& ring = csetState.clipboard;
    for (Blos*& b : ring.blocks) {
        blosFree(b);
        b = nullptr;
    }
    ring.newest = -1;
}
