// Setting squares up for play: layers rearranged, run-time words, the lists
// of taps and exits, and the ducks placed by obstacles.
#include "game/counters.h"
#include "game/play_rules.h"
#include "xo/xoutil.h"

static void squareBehave(Square* square, SquareUpdateFn update, SquareDrawFn draw, SquareClickFn click = nullptr,
                         SquareEnterFn enter = nullptr, SquareHoverFn hover = nullptr) {
    // All five handlers are always written, so any handler not passed is reset to null rather than
    // kept from an earlier behaviour.
    square->update = update;
    square->draw = draw;
    square->click = click;
    square->enter = enter;
    square->hover = hover;
}

// Copies a layer into the target layer and clears the source.
static void squareMoveLayer(Square* square, int32_t from, int32_t to) {
    // The early return matters: if from and to were the same, clearing the source would wipe the
    // layer just copied.
    if (from == to) return;
    square->layers[to] = square->layers[from];
    squareLayerClear(&square->layers[from]);
}

static void squarePrepend(Square** head, Square* square) {
    // These lists are chained through layer 0's heldSquare, with the newest square first.
    // squareInstallAllBehaviours reverses them once the scan ends.
    square->layers[0].heldSquare = *head;
    *head = square;
}

static void installInterchange(Square* square, int32_t from) {
    squareMoveLayer(square, from, 2);
    // Tile types 0 to 3 choose static, player, object or fullness behaviour. Any other type keeps
    // the squareDrawPipes behaviour set by squareInstallBehaviour.
    switch (square->layers[2].tileType) {
        case 0: squareBehave(square, squareUpdateNone, squareDrawStaticInterchange); break;
        case 1:
            squareBehave(square, squareUpdateIllumination, squareDrawPlayerInterchange, squareClickPlayerInterchange,
                         nullptr, squareHoverPlayerInterchange);
            break;
        case 2:
            squareBehave(square, squareUpdateIllumination, squareDrawObjectInterchange, nullptr,
                         squareEnterObjectInterchange);
            break;
        case 3:
            squareBehave(square, squareUpdateFullnessInterchange, squareDrawFullnessInterchange, nullptr,
                         squareEnterFullnessInterchange);
            // A fullness interchange starts with the low four bits of layer 0's word cleared.
            square->layers[0].heldWord &= ~static_cast<intptr_t>(15);
            break;
        default: break;
    }
    // The moved layer's word and layer 3's word start from zero in play.
    square->layers[2].heldWord = 0;
    square->layers[3].heldWord = 0;
}

static void installControlInterchange(Square* square, int32_t from, TileKind K) {
    // The tile type is read before the source layer is cleared, then given to the new base pipe in
    // layer 0.
    const int32_t type = square->layers[from].tileType;
    squareLayerClear(&square->layers[from]);
    squareLayerClear(&square->layers[2]);
    squareLayerSetKind(&square->layers[2], tileInterchangeOverlayKind(K));
    squareLayerClear(&square->layers[0]);
    squareLayerSetKind(&square->layers[0], tileInterchangeBasePipe(K));
    square->layers[0].tileType = type;
    // Type 0 gets fullness behaviour, and every other type gets object behaviour.
    if (type == 0) squareBehave(square, squareUpdateFullnessControlPipe, squareDrawFullnessControlPipe);
    else
        squareBehave(square, squareUpdateObjectControlPipe, squareDrawObjectControlPipe, nullptr,
                     squareEnterObjectControlPipe);
    square->layers[3].heldWord = 0;
}

// Taps, nests, incubators, delays, spacewarps, separators, counters,
// splitters, dead ends and exits lie in layer 0 in play.
struct InstallAt {
    Square* square;
    Level* level;
    int32_t column, row;
    TileKind kind;
};

static void installTap(const InstallAt& at) {
    squareBehave(at.square, squareUpdateNone, squareDrawTap);
    // Pocklet taps join the release points, and every other tap joins the duck egg taps. Each
    // keeps its own packed position in layer 2.
    squarePrepend(at.kind == TILE_POCKLET_TAP ? &gameReleasePoints : &gameDuckEggTaps, at.square);
    at.square->layers[2].heldWord = squarePackPosition(at.column, at.row);
}

static void installNest(const InstallAt& at) {
    squareBehave(at.square, squareUpdateNone, squareDrawNest);
    at.square->layers[0].heldWord = 0;
}

static void installCyclingNest(const InstallAt& at) {
    Square* square = at.square;
    // A cycling nest with no obstacle placed gets a random egg colour.
    if (square->obstacle == OBSTACLE_NONE) square->obstacle = obstacleEggColourRandom();
    squareBehave(square, squareUpdateNone, squareDrawCyclingNest);
    square->layers[0].heldWord = 0;
}

static void installIncubator(const InstallAt& at) {
    Square* square = at.square;
    // Incubators start in pocklet mode with an empty slot. The count shown by squareDrawIncubator
    // (layer 2's word) and the shake value (layer 2's type) both start at zero.
    square->layers[1].tileType = INCUBATOR_MODE_POCKLET;
    square->layers[0].heldWord = 0;
    square->layers[2].tileType = 0;
    square->layers[2].heldWord = 0;
    square->layers[3].tileType = 0;
    square->layers[3].heldWord = 0;
    squareBehave(square, squareUpdateIncubator, squareDrawIncubator);
}

static void installDelay(const InstallAt& at) {
    squareBehave(at.square, squareUpdateNone, squareDrawDelay, squareClickDelay, nullptr, squareHoverDelay);
    at.square->layers[0].heldWord = 0;
}

static void installSpacewarp(const InstallAt& at) {
    int32_t twinColumn = at.column, twinRow = at.row, twinLayer = 0;
    // When a twin is found, its column, row and layer are written into these variables.
    Square* twin = levelFindSpacewarpTwin(at.level, at.square, &twinColumn, &twinRow, &twinLayer);
    // A warp without a twin sends sprites back out of itself.
    if (!twin) {
        twin = at.square;
        twinColumn = at.column;
        twinRow = at.row;
    }
    // centreSpacewarp reads both the twin and its packed position, and checks them against each
    // other.
    at.square->layers[0].heldSquare = twin;
    at.square->layers[2].heldWord = squarePackPosition(twinColumn, twinRow);
    squareBehave(at.square, squareUpdateNone, squareDrawSpacewarp);
}

// A separator keeps the squareDrawPipes behaviour and only has its word cleared.
static void installSeparator(const InstallAt& at) { at.square->layers[0].heldWord = 0; }

static void installCounter(const InstallAt& at) {
    Square* square = at.square;
    square->layers[1].tileType = 0;
    square->layers[1].heldWord = 0;
    square->layers[2].tileType = 0;
    square->layers[2].heldWord = 0;
    square->layers[3].tileType = 0;
    squareBehave(square, squareUpdateNone, squareDrawCounter);
}

static void installSplitter(const InstallAt& at) {
    Square* square = at.square;
    // A splitter placed without an arrow gets a random one.
    if (square->obstacle == OBSTACLE_NONE)
        square->obstacle = obstacleFamilyCode(OBSTACLE_FAMILY_SPLITTER_ARROW, xoRandom(DIRECTION_COUNT));
    squareBehave(square, squareUpdateIllumination, squareDrawSplitter);
    square->layers[3].heldWord = 0;
}

static void installDeadEnd(const InstallAt& at) {
    squareBehave(at.square, squareUpdateIllumination, squareDrawDeadEnd);
    at.square->layers[3].heldWord = 0;
}

static void installExit(const InstallAt& at) {
    Square* square = at.square;
    squarePrepend(&gameExits, square);
    squareBehave(square, squareUpdateExit, squareDrawExit);
    square->layers[1].heldWord = 0;
    square->layers[3].heldWord = 0;
}

typedef void (*InstallFn)(const InstallAt& at);

// By TileInstall; the two interchange families move their layers themselves.
static const InstallFn installInLayer0[TILE_INSTALL_COUNT] = {
    nullptr,          nullptr,      nullptr,          installTap,       installNest,    installCyclingNest,
    installIncubator, installDelay, installSpacewarp, installSeparator, installCounter, installSplitter,
    installDeadEnd,   installExit,
};

static void installSpecial(Square* square, Level* level, int32_t column, int32_t row, int32_t from, TileKind K) {
    // The two interchange families arrange their own layers. Other families are moved into layer 0
    // and run from the table. A family with a null entry leaves its layer where it is.
    const TileInstall install = tileFamilyOf(K)->install;
    if (install == TILE_INSTALL_INTERCHANGE) {
        installInterchange(square, from);
    } else if (install == TILE_INSTALL_CONTROL_INTERCHANGE) {
        installControlInterchange(square, from, K);
    } else if (installInLayer0[install]) {
        squareMoveLayer(square, from, 0);
        installInLayer0[install]({square, level, column, row, K});
    }
}

static bool squareIsLastOf(const Level* level, int32_t column, int32_t row) {
    return column == static_cast<int32_t>(level->width) - 1 && row == static_cast<int32_t>(level->height) - 1;
}

void squareInstallBehaviour(Square* square, Level* level, int32_t column, int32_t row) {
    if (!square || !level) return;
    // Every square first gets the plain pipes behaviour, which installSpecial may replace.
    squareBehave(square, squareUpdateNone, squareDrawPipes);
    const int32_t special = squareSpecialLayer(square);
    int32_t nonEmpty = 0;
    for (int32_t i = 0; i < SQUARE_LAYER_COUNT; ++i) {
        xoListMakeEmpty(&square->spriteLists[i]);
        // Layers from the special one upward keep their words, and they are not counted as
        // non-empty.
        if (special != SQUARE_NO_LAYER && i >= special) continue;
        square->layers[i].heldWord = 0;
        if (squareKindAt(square, i) != TILE_EMPTY) ++nonEmpty;
    }
    if (special != SQUARE_NO_LAYER) installSpecial(square, level, column, row, special, squareKindAt(square, special));
    // A square with no special layer, no filled layer and no corner bits draws as empty.
    if (special == SQUARE_NO_LAYER && nonEmpty == 0 && !(square->flags & SQUARE_CORNER_BITS))
        squareBehave(square, squareUpdateNone, squareDrawEmpty);
    xoListMakeEmpty(&square->spriteLists[SPRITE_LIST_CORNER]);
    // A redraw value of -1 makes the square draw again once play begins.
    square->redraw = -1;
    // The last square finishes the level: now that every list is set up,
    // the ducks placed by obstacles can start.
    if (squareIsLastOf(level, column, row)) squareSpawnObstacleDucks(level);
}

void squareSpawnObstacleDucks(Level* level) {
    if (!level || !gameSpritePool.records) return;
    const SquareGrid grid = levelGrid(level);
    for (uint32_t r = 0; r < level->height; ++r)
        for (uint32_t c = 0; c < level->width; ++c) {
            Square* square = &level->rows[r][c];
            const Obstacle o = square->obstacle;
            // Only duck obstacles on a square with a top layer are considered.
            if (obstacleFamily(o) != OBSTACLE_FAMILY_DUCK) continue;
            const int32_t top = squareTopLayerIndex(square);
            if (top == SQUARE_NO_LAYER) continue;
            const TileDef* tile = square->layers[top].tile;
            const Direction entry = tileExitForEntry(tile, obstacleIndex(o));
            // A facing the tile has no way out for stays an obstacle.
            if (entry < 0 || entry >= DIRECTION_COUNT || !tile->paths[entry]) continue;
            Sprite* duck = spritePoolSpawn(&gameSpritePool, SPRITE_KIND_DUCK, &grid, static_cast<int32_t>(c),
                                           static_cast<int32_t>(r), top, tile, entry, 64);
            // The obstacle is cleared only when a duck is spawned. If the pool has no room, the
            // obstacle stays in place.
            if (!duck) continue;
            counterIncrementQuiet(COUNTER_SIDE_DUCKS, COUNTER_FOWL);
            square->obstacle = OBSTACLE_NONE;
        }
}

static void reverseList(Square** head) {
    // Relinks the chain in place. For example, A→B→C becomes C→B→A.
    Square* reversed = nullptr;
    for (Square* s = *head; s;) {
        Square* next = s->layers[0].heldSquare;
        s->layers[0].heldSquare = reversed;
        reversed = s;
        s = next;
    }
    *head = reversed;
}

void squareInstallAllBehaviours(Level* level) {
    // The lists are emptied before the scan so repeated installs do not chain old squares. After
    // reversal, each list runs in row-major scan order with the first square scanned at its head.
    gameExits = gameReleasePoints = gameDuckEggTaps = nullptr;
    for (uint32_t r = 0; r < level->height; ++r)
        for (uint32_t c = 0; c < level->width; ++c)
            squareInstallBehaviour(&level->rows[r][c], level, static_cast<int32_t>(c), static_cast<int32_t>(r));
    reverseList(&gameExits);
    reverseList(&gameReleasePoints);
    reverseList(&gameDuckEggTaps);
}
