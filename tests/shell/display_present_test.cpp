// Presentation puts on view only the bands of rows that changed since the
// last one, and nothing when nothing did, in both buffered modes and onto a
// screen of every depth; what a closed window covered is back on the drawn
// page and the page on view.
#include <allegro.h>
#include <allegro/internal/aintern.h>
#include <gtest/gtest.h>

#include <ostream>
#include <utility>
#include <string>
#include <vector>

#include "shell/display.h"
#include "shell/guistyle.h"
#include "shell/screen.h"
#include "shell/settings.h"
#include "tests/support/screen_fixture.h"

// Field-by-field equality lets gtest compare vectors of bands. PrintTo makes a failing comparison
// print each band as "x,y wxh".
bool operator==(const DisplayRect& a, const DisplayRect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}
void PrintTo(const DisplayRect& r, std::ostream* out) { *out << r.x << "," << r.y << " " << r.w << "x" << r.h; }

namespace {

// Holds the bands the present hook received, in order. Each fixture's frame() empties it first, so
// it only ever holds one presentation's bands.
std::vector<DisplayRect> presented;
void record(const DisplayRect& r) { presented.push_back(r); }

void noSleep(int32_t) {}
void noSound() {}
void noTick() {}
// The real frames and page count, with nothing of the input or the clock.
const ScreenPlatform displayOnlyPlatform = {
    noSleep, displayBeginFrame, displayEndFrame, displayGetPageCount, noSound, noSound, noTick, nullptr,
};

// Pixels of b that are not colour c.
int otherPixels(BITMAP* b, int c) {
    int n = 0;
    for (int y = 0; y < b->h; ++y)
        for (int x = 0; x < b->w; ++x) n += getpixel(b, x, y) != c;
    return n;
}

// Two 8-bit 640x480 pictures, cleared to colour 3, serve as back buffer or video pages. Each test
// points the display globals at them, and TearDown puts back every global it touched.
class DisplayPresentTest : public AllegroScreenFixture {
protected:
    void SetUp() override {
        AllegroScreenFixture::SetUp();
        // renderingtype and _wait_for_vsync are globals. Saving them lets TearDown restore them
        // after a test has changed the mode.
        mode = renderingtype;
        vsyncBefore = _wait_for_vsync;
        _wait_for_vsync = 0;  // no display to wait for
        for (BITMAP*& b : bitmaps) {
            b = create_bitmap_ex(8, 640, 480);
            clear_to_color(b, 3);
        }
        // Frames are compared against the presented copy, so there are no changed bands to find
        // without it. The fixture stops here if the copy cannot be made.
        ASSERT_EQ(displayCreatePresentedCopy(), XO_OK);
        displaySetPresentHook(record);
        presented.clear();
    }
    void TearDown() override {
        // The hook is taken down first, so nothing is recorded into presented while the copy and
        // the display globals are being reset.
        displaySetPresentHook(nullptr);
        displayDestroyPresentedCopy();
        displayBackBuffer = nullptr;
        displayVideoPages[0] = displayVideoPages[1] = nullptr;
        displayDrawTarget = nullptr;
        displayPageIndex = 0;
        for (BITMAP* b : bitmaps) destroy_bitmap(b);
        renderingtype = mode;
        _wait_for_vsync = vsyncBefore;
        AllegroScreenFixture::TearDown();
    }
    // Runs exactly one Begin/End pair. It returns only the bands that pair presented, because
    // presented is emptied just before.
    std::vector<DisplayRect> frame() {
        presented.clear();
        displayBeginFrame();
        displayEndFrame();
        return presented;
    }
    BITMAP* bitmaps[2];
    int32_t mode = 0;
    int vsyncBefore = 0;
};

// The depths a screen can be set to; the band search compares bytes, so a
// pixel with only one of its bytes changed is a changed pixel all the same.
class DisplayBandsTest : public AllegroScreenFixture, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        AllegroScreenFixture::SetUp();
        for (BITMAP*& b : bitmaps) {
            // Both pictures have the parameter's depth, so displayChangedBands compares like with
            // like in every case of the table.
            b = create_bitmap_ex(GetParam(), 640, 480);
            ASSERT_NE(b, nullptr);
        }
        // Gives the bytes per pixel: 1 at 8 bits, 2 at 15 and 16, 3 at 24 and 4 at 32. mark uses
        // it to reach single bytes of a pixel.
        bpp = BYTES_PER_PIXEL(GetParam());
    }
    void TearDown() override {
        for (BITMAP* b : bitmaps) destroy_bitmap(b);
        AllegroScreenFixture::TearDown();
    }
    void clearBoth() {
        // Both pictures get the same colour, so before any mark they do not differ anywhere.
        for (BITMAP* b : bitmaps) clear_to_color(b, makecol_depth(GetParam(), 40, 80, 120));
    }
    // Changes byte `byte` of each pixel of the rectangle, or all of them.
    void mark(int x, int y, int w, int h, int byte) {
        // Only bitmaps[0] is touched, and XOR with 0x11 always alters a byte. Each marked pixel
        // therefore differs from bitmaps[1] in exactly the chosen bytes.
        for (int row = y; row < y + h; ++row)
            for (int col = x; col < x + w; ++col)
                for (int k = 0; k < bpp; ++k)
                    if (byte == ALL_BYTES || k == byte) bitmaps[0]->line[row][col * bpp + k] ^= 0x11;
    }
    // ALL_BYTES selects every byte of a pixel. LAST_BYTE is never passed to mark itself; the table
    // loop turns it into bpp - 1 first.
    static constexpr int ALL_BYTES = -1;
    static constexpr int LAST_BYTE = -2;
    BITMAP* bitmaps[2] = {nullptr, nullptr};
    int bpp = 1;
};

TEST_P(DisplayBandsTest, ChangedBandsTable) {
    struct Mark {
        int x, y, w, h, byte;
    };
    constexpr int ALL = ALL_BYTES, LAST = LAST_BYTE;
    struct Case {
        const char* what;
        std::vector<Mark> marks;
        std::vector<DisplayRect> bands;
    } cases[] = {
        {"nothing changed", {}, {}},
        {"one pixel", {{10, 20, 1, 1, ALL}}, {{10, 20, 1, 1}}},
        {"the first byte of one pixel", {{10, 20, 1, 1, 0}}, {{10, 20, 1, 1}}},
        {"the last byte of one pixel", {{10, 20, 1, 1, LAST}}, {{10, 20, 1, 1}}},
        {"first bytes of a row of pixels", {{200, 7, 13, 1, 0}}, {{200, 7, 13, 1}}},
        {"last bytes of a row of pixels", {{200, 7, 13, 1, LAST}}, {{200, 7, 13, 1}}},
        {"a block", {{100, 50, 30, 12, ALL}}, {{100, 50, 30, 12}}},
        {"two rows far apart", {{5, 10, 2, 1, ALL}, {600, 300, 3, 2, ALL}}, {{5, 10, 2, 1}, {600, 300, 3, 2}}},
        {"rows close together join", {{5, 10, 2, 1, ALL}, {40, 15, 4, 1, LAST}}, {{5, 10, 39, 6}}},
        {"the first pixel of a row", {{0, 0, 1, 1, LAST}}, {{0, 0, 1, 1}}},
        {"the last pixel of a row", {{639, 479, 1, 1, ALL}}, {{639, 479, 1, 1}}},
        {"the last byte of the last pixel", {{639, 479, 1, 1, LAST}}, {{639, 479, 1, 1}}},
        {"most of the screen is one band", {{0, 0, 600, 100, ALL}, {0, 300, 640, 180, 0}}, {{0, 0, 640, 480}}},
    };
    // Each case starts from equal pictures, so its expected bands follow from its marks alone. In
    // "rows close together join", columns 5-6 of row 10 and columns 40-43 of row 15 give one band
    // from x 5 to 43 and y 10 to 15, that is {5,10,39,6}.
    for (const Case& c : cases) {
        clearBoth();
        // At 8 bits bpp - 1 is 0, so the first-byte and last-byte cases touch the same byte there.
        for (const Mark& m : c.marks) mark(m.x, m.y, m.w, m.h, m.byte == LAST ? bpp - 1 : m.byte);
        DisplayRect out[DISPLAY_MAX_BANDS];
        // The call returns how many bands it wrote, and only out[0..n) is compared.
        const int32_t n = displayChangedBands(bitmaps[0], bitmaps[1], out, DISPLAY_MAX_BANDS);
        EXPECT_EQ(std::vector<DisplayRect>(out, out + n), c.bands) << c.what;
    }
    // More bands than there is room for: the last one takes in the rest.
    clearBoth();
    // Twelve single pixels at x 7, on rows 0, 40, ..., 440, alternately last byte and first byte.
    // They lie far enough apart to need twelve bands.
    for (int i = 0; i < 12; ++i) mark(7, i * 40, 1, 1, i % 2 ? 0 : bpp - 1);
    DisplayRect out[4];
    ASSERT_EQ(displayChangedBands(bitmaps[0], bitmaps[1], out, 4), 4);
    // There is room for four. The fourth band starts at the fourth mark, row 120, and runs to the
    // last mark at row 440, so its height is 440 - 120 + 1 = 321.
    EXPECT_EQ(out[3], (DisplayRect{7, 120, 1, 321}));
    // Pictures of two depths are never compared.
    BITMAP* other = create_bitmap_ex(GetParam() == 8 ? 32 : 8, 640, 480);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(displayChangedBands(bitmaps[0], other, out, 4), 0);
    destroy_bitmap(other);
}

// Each instance is named by its depth, from 8bits to 32bits.
INSTANTIATE_TEST_SUITE_P(EveryDepth, DisplayBandsTest, ::testing::Values(8, 15, 16, 24, 32),
                         [](const ::testing::TestParamInfo<int>& p) { return std::to_string(p.param) + "bits"; });

TEST_F(DisplayPresentTest, DoubleBufferPutsOnViewOnlyWhatChanged) {
    renderingtype = DISPLAY_MODE_DOUBLE_BUFFER;
    displayBackBuffer = displayDrawTarget = bitmaps[0];
    // Nothing has been presented since SetUp, so the first frame has no copy to compare with and
    // presents the whole 640x480.
    EXPECT_EQ(frame(), (std::vector<DisplayRect>{{0, 0, 640, 480}})) << "the first shows everything";
    EXPECT_TRUE(frame().empty());
    EXPECT_TRUE(frame().empty());
    // rectfill's corners are inclusive: columns 300 to 309 and rows 200 to 204 give the 10x5 band
    // expected next.
    rectfill(bitmaps[0], 300, 200, 309, 204, 9);
    EXPECT_EQ(frame(), (std::vector<DisplayRect>{{300, 200, 10, 5}}));
    EXPECT_TRUE(frame().empty());
    // Drawn again as it was: nothing new to show.
    rectfill(bitmaps[0], 300, 200, 309, 204, 9);
    EXPECT_TRUE(frame().empty());
    // Once the presented copy is forgotten, the next frame is full again, like the first one.
    displayForgetPresented();
    EXPECT_EQ(frame(), (std::vector<DisplayRect>{{0, 0, 640, 480}})) << "after the screen was lost";
    EXPECT_TRUE(frame().empty());
    // A library dialog draws on the page on view.
    EXPECT_EQ(displayShownPage(), screen);
    // After displayShownPage has handed out the page on view, the next frame presents all of it,
    // even though nothing was drawn on the back buffer.
    EXPECT_EQ(frame(), (std::vector<DisplayRect>{{0, 0, 640, 480}})) << "after the page on view was lent";
}

TEST_F(DisplayPresentTest, PagingCopiesWhatChangedOntoThePageOnView) {
    renderingtype = DISPLAY_MODE_PAGE_FLIP;
    // Page 0 is on view and page 1 is drawn on. displayPageIndex 1 and displayDrawTarget say the
    // same.
    displayVideoPages[0] = bitmaps[0];
    displayVideoPages[1] = bitmaps[1];
    displayPageIndex = 1;
    displayDrawTarget = bitmaps[1];
    // Page 0 is cleared to 0 while page 1 holds 3. Finding 3 at the centre of page 0 after the
    // first frame shows the whole picture was copied onto the page on view.
    clear_to_color(bitmaps[0], 0);
    EXPECT_EQ(frame(), (std::vector<DisplayRect>{{0, 0, 640, 480}}));
    EXPECT_EQ(getpixel(bitmaps[0], 320, 240), 3);
    EXPECT_TRUE(frame().empty());
    putpixel(bitmaps[1], 17, 400, 9);
    // A single changed pixel gives a 1x1 band, and only that band is copied onto page 0.
    EXPECT_EQ(frame(), (std::vector<DisplayRect>{{17, 400, 1, 1}}));
    EXPECT_EQ(getpixel(bitmaps[0], 17, 400), 9);
    // The same page is drawn on again, and the palette still changes.
    EXPECT_EQ(displayPageIndex, 1);
    EXPECT_EQ(displayDrawTarget, bitmaps[1]);
    displayRequestPalette(DISPLAY_PALETTE_FRONTEND);
    // Nothing was drawn, so no band is presented, yet the requested palette becomes current in
    // that same frame.
    EXPECT_TRUE(frame().empty());
    EXPECT_EQ(displayGetCurrentPalette(), DISPLAY_PALETTE_FRONTEND);
}

// The drawing is 8-bit whatever the screen is: double buffering puts only the
// changed bands onto a screen of each depth, converted as the library does.
class DisplayOnScreenTest : public DisplayPresentTest, public ::testing::WithParamInterface<int> {
protected:
    // The fixture's 8-bit back buffer stays, while screen becomes a memory bitmap of the
    // parameter's depth. Presenting onto it therefore means converting.
    void SetUp() override {
        DisplayPresentTest::SetUp();
        screenBefore = screen;
        screen = create_bitmap_ex(GetParam(), 640, 480);
        ASSERT_NE(screen, nullptr);
        // Builds a palette with varied entries and channels kept to 0..63. Above 8 bits,
        // converting the 8-bit picture looks its colours up in the current palette.
        PALETTE pal;
        for (int i = 0; i < PAL_SIZE; ++i)
            pal[i] = RGB{static_cast<unsigned char>(i & 63), static_cast<unsigned char>((i * 5) & 63),
                         static_cast<unsigned char>((i * 11) & 63), 0};
        set_palette(pal);
    }
    void TearDown() override {
        // The test's own screen is freed before the one saved in SetUp is put back.
        destroy_bitmap(screen);
        screen = screenBefore;
        DisplayPresentTest::TearDown();
    }
    // The back buffer's pixel as the screen shows it.
    int shown(int x, int y) {
        // blit between depths converts pixels, giving the value the screen is expected to hold for
        // that back-buffer pixel.
        BITMAP* one = create_bitmap_ex(GetParam(), 1, 1);
        blit(bitmaps[0], one, x, y, 0, 0, 1, 1);
        const int c = getpixel(one, 0, 0);
        destroy_bitmap(one);
        return c;
    }
    BITMAP* screenBefore = nullptr;
};

TEST_P(DisplayOnScreenTest, DoubleBufferPutsOnlyTheChangedBandsOnTheScreen) {
    renderingtype = DISPLAY_MODE_DOUBLE_BUFFER;
    displayBackBuffer = displayDrawTarget = bitmaps[0];
    // Bright magenta marks every screen pixel that has not been written since the clear.
    const int marker = makecol_depth(GetParam(), 255, 0, 255);
    EXPECT_EQ(frame(), (std::vector<DisplayRect>{{0, 0, 640, 480}}));
    EXPECT_EQ(getpixel(screen, 320, 240), shown(320, 240));
    EXPECT_EQ(getpixel(screen, 639, 479), shown(639, 479));
    // Repainting the whole screen with the marker means that any pixel the next frame presents
    // loses the marker.
    clear_to_color(screen, marker);
    rectfill(bitmaps[0], 300, 200, 309, 204, 9);
    // Colour 200 goes in the bottom-right corner, far from the rectangle, so it makes a second
    // band of its own.
    putpixel(bitmaps[0], 639, 479, 200);
    EXPECT_EQ(frame(), (std::vector<DisplayRect>{{300, 200, 10, 5}, {639, 479, 1, 1}}));
    // The rectangle's corners and the corner pixel must now match the converted back buffer.
    for (const auto& p : {std::make_pair(300, 200), std::make_pair(309, 204), std::make_pair(639, 479)})
        EXPECT_EQ(getpixel(screen, p.first, p.second), shown(p.first, p.second)) << p.first << "," << p.second;
    // These pixels must still carry the marker, showing nothing outside the bands reached the
    // screen: those just left of, right of and below the rectangle, the top-left corner, and the
    // neighbour of the corner pixel.
    for (const auto& p : {std::make_pair(299, 200), std::make_pair(310, 204), std::make_pair(300, 205),
                          std::make_pair(0, 0), std::make_pair(638, 479)})
        EXPECT_EQ(getpixel(screen, p.first, p.second), marker) << p.first << "," << p.second << " was put again";
    EXPECT_TRUE(frame().empty());
}

INSTANTIATE_TEST_SUITE_P(EveryDepth, DisplayOnScreenTest, ::testing::Values(8, 15, 16, 24, 32),
                         [](const ::testing::TestParamInfo<int>& p) { return std::to_string(p.param) + "bits"; });

// A tooltip and a titled window, each opened and closed through the GUI
// style's hooks as the game's are: neither is left on either page.
TEST_F(DisplayPresentTest, ClosedWindowsLeaveBothPagesAsTheyWere) {
    struct Case {
        const char* what;
        int32_t mode;
        int32_t pages;
    } cases[] = {
        {"double buffer", DISPLAY_MODE_DOUBLE_BUFFER, 1},
        {"paging in place", DISPLAY_MODE_PAGE_FLIP, 1},
    };
    // One GUI instance serves both cases. Its window hooks are the GUI style's, so opening and
    // closing windows goes through the display.
    xoguiInstance* gui = nullptr;
    ASSERT_GE(xoguiInstanceCreate(&gui), 0);
    xoguiSetFont(gui, font);
    xoguiSetOpenWindowHook(gui, guiOnWindowOpened);
    xoguiSetCloseWindowHook(gui, guiOnWindowClosed);
    // With this platform the GUI's frames run the real displayBeginFrame, displayEndFrame and page
    // count.
    screenTestUsePlatform(&displayOnlyPlatform);
    for (const Case& c : cases) {
        renderingtype = c.mode;
        // Each case begins with no presented copy remembered, so its first frame presents
        // everything.
        displayForgetPresented();
        clear_to_color(bitmaps[0], 3);
        clear_to_color(bitmaps[1], 3);
        // Paging uses both pictures as video pages and draws on page 1. Double buffering uses
        // bitmaps[1] as back buffer and has no video pages. Either way bitmaps[1] is the drawn
        // page.
        if (c.mode == DISPLAY_MODE_PAGE_FLIP) {
            displayVideoPages[0] = bitmaps[0];
            displayVideoPages[1] = bitmaps[1];
            displayPageIndex = 1;
            displayBackBuffer = nullptr;
        } else {
            displayVideoPages[0] = displayVideoPages[1] = nullptr;
            displayPageIndex = 0;
            displayBackBuffer = bitmaps[1];
        }
        displayDrawTarget = bitmaps[1];
        // With the presented copy in place, both modes report one page.
        EXPECT_EQ(displayGetPageCount(), c.pages) << c.what;
        // The GUI gets the same page count, page and target as the display, so its windows draw on
        // the page the display presents from.
        xoguiSetPageCount(gui, displayGetPageCount());
        xoguiSetCurrentPage(gui, displayPageIndex);
        xoguiSetTarget(gui, displayDrawTarget);
        // A baseline frame makes the copy match the cleared pages before any window appears.
        frame();
        xoguiWindow* tip = nullptr;
        ASSERT_GE(xoguiTooltipOpen(&tip, gui, 100, 100, "Credits: Who did what..."), 0);
        // More than 100 pixels away from colour 3 shows the tooltip really drew. The later zero
        // count therefore means closing it erased what it drew.
        EXPECT_GT(otherPixels(bitmaps[1], 3), 100) << c.what << ": the tooltip was drawn";
        xoguiTooltipClose(&tip);
        xoguiWindow* box = nullptr;
        // This window is created with XOGUI_WINDOW_REMEMBER_BACKGROUND. After it is opened, closed
        // and freed, the checks below expect the page exactly as before.
        ASSERT_GE(xoguiDialogCreate(&box, nullptr, "Saving...", gui, 0, -1, 100, 208, 12, 3, "Saving...",
                                    XOGUI_WINDOW_REMEMBER_BACKGROUND),
                  0);
        xoguiWindowOpen(box);
        xoguiWindowClose(box);
        xoguiWindowFree(box);
        // This frame runs after both windows are gone, so it presents the restored page.
        frame();
        EXPECT_EQ(otherPixels(bitmaps[1], 3), 0) << c.what << ": left on the drawn page";
        if (c.mode == DISPLAY_MODE_PAGE_FLIP) {
            EXPECT_EQ(otherPixels(bitmaps[0], 3), 0) << c.what << ": left in view";
        }
    }
    // The platform and the GUI are released before the last check, which needs neither.
    screenTestUsePlatform(nullptr);
    xoguiInstanceFree(gui);
    // Without the copy paging flips between its two pages.
    displayDestroyPresentedCopy();
    renderingtype = DISPLAY_MODE_PAGE_FLIP;
    EXPECT_EQ(displayGetPageCount(), 2);
}

}  // namespace
