// One level: creating, copying and freeing it, its defaults, texts and parameter bounds.
#include "level/level.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "level/leveledit.h"
#include "shell/settings.h"
#include "xo/xoutil.h"

namespace {

void freeText(char** text) { xoStrFree(text); }

// Index 0-4 gives name, author, password, text or finished message, matching LEVEL_TEXT_DEFAULTS
// index for index.
char** levelTexts(Level* level, int32_t i) {
    char** texts[5] = {&level->name, &level->author, &level->password, &level->text, &level->finishedMessage};
    return texts[i];
}

const char* const LEVEL_TEXT_DEFAULTS[5] = {"untitled", "", "", "", ""};

// The ten parameters in field order with their defaults.
uint16_t* levelParam(Level* level, int32_t i) {
    // The order here is shared with PARAM_DEFAULTS and levelParamRanges: index 5 is speed in all
    // three, default 60, range 10-180.
    uint16_t* params[10] = {&level->pockletsAtStart,  &level->pockletTarget, &level->releaseDelay,
                            &level->duckConstipation, &level->timeLimit,     &level->speed,
                            &level->maxIncubatorEggs, &level->hatchTime,     &level->layTime,
                            &level->superfowlLayTime};
    return params[i];
}
// Each default lies within its range in levelParamRanges, so levelClampGameplay leaves a level
// given these defaults unchanged.
const uint16_t PARAM_DEFAULTS[10] = {10, 30, 60, 30, 180, 60, 40, 180, 75, 10};

constexpr int32_t LEVEL_DEFAULT_POOL = 2048;

// Read at each call, so a level takes the settings current when its defaults are given.
int8_t settingOffsetInitial() { return static_cast<int8_t>(levelbackgroundinitialboardoffset); }
int8_t settingOffsetNew() { return static_cast<int8_t>(levelbackgroundnewboardoffset); }

int32_t clampTo(int32_t v, LevelRange r) { return v < r.low ? r.low : (v > r.high ? r.high : v); }

// Callers drop any old grid first; every square of the new one is cleared.
xoError newClearedGrid(Level* level) {
    xoError r = gridAlloc(&level->rows, level->width, level->height);
    if (r < 0) return r;
    gridClearRect(level->rows, 0, 0, static_cast<int32_t>(level->width), static_cast<int32_t>(level->height));
    return XO_OK;
}

}  // namespace

const LevelRange levelParamRanges[10] = {{1, 1024}, {1, 2048}, {1, 512},   {1, 512},  {1, 30000},
                                         {10, 180}, {1, 640},  {40, 1200}, {10, 450}, {3, 300}};

// calloc zeroes everything, texts included; each field with an unset marker then gets it, for
// levelFixUp to replace. *level is null when allocation fails.
xoError levelCreate(Level** level) {
    if (!level) return XO_ERR_SANITY;
    Level* l = static_cast<Level*>(std::calloc(1, sizeof(Level)));
    *level = l;
    if (!l) return XO_ERR_NOMEM;
    l->next = l->prev = nullptr;
    l->width = l->height = LEVEL_UNSET_SIZE;
    l->rows = nullptr;
    for (int32_t i = 0; i < 10; ++i) *levelParam(l, i) = LEVEL_UNSET_PARAM;
    for (int32_t& k : l->keys) k = LEVEL_UNSET_KEY;
    l->tune = LEVEL_UNSET_TUNE;
    l->spritePoolSize = LEVEL_UNSET_POOL;
    l->startViewX = l->startViewY = LEVEL_UNSET_VIEW;
    l->boardOffsetInitial = l->boardOffsetNew = LEVEL_UNSET_OFFSET;
    l->reserved = LEVEL_UNSET_RESERVED;
    l->keptComplete = LEVEL_KEPT_UNKNOWN;
    return XO_OK;
}

// Both links null means detached, so unlinking again, or freeing a level never linked, does
// nothing.
void levelUnlink(Level* level) {
    if (!level || (!level->next && !level->prev)) return;
    xoListUnlink(&level->link);
    level->next = level->prev = nullptr;
}

void levelFree(Level* level) {
    if (!level) return;
    levelUnlink(level);
    gridFree(&level->rows);
    for (int32_t i = 0; i < 5; ++i) freeText(levelTexts(level, i));
    std::free(level);
}

void levelFreeCallback(void* level) {
    // Called by the list's free-all, which has already taken it out.
    Level* l = static_cast<Level*>(level);
    // Makes levelFree's levelUnlink return at once for a node the list has already removed.
    l->next = l->prev = nullptr;
    levelFree(l);
}

// Copies texts, parameters and settings; width, height, grid, links and keptComplete are left to
// levelDuplicate. Null source texts are skipped; a failed copy returns XO_ERR_NOMEM with the
// earlier texts already copied.
xoError levelCopyFields(Level* destination, const Level* source) {
    Level* src = const_cast<Level*>(source);
    for (int32_t i = 0; i < 5; ++i) {
        char* text = *levelTexts(src, i);
        if (!text) continue;
        char* copy = xoStrCopy(text);
        if (!copy) return XO_ERR_NOMEM;
        *levelTexts(destination, i) = copy;
    }
    for (int32_t i = 0; i < 10; ++i) *levelParam(destination, i) = *levelParam(src, i);
    destination->tune = source->tune;
    destination->spritePoolSize = source->spritePoolSize;
    destination->startViewX = source->startViewX;
    destination->startViewY = source->startViewY;
    destination->boardOffsetInitial = source->boardOffsetInitial;
    destination->boardOffsetNew = source->boardOffsetNew;
    destination->reserved = source->reserved;
    for (int32_t i = 0; i < LEVEL_KEY_COLOURS; ++i) destination->keys[i] = source->keys[i];
    return XO_OK;
}

// The grid is copied only when the source has one, else r stays XO_OK from levelCreate. Any
// failure frees the partial copy and leaves *copy null; the copy's keptComplete stays unknown.
xoError levelDuplicate(Level** copy, const Level* level) {
    if (!copy || !level) return XO_ERR_SANITY;
    Level* l = nullptr;
    xoError r = levelCreate(&l);
    if (r < 0) {
        *copy = nullptr;
        return r;
    }
    l->width = level->width;
    l->height = level->height;
    if (level->rows) {
        r = gridAlloc(&l->rows, level->width, level->height);
        if (r >= 0)
            gridCopyRect(l->rows, level->rows, 0, 0, 0, 0, static_cast<int32_t>(level->width),
                         static_cast<int32_t>(level->height));
    }
    if (r >= 0) r = levelCopyFields(l, level);
    if (r < 0) {
        levelFree(l);
        l = nullptr;
    }
    *copy = l;
    return r;
}

// Fills only null texts; if a copy fails, texts 0 to i-1 are freed and XO_ERR_NOMEM is returned.
xoError levelDefaultTexts(Level* level) {
    for (int32_t i = 0; i < 5; ++i) {
        char** text = levelTexts(level, i);
        if (*text) continue;
        *text = xoStrCopy(LEVEL_TEXT_DEFAULTS[i]);
        if (!*text) {
            for (int32_t j = 0; j < i; ++j) freeText(levelTexts(level, j));
            return XO_ERR_NOMEM;
        }
    }
    return XO_OK;
}

// Texts keep what they hold; gameplay values and settings get their defaults, and the old grid
// gives way to a cleared 20 by 13 one.
xoError levelInitDefaults(Level* level) {
    xoError r = levelDefaultTexts(level);
    if (r < 0) return r;
    level->width = LEVEL_DEFAULT_WIDTH;
    level->height = LEVEL_DEFAULT_HEIGHT;
    for (int32_t i = 0; i < 10; ++i) *levelParam(level, i) = PARAM_DEFAULTS[i];
    for (int32_t& k : level->keys) k = 0;
    level->tune = 0;
    level->spritePoolSize = LEVEL_DEFAULT_POOL;
    level->startViewX = level->startViewY = 0;
    level->boardOffsetInitial = settingOffsetInitial();
    level->boardOffsetNew = settingOffsetNew();
    level->reserved = 0;
    gridFree(&level->rows);
    return newClearedGrid(level);
}

// After loading, every field still holding its unset marker gets the value levelInitDefaults would
// give it.
xoError levelFixUp(Level* level) {
    xoError r = levelDefaultTexts(level);
    if (r < 0) return r;
    // Sizes no file may hold are treated as unset too: the grid made here
    // must stay within what a level can be.
    if (level->width == 0 || level->width == LEVEL_UNSET_SIZE || level->width > LEVEL_MAX_SIDE) {
        // A width of 200, say, becomes 20; the grid is freed so one of the new size is made below.
        level->width = LEVEL_DEFAULT_WIDTH;
        gridFree(&level->rows);
    }
    if (level->height == 0 || level->height == LEVEL_UNSET_SIZE || level->height > LEVEL_MAX_SIDE) {
        level->height = LEVEL_DEFAULT_HEIGHT;
        gridFree(&level->rows);
    }
    for (int32_t i = 0; i < 10; ++i)
        if (*levelParam(level, i) == LEVEL_UNSET_PARAM) *levelParam(level, i) = PARAM_DEFAULTS[i];
    for (int32_t& k : level->keys)
        if (k == LEVEL_UNSET_KEY) k = 0;
    if (level->tune == LEVEL_UNSET_TUNE) level->tune = 0;
    if (level->spritePoolSize == LEVEL_UNSET_POOL) level->spritePoolSize = LEVEL_DEFAULT_POOL;
    if (level->startViewX == LEVEL_UNSET_VIEW) level->startViewX = 0;
    if (level->startViewY == LEVEL_UNSET_VIEW) level->startViewY = 0;
    if (level->boardOffsetInitial == LEVEL_UNSET_OFFSET) level->boardOffsetInitial = settingOffsetInitial();
    if (level->boardOffsetNew == LEVEL_UNSET_OFFSET) level->boardOffsetNew = settingOffsetNew();
    if (level->reserved == LEVEL_UNSET_RESERVED) level->reserved = 0;
    // A grid is made only when none survived; a kept grid instead has its corner flags checked
    // against its squares' exits.
    if (!level->rows) return newClearedGrid(level);
    levelRepairCorners(level);
    return XO_OK;
}

// Each field is clamped to its range. tune is unsigned, so only its top is checked: 255, the unset
// marker, becomes 254.
void levelClampGameplay(Level* level) {
    for (int32_t i = 0; i < 10; ++i) {
        uint16_t* p = levelParam(level, i);
        *p = static_cast<uint16_t>(clampTo(*p, levelParamRanges[i]));
    }
    for (int32_t& k : level->keys) k = clampTo(k, LEVEL_KEY_RANGE);
    if (level->tune > LEVEL_TUNE_RANGE.high) level->tune = LEVEL_TUNE_RANGE.high;
    level->spritePoolSize = clampTo(level->spritePoolSize, LEVEL_POOL_RANGE);
}

namespace {

// What the check asks of a square, read once for each in one pass over its
// layers: its exits and whether it holds a dead end, a tap or an exit.
struct Sides {
    DirectionMask exits;
    bool deadEnd, tap, exit;
};

// A square whose layers have exits right and down gets exits 0x20 | 0x80, that is 0xa0; a flag is
// set if any layer holds that kind.
void readSides(const Square* row, int32_t width, Sides* out) {
    for (int32_t c = 0; c < width; ++c) {
        Sides sides = {0, false, false, false};
        for (int32_t i = 0; i < SQUARE_LAYER_COUNT; ++i) {
            const TileKind kind = squareKindAt(&row[c], i);
            sides.exits |= squareLayerExits(&row[c].layers[i]);
            sides.deadEnd |= kind == TILE_DEAD_END;
            sides.tap |= kind == TILE_POCKLET_TAP;
            sides.exit |= kind == TILE_EXIT;
        }
        out[c] = sides;
    }
}

bool hasExit(const Sides& s, Direction d) { return (s.exits & (1u << d)) != 0; }
bool hasExit(const Square* s, Direction d) { return squareHasExitInMask(s, 1u << d) != 0; }
bool holdsDeadEnd(const Square* s) { return squareHasKind(s, TILE_DEAD_END) != 0; }

// The offset from the compared square to its neighbour, with the exit each must have to join the
// other.
struct Neighbour {
    int32_t dx, dy;
    Direction own, theirs;
};

// Each pair of neighbours is compared once: from the left or upper square.
const Neighbour COMPARED[4] = {
    {1, -1, DIR_UP_RIGHT, DIR_DOWN_LEFT},
    {1, 0, DIR_RIGHT, DIR_LEFT},
    {1, 1, DIR_DOWN_RIGHT, DIR_UP_LEFT},
    {0, 1, DIR_DOWN, DIR_UP},
};

}  // namespace

// Keeps three rows of Sides and rotates them, so each row's layers are read once. Faults are
// checked in a fixed order: the first unmatched exit in row-major order, then a spacewarp set used
// once, then a missing pocklet tap, then a missing exit; the rule is both stored in f and
// returned.
int32_t levelFindIncompleteness(const Level* level, LevelIncompleteness* fault) {
    LevelIncompleteness none{LEVEL_COMPLETE, -1, -1, DIR_NONE, -1};
    LevelIncompleteness& f = fault ? *fault : none;
    f = none;
    if (!level || !level->rows) return f.rule = LEVEL_NO_SQUARES;
    const int32_t w = static_cast<int32_t>(level->width);
    const int32_t h = static_cast<int32_t>(level->height);
    bool tap = false, exit = false;
    int32_t warps[4] = {0, 0, 0, 0};
    int32_t warpColumn[4] = {-1, -1, -1, -1}, warpRow[4] = {-1, -1, -1, -1};
    // The rows above, at and below the one checked.
    std::vector<Sides> sides(3 * static_cast<size_t>(w));
    Sides* above = sides.data();
    Sides* at = above + w;
    Sides* below = at + w;
    if (h > 0) readSides(level->rows[0], w, at);
    for (int32_t r = 0; r < h; ++r) {
        if (r + 1 < h) readSides(level->rows[r + 1], w, below);
        for (int32_t c = 0; c < w; ++c) {
            const Square* s = &level->rows[r][c];
            // No pair with a dead end in it is ever faulted. Checking only up-right, right,
            // down-right and down from each square reaches every pair of the eight neighbours
            // exactly once.
            if (!at[c].deadEnd) {
                for (const Neighbour& n : COMPARED) {
                    int32_t nc = c + n.dx, nr = r + n.dy;
                    if (nc < 0 || nc >= w || nr < 0 || nr >= h) continue;
                    const Sides& o = (nr < r ? above : nr > r ? below : at)[nc];
                    // Fails when exactly one side has its exit. If column 2, row 3 has a right
                    // exit and column 3, row 3 no left one, the fault is 2, 3 with exit right; the
                    // other way round it is 3, 3 with exit left.
                    if (hasExit(at[c], n.own) != hasExit(o, n.theirs) && !o.deadEnd) {
                        // Named from the square that has the exit.
                        bool own = hasExit(at[c], n.own);
                        f.column = own ? c : nc;
                        f.row = own ? r : nr;
                        f.exit = own ? n.own : n.theirs;
                        return f.rule = LEVEL_UNMATCHED_EXIT;
                    }
                }
            }
            tap |= at[c].tap;
            exit |= at[c].exit;
            const int32_t set = squareSpacewarpSet(s);
            // warps[set]++ is 0 only on the first square of a set, so that square's position is
            // the one recorded.
            if (set >= 0 && set < 4 && !warps[set]++) {
                warpColumn[set] = c;
                warpRow[set] = r;
            }
        }
        // The old above buffer becomes the next below, which readSides overwrites at the start of
        // the next row.
        Sides* done = above;
        above = at;
        at = below;
        below = done;
    }
    // A set with two or more squares passes; of the lone sets, the lowest is reported.
    for (int32_t set = 0; set < 4; ++set)
        if (warps[set] == 1) {
            f.column = warpColumn[set];
            f.row = warpRow[set];
            f.spacewarpSet = set;
            return f.rule = LEVEL_LONE_SPACEWARP;
        }
    if (!tap) return f.rule = LEVEL_NO_POCKLET_TAP;
    if (!exit) return f.rule = LEVEL_NO_EXIT;
    return LEVEL_COMPLETE;
}

int32_t levelIsComplete(const Level* level) {
    return levelFindIncompleteness(level, nullptr) == LEVEL_COMPLETE ? -1 : 0;
}

// Works the answer out only while none is kept, then stores it in keptComplete; a null level
// counts as incomplete.
int32_t levelKeptComplete(Level* level) {
    if (!level) return 0;
    if (level->keptComplete == LEVEL_KEPT_UNKNOWN)
        level->keptComplete = levelIsComplete(level) ? LEVEL_KEPT_COMPLETE : LEVEL_KEPT_INCOMPLETE;
    return level->keptComplete == LEVEL_KEPT_COMPLETE ? -1 : 0;
}

void levelForgetComplete(Level* level) {
    if (level) level->keptComplete = LEVEL_KEPT_UNKNOWN;
}

int32_t levelIsCompleteAsKept(const Level* level) {
    if (level && level->keptComplete != LEVEL_KEPT_UNKNOWN) return level->keptComplete == LEVEL_KEPT_COMPLETE ? -1 : 0;
    return levelIsComplete(level);
}

namespace {

// bit is the corner's flag in a square's flags, dx, dy the step to the diagonal square, and dBit
// that square's flag for the same corner seen from its side.
struct CornerRepair {
    int32_t bit;
    int32_t dx, dy;
    Direction aExit, bExit;  // the crossing diagonal: A (beside S), B (above or below)
    Direction sExit, dExit;  // S's own diagonal
    int32_t dBit;
};

// Flags 1 and 2 are the top corners, 4 and 8 the bottom; each dBit is the opposite corner, so
// up-left (1) pairs with the down-right flag (8) of the square up and left.
const CornerRepair REPAIRS[4] = {
    {1, -1, -1, DIR_UP_RIGHT, DIR_DOWN_LEFT, DIR_UP_LEFT, DIR_DOWN_RIGHT, 8},
    {2, 1, -1, DIR_UP_LEFT, DIR_DOWN_RIGHT, DIR_UP_RIGHT, DIR_DOWN_LEFT, 4},
    {4, -1, 1, DIR_DOWN_RIGHT, DIR_UP_LEFT, DIR_DOWN_LEFT, DIR_UP_RIGHT, 2},
    {8, 1, 1, DIR_DOWN_LEFT, DIR_UP_RIGHT, DIR_DOWN_RIGHT, DIR_UP_LEFT, 1},
};

}  // namespace

// For each corner flag set on a square, flags at the grid's edge are cleared; then the flag is
// kept only if the diagonal crossing that corner exists, and the square's own diagonal goes on top
// when it joins the diagonal square, their flags do not both mark the corner, and not both hold
// dead ends.
void levelRepairCorners(Level* level) {
    if (!level || !level->rows) return;
    const int32_t w = static_cast<int32_t>(level->width);
    const int32_t h = static_cast<int32_t>(level->height);
    for (int32_t r = 0; r < h; ++r) {
        for (int32_t c = 0; c < w; ++c) {
            Square* s = &level->rows[r][c];
            for (const CornerRepair& k : REPAIRS) {
                if (!(s->flags & k.bit)) continue;
                bool top = k.dy < 0;
                // Neither top corner has a square above in row 0, so both top flags (3) go at once
                // and any later top entry finds its bit already clear.
                if (top && r == 0) {
                    s->flags &= ~3;
                    continue;
                }
                if (!top && r == h - 1) {
                    s->flags &= ~12;
                    continue;
                }
                if ((k.dx < 0 && c == 0) || (k.dx > 0 && c == w - 1)) {
                    s->flags &= ~k.bit;
                    continue;
                }
                const CornerSquares q = gridCornerSquares(level->rows, c, r, k.dx, k.dy);
                // A missing half of the crossing diagonal means nothing crosses the corner; the
                // flag is dropped and the square marked for redraw.
                if (!hasExit(q.side, k.aExit) || !hasExit(q.upDown, k.bExit)) {
                    s->flags &= ~k.bit;
                    s->redraw = -1;
                }
                bool own = hasExit(s, k.sExit) && hasExit(q.diagonal, k.dExit);
                bool bothSet = (s->flags & k.bit) && (q.diagonal->flags & k.dBit);
                if (own && !bothSet && !(holdsDeadEnd(s) && holdsDeadEnd(q.diagonal)))
                    gridPutDiagonalOnTop(level->rows, c, r, k.sExit);
            }
        }
    }
}

// Each layer is counted, so a square with two matching layers adds 2; kinds from first to first +
// count - 1 match, and only with the given tileType.
int32_t levelCountKindRange(const SquareGrid* grid, TileKind first, int32_t count, int32_t tileType) {
    int32_t n = 0;
    for (uint32_t r = 0; r < grid->height; ++r)
        for (uint32_t c = 0; c < grid->width; ++c)
            for (const SquareLayer& layer : grid->rows[r][c].layers) {
                TileKind k = squareLayerKind(&layer);
                if (k >= first && k < first + count && layer.tileType == tileType) ++n;
            }
    return n;
}

int32_t levelCountKind(const SquareGrid* grid, TileKind kind, int32_t tileType) {
    return levelCountKindRange(grid, kind, 1, tileType);
}

int32_t levelCountFamily(const SquareGrid* grid, TileFamilyId family, int32_t tileType) {
    return levelCountKindRange(grid, tileFamilies[family].first, tileFamilyKindCount(family), tileType);
}

// An out-of-range row counts 0. The one-row grid points into the level's own rows, so no square is
// copied.
int32_t levelCountKindInRow(const SquareGrid* grid, int32_t row, TileKind kind, int32_t tileType) {
    if (row < 0 || static_cast<uint32_t>(row) >= grid->height) return 0;
    SquareGrid one = {grid->width, 1, grid->rows + row};
    return levelCountKindRange(&one, kind, 1, tileType);
}

// *layer equal to SQUARE_NO_LAYER starts at the first square; otherwise the search resumes after
// the layer given, so passing back each result steps through every match. After column 4, row 2,
// layer 1 it tries layer 2 of that square first. Returns -1 and writes the place when found, else
// 0 with the outputs untouched.
int32_t levelFindNextKind(const Level* level, TileKind kind, int32_t* column, int32_t* row, int32_t* layer) {
    const int32_t w = static_cast<int32_t>(level->width);
    const int32_t h = static_cast<int32_t>(level->height);
    int32_t c = 0, r = 0, l = 0;
    if (*layer != SQUARE_NO_LAYER) {
        c = *column;
        r = *row;
        l = *layer + 1;
    }
    for (; r < h; ++r, c = 0) {
        for (; c < w; ++c, l = 0) {
            for (; l < SQUARE_LAYER_COUNT; ++l) {
                if (squareKindAt(&level->rows[r][c], l) == kind) {
                    *column = c;
                    *row = r;
                    *layer = l;
                    return -1;
                }
            }
        }
    }
    return 0;
}

// A column of -1 starts at the first square; otherwise the search resumes one column to the right.
// Past the row's last column the inner loop does nothing and the next row begins at column 0.
int32_t levelFindNextObstacle(const Level* level, Obstacle obstacle, int32_t* column, int32_t* row) {
    const int32_t w = static_cast<int32_t>(level->width);
    const int32_t h = static_cast<int32_t>(level->height);
    int32_t c = 0, r = 0;
    if (*column != -1) {
        c = *column + 1;
        r = *row;
    }
    for (; r < h; ++r, c = 0) {
        for (; c < w; ++c) {
            if (level->rows[r][c].obstacle == obstacle) {
                *column = c;
                *row = r;
                return -1;
            }
        }
    }
    return 0;
}

int32_t levelCountDuckEggTaps(const Level* level) {
    SquareGrid grid = levelGrid(level);
    return levelCountKindInRow(&grid, 0, TILE_DUCK_EGG_TAP, 0);
}

// Returns the first other square in row-major order with the same spacewarp set, with its place
// and special layer; null, with the outputs untouched, when the square has no set or no twin.
Square* levelFindSpacewarpTwin(const Level* level, const Square* square, int32_t* column, int32_t* row,
                               int32_t* layer) {
    const int32_t set = squareSpacewarpSet(square);
    if (set == SQUARE_NO_SPACEWARP) return nullptr;
    for (uint32_t r = 0; r < level->height; ++r) {
        for (uint32_t c = 0; c < level->width; ++c) {
            Square* s = &level->rows[r][c];
            if (s == square || squareSpacewarpSet(s) != set) continue;
            *column = static_cast<int32_t>(c);
            *row = static_cast<int32_t>(r);
            *layer = squareSpecialLayer(s);
            return s;
        }
    }
    return nullptr;
}

int32_t levelCounterRowCount() { return 2; }
