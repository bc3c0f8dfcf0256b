// The recolour map and the carried object's translucency table.
#include "shell/colourmap.h"

#include "shell/settings.h"

// Rows are recolour modes and columns are palette indices: draw_lit_sprite passes the mode as its
// light level, so each sprite pixel becomes data[mode][pixel].
COLOR_MAP displayRecolourMap;
// Built on first need from the palette and alpha saved by displayRequestTransTable; row 0 is then
// rewritten so masked pixels let the destination through.
COLOR_MAP displayTransTable;

namespace {

// Moves range a onto range b; false when the index lies outside a.
bool moveRange(int32_t index, int32_t a, int32_t b, int32_t* out) {
    // Every range is eight entries wide and the result wraps into 0-255, e.g. index 13 with a = 10
    // and b = 250 gives 253, and index 17 with a = 10 and b = 252 gives 3. out is written only on
    // success.
    if (index < a || index >= a + 8) return false;
    *out = (b + (index - a)) & 255;
    return true;
}

// An index outside the source range comes back unchanged.
int32_t moveOne(int32_t index, int32_t a, int32_t b) {
    int32_t out = index;
    moveRange(index, a, b, &out);
    return out;
}

// Clamped so that a component of at most 63 times the strength, shifted down by 8, stays at most
// 62 (63 * 255 >> 8).
int32_t shadowStrength() {
    uint32_t t = translucentshadowtranslucency;
    return t > 255 ? 255 : static_cast<int32_t>(t);
}

// A few low indices first jump to fixed starts, then the index turns by k inside its block of
// eight, then some blocks are moved elsewhere. Example: i = 2 becomes 20, block 16 with (4 + 3) &
// 7 = 7 for k = 3 gives 23, which lies in 16-23 and returns 175.
int32_t cycleIndex(int32_t i, int32_t k) {
    switch (i) {
        case 2: i = 20; break;
        case 4: i = 143; break;
        case 6: i = 52; break;
        case 7: i = 59; break;
        case 8: i = 175; break;
        case 10: i = 83; break;
        default: break;
    }
    // Only the low three bits turn, so the result stays in the same block of eight, e.g. 100 with
    // k = 5 gives 97.
    int32_t c = (i & ~7) | (((i & 7) + k) & 7);
    // Each test returns at once, so a moved value is never tested again: 23 becomes 175 even
    // though 168-175 is itself a block moved down.
    if (c >= 56 && c <= 63) return c + 40;
    if ((c >= 168 && c <= 175) || (c >= 72 && c <= 79)) return c - 8;
    if (c >= 40 && c <= 47) return c - 16;
    if (c >= 16 && c <= 23) return c + 152;
    if (c >= 80 && c <= 87) return c + 88;
    return c;
}

// Four gates moved in the order C1, C4, C2, C3.
int32_t moveGates(int32_t i, int32_t to1, int32_t to2, int32_t to3, int32_t to4) {
    // When gate ranges overlap, the first of C1, C4, C2, C3 that holds the index decides where it
    // goes.
    const int32_t c1 = range_separator5_eggseparator_eggcolour1_gate;
    const int32_t c2 = range_separator5_eggseparator_eggcolour2_gate;
    const int32_t c3 = range_separator5_eggseparator_eggcolour3_gate;
    const int32_t c4 = range_separator5_eggseparator_eggcolour4_gate;
    int32_t out = i;
    if (moveRange(i, c1, to1, &out) || moveRange(i, c4, to4, &out) || moveRange(i, c2, to2, &out) ||
        moveRange(i, c3, to3, &out))
        return out;
    return i;
}

// Two gates moved, the first test winning.
int32_t moveTwo(int32_t i, int32_t a, int32_t toA, int32_t b, int32_t toB) {
    // With the two targets crossed, the ranges trade places: the first test wins, so an index is
    // moved once and never carried back.
    int32_t out = i;
    if (moveRange(i, a, toA, &out) || moveRange(i, b, toB, &out)) return out;
    return i;
}

}  // namespace

// Modes without a case and outside the cycle modes return the index itself, e.g. 0, 4, 8, 14, 18,
// 22, 26 and 47.
int32_t colourMapTargetIndex(int32_t mode, int32_t i) {
    const int32_t pipe = range_pipe_uncoloured;
    switch (mode) {
        case 1: return moveOne(i, pipe, range_pipe_colour1);
        case 2: return moveOne(i, pipe, range_pipe_colour2);
        case 3: return moveOne(i, pipe, range_pipe_colour3);
        case 5: return moveOne(i, pipe, range_pipe_pci);
        case 6: return moveOne(i, pipe, range_pipe_oci);
        case 7: return moveOne(i, pipe, range_pipe_fci);
        case 9: return moveOne(i, range_incubator_colour_1, range_incubator_colour_2);
        case 10: return moveOne(i, range_incubator_colour_1, range_incubator_colour_3);
        case 11: return moveOne(i, range_incubator_colour_1, range_incubator_colour_4);
        case 12: return moveOne(i, range_incubator_colour_1, range_incubator_colour_neutral);
        case 15: return moveOne(i, range_spacewarp1, range_spacewarp2);
        case 16: return moveOne(i, range_spacewarp1, range_spacewarp3);
        case 17: return moveOne(i, range_spacewarp1, range_spacewarp4);
        case 19:
            return moveTwo(i, range_separator2_fowl_gate, range_separator2_egg_gate, range_separator2_egg_gate,
                           range_separator2_fowl_gate);
        case 20:
            return moveTwo(i, range_separator2_fowl_gate, range_separator2_pocklet_gate, range_separator2_egg_gate,
                           range_separator2_duck_gate);
        case 21:
            return moveTwo(i, range_separator2_fowl_gate, range_separator2_duck_gate, range_separator2_egg_gate,
                           range_separator2_pocklet_gate);
        case 23:
            return moveGates(
                i, range_separator5_eggseparator_eggcolour4_gate, range_separator5_eggseparator_eggcolour3_gate,
                range_separator5_eggseparator_eggcolour2_gate, range_separator5_eggseparator_eggcolour1_gate);
        case 24:
            return moveGates(i, range_separator5_superradioactiveseparator_normal_gate,
                             range_separator5_superradioactiveseparator_super_gate,
                             range_separator5_superradioactiveseparator_superradioactive_gate,
                             range_separator5_superradioactiveseparator_radioactive_gate);
        case 25:
            return moveGates(i, range_separator5_superradioactiveseparator_radioactive_gate,
                             range_separator5_superradioactiveseparator_superradioactive_gate,
                             range_separator5_superradioactiveseparator_super_gate,
                             range_separator5_superradioactiveseparator_normal_gate);
        case 27: return moveOne(i, range_splitter_random, range_splitter_clockwise);
        case 28: return moveOne(i, range_splitter_random, range_splitter_anticlockwise);
        case 30: return moveOne(i, range_splitter_arrow, range_splitter_arrow_illuminated);
        case 32: return moveOne(i, pipe, range_pipe_pci_illuminated);
        case 33: return moveOne(i, pipe, range_pipe_oci_illuminated);
        case 34: return moveOne(i, pipe, range_pipe_fci_illuminated);
        case 35: return moveOne(i, pipe, range_pipe_noci_illuminated);
        case 36: return moveOne(i, pipe, range_pipe_fccp);
        case 37: return moveOne(i, pipe, range_pipe_occp);
        case 38: return moveOne(i, pipe, range_pipe_fccp_illuminated);
        case 39: return moveOne(i, pipe, range_pipe_occp_illuminated);
        case 48: return moveOne(i, range_pipe_fccp, range_pipe_occp);
        case 50: return moveOne(i, pipe, range_pipecorner_cset_under);
        case 51: return moveOne(i, pipe, range_pipecorner_cset_over);
        // Every index of this mode, the mask included before the fix-up in
        // displayRebuildRecolourMap, maps to the low byte of the solid shadow colour.
        case RECOLOUR_SOLID_SHADOW: return static_cast<int32_t>(solidshadowcolour & 255);
        case RECOLOUR_SHADOW_MARK: return 255;
        default: break;
    }
    // Modes 64-71 give turns k = 0-7; mode 64 still applies the fixed jumps and block moves.
    if (mode >= RECOLOUR_CYCLE_FIRST && mode <= RECOLOUR_CYCLE_LAST) return cycleIndex(i, mode - RECOLOUR_CYCLE_FIRST);
    return i;
}

// The callback for create_color_table, which calls it with the row (mode) and column (index). The
// translucent shadow darkens the index's own colour instead of choosing another index, e.g. red 40
// at strength 128 gives 20.
void colourMapBlender(const PALETTE pal, int mode, int index, RGB* out) {
    if (mode == RECOLOUR_TRANSLUCENT_SHADOW) {
        const int32_t t = shadowStrength();
        out->r = static_cast<unsigned char>((pal[index].r * t) >> 8);
        out->g = static_cast<unsigned char>((pal[index].g * t) >> 8);
        out->b = static_cast<unsigned char>((pal[index].b * t) >> 8);
        return;
    }
    *out = pal[colourMapTargetIndex(mode, index)];
}

// Only the translucent background shadow uses these entries; with shadows off or solid the palette
// is left as it is.
void colourMapApplyShadowEntries(RGB* pal) {
    if (!levelbackgroundshadowdraw || levelbackgroundshadowsolid) return;
    // Clamped, so no component can pass Allegro's limit of 63.
    const int32_t t = shadowStrength();
    // Entry 248 takes 240 darkened, through 254 from 246.
    for (int i = 248; i <= 254; ++i) {
        pal[i].r = static_cast<unsigned char>((pal[i - 8].r * t) >> 8);
        pal[i].g = static_cast<unsigned char>((pal[i - 8].g * t) >> 8);
        pal[i].b = static_cast<unsigned char>((pal[i - 8].b * t) >> 8);
    }
}

// The shadow entries are written first because the table's nearest-colour search reads them.
void displayRebuildRecolourMap(RGB* pal) {
    colourMapApplyShadowEntries(pal);
    // Exact nearest-colour matching: no approximate RGB map while building.
    RGB_MAP* saved = rgb_map;
    rgb_map = nullptr;
    create_color_table(&displayRecolourMap, pal, colourMapBlender, nullptr);
    rgb_map = saved;
    // Index 0 is the mask: the nearest-colour search never picks it (it is
    // black like index 4), so every mode keeps it by hand.
    for (int mode = 0; mode < PAL_SIZE; ++mode) displayRecolourMap.data[mode][0] = 0;
    // Made the library's global map, which draw_lit_sprite in displayDrawRecoloured reads.
    color_map = &displayRecolourMap;
}

// Every mode listed here has no case in colourMapTargetIndex and lies outside the cycle modes, so
// its target is the index itself.
bool colourMapIsIdentityMode(int32_t mode) {
    switch (mode) {
        case 0:
        case 4:
        case 8:
        case 14:
        case 18:
        case 22:
        case 26:
        case 47: return true;
        default: return false;
    }
}

// Both arguments are masked, so any value reads inside the table: mode 259 reads row 3.
uint8_t colourMapRecolourIndex(int32_t index, int32_t mode) { return displayRecolourMap.data[mode & 255][index & 255]; }

// With direct the sprite is lit straight onto dest. Otherwise it is drawn at the scratch's origin
// and the whole width by height block is copied, cleared index-0 pixels included, so scratch must
// be at least that large.
void displayDrawRecoloured(BITMAP* sprite, BITMAP* dest, int32_t mode, int32_t x, int32_t y, int32_t width,
                           int32_t height, BITMAP* scratch, int32_t direct) {
    if (direct) {
        draw_lit_sprite(dest, sprite, x, y, mode);
        return;
    }
    clear_bitmap(scratch);
    draw_lit_sprite(scratch, sprite, 0, 0, mode);
    blit(scratch, dest, 0, 0, x, y, width, height);
}

namespace {
// A table asked for and not built yet: building takes a good part of start-up.
const RGB* transPending = nullptr;
// The alpha saved with transPending; read only while a palette is pending.
int32_t transPendingAlpha = 0;
}  // namespace

// Only the pointer is kept, so the palette must stay alive until the table is built.
void displayRequestTransTable(const RGB* pal, int32_t alpha) {
    transPending = pal;
    transPendingAlpha = alpha;
}

// Does nothing when no request is pending or the last one was already built.
void displayEnsureTransTable() {
    if (transPending) displayBuildTransTable(transPending, transPendingAlpha);
}

// The request is cleared first so that a later ensure does not build again; exact matching as in
// displayRebuildRecolourMap, and alpha is used for all three channels.
void displayBuildTransTable(const RGB* pal, int32_t alpha) {
    transPending = nullptr;
    RGB_MAP* saved = rgb_map;
    rgb_map = nullptr;
    create_trans_table(&displayTransTable, pal, alpha, alpha, alpha, nullptr);
    rgb_map = saved;
    // A source pixel of index 0 is the mask: it leaves what lies below.
    for (int below = 0; below < PAL_SIZE; ++below) displayTransTable.data[0][below] = static_cast<unsigned char>(below);
}

// Blended drawing swaps in the translucency table and afterwards puts back the recolour map,
// whatever color_map was before. Otherwise a checkerboard is drawn: pixels where i + j is even,
// such as (0,0), are skipped, (1,0) is drawn, and index 0 is never drawn.
void displayDrawCarriedObject(BITMAP* dest, BITMAP* sprite, int32_t x, int32_t y, int32_t blended) {
    if (blended) {
        displayEnsureTransTable();
        color_map = &displayTransTable;
        draw_trans_sprite(dest, sprite, x, y);
        color_map = &displayRecolourMap;
        return;
    }
    for (int j = 0; j < sprite->h; ++j)
        for (int i = 0; i < sprite->w; ++i) {
            if (((i ^ j) & 1) == 0) continue;
            int c = getpixel(sprite, i, j);
            if (c != 0) putpixel(dest, x + i, y + j, c);
        }
}
