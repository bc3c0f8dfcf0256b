// A tile table of known exits for the level tests, installed in tileDefs.
#pragma once
#include <cstring>

#include "level/tiles.h"

namespace lvgtest {

inline void setExits(TileDef* t, Direction a, Direction b) {
    t->exitMask = (1u << a) | (1u << b);
    t->exitSide[a] = b;
    t->exitSide[b] = a;
}

inline void setOne(TileDef* t, Direction a) {
    t->exitMask = 1u << a;
    t->exitSide[a] = a;
}

// Plain pipes: 1 left-right, 2 up-down, 7 up-left/down-right, 8 up-right/
// down-left, the other pairs in order. Taps and exits face right and left,
// spacewarps and dead ends face left, everything else is left-right.
inline void installTiles() {
    static TileDef table[TILE_KIND_COUNT];
    for (TileDef& t : table) {
        std::memset(&t, 0, sizeof t);
        for (Direction& d : t.exitSide) d = DIR_NONE;
    }
    setExits(&table[1], DIR_LEFT, DIR_RIGHT);
    setExits(&table[2], DIR_UP, DIR_DOWN);
    setExits(&table[7], DIR_UP_LEFT, DIR_DOWN_RIGHT);
    setExits(&table[8], DIR_UP_RIGHT, DIR_DOWN_LEFT);
    int kind = 3;
    for (Direction a = 0; a < 8; ++a) {
        for (Direction b = a + 1; b < 8; ++b) {
            unsigned mask = (1u << a) | (1u << b);
            if (mask == 0x30 || mask == 0xC0 || mask == 0x09 || mask == 0x06) continue;
            while (kind == 7 || kind == 8) ++kind;
            setExits(&table[kind++], a, b);
        }
    }
    for (int k = 30; k <= 109; ++k) setExits(&table[k], DIR_LEFT, DIR_RIGHT);
    setOne(&table[TILE_POCKLET_TAP], DIR_RIGHT);
    setOne(&table[TILE_DUCK_EGG_TAP], DIR_DOWN);
    for (int k = 112; k <= 127; ++k) setExits(&table[k], DIR_LEFT, DIR_RIGHT);
    for (int k = 128; k <= 135; ++k) setOne(&table[k], DIR_LEFT);
    for (int k = 136; k <= 156; ++k) setExits(&table[k], DIR_LEFT, DIR_RIGHT);
    setOne(&table[TILE_DEAD_END], DIR_LEFT);
    setOne(&table[TILE_EXIT], DIR_LEFT);
    tileDefs = table;
}

}  // namespace lvgtest
