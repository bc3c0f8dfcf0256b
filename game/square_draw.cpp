// Drawing squares in play: layers, the sprites of their lists clipped to the
// square, interchanges, taps, nests, spacewarps and delay squares.
#include "game/play_rules.h"
#include "level/leveldraw.h"
#include "shell/colourmap.h"
#include "shell/settings.h"

// Where the square's level position lands in the target: squares of the
// working level know their column and row.
static void squareLevelOrigin(const Square* square, int32_t x, int32_t y, int32_t* originX, int32_t* originY) {
    *originX = x;
    *originY = y;
    // The address range check keeps squares of other grids at the given x and y. A square of
    // gameLevel gets its own origin, column times SQUARE_SIZE and row times SQUARE_SIZE. For
    // example, with width 20, array index 45 gives column 5 and row 2.
    if (!gameLevel || !gameLevel->rows || !gameLevel->width) return;
    // Squares of another grid (a level drawn elsewhere) are left where they are.
    const uintptr_t first = reinterpret_cast<uintptr_t>(&gameLevel->rows[0][0]);
    const uintptr_t here = reinterpret_cast<uintptr_t>(square);
    const uintptr_t count = static_cast<uintptr_t>(gameLevel->width) * gameLevel->height;
    if (here < first || here >= first + count * sizeof(Square)) return;
    const uintptr_t i = (here - first) / sizeof(Square);
    *originX = static_cast<int32_t>(i % gameLevel->width) * SQUARE_SIZE;
    *originY = static_cast<int32_t>(i / gameLevel->width) * SQUARE_SIZE;
}

static void drawSpritePicture(const Sprite* s, BITMAP* target, int32_t x, int32_t y) {
    BITMAP* picture = nullptr;
    // The pictures are tried in order: the vanish picture, then a fight cloud frame, then the
    // sprite's facing frame.
    if (s->subState == SPRITE_SUB_VANISHING && spriteVanishBitmap()) {
        picture = spriteVanishBitmap();
    } else if (s->mainState == SPRITE_FIGHTING && fightCloudFrames && fightCloudFrameCount > 0) {
        // The double modulo keeps a negative frame in range. For example, frame -1 with 4 frames
        // gives -1 % 4 = -1, then (-1 + 4) % 4 = 3.
        picture = fightCloudFrames[(s->frame % fightCloudFrameCount + fightCloudFrameCount) % fightCloudFrameCount];
    } else {
        if (!s->facingFrames || !s->facingFrames->frames || !s->kind || s->kind->frameCount <= 0) return;
        const SpriteFrame* frame = &s->facingFrames->frames[s->frame % s->kind->frameCount];
        // The coded twin draws the same pixels faster.
        if (frame->rle) {
            draw_rle_sprite(target, frame->rle, x, y);
            return;
        }
        picture = frame->bitmap;
    }
    if (picture) draw_sprite(target, picture, x, y);
}

void squareDrawSprites(Square* square, int32_t list, BITMAP* target, int32_t x, int32_t y) {
    xoList* head = &square->spriteLists[list];
    // A list whose next link is still null was never set up and is treated as empty.
    if (!head->next || xoListIsEmpty(head)) return;
    int32_t ox, oy;
    // Sprites carry level pixel positions, so each one is shifted by the square's origin. For
    // example, pixelX 170 with origin 160 and x 400 is drawn at 410.
    squareLevelOrigin(square, x, y, &ox, &oy);
    int cl, ct, cr, cb;
    get_clip_rect(target, &cl, &ct, &cr, &cb);
    const int clipLeft = x > cl ? x : cl, clipTop = y > ct ? y : ct;
    // The square's 32×32 box is intersected with the target's current clip, with right and bottom
    // edges inclusive (x + 31).
    const int clipRight = x + 31 < cr ? x + 31 : cr, clipBottom = y + 31 < cb ? y + 31 : cb;
    // When nothing of the square is visible, the function returns before touching the clip, so
    // there is nothing to restore.
    if (clipLeft > clipRight || clipTop > clipBottom) return;
    set_clip_rect(target, clipLeft, clipTop, clipRight, clipBottom);
    for (xoList* n = xoListFirst(head); n; n = xoListNext(head, n)) {
        const Sprite* s = spriteLinkFromList(n)->sprite;
        // Incubated sprites are skipped here.
        if (!s->kind || s->mainState == SPRITE_INCUBATED) continue;
        drawSpritePicture(s, target, s->pixelX - ox + x, s->pixelY - oy + y);
    }
    // The caller's clip is put back, so later drawing is not limited to this square.
    set_clip_rect(target, cl, ct, cr, cb);
}

static void drawLayer(const SquareLayer* layer, BITMAP* target, int32_t x, int32_t y) {
    // Over an already drawn background the layer is masked so the background shows through.
    // Without one, the layer is drawn opaque and covers the whole square.
    if (levelbackgrounddraw) squareLayerDrawMasked(layer, target, x, y);
    else squareLayerDrawOpaque(layer, target, x, y);
}

// A layer's picture recoloured in the mode, masked over a drawn background.
static void drawLayerInMode(const SquareLayer* layer, BITMAP* target, int32_t x, int32_t y, int32_t mode) {
    tileDrawRecoloured(squareLayerPicture(layer), target, mode, x, y, levelbackgrounddraw ? -1 : 0);
}

// Only while SQUARE_LIT is set is the fact that the lit state reached the screen recorded.
void squareMarkDrawn(Square* square) {
    if (square->layers[3].heldWord & SQUARE_LIT) square->layers[3].heldWord |= SQUARE_LIT_DRAWN;
}

static bool squareIsLit(const Square* square) { return (square->layers[3].heldWord & SQUARE_LIT) != 0; }

// Edges come after the layers, and corner-list sprites are drawn last so they sit on top of
// everything else in the square.
static void drawFinish(Square* square, BITMAP* target, int32_t x, int32_t y) {
    squareDrawEdges(square, target, x, y);
    squareDrawSprites(square, SPRITE_LIST_CORNER, target, x, y);
}

void squareDrawEmpty(Square* square, BITMAP* target, int32_t x, int32_t y) {
    (void)square;
    // When the background is drawn, an empty square draws nothing at all.
    if (!levelbackgrounddraw && tileDefs && tileDefs[TILE_EMPTY].bitmap)
        blit(tileDefs[TILE_EMPTY].bitmap, target, 0, 0, x, y, 32, 32);
}

void squareDrawPipes(Square* square, BITMAP* target, int32_t x, int32_t y) {
    // Each layer is followed by its own sprites, so a higher layer covers the sprites of the
    // layers below it. Only layer 0 may be drawn opaque.
    for (int32_t i = 0; i < SQUARE_LAYER_COUNT; ++i) {
        if (i == 0) drawLayer(&square->layers[0], target, x, y);
        else squareLayerDrawMasked(&square->layers[i], target, x, y);
        squareDrawSprites(square, i, target, x, y);
    }
    drawFinish(square, target, x, y);
    squareDrawObstacle(square, target, x, y);
}

void squareDrawStaticInterchange(Square* square, BITMAP* target, int32_t x, int32_t y) {
    // installInterchange has moved the interchange into layer 2, so only that layer and its
    // sprites are drawn.
    drawLayer(&square->layers[2], target, x, y);
    squareDrawSprites(square, 2, target, x, y);
    drawFinish(square, target, x, y);
}

static void drawSwitchedInterchange(Square* square, BITMAP* target, int32_t x, int32_t y, bool bright, int32_t on,
                                    int32_t off) {
    // The recolour mode follows bright: the on mode while it holds, the off mode otherwise.
    drawLayerInMode(&square->layers[2], target, x, y, bright ? on : off);
    squareMarkDrawn(square);
    squareDrawSprites(square, 2, target, x, y);
    drawFinish(square, target, x, y);
}

void squareDrawPlayerInterchange(Square* square, BITMAP* target, int32_t x, int32_t y) {
    drawSwitchedInterchange(square, target, x, y, squareIsLit(square), 32, 5);
}

void squareDrawObjectInterchange(Square* square, BITMAP* target, int32_t x, int32_t y) {
    drawSwitchedInterchange(square, target, x, y, squareIsLit(square), 33, 6);
}

void squareDrawFullnessInterchange(Square* square, BITMAP* target, int32_t x, int32_t y) {
    // A fullness interchange shows bright whenever layer 2's word is non-zero, rather than by the
    // lit bit.
    drawSwitchedInterchange(square, target, x, y, square->layers[2].heldWord != 0, 34, 7);
}

static void drawAnts(BITMAP* target, int32_t x, int32_t y) {
    marchingAntsDrawOutline(target, x, y, 32, 32, 0, 32, 0, 32, 0);
}

void squareDrawPlayerInterchangeHighlighted(Square* square, BITMAP* target, int32_t x, int32_t y) {
    squareDrawPlayerInterchange(square, target, x, y);
    drawAnts(target, x, y);
}

static void drawControlPipe(Square* square, BITMAP* target, int32_t x, int32_t y, int32_t pipeMode) {
    drawLayerInMode(&square->layers[0], target, x, y, pipeMode);
    squareDrawSprites(square, 0, target, x, y);
    // The overlay in layer 2 is recoloured only while the square is lit, and otherwise drawn
    // masked.
    if (squareIsLit(square)) tileDrawRecoloured(squareLayerPicture(&square->layers[2]), target, 35, x, y, -1);
    else squareLayerDrawMasked(&square->layers[2], target, x, y);
    squareMarkDrawn(square);
    squareDrawSprites(square, 2, target, x, y);
    drawFinish(square, target, x, y);
}

void squareDrawFullnessControlPipe(Square* square, BITMAP* target, int32_t x, int32_t y) {
    // The occupied flag in layer 0's word picks the pipe's recolour mode.
    drawControlPipe(square, target, x, y, (square->layers[0].heldWord & CONTROL_OCCUPIED_NOW) ? 38 : 36);
}

void squareDrawObjectControlPipe(Square* square, BITMAP* target, int32_t x, int32_t y) {
    drawControlPipe(square, target, x, y, squareIsLit(square) ? 39 : 37);
}

void squareDrawTap(Square* square, BITMAP* target, int32_t x, int32_t y) {
    drawLayer(&square->layers[0], target, x, y);
    squareDrawSprites(square, 0, target, x, y);
    if (tileDefs) {
        // The tap's front picture goes over the layer-0 sprites, and duck egg taps use a different
        // one.
        const TileKind front = squareKindAt(square, 0) == TILE_DUCK_EGG_TAP ? 160 : 159;
        tileDrawMasked(tileDefs[front].bitmap, target, x, y, squareLayerRecolourMode(&square->layers[0]));
    }
    drawFinish(square, target, x, y);
}

void squareDrawNest(Square* square, BITMAP* target, int32_t x, int32_t y) {
    drawLayer(&square->layers[0], target, x, y);
    squareDrawSprites(square, 0, target, x, y);
    drawFinish(square, target, x, y);
}

void squareDrawSpacewarp(Square* square, BITMAP* target, int32_t x, int32_t y) { squareDrawNest(square, target, x, y); }

void squareDrawCyclingNest(Square* square, BITMAP* target, int32_t x, int32_t y) {
    drawLayer(&square->layers[0], target, x, y);
    squareDrawSprites(square, 0, target, x, y);
    const Obstacle o = square->obstacle;
    // An egg-colour obstacle is drawn four times: at the corners, or at the edge midpoints when
    // the pipe has a diagonal exit.
    if (obstacleFamily(o) == OBSTACLE_FAMILY_EGG_COLOUR) {
        BITMAP* picture = tileObstaclePicture(o);
        static const int32_t corners[4][2] = {{0, 0}, {24, 0}, {0, 24}, {24, 24}};
        static const int32_t edges[4][2] = {{12, 0}, {0, 12}, {24, 12}, {12, 24}};
        const bool diagonal = (squareLayerExits(&square->layers[0]) & DIRMASK_DIAGONALS) != 0;
        for (const auto& p : diagonal ? edges : corners)
            if (picture) draw_sprite(target, picture, x + p[0], y + p[1]);
    }
    drawFinish(square, target, x, y);
}

void squareDrawDelay(Square* square, BITMAP* target, int32_t x, int32_t y) {
    drawLayer(&square->layers[0], target, x, y);
    const Sprite* held = square->layers[0].heldSprite;
    // The exit side is checked to be in range because it becomes part of an obstacle code.
    if (held && held->exitSide >= 0 && held->exitSide < DIRECTION_COUNT) {
        static const int32_t half[4][2] = {{0, 4}, {4, 0}, {-4, 4}, {4, 4}};
        const TileKind k = squareKindAt(square, 0);
        // A square whose layer 0 is not a delay kind uses the first offset row.
        const int32_t i = tileKindFamily(k) == TILE_FAMILY_DELAY ? tileKindIndex(k) : 0;
        // The way out, in the splitter's arrows.
        BITMAP* arrow = tileObstaclePicture(obstacleFamilyCode(OBSTACLE_FAMILY_SPLITTER_ARROW, held->exitSide));
        // The arrow is drawn before the sprites, so a held sprite covers it.
        if (arrow) draw_sprite(target, arrow, x + 12 + half[i][0], y + 12 + half[i][1]);
    }
    squareDrawSprites(square, 0, target, x, y);
    drawFinish(square, target, x, y);
}

void squareDrawDelayHighlighted(Square* square, BITMAP* target, int32_t x, int32_t y) {
    squareDrawDelay(square, target, x, y);
    drawAnts(target, x, y);
}
