// The sprite lists of the squares: which squares draw a sprite, and over
// which layer.
#include "game/sprite.h"
#include "level/square.h"

static void markSquare(Square* square) {
    // -1 flags the whole square for redrawing. A null square is ignored, so callers can mark links
    // that are not in any list.
    if (square) square->redraw = -1;
}

static void linkLeave(SpriteLink* link) {
    // A null next pointer means the link is in no list. In that case nothing is unlinked or
    // marked, and the fields are still reset, so calling this twice is harmless.
    if (link->list.next) {
        xoListUnlink(&link->list);
        markSquare(link->square);
    }
    link->list.next = link->list.prev = nullptr;
    link->square = nullptr;
    link->layer = SPRITE_NO_LAYER;
}

// Puts the link at the end of the square's list, unless it is already there;
// a list of 127 means no list.
static void linkInto(SpriteLink* link, Square* square, int32_t list) {
    if (list < 0 || list >= SQUARE_SPRITE_LIST_COUNT) {
        linkLeave(link);
        return;
    }
    // Nothing changes when the link is already in this exact list, which saves an unlink and a
    // redraw mark.
    if (link->list.next && link->square == square && link->layer == list) return;
    linkLeave(link);
    // Linking before the list head puts the link at the list's end.
    xoListLinkBefore(&square->spriteLists[list], &link->list);
    link->square = square;
    link->layer = list;
}

void spriteUnlinkAll(Sprite* sprite) {
    for (SpriteLink& link : sprite->links) linkLeave(&link);
}

// This relies on the four diagonals being consecutive in Direction, from DIR_UP_LEFT to
// DIR_DOWN_RIGHT.
static bool isDiagonal(Direction d) { return d >= DIR_UP_LEFT && d <= DIR_DOWN_RIGHT; }

// The diagonal pointing by (dx, dy), each -1 or 1.
static Direction diagonalOf(int32_t dx, int32_t dy) {
    // A zero dx counts as right, and a zero dy counts as down.
    if (dy < 0) return dx < 0 ? DIR_UP_LEFT : DIR_UP_RIGHT;
    return dx < 0 ? DIR_DOWN_LEFT : DIR_DOWN_RIGHT;
}

// The side of a neighbour at (dx, dy) that faces back towards the square.
static Direction sideTowards(int32_t dx, int32_t dy) {
    // For example, a neighbour at (1, 0) is to the right and faces back through DIR_LEFT. A
    // neighbour at (1, 1) faces back through diagonalOf(-1, -1), which is DIR_UP_LEFT.
    if (dx && dy) return diagonalOf(-dx, -dy);
    if (dx) return dx > 0 ? DIR_LEFT : DIR_RIGHT;
    return dy > 0 ? DIR_UP : DIR_DOWN;
}

// The flags hold one bit per direction, and this is the bit a square sets for a corner it has.
static int32_t cornerBit(Direction d) { return 1 << d; }

void spriteRelink(Sprite* sprite, const SquareGrid* grid) {
    Square** rows = grid->rows;
    int32_t width = static_cast<int32_t>(grid->width), height = static_cast<int32_t>(grid->height);
    Square* s = &rows[sprite->row][sprite->column];
    SpriteLink* links = sprite->links;

    // Link 0 is the home square, in the list named by the sprite's layer. It is redone only when
    // the square differs or the link is unlinked.
    if (links[0].square != s || !links[0].list.next) linkInto(&links[0], s, sprite->layer);
    markSquare(s);

    // These are the square columns and rows covered by the pixel box, in 32-pixel squares. For
    // example, pixelX 40 with width 32 gives c0 = 40/32 = 1 and c1 = 71/32 = 2.
    int32_t c0 = sprite->pixelX < 0 ? 0 : sprite->pixelX / 32;
    int32_t r0 = sprite->pixelY < 0 ? 0 : sprite->pixelY / 32;
    int32_t c1 = (sprite->pixelX + sprite->frameWidth - 1) / 32;
    int32_t r1 = (sprite->pixelY + sprite->frameHeight - 1) / 32;
    // The last column and row are clamped into the grid, and the first ones are clamped so they
    // never pass the last.
    if (c1 < 0) c1 = 0;
    if (r1 < 0) r1 = 0;
    if (c1 > width - 1) c1 = width - 1;
    if (r1 > height - 1) r1 = height - 1;
    if (c0 > c1) c0 = c1;
    if (r0 > r1) r0 = r1;

    // A box inside one square needs no extra links.
    if (c0 == c1 && r0 == r1) {
        for (int32_t i = 1; i < SPRITE_LINK_COUNT; ++i) linkLeave(&links[i]);
    } else if (c0 == c1 || r0 == r1) {
        // The other square of the two.
        int32_t oc = c0, orow = r0;
        // The box spans two squares in a line. The other one is whichever end is not the home
        // square.
        if (oc == sprite->column && orow == sprite->row) {
            oc = c1;
            orow = r1;
        }
        Square* o = &rows[orow][oc];
        int32_t dx = oc - sprite->column, dy = orow - sprite->row;
        // dx and dy are reduced to -1, 0 or 1.
        dx = dx > 0 ? 1 : dx < 0 ? -1 : 0;
        dy = dy > 0 ? 1 : dy < 0 ? -1 : 0;
        Direction entry = sprite->path ? directionFromBorderPoint(sprite->path[0]) : DIR_NONE;
        Direction corner = DIR_NONE;
        // Up to path index 64, a diagonal entry side picks the corner. After it, a diagonal exit
        // side picks it.
        if (isDiagonal(entry) && sprite->pathIndex <= 64) corner = entry;
        else if (isDiagonal(sprite->exitSide) && sprite->pathIndex > 64) corner = sprite->exitSide;
        if (corner != DIR_NONE) {
            // The corner is mirrored across the shared edge so it is tested against the
            // neighbour's own flags. A vertical neighbour is mirrored up and down, and a
            // horizontal one left and right.
            Direction mirrored = dy ? directionMirrorUpDown(corner) : directionMirrorLeftRight(corner);
            // The sprite is drawn in the neighbour's corner list only if the neighbour has that
            // corner. Otherwise it is not drawn there at all.
            if (o->flags & cornerBit(mirrored)) linkInto(&links[1], o, SPRITE_LIST_CORNER);
            else linkLeave(&links[1]);
        } else {
            // With no corner, the sprite draws over the neighbour's layer that would be entered
            // from the side facing home.
            linkInto(&links[1], o, squareLayerForEntry(o, sideTowards(dx, dy)));
        }
        // Two squares use only link 1.
        linkLeave(&links[2]);
        linkLeave(&links[3]);
    } else {
        // Four squares: S is one corner of the block, D the diagonal one.
        int32_t dc = sprite->column == c0 ? c1 : c0;
        int32_t dr = sprite->row == r0 ? r1 : r0;
        int32_t dx = dc > sprite->column ? 1 : -1, dy = dr > sprite->row ? 1 : -1;
        Square* d = &rows[dr][dc];
        markSquare(d);
        // The links for the block are recomputed only when the diagonal square changes. Otherwise
        // they are kept as they are.
        if (links[1].square != d) {
            linkInto(&links[1], d, squareLayerForEntry(d, sideTowards(dx, dy)));
            Square* rowNeighbour = &rows[sprite->row][dc];
            Square* columnNeighbour = &rows[dr][sprite->column];
            // The shared corner seen from the neighbour in S's row.
            if (rowNeighbour->flags & cornerBit(diagonalOf(-dx, dy))) {
                // Both side neighbours join their corner lists together, or both are dropped
                // together.
                linkInto(&links[2], rowNeighbour, SPRITE_LIST_CORNER);
                linkInto(&links[3], columnNeighbour, SPRITE_LIST_CORNER);
            } else {
                linkLeave(&links[2]);
                linkLeave(&links[3]);
            }
        }
    }
    // Every extra square is marked on each call. Unused links hold null, which markSquare ignores.
    for (int32_t i = 1; i < SPRITE_LINK_COUNT; ++i) markSquare(links[i].square);
}

void spriteSetSquare(Sprite* sprite, Square* square) { sprite->square = square; }
void spriteClearSquare(Sprite* sprite) { sprite->square = nullptr; }

Sprite* squareLayerHeldSprite(const Sprite* sprite) {
    // A sprite with no square or a layer out of range holds nothing, so the result is null. The
    // setter and clearer below are no-ops in the same cases.
    if (!sprite->square || sprite->layer < 0 || sprite->layer >= SQUARE_LAYER_COUNT) return nullptr;
    return sprite->square->layers[sprite->layer].heldSprite;
}

void squareSetHeldSprite(Sprite* sprite) {
    if (!sprite->square || sprite->layer < 0 || sprite->layer >= SQUARE_LAYER_COUNT) return;
    sprite->square->layers[sprite->layer].heldSprite = sprite;
}

void squareClearHeldSprite(Sprite* sprite) {
    if (!sprite->square || sprite->layer < 0 || sprite->layer >= SQUARE_LAYER_COUNT) return;
    sprite->square->layers[sprite->layer].heldSprite = nullptr;
}
