// Layers and obstacles of older level-group files converted to today's.
#include "level/lvg_convert.h"

#include "level/tilekind.h"

// Renumbering happens in steps, each for every file at or below its version, so a version-3 file
// passes through all four steps in order.
void lvgConvertLayer(int32_t version, int32_t* kind, int32_t* tileType) {
    int32_t k = *kind;
    int32_t t = *tileType;
    // Empty layers always carry tile type 0.
    if (k == TILE_EMPTY) t = 0;

    if (version <= 3) {
        // Example, version 3: kind 115 becomes tile type 1 of kind 110, the version-5 step leaves
        // it, and the version-6 step makes it 120.
        if (k >= 110 && k <= 113) {
            k += 4;
        } else if (k >= 114 && k <= 117) {
            t = k - 114;
            k = 110;
        } else if (k >= 118 && k <= 121) {
            t = k - 118;
            k = 111;
        } else if (k == 124 || k == 125) {
            k -= 4;
        } else if (k == 126) {
            k = 132;
        } else if (k == 127) {
            k = 131;
            t = 0;
        } else if (k == 128) {
            k = 124;
        }
    }
    // Files of version 4 and older hold kind 130's two tile types swapped.
    if (version <= 4 && k == 130) t = (t == 0) ? 1 : 0;
    if (version <= 5 && k >= 128) k += 4;
    if (version <= 6) {
        if (k == 110 || k == 111) k += 10;
        else if (k == 114 || k == 115) k += 2;
        else if ((k >= 116 && k <= 119) || (k >= 124 && k <= 135)) k += 8;
        else if (k == 120 || k == 121) k -= 10;
        else if (k == 122 || k == 123) k += 34;
        else if (k == 136) k = 158;
    }
    *kind = k;
    *tileType = t;
}

int32_t lvgConvertObstacle(int32_t version, int32_t obstacle, int32_t topKind) {
    int32_t n = obstacle;
    if (version <= 5) {
        // Example, version 5: obstacle 12 becomes 20; on a left-right pipe that is 20 + 0*8 + 5 =
        // 25, then 35 after the version-6 shift.
        if (n > 8) n += 8;
        if (n >= 20) {
            // An old duck faces along the pipe it stands on.
            if (topKind == TILE_EMPTY) return 0;
            int32_t f = 4;
            if (topKind == TILE_PIPE_LEFT_RIGHT) f = 5;
            else if (topKind == TILE_PIPE_UP_DOWN) f = 7;
            else if (topKind == TILE_PIPE_UPLEFT_DOWNRIGHT) f = 3;
            else if (topKind == TILE_PIPE_UPRIGHT_DOWNLEFT) f = 2;
            n = 20 + (n - 20) * 8 + f;
        }
    }
    if (version <= 6 && n >= 20) n += 10;
    return n;
}
