// The undo ring: single-square edits recorded before they happen; applying
// an entry exchanges it with the present, so one entry serves undo and redo.
#include <cstdlib>

#include "cset/cset.h"
#include "cset/cset_cmds.h"
#include "cset/cset_edit.h"
#include "cset/cset_gui.h"
#include "xo/xosysinfo.h"

namespace {

void undoSlotInit(UndoEntry* e) {
    squareClear(&e->square);
    e->column = e->row = 0;
    e->neighbourCorners = 0;
    e->selection = SelectedArea{-1, -1, 0, 0};
    e->layer = SQUARE_NO_LAYER;
    e->lastLaidPipe = LastLaidPipe{0, -1, 0, 0, 0, DIR_NONE};
}

bool inside(const Level* level, int32_t c, int32_t r) {
    return c >= 0 && r >= 0 && static_cast<uint32_t>(c) < level->width && static_cast<uint32_t>(r) < level->height;
}

void toggleBit(Level* level, int32_t c, int32_t r, int32_t bit) {
    if (!inside(level, c, r)) return;
    Square* s = &level->rows[r][c];
    s->flags ^= bit;
    s->redraw = -1;
}

}  // namespace

// Slots made before the first edit; the rest come as the ring fills.
constexpr uint32_t UNDO_FIRST_CAPACITY = 64;

namespace {

// Grows the slots to hold at least `need`, doubling, never past the size.
bool undoGrow(UndoBuffer* u, uint32_t need) {
    uint64_t want = u->capacity ? 2ull * u->capacity : UNDO_FIRST_CAPACITY;
    if (want < need) want = need;
    if (want > u->size) want = u->size;
    const uint32_t capacity = static_cast<uint32_t>(want);
    UndoEntry* items = static_cast<UndoEntry*>(std::realloc(u->items, capacity * sizeof(UndoEntry)));
    if (!items) return false;
    for (uint32_t i = u->capacity; i < capacity; ++i) undoSlotInit(&items[i]);
    u->items = items;
    u->capacity = capacity;
    return true;
}

}  // namespace

xoError csetUndoAllocate(uint32_t size) {
    csetUndoRelease();
    // One slot at least, whatever the settings ask.
    if (size < 1) size = 1;
    // The whole ring must fit once it fills, though it is made as it fills.
    if (!xoFitsInHalfMemory(static_cast<unsigned long long>(size) * sizeof(UndoEntry))) return XO_ERR_NOMEM;
    UndoBuffer& u = csetState.undo;
    u.size = size;
    if (!undoGrow(&u, 1)) {
        csetUndoRelease();
        return XO_ERR_NOMEM;
    }
    csetUndoClear();
    return XO_OK;
}

uint32_t csetUndoCapacity() { return csetState.undo.capacity; }

void csetUndoRelease() {
    std::free(csetState.undo.items);
    csetState.undo.items = nullptr;
    csetState.undo.size = 0;
    csetState.undo.capacity = 0;
    csetState.undo.index = csetState.undo.start = csetState.undo.end = 0;
    csetState.undo.bIsFull = 0;
    csetState.undo.bIsEmpty = -1;
}

void csetUndoRecord(UndoEntry* entry, const Level* level, int32_t column, int32_t row) {
    squareCopy(&entry->square, &level->rows[row][column]);
    entry->column = column;
    entry->row = row;
    int32_t corners = 0;
    if (row > 0)
        corners |= level->rows[row - 1][column].flags & (SQUARE_CORNER_BOTTOM_LEFT | SQUARE_CORNER_BOTTOM_RIGHT);
    if (static_cast<uint32_t>(row) + 1 < level->height)
        corners |= level->rows[row + 1][column].flags & (SQUARE_CORNER_TOP_LEFT | SQUARE_CORNER_TOP_RIGHT);
    entry->neighbourCorners = corners;
    entry->selection = csetState.selection;
    entry->layer = csetState.currentLayer;
    entry->lastLaidPipe = csetState.lastLaidPipe;
}

void csetUndoClear() {
    UndoBuffer& u = csetState.undo;
    u.index = u.start = u.end = 0;
    u.bIsFull = 0;
    u.bIsEmpty = -1;
    csetOnUndoUnavailable();
    csetOnRedoUnavailable();
}

void csetUndoPush(UndoBuffer* buffer, const UndoEntry* entry) {
    if (!buffer->items || buffer->size == 0) return;
    // Below its size the ring only ever writes the slot after the last one
    // made. Memory that runs out keeps the ring at the slots it has: they
    // are all in use, so it turns full and drops the oldest from now on.
    if (buffer->index >= buffer->capacity && !undoGrow(buffer, buffer->index + 1)) {
        buffer->size = buffer->capacity;
        buffer->index = buffer->end = 0;
        buffer->bIsFull = -1;
    }
    buffer->bIsEmpty = 0;
    if (buffer->index == buffer->start) csetOnUndoAvailable();
    if (buffer->index != buffer->end) csetOnRedoUnavailable();
    buffer->items[buffer->index] = *entry;
    if (buffer->bIsFull) buffer->start = (buffer->start + 1) % buffer->size;
    buffer->index = (buffer->index + 1) % buffer->size;
    buffer->end = buffer->index;
    if (buffer->index == buffer->start) buffer->bIsFull = -1;
}

void csetApplyUndoEntry(UndoEntry* entry, Level* level) {
    const int32_t c = entry->column, r = entry->row;
    UndoEntry present{};
    csetUndoRecord(&present, level, c, r);

    // Each corner point the square shares with the rows above and below has
    // its neighbour bit and the partner bit on the same diagonal.
    struct Shared {
        int32_t bit;        // in neighbourCorners
        int32_t dy;         // the square above or below
        int32_t partnerDx;  // the square beside (c, r)
        int32_t partnerBit;
    };
    static const Shared SHARED[4] = {
        {SQUARE_CORNER_BOTTOM_LEFT, -1, -1, SQUARE_CORNER_TOP_RIGHT},
        {SQUARE_CORNER_BOTTOM_RIGHT, -1, 1, SQUARE_CORNER_TOP_LEFT},
        {SQUARE_CORNER_TOP_LEFT, 1, -1, SQUARE_CORNER_BOTTOM_RIGHT},
        {SQUARE_CORNER_TOP_RIGHT, 1, 1, SQUARE_CORNER_BOTTOM_LEFT},
    };
    for (const Shared& k : SHARED) {
        if (!inside(level, c, r + k.dy)) continue;
        if ((entry->neighbourCorners & k.bit) == (present.neighbourCorners & k.bit)) continue;
        toggleBit(level, c, r + k.dy, k.bit);
        toggleBit(level, c + k.partnerDx, r, k.partnerBit);
    }
    // The diagonal neighbour at each corner of the square itself.
    for (Direction corner = DIR_UP_LEFT; corner <= DIR_DOWN_RIGHT; ++corner) {
        const int32_t bit = 1 << corner;
        if ((entry->square.flags & bit) == (present.square.flags & bit)) continue;
        int32_t dx, dy;
        directionToDelta(corner, &dx, &dy);
        toggleBit(level, c + dx, r + dy, 1 << directionOpposite(corner));
    }
    squareCopy(&level->rows[r][c], &entry->square);

    csetState.lastLaidPipe = entry->lastLaidPipe;
    csetSetSelection(entry->selection.x, entry->selection.y, entry->selection.w, entry->selection.h);
    if (entry->layer != csetState.currentLayer && entry->layer >= 0 && entry->layer < SQUARE_LAYER_COUNT)
        csetUseLayer(entry->layer);

    present.column = c;
    present.row = r;
    *entry = present;
}

xoError csetCmdUndo(xoguiComponent*, intptr_t, xoguiEventInfo*) {
    UndoBuffer& u = csetState.undo;
    Level* level = csetCurrentLevel();
    if (!u.items || !level) return XO_OK;
    if (u.index == u.start && !u.bIsFull) return XO_OK;
    if (u.index == u.end) csetOnRedoAvailable();
    u.index = (u.index + u.size - 1) % u.size;
    if (u.index == u.start) csetOnUndoUnavailable();
    u.bIsFull = 0;
    csetApplyUndoEntry(&u.items[u.index], level);
    csetRaiseChangeState(CSET_CHANGED);
    csetRefreshCompleteness();
    return XO_OK;
}

xoError csetCmdRedo(xoguiComponent*, intptr_t, xoguiEventInfo*) {
    UndoBuffer& u = csetState.undo;
    Level* level = csetCurrentLevel();
    if (!u.items || !level) return XO_OK;
    // Index at End leaves nothing to redo, unless every entry of a full ring
    // was undone.
    if (u.index == u.end && !(u.index == u.start && !u.bIsEmpty && !u.bIsFull)) return XO_OK;
    csetApplyUndoEntry(&u.items[u.index], level);
    if (u.index == u.start) csetOnUndoAvailable();
    u.index = (u.index + 1) % u.size;
    if (u.index == u.end) csetOnRedoUnavailable();
    if (u.index == u.start) u.bIsFull = -1;
    csetRaiseChangeState(CSET_CHANGED);
    csetRefreshCompleteness();
    return XO_OK;
}
