// Display operations that need no screen: deferred palette switches, the
// start-up line writer, frame strips, page counts and names, debug text.
#include "shell/display.h"

#include <gtest/gtest.h>

#include <allegro/internal/aintern.h>

#include <cstring>
#include <string>

#include "shell/debugtext.h"
#include "shell/settings.h"
#include "tests/support/allegro_env.h"

namespace {

// Fills 256 entries from a base, masking each channel to 0..63, the range of Allegro's palette
// channels. The bases used below all differ, so blue differs between any two of these palettes at
// every entry.
void fillPalette(RGB* p, int base) {
    for (int i = 0; i < 256; ++i) {
        p[i].r = static_cast<unsigned char>((i + base) & 63);
        p[i].g = static_cast<unsigned char>((i / 4 + base) & 63);
        p[i].b = static_cast<unsigned char>(base & 63);
    }
}

// Reads the palette now set and compares red, green and blue of all 256 entries, ignoring the
// filler byte.
bool screenPaletteIs(const RGB* want) {
    PALETTE now;
    get_palette(now);
    for (int i = 0; i < 256; ++i)
        if (now[i].r != want[i].r || now[i].g != want[i].g || now[i].b != want[i].b) return false;
    return true;
}

// Mode 1 onto a memory bitmap: presentation does nothing but the deferred
// palette switch at the start of a frame.
class DisplayMemory : public ::testing::Test {
protected:
    void SetUp() override {
        pkTestStartAllegro();
        _wait_for_vsync = 0;
        forcedisablemousescare = -1;
        forcedisableacquire = -1;
        savedMode = renderingtype;
        // Straight mode onto a memory bitmap, so a frame's only visible work is the deferred
        // palette switch.
        renderingtype = DISPLAY_MODE_STRAIGHT;
        target = create_bitmap_ex(8, 640, 480);
        clear_to_color(target, black);
        displayDrawTarget = target;
        // The palettes are reset, then the three named palettes and other get distinct contents.
        displayResetPalettes();
        fillPalette(displayPaletteGlobal, 1);
        fillPalette(displayPaletteFrontend, 20);
        fillPalette(displayPaletteInterlude, 40);
        fillPalette(other, 7);
    }
    void TearDown() override {
        displayDrawTarget = nullptr;
        destroy_bitmap(target);
        renderingtype = savedMode;
        forcedisablemousescare = 0;
        forcedisableacquire = -1;
    }
    // One Begin/End pair, the point at which a requested palette is applied.
    void frame() {
        displayBeginFrame();
        displayEndFrame();
    }
    BITMAP* target;
    PALETTE other;
    int32_t savedMode;
};

TEST_F(DisplayMemory, PaletteSwitchesAtTheNextPresentationOnlyOnce) {
    displaySetPaletteNow(DISPLAY_PALETTE_GLOBAL);
    EXPECT_EQ(DISPLAY_PALETTE_GLOBAL, displayGetCurrentPalette());
    EXPECT_TRUE(screenPaletteIs(displayPaletteGlobal));

    // Requesting the same id twice still leaves one pending switch. The current id and the screen
    // palette stay as they were until a frame runs.
    displayRequestPalette(DISPLAY_PALETTE_FRONTEND);
    displayRequestPalette(DISPLAY_PALETTE_FRONTEND);
    EXPECT_EQ(DISPLAY_PALETTE_FRONTEND, displayGetRequestedPalette());
    EXPECT_EQ(DISPLAY_PALETTE_GLOBAL, displayGetCurrentPalette());
    EXPECT_TRUE(screenPaletteIs(displayPaletteGlobal));
    frame();
    EXPECT_EQ(DISPLAY_PALETTE_FRONTEND, displayGetCurrentPalette());
    EXPECT_TRUE(screenPaletteIs(displayPaletteFrontend));
    // Set once: a later frame does not set it again.
    set_palette(other);
    frame();
    EXPECT_TRUE(screenPaletteIs(other));
}

TEST_F(DisplayMemory, RequestingTheCurrentPaletteSetsNothing) {
    displaySetPaletteNow(DISPLAY_PALETTE_INTERLUDE);
    // The screen now shows other while the current id is still interlude.
    set_palette(other);
    displayRequestPalette(DISPLAY_PALETTE_INTERLUDE);
    // Requesting the id that is already current leaves the screen alone when the frame runs.
    frame();
    EXPECT_TRUE(screenPaletteIs(other));
    // Setting the current id again right away also leaves the screen palette untouched.
    displaySetPaletteNow(DISPLAY_PALETTE_INTERLUDE);
    EXPECT_TRUE(screenPaletteIs(other));
    // Unknown ids set nothing either.
    displayRequestPalette(9);
    frame();
    // Id 9 leaves the current id unchanged.
    EXPECT_EQ(DISPLAY_PALETTE_INTERLUDE, displayGetCurrentPalette());
    EXPECT_TRUE(screenPaletteIs(other));
}

TEST_F(DisplayMemory, EachStartUpLineReplacesTheOneBefore) {
    // With displayLogToScreen as handler, each logged line is drawn on the draw target.
    xoSetLogHandler(displayLogToScreen);
    xoLog("Setting up a very long subsystem name, wider than the next.");
    xoLog("Short %d", 7);
    xoClearLogHandler();
    // The expected picture is black with only the second line centred at (320, 240). Matching it
    // pixel for pixel shows the longer first line was wiped, not just drawn over.
    BITMAP* want = create_bitmap_ex(8, 640, 480);
    clear_to_color(want, black);
    textout_centre_ex(want, font, "Short 7", 320, 240, white, -1);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) ASSERT_EQ(getpixel(want, x, y), getpixel(target, x, y)) << x << "," << y;
    destroy_bitmap(want);
}

// Lit pixels of the target in rows y0..y1-1 and columns x0..x1-1.
int litIn(BITMAP* b, int x0, int x1, int y0, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += getpixel(b, x, y) != black;
    return n;
}

// A line wider than the screen (a long path in a datafile's reason) keeps
// off both edges with its start and end; moved down out from under a box,
// it leaves the middle black; the next line is in the middle again and the
// foot is cleared.
TEST_F(DisplayMemory, AStartUpLineWiderThanTheScreenKeepsOffItsEdges) {
    // foot is the row two text heights above the bottom; with an 8-pixel font it is 464.
    const int h = text_height(font), foot = 480 - 2 * h;
    xoSetLogHandler(displayLogToScreen);
    const std::string wide = "/home/player/" + std::string(200, 'x') +
                             "/datfiles/pkfront.dat is truncated or "
                             "damaged at object 3 (size).";
    xoLog("%s", wide.c_str());
    // On the middle band the outer 8 columns on each side stay dark, while text is present just
    // inside them, at 8-40 and 600-632.
    EXPECT_EQ(litIn(target, 0, 8, 240, 240 + h), 0);
    EXPECT_EQ(litIn(target, 632, 640, 240, 240 + h), 0);
    EXPECT_GT(litIn(target, 8, 40, 240, 240 + h), 0) << "the line's start is kept";
    EXPECT_GT(litIn(target, 600, 632, 240, 240 + h), 0) << "the line's end is kept";
    // Moving the line down empties the middle band and redraws the line at the foot, within the
    // same 8-pixel margins.
    displayMoveLogLineDown();
    EXPECT_EQ(litIn(target, 0, 640, 240, 240 + h), 0);
    EXPECT_GT(litIn(target, 8, 632, foot, foot + h), 0);
    EXPECT_EQ(litIn(target, 0, 8, foot, foot + h) + litIn(target, 632, 640, foot, foot + h), 0);
    // A new line clears the foot and is drawn in the middle again.
    xoLog("Short");
    xoClearLogHandler();
    EXPECT_EQ(litIn(target, 0, 640, foot, foot + h), 0);
    EXPECT_GT(litIn(target, 0, 640, 240, 240 + h), 0);
}

TEST(DisplayStrips, CutsEqualStripsAndFreesThem) {
    pkTestStartAllegro();
    // Each row y of the 12x50 picture is filled with colour y, so a pixel's colour tells which
    // source row it came from.
    BITMAP* tall = create_bitmap_ex(8, 12, 50);
    for (int y = 0; y < 50; ++y) hline(tall, 0, y, 11, y);
    BITMAP** strips = nullptr;
    // Cutting four strips gives 50 / 4 = 12 rows each, and the 2 rows left over go into none.
    // Strip i starts at source row 12i, so its row 0 holds colour 12i and its row 11 holds colour
    // 12i + 11.
    ASSERT_EQ(XO_OK, displayCreateFrameStrips(tall, &strips, 4));
    ASSERT_NE(nullptr, strips);
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(nullptr, strips[i]);
        EXPECT_EQ(12, strips[i]->w);
        EXPECT_EQ(12, strips[i]->h);  // 50 / 4
        EXPECT_EQ(i * 12, getpixel(strips[i], 0, 0));
        EXPECT_EQ(i * 12 + 11, getpixel(strips[i], 5, 11));
    }
    // The in-place free leaves each entry null, as the loop after it checks. The emptied array is
    // then handed to displayFreeFrameStrips.
    displayFreeFrameStripsInPlace(strips, 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(nullptr, strips[i]);
    displayFreeFrameStrips(strips, 4);

    BITMAP* cut[1] = {nullptr};
    // A count of zero is refused by both the cut and the create.
    EXPECT_LT(displayCutFrameStrips(tall, cut, 0), 0);
    // The output is preset to a non-null value, so the check below shows that a refused create
    // writes null.
    BITMAP** none = reinterpret_cast<BITMAP**>(1);
    EXPECT_LT(displayCreateFrameStrips(tall, &none, 0), 0);
    EXPECT_EQ(nullptr, none);
    destroy_bitmap(tall);
}

// Modes 1 to 4 give 1, 1, 2 and 3 pages. Modes 0 and 5 are out of range and give 0 pages and the
// unknown-mode name.
TEST(DisplayModesTable, PageCountsAndNames) {
    const struct {
        int32_t mode, pages;
        const char* name;
    } rows[] = {
        {1, 1, "straight to screen"},
        {2, 1, "double-buffering"},
        {3, 2, "page-flipping"},
        {4, 3, "triple-buffering"},
        {0, 0, "unknown/invalid rendering mode"},
        {5, 0, "unknown/invalid rendering mode"},
    };
    // renderingtype is global, so it is saved here and put back after the loop.
    int32_t saved = renderingtype;
    for (const auto& r : rows) {
        renderingtype = r.mode;
        EXPECT_EQ(r.pages, displayGetPageCount()) << r.mode;
        EXPECT_STREQ(r.name, displayGetRenderingModeName()) << r.mode;
    }
    renderingtype = saved;
}

TEST(DebugText, PrintsDownwardsInPurple) {
    pkTestStartAllegro();
    BITMAP* b = create_bitmap_ex(8, 200, 60);
    clear_to_color(b, 0);
    displayDrawTarget = b;
    debugTextSetX(32);
    EXPECT_EQ(10, debugTextSetY(10));
    // debugTextPrintf returns the width of the formatted text, here "fps 60". It moves Y down one
    // text height while X stays at 32.
    EXPECT_EQ(text_length(font, "fps 60"), debugTextPrintf("fps %d", 60));
    EXPECT_EQ(10 + text_height(font), debugTextGetY());
    EXPECT_EQ(32, debugTextGetX());
    // NewLine moves down one more line and returns the new Y, 10 plus two text heights.
    EXPECT_EQ(10 + 2 * text_height(font), debugTextNewLine());
    int inked = 0;
    // Every inked pixel must be purple and inside the one printed line: from x 32, between rows 10
    // and 10 + text height. The new line drew nothing.
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 200; ++x) {
            int c = getpixel(b, x, y);
            if (c) {
                EXPECT_EQ(purple, c);
                EXPECT_GE(x, 32);
                EXPECT_GE(y, 10);
                EXPECT_LT(y, 10 + text_height(font));
                ++inked;
            }
        }
    EXPECT_GT(inked, 0);
    displayDrawTarget = nullptr;
    destroy_bitmap(b);
}

}  // namespace

// The window multiplier is lowered until the window fits the desktop; no
// value makes a window larger than it, or one whose size overflows.
TEST(DisplayWindowMultiplier, TheWindowFitsTheDesktop) {
    struct Case {
        int32_t setting, desktopW, desktopH, want;
    } cases[] = {
        {1, 1920, 1080, 1},
        {2, 1920, 1080, 2},
        {3, 1920, 1080, 2},  // 1920x1440 is taller than the desktop
        {3, 1920, 1440, 3},
        {4, 3840, 2160, 4},
        {9, 3840, 2160, 4},
        {2147483647, 1280, 1024, 2},
        {2147483647, 2147483647, 2147483647, 3355443},
        {0, 1920, 1080, 1},
        {-1, 1920, 1080, 1},
        {-2147483647 - 1, 1920, 1080, 1},
        {2, 640, 480, 1},
        {2, 320, 200, 1},  // a desktop smaller than the screen: still 1
        {2, 0, 0, 1},
        {5, -1, -1, 1},  // unknown desktop
    };
    for (const Case& c : cases) {
        // Setting 3 on 1920x1080 needs 3 x 480 = 1440 rows, more than 1080, so 2 is returned; 960
        // rows and 1280 columns fit. On a 2147483647-square desktop the width is the limit:
        // 2147483647 / 640 rounds down to 3355443, and 640 x 3355443 = 2147483520 still fits an
        // int32_t.
        int32_t m = displayFitMultiplier(c.setting, 640, 480, c.desktopW, c.desktopH);
        EXPECT_EQ(m, c.want) << c.setting << " on " << c.desktopW << "x" << c.desktopH;
        // Settings of zero or below, and desktops that are smaller, empty or unknown, all give 1,
        // never less.
        EXPECT_GE(m, 1);
        // The fit is only checked where the desktop holds at least one 640x480 screen. The
        // products are taken in 64 bits so they cannot overflow.
        if (c.desktopW >= 640 && c.desktopH >= 480) {
            EXPECT_LE(int64_t{640} * m, c.desktopW);
            EXPECT_LE(int64_t{480} * m, c.desktopH);
        }
    }
}
