// Recoloured drawing of tile pictures and square layers.
#include "level/leveldraw.h"
#include "shell/colourmap.h"

void tileDrawRecoloured(BITMAP* picture, BITMAP* bitmap, int32_t mode, int32_t x, int32_t y, int32_t masked) {
    if (!picture) return;
    // Always a 32x32 cell through the shared scratch bitmap; the sized variant below uses the
    // picture's own width and height.
    displayDrawRecoloured(picture, bitmap, mode, x, y, 32, 32, tileScratchBitmap, masked);
}

void tileDrawRecolouredSized(BITMAP* picture, BITMAP* bitmap, int32_t mode, int32_t x, int32_t y, int32_t masked) {
    if (!picture) return;
    displayDrawRecoloured(picture, bitmap, mode, x, y, picture->w, picture->h, tileScratchBitmap, masked);
}

void tileDrawMasked(BITMAP* picture, BITMAP* bitmap, int32_t x, int32_t y, int32_t mode) {
    if (!picture) return;
    // An identity mode needs no colour lookup, so the plain masked draw is used.
    if (colourMapIsIdentityMode(mode)) draw_sprite(bitmap, picture, x, y);
    else draw_lit_sprite(bitmap, picture, x, y, mode);
}

void tileDrawMaskedOffset(BITMAP* picture, BITMAP* bitmap, int32_t x, int32_t y, int32_t dx, int32_t dy, int32_t mode) {
    if (!picture) return;
    // Modes 0 and 8 are drawn plain; every other mode goes through draw_lit_sprite.
    if (mode == 0 || mode == 8) draw_sprite(bitmap, picture, x + dx, y + dy);
    else draw_lit_sprite(bitmap, picture, x + dx, y + dy, mode);
}

// -1 for true and 0 for false, as elsewhere in these files.
int32_t squareLayerIsEmpty(const SquareLayer* layer) { return squareLayerKind(layer) == TILE_EMPTY ? -1 : 0; }

BITMAP* squareLayerPicture(const SquareLayer* layer) {
    // A layer with no tile falls back to the empty tile's picture, or to null before the tile
    // definitions are loaded.
    if (layer->tile) return layer->tile->bitmap;
    return tileDefs ? tileDefs[TILE_EMPTY].bitmap : nullptr;
}

int32_t squareLayerRecolourMode(const SquareLayer* layer) {
    // The kind's base mode plus the layer's tile type, so type 2 of a kind with base b recolours
    // with mode b + 2.
    return tileKindRecolourBase(squareLayerKind(layer)) + layer->tileType;
}

void squareLayerDraw(BITMAP* bitmap, const SquareLayer* layer, int32_t x, int32_t y, int32_t masked) {
    BITMAP* picture = squareLayerPicture(layer);
    if (!picture) return;
    // Tile type 0 is drawn unrecoloured; masked draws prefer the RLE sprite, and opaque ones copy
    // the whole 32x32 cell.
    if (layer->tileType == 0) {
        // The coded twin draws the same pixels faster.
        if (masked && layer->tile && layer->tile->rle) draw_rle_sprite(bitmap, layer->tile->rle, x, y);
        else if (masked) draw_sprite(bitmap, picture, x, y);
        else blit(picture, bitmap, 0, 0, x, y, 32, 32);
        return;
    }
    tileDrawRecoloured(picture, bitmap, squareLayerRecolourMode(layer), x, y, masked);
}

void squareLayerDrawInCell(BITMAP* bitmap, const SquareLayer* layer, int32_t masked) {
    squareLayerDraw(bitmap, layer, 0, 0, masked);
}

void squareLayerDrawOpaque(const SquareLayer* layer, BITMAP* bitmap, int32_t x, int32_t y) {
    squareLayerDraw(bitmap, layer, x, y, 0);
}

void squareLayerDrawMasked(const SquareLayer* layer, BITMAP* bitmap, int32_t x, int32_t y) {
    // Unlike the opaque draw, an empty layer draws nothing here.
    if (squareLayerIsEmpty(layer)) return;
    squareLayerDraw(bitmap, layer, x, y, -1);
}

BITMAP* squareCornerOverlay(int32_t cornerBits) {
    if (!tilesDataFile) return nullptr;
    // Only the corner bits pick the object, so a whole flags word can be passed, as castShadow
    // does.
    return static_cast<BITMAP*>(tilesDataFile[TILEOBJ_CORNER_FIRST + (cornerBits & SQUARE_CORNER_BITS)].dat);
}

void squareDrawEdges(const Square* square, BITMAP* bitmap, int32_t x, int32_t y) {
    int32_t corners = square->flags & SQUARE_CORNER_BITS;
    if (!corners) return;
    BITMAP* overlay = squareCornerOverlay(corners);
    if (overlay) draw_sprite(bitmap, overlay, x, y);
}

void squareDrawObstacle(const Square* square, BITMAP* bitmap, int32_t x, int32_t y) {
    const Obstacle n = square->obstacle;
    BITMAP* picture = tileObstaclePicture(n);
    if (!picture) return;
    // Centred for pictures of 16 (arrows), 8 (splitter arrows, egg colours) and 12 pixels.
    int32_t e = 6;
    switch (obstacleFamily(n)) {
        case OBSTACLE_FAMILY_ARROW: e = 8; break;
        case OBSTACLE_FAMILY_SPLITTER_ARROW:
        case OBSTACLE_FAMILY_EGG_COLOUR: e = 4; break;
        default: break;
    }
    // e is half the picture's size, so x + 16 - e centres it: a 16-pixel arrow lands at x + 8.
    draw_sprite(bitmap, picture, x + 16 - e, y + 16 - e);
}
