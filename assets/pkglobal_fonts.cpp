// The three fonts of pkglobal.dat, as glyph grids for Allegro's grabber:
// every glyph from space to tilde in a cell framed by colour 255, ink 1.
#include "assets/pkglobal_fonts.h"

#include <cstring>
#include <vector>

namespace {

// Frame colour fills the grid. Cell pixels are written as ink 1 or 0, so the frame survives only
// between cells.
constexpr int GRID_FRAME = 255;
constexpr int GRID_INK = 1;
// Characters 32-126 give 95 glyphs, so six rows of sixteen, the last with fifteen.
constexpr int FIRST_CHAR = 32;
constexpr int LAST_CHAR = 126;
constexpr int GLYPHS_PER_ROW = 16;

// width includes any spacing column. ink holds width*height bytes, nonzero meaning ink.
struct Glyph {
    int width;
    std::vector<unsigned char> ink;  // width x height, row by row
};

// Lays out glyphs 32-126 in rows of sixteen framed cells.
BITMAP* makeGrid(const std::vector<Glyph>& glyphs, int height) {
    // Row count is the ceiling of glyphs/16. Grid width is the widest row: one frame column, plus
    // each glyph's width and one frame column. For 95 glyphs of height 8 the grid is 6*9+1 = 55
    // tall. Each glyph's ink must hold width*height bytes.
    const int rows = (static_cast<int>(glyphs.size()) + GLYPHS_PER_ROW - 1) / GLYPHS_PER_ROW;
    int gridW = 0;
    for (int r = 0; r < rows; ++r) {
        int w = 1;
        for (int i = r * GLYPHS_PER_ROW; i < (r + 1) * GLYPHS_PER_ROW && i < static_cast<int>(glyphs.size()); ++i)
            w += glyphs[i].width + 1;
        if (w > gridW) gridW = w;
    }
    BITMAP* grid = create_bitmap_ex(8, gridW, rows * (height + 1) + 1);
    clear_to_color(grid, GRID_FRAME);
    for (int i = 0; i < static_cast<int>(glyphs.size()); ++i) {
        const int r = i / GLYPHS_PER_ROW;
        int x = 1;
        // x is one frame column plus the widths and separators of the earlier glyphs in the same
        // row.
        for (int k = r * GLYPHS_PER_ROW; k < i; ++k) x += glyphs[k].width + 1;
        const int y = 1 + r * (height + 1);
        const Glyph& g = glyphs[i];
        for (int j = 0; j < height; ++j)
            for (int c = 0; c < g.width; ++c) putpixel(grid, x + c, y + j, g.ink[j * g.width + c] ? GRID_INK : 0);
    }
    return grid;
}

// Allegro's built-in 8x8 glyph of a character, one byte a pixel.
std::vector<unsigned char> builtinGlyph(int ch) {
    // Draws the character with the global font into an 8x8 bitmap and returns 64 bytes, 1 for ink
    // and 0 for none.
    BITMAP* b = create_bitmap_ex(8, 8, 8);
    clear_to_color(b, 0);
    char text[2] = {static_cast<char>(ch), 0};
    textout_ex(b, font, text, 0, 0, 1, -1);
    std::vector<unsigned char> ink(64);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) ink[y * 8 + x] = getpixel(b, x, y) ? 1 : 0;
    destroy_bitmap(b);
    return ink;
}

// Trims empty columns on both sides and keeps one column of spacing.
Glyph proportional(const std::vector<unsigned char>& ink, int srcW, int h, int spaceWidth) {
    // Finds the outermost inked columns over all rows. The start values (left srcW, right -1)
    // leave right at -1 for a blank glyph.
    int left = srcW, right = -1;
    for (int x = 0; x < srcW; ++x)
        for (int y = 0; y < h; ++y)
            if (ink[y * srcW + x]) {
                if (x < left) left = x;
                if (x > right) right = x;
            }
    Glyph g;
    // A blank glyph becomes spaceWidth empty columns of full height.
    if (right < 0) {
        g.width = spaceWidth;
        g.ink.assign(static_cast<size_t>(spaceWidth * h), 0);
        return g;
    }
    // Ink span plus one empty spacing column: ink in columns 1..5 gives width 6, copied to columns
    // 0..4. Rows are not trimmed.
    g.width = right - left + 2;
    g.ink.assign(static_cast<size_t>(g.width * h), 0);
    for (int y = 0; y < h; ++y)
        for (int x = left; x <= right; ++x) g.ink[y * g.width + (x - left)] = ink[y * srcW + x];
    return g;
}

// The small font: hand-drawn capitals and digits, five rows of ink under a
// blank row of leading. Lower case reads as small capitals.
struct SmallGlyph {
    // Width comes from rows[0], so every row of an entry must be as long as the first.
    char ch;
    const char* rows[5];
};

// Widths range from one column ('!', '|') to five ('M', 'W'). Lower case has no entries.
const SmallGlyph SMALL_GLYPHS[] = {
    {'!', {"#", "#", "#", ".", "#"}},
    {'"', {"#.#", "#.#", "...", "...", "..."}},
    {'#', {"#.#", "###", "#.#", "###", "#.#"}},
    {'$', {".##", "##.", ".#.", ".##", "##."}},
    {'%', {"#.#", "..#", ".#.", "#..", "#.#"}},
    {'&', {".#.", "#.#", ".#.", "#.#", ".##"}},
    {'\'', {"#", "#", ".", ".", "."}},
    {'(', {".#", "#.", "#.", "#.", ".#"}},
    {')', {"#.", ".#", ".#", ".#", "#."}},
    {'*', {"...", "#.#", ".#.", "#.#", "..."}},
    {'+', {"...", ".#.", "###", ".#.", "..."}},
    {',', {"..", "..", "..", ".#", "#."}},
    {'-', {"...", "...", "###", "...", "..."}},
    {'.', {".", ".", ".", ".", "#"}},
    {'/', {"..#", "..#", ".#.", "#..", "#.."}},
    {'0', {"###", "#.#", "#.#", "#.#", "###"}},
    {'1', {".#.", "##.", ".#.", ".#.", "###"}},
    {'2', {"###", "..#", "###", "#..", "###"}},
    {'3', {"###", "..#", ".##", "..#", "###"}},
    {'4', {"#.#", "#.#", "###", "..#", "..#"}},
    {'5', {"###", "#..", "###", "..#", "###"}},
    {'6', {"###", "#..", "###", "#.#", "###"}},
    {'7', {"###", "..#", ".#.", ".#.", ".#."}},
    {'8', {"###", "#.#", "###", "#.#", "###"}},
    {'9', {"###", "#.#", "###", "..#", "###"}},
    {':', {".", "#", ".", "#", "."}},
    {';', {"..", ".#", "..", ".#", "#."}},
    {'<', {"..#", ".#.", "#..", ".#.", "..#"}},
    {'=', {"...", "###", "...", "###", "..."}},
    {'>', {"#..", ".#.", "..#", ".#.", "#.."}},
    {'?', {"###", "..#", ".##", "...", ".#."}},
    {'@', {"###", "#.#", "###", "#..", "###"}},
    {'A', {".#.", "#.#", "###", "#.#", "#.#"}},
    {'B', {"##.", "#.#", "##.", "#.#", "##."}},
    {'C', {".##", "#..", "#..", "#..", ".##"}},
    {'D', {"##.", "#.#", "#.#", "#.#", "##."}},
    {'E', {"###", "#..", "##.", "#..", "###"}},
    {'F', {"###", "#..", "##.", "#..", "#.."}},
    {'G', {".##", "#..", "#.#", "#.#", ".##"}},
    {'H', {"#.#", "#.#", "###", "#.#", "#.#"}},
    {'I', {"###", ".#.", ".#.", ".#.", "###"}},
    {'J', {"..#", "..#", "..#", "#.#", ".#."}},
    {'K', {"#.#", "#.#", "##.", "#.#", "#.#"}},
    {'L', {"#..", "#..", "#..", "#..", "###"}},
    {'M', {"#...#", "##.##", "#.#.#", "#...#", "#...#"}},
    {'N', {"#..#", "##.#", "#.##", "#..#", "#..#"}},
    {'O', {".#.", "#.#", "#.#", "#.#", ".#."}},
    {'P', {"##.", "#.#", "##.", "#..", "#.."}},
    {'Q', {".#.", "#.#", "#.#", "##.", ".##"}},
    {'R', {"##.", "#.#", "##.", "#.#", "#.#"}},
    {'S', {".##", "#..", ".#.", "..#", "##."}},
    {'T', {"###", ".#.", ".#.", ".#.", ".#."}},
    {'U', {"#.#", "#.#", "#.#", "#.#", "###"}},
    {'V', {"#.#", "#.#", "#.#", "#.#", ".#."}},
    {'W', {"#...#", "#...#", "#.#.#", "##.##", "#...#"}},
    {'X', {"#.#", "#.#", ".#.", "#.#", "#.#"}},
    {'Y', {"#.#", "#.#", ".#.", ".#.", ".#."}},
    {'Z', {"###", "..#", ".#.", "#..", "###"}},
    {'[', {"##", "#.", "#.", "#.", "##"}},
    {'\\', {"#..", "#..", ".#.", "..#", "..#"}},
    {']', {"##", ".#", ".#", ".#", "##"}},
    {'^', {".#.", "#.#", "...", "...", "..."}},
    {'_', {"...", "...", "...", "...", "###"}},
    {'`', {"#.", ".#", "..", "..", ".."}},
    {'{', {".##", ".#.", "##.", ".#.", ".##"}},
    {'|', {"#", "#", "#", "#", "#"}},
    {'}', {"##.", ".#.", ".##", ".#.", "##."}},
    {'~', {"....", ".#.#", "#.#.", "....", "...."}},
};

// Folds a-z onto A-Z and searches the table linearly. Returns nullptr when the character is
// absent.
const SmallGlyph* findSmall(int ch) {
    if (ch >= 'a' && ch <= 'z') ch = ch - 'a' + 'A';
    for (const SmallGlyph& g : SMALL_GLYPHS)
        if (g.ch == ch) return &g;
    return nullptr;
}

}  // namespace

BITMAP* fontGridGui() {
    std::vector<Glyph> glyphs;
    // The built-in glyphs trimmed to their ink, with a 4-column space, 8 rows high.
    for (int ch = FIRST_CHAR; ch <= LAST_CHAR; ++ch) glyphs.push_back(proportional(builtinGlyph(ch), 8, 8, 4));
    return makeGrid(glyphs, 8);
}

BITMAP* fontGridScaled() {
    // A bold face for enlarged titles: strokes doubled to the right where
    // the letter keeps its gaps.
    std::vector<Glyph> glyphs;
    for (int ch = FIRST_CHAR; ch <= LAST_CHAR; ++ch) {
        std::vector<unsigned char> thin = builtinGlyph(ch);
        // Nine columns, so a stroke in column 7 can still grow one to the right.
        std::vector<unsigned char> bold(72, 0);
        // Ink may grow to seven columns, so the eighth stays the gap.
        int left = 8;
        // left is the leftmost inked column of the whole glyph, or 8 for a blank one.
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                if (thin[y * 8 + x] && x < left) left = x;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                if (thin[y * 8 + x]) {
                    // Each thin pixel is kept. The one to its right is added unless two columns
                    // over is inked, which would fill a one-column gap: ink at 1 and 3 leaves 2
                    // empty. It is also skipped if it would pass left+6, keeping the ink to seven
                    // columns.
                    bold[y * 9 + x] = 1;
                    // Thicken to the right unless that closes a one-pixel gap.
                    bool gapClosed = x + 2 < 8 && thin[y * 8 + x + 2];
                    if (!gapClosed && x + 1 - left < 7) bold[y * 9 + x + 1] = 1;
                }
        // Trimmed the same way as the GUI font, space 4 wide.
        Glyph g = proportional(bold, 9, 8, 4);
        // Keep every glyph within the font's height.
        if (g.width > 8) {
            // Anything wider keeps its first eight columns in the 64-byte layout.
            Glyph cut;
            cut.width = 8;
            cut.ink.assign(64, 0);
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x) cut.ink[y * 8 + x] = g.ink[y * g.width + x];
            g = cut;
        }
        glyphs.push_back(g);
    }
    return makeGrid(glyphs, 8);
}

BITMAP* fontGridSmall() {
    // Grid rows are 7 apart (6 + 1 frame), so six rows give a 43-pixel grid.
    constexpr int HEIGHT = 6;  // one row of leading above five rows of ink
    std::vector<Glyph> glyphs;
    for (int ch = FIRST_CHAR; ch <= LAST_CHAR; ++ch) {
        Glyph g;
        // Space, and any character the table lacks, becomes three empty columns.
        const SmallGlyph* s = ch == ' ' ? nullptr : findSmall(ch);
        if (!s) {
            g.width = 3;
            g.ink.assign(3 * HEIGHT, 0);
            glyphs.push_back(g);
            continue;
        }
        const int w = static_cast<int>(std::strlen(s->rows[0]));
        // Table width plus one spacing column: 'M' becomes 6 wide, '!' 2.
        g.width = w + 1;
        g.ink.assign(static_cast<size_t>(g.width * HEIGHT), 0);
        // Ink starts one row down, leaving row 0 as leading.
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < w; ++x) g.ink[(y + 1) * g.width + x] = s->rows[y][x] == '#' ? 1 : 0;
        glyphs.push_back(g);
    }
    return makeGrid(glyphs, HEIGHT);
}
