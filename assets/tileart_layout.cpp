// The exits and transform counts of every tile kind, as the tiles datafile holds them.
#include "assets/tileart_layout.h"

// Plain pipes: the straight ones first at their fixed numbers, then every
// other pair of sides in order.
static void pipePairs(Direction pairs[29][2]) {
    bool fixedSlot[29] = {};
    pairs[1][0] = DIR_LEFT, pairs[1][1] = DIR_RIGHT;
    pairs[2][0] = DIR_UP, pairs[2][1] = DIR_DOWN;
    pairs[7][0] = DIR_UP_LEFT, pairs[7][1] = DIR_DOWN_RIGHT;
    pairs[8][0] = DIR_UP_RIGHT, pairs[8][1] = DIR_DOWN_LEFT;
    fixedSlot[1] = fixedSlot[2] = fixedSlot[7] = fixedSlot[8] = true;
    int slot = 1;
    for (Direction a = 0; a < DIRECTION_COUNT; ++a) {
        for (Direction b = a + 1; b < DIRECTION_COUNT; ++b) {
            if (b == directionOpposite(a)) continue;
            while (fixedSlot[slot]) ++slot;
            pairs[slot][0] = a;
            pairs[slot][1] = b;
            ++slot;
        }
    }
}

void tileLayoutPipeExits(TileKind kind, Direction* a, Direction* b) {
    Direction pairs[29][2];
    pipePairs(pairs);
    Direction x = pairs[kind][0], y = pairs[kind][1];
    *a = x < y ? x : y;
    *b = x < y ? y : x;
}

// 30-45: forks, the shared side against the two sides beside its opposite.
// 46-77: points on a main line across a straight control pipe, four per
// control pipe (up-down, left-right, up-right/down-left, up-left/down-right):
// the main line is perpendicular to the control pipe; the closed branch is
// the straight line or a side beside it.
constexpr int32_t INTERCHANGE_FORKS = 16;

InterchangeLayout tileLayoutInterchange(TileKind kind) {
    const int32_t i = tileKindIndex(kind);
    int state = i & 1;
    if (i < INTERCHANGE_FORKS) {
        Direction c = i / 2;
        Direction o = directionOpposite(c);
        Direction a = directionRotate45Acw(o), b = directionRotate45Cw(o);
        return state ? InterchangeLayout{c, b, a} : InterchangeLayout{c, a, b};
    }
    static const Direction mainLines[4][2] = {
        {DIR_LEFT, DIR_RIGHT}, {DIR_UP, DIR_DOWN}, {DIR_UP_LEFT, DIR_DOWN_RIGHT}, {DIR_UP_RIGHT, DIR_DOWN_LEFT}};
    int group = (i - INTERCHANGE_FORKS) / 8, config = ((i - INTERCHANGE_FORKS) % 8) / 2;
    Direction c = mainLines[group][config / 2];
    Direction straight = directionOpposite(c);
    Direction branch = config % 2 ? directionRotate45Cw(straight) : directionRotate45Acw(straight);
    return state ? InterchangeLayout{c, branch, straight} : InterchangeLayout{c, straight, branch};
}

static void clearLayout(TileLayout* t, int32_t flhc, int32_t flvc, int32_t rotc) {
    t->mask = 0;
    for (Direction& e : t->exitSide) e = DIR_NONE;
    t->flhc = flhc;
    t->flvc = flvc;
    t->rotc = rotc;
}

static void route(TileLayout* t, Direction from, Direction to) { t->exitSide[from] = to; }

// Straight through the centre between a side and its opposite.
static void line(TileLayout* t, Direction s) {
    route(t, s, directionOpposite(s));
    route(t, directionOpposite(s), s);
}

static void open(TileLayout* t, Direction s) { t->mask |= 1u << s; }

// The four straight lines in the order of the straight pipes' families.
static const Direction lineSides[4] = {DIR_LEFT, DIR_UP, DIR_UP_LEFT, DIR_UP_RIGHT};

static void throughLine(TileLayout* t, Direction s) {
    open(t, s);
    open(t, directionOpposite(s));
    line(t, s);
}

static void interchange(TileLayout* t, TileKind kind) {
    InterchangeLayout l = tileLayoutInterchange(kind);
    open(t, l.common);
    open(t, l.open);
    open(t, l.closed);
    route(t, l.common, l.open);
    route(t, l.open, l.common);
    route(t, l.closed, l.common);
}

TileLayout tileLayoutOf(TileKind k) {
    TileLayout t;
    clearLayout(&t, 2, 2, 8);
    const int32_t i = tileKindIndex(k);
    switch (tileKindFamily(k)) {
        case TILE_FAMILY_PIPE: {
            Direction a, b;
            tileLayoutPipeExits(k, &a, &b);
            open(&t, a);
            open(&t, b);
            route(&t, a, b);
            route(&t, b, a);
            break;
        }
        case TILE_FAMILY_INTERCHANGE: interchange(&t, k); break;
        case TILE_FAMILY_CONTROL_INTERCHANGE: {
            // The control pipe's own route; the overlay's routes come from its kind.
            static const Direction base[4] = {DIR_UP, DIR_LEFT, DIR_UP_RIGHT, DIR_UP_LEFT};
            throughLine(&t, base[i / 8]);
            TileLayout over = tileLayoutOf(k - 32);
            t.mask |= over.mask;
            break;
        }
        case TILE_FAMILY_POCKLET_TAP:
            clearLayout(&t, 1, 2, 1);
            open(&t, DIR_RIGHT);
            line(&t, DIR_LEFT);
            break;
        case TILE_FAMILY_DUCK_EGG_TAP:
            clearLayout(&t, 2, 1, 1);
            open(&t, DIR_DOWN);
            line(&t, DIR_UP);
            break;
        case TILE_FAMILY_NEST:
        case TILE_FAMILY_CYCLING_NEST:
        case TILE_FAMILY_INCUBATOR:
        case TILE_FAMILY_DELAY:
        case TILE_FAMILY_COUNTER: throughLine(&t, lineSides[i % 4]); break;
        case TILE_FAMILY_SPACEWARP:
            // One open side; entering from the other side leads out through it.
            open(&t, i);
            line(&t, i);
            break;
        case TILE_FAMILY_SEPARATOR2: {
            Direction m = i, e = directionOpposite(m);
            open(&t, m);
            open(&t, directionRotate45Cw(e));
            open(&t, directionRotate45Acw(e));
            line(&t, m);
            line(&t, directionRotate45Cw(e));
            line(&t, directionRotate45Acw(e));
            break;
        }
        case TILE_FAMILY_SEPARATOR5: {
            Direction m = i, e = directionOpposite(m);
            open(&t, m);
            open(&t, e);
            open(&t, directionRotate45Cw(e));
            open(&t, directionRotate45Acw(e));
            open(&t, directionRotate90Cw(e));
            open(&t, directionRotate90Acw(e));
            for (Direction s = 0; s < DIRECTION_COUNT; ++s) route(&t, s, directionOpposite(s));
            break;
        }
        case TILE_FAMILY_SPLITTER:
        case TILE_FAMILY_DEAD_END:
            t.mask = 0xff;
            for (Direction s = 0; s < DIRECTION_COUNT; ++s) route(&t, s, directionOpposite(s));
            break;
        case TILE_FAMILY_EXIT:
            clearLayout(&t, 1, 2, 1);
            open(&t, DIR_LEFT);
            route(&t, DIR_LEFT, DIR_RIGHT);
            break;
        default: break;
    }
    return t;
}
