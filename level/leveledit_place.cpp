// Placing tiles and obstacles under the placement rules.
#include "level/leveledit.h"

#include "level/tiles.h"

namespace {

// Exits that cross each side of the level; a diagonal counts for both its side and the top or
// bottom.
constexpr DirectionMask TOP_EDGE = DIRMASK_UP_LEFT | DIRMASK_UP | DIRMASK_UP_RIGHT;
constexpr DirectionMask BOTTOM_EDGE = DIRMASK_DOWN_LEFT | DIRMASK_DOWN | DIRMASK_DOWN_RIGHT;
constexpr DirectionMask LEFT_EDGE = DIRMASK_UP_LEFT | DIRMASK_LEFT | DIRMASK_DOWN_LEFT;
constexpr DirectionMask RIGHT_EDGE = DIRMASK_UP_RIGHT | DIRMASK_RIGHT | DIRMASK_DOWN_RIGHT;

// Empty, unused and kinds at or past TILE_PLACEABLE_COUNT cannot be placed.
bool placeableKind(TileKind kind) { return kind > TILE_EMPTY && kind < TILE_PLACEABLE_COUNT && kind != TILE_UNUSED; }

// Without tile definitions every kind has no exits, so only the fixed kind rules apply.
DirectionMask kindExits(TileKind kind) { return tileDefs ? tileDefs[kind].exitMask : 0; }

bool isSpacewarp(TileKind kind) { return tileKindFamily(kind) == TILE_FAMILY_SPACEWARP; }

// Removes an obstacle the top layer can no longer carry.
void dropUnfitObstacle(Square* square) {
    if (square->obstacle != OBSTACLE_NONE && !squareObstacleFitsTop(square, square->obstacle)) {
        square->obstacle = OBSTACLE_NONE;
        square->redraw = -1;
    }
}

}  // namespace

int32_t levelKindFitsEdges(uint32_t width, uint32_t height, int32_t column, int32_t row, TileKind kind) {
    const int32_t lastColumn = static_cast<int32_t>(width) - 1;
    const int32_t lastRow = static_cast<int32_t>(height) - 1;
    // Pocklet taps go only in the first column, duck egg taps only in the first row and exits only
    // in the last column; dead ends are allowed anywhere, without the exit test.
    if (kind == TILE_POCKLET_TAP && column != 0) return 0;
    if (kind == TILE_DUCK_EGG_TAP && row != 0) return 0;
    if (kind == TILE_EXIT && column != lastColumn) return 0;
    if (kind == TILE_DEAD_END) return -1;
    DirectionMask exits = kindExits(kind);
    // No exit may point off the level: in row 0, any tile with an up, up-left or up-right exit is
    // refused.
    if (row == 0 && (exits & TOP_EDGE)) return 0;
    if (row == lastRow && (exits & BOTTOM_EDGE)) return 0;
    if (column == 0 && (exits & LEFT_EDGE)) return 0;
    if (column == lastColumn && (exits & RIGHT_EDGE)) return 0;
    return -1;
}

int32_t levelCanPlaceKindAt(const Level* level, int32_t column, int32_t row, TileKind kind, int32_t tileType) {
    if (!placeableKind(kind)) return 0;
    // Each spacewarp tile type may appear at most LEVEL_SPACEWARP_SET_MAX (2) times, so a third is
    // refused.
    if (isSpacewarp(kind)) {
        SquareGrid grid = levelGrid(level);
        if (levelCountFamily(&grid, TILE_FAMILY_SPACEWARP, tileType) >= LEVEL_SPACEWARP_SET_MAX) return 0;
    }
    // A spacewarp's exit is a way out for the sprites it sends on, so it
    // keeps off the edges like every other exit.
    return levelKindFitsEdges(level->width, level->height, column, row, kind);
}

int32_t squareCanTakeKind(const Square* square, TileKind kind) {
    const DirectionMask exits = kindExits(kind);
    // An empty square accepts any kind. A kind cannot join its own kind, a non-pipe shares a
    // square with nothing either way, and two pipes cannot share an exit direction.
    for (int32_t i = 0; i < SQUARE_LAYER_COUNT; ++i) {
        TileKind held = squareKindAt(square, i);
        if (held == TILE_EMPTY) continue;
        if (held == kind || tileKindIsNonPipe(held) || tileKindIsNonPipe(kind)) return 0;
        if (kindExits(held) & exits) return 0;
    }
    return -1;
}

int32_t squareFreeLayer(const Square* square, int32_t layer) {
    if (layer == SQUARE_NO_LAYER) {
        for (int32_t i = 0; i < SQUARE_LAYER_COUNT; ++i)
            if (squareKindAt(square, i) == TILE_EMPTY) return i;
        return SQUARE_NO_LAYER;
    }
    if (layer < 0 || layer >= SQUARE_LAYER_COUNT) return SQUARE_NO_LAYER;
    return squareKindAt(square, layer) == TILE_EMPTY ? layer : SQUARE_NO_LAYER;
}

int32_t squareSetObstacle(Square* square, Obstacle obstacle) {
    // Setting the same obstacle again changes nothing and returns 0 without marking the square.
    if (square->obstacle == obstacle) return 0;
    square->obstacle = obstacle;
    square->redraw = -1;
    return -1;
}

void gridPutDiagonalOnTop(Square** rows, int32_t column, int32_t row, Direction corner) {
    int32_t dx, dy;
    directionToDelta(corner, &dx, &dy);
    const CornerSquares q = gridCornerSquares(rows, column, row, dx, dy);
    q.own->flags &= ~cornerBitOf(corner);
    q.diagonal->flags &= ~cornerBitOf(directionOpposite(corner));
    q.side->flags |= cornerBitOf(directionMirrorLeftRight(corner));
    q.upDown->flags |= cornerBitOf(directionMirrorUpDown(corner));
    q.own->redraw = q.diagonal->redraw = q.side->redraw = q.upDown->redraw = -1;
}

void gridStoreTile(const SquareGrid* grid, int32_t column, int32_t row, TileKind kind, int32_t layer,
                   int32_t tileType) {
    Square* s = &grid->rows[row][column];
    SquareLayer* l = &s->layers[layer];
    squareLayerSetKind(l, kind);
    l->tileType = tileType;
    // The new tile starts with a zero held word, and an obstacle the new top can't carry is
    // removed.
    l->heldWord = 0;
    dropUnfitObstacle(s);
    static const Direction ORDER[4] = {DIR_DOWN_RIGHT, DIR_DOWN_LEFT, DIR_UP_RIGHT, DIR_UP_LEFT};
    const DirectionMask exits = kindExits(kind);
    // For each diagonal exit whose neighbour has the opposite exit, the new diagonal is put on top
    // of the crossing; neighbours off the grid and two dead ends meeting are left alone.
    for (Direction corner : ORDER) {
        if (!(exits & (1u << corner))) continue;
        int32_t dx, dy;
        directionToDelta(corner, &dx, &dy);
        int32_t c = column + dx, r = row + dy;
        if (c < 0 || r < 0 || static_cast<uint32_t>(c) >= grid->width || static_cast<uint32_t>(r) >= grid->height)
            continue;
        const Square* n = &grid->rows[r][c];
        if (!squareHasExitInMask(n, 1u << directionOpposite(corner))) continue;
        if (kind == TILE_DEAD_END && squareHasKind(n, TILE_DEAD_END)) continue;
        gridPutDiagonalOnTop(grid->rows, column, row, corner);
    }
    s->redraw = -1;
}

int32_t levelPlaceTile(Level* level, int32_t column, int32_t row, int32_t layer, int32_t object, int32_t tileType) {
    Square* s = &level->rows[row][column];
    // Objects above the obstacle base are obstacles, so 160 is obstacle 2. Success returns the top
    // layer index, and refusal or no change returns SQUARE_NO_LAYER.
    if (object > LEVEL_OBJECT_OBSTACLE_BASE) {
        Obstacle o = object - LEVEL_OBJECT_OBSTACLE_BASE;
        if (!squareObstacleFitsTop(s, o)) return SQUARE_NO_LAYER;
        if (!squareSetObstacle(s, o)) return SQUARE_NO_LAYER;
        return squareTopLayerIndex(s);
    }
    // Level rules, then the square's own layers, then a free layer: the first refusal returns
    // SQUARE_NO_LAYER with nothing changed.
    if (!levelCanPlaceKindAt(level, column, row, object, tileType)) return SQUARE_NO_LAYER;
    if (!squareCanTakeKind(s, object)) return SQUARE_NO_LAYER;
    int32_t target = squareFreeLayer(s, layer);
    if (target == SQUARE_NO_LAYER) return SQUARE_NO_LAYER;
    SquareGrid grid = levelGrid(level);
    gridStoreTile(&grid, column, row, object, target, tileType);
    return target;
}
