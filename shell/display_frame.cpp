// Frame brackets, presentation in each rendering mode, deferred palette
// switches and the start-up line writer.
#include <allegro.h>
#include <allegro/internal/aintern.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "shell/display.h"
#include "shell/settings.h"

namespace {

// The palette id now on the screen; 0 means none, since valid ids start at 1 and paletteOf gives
// no palette for 0.
PaletteId displayCurrentPalette = 0;
PaletteId displayPaletteRequested = 0;
// Set to 1 by a request and counted down by displayDeferredPaletteSwitch, so a request is put on
// at the next frame presentation, together with the picture drawn for it.
int32_t displayPaletteCountdown = 0;
// Width and row of the start-up line last drawn, kept so the next line can black it out; 240 is
// the middle row of the 480-row screen.
int32_t displayPreviousLineWidth = 0;
int32_t displayPreviousLineY = 240;
// The last start-up line, the same size as displayLogToScreen's buffer so its whole-buffer copy
// fits.
char displayLastLine[4097] = "";

const RGB* paletteOf(PaletteId id) {
    switch (id) {
        case DISPLAY_PALETTE_GLOBAL: return displayPaletteGlobal;
        case DISPLAY_PALETTE_FRONTEND: return displayPaletteFrontend;
        case DISPLAY_PALETTE_INTERLUDE: return displayPaletteInterlude;
        default: return nullptr;
    }
}

// The pointer is hidden around drawing only when the library draws it and the
// forcedisablemousescare setting is off.
bool softwarePointerScared() { return !forcedisablemousescare && !displaySystemDrawsPointer(); }

// Unchanged rows up to this many between two changed ones join their bands.
constexpr int32_t BAND_GAP = 8;

// A 640x480 bitmap at the game's colour depth; when it is null, every presentation copies the
// whole screen.
BITMAP* displayPresented = nullptr;  // what the viewer sees
// False after creation or displayForgetPresented: the copy's content is unknown, so the next
// presentation copies everything.
bool displayPresentedKnown = false;
DisplayPresentHook displayPresentHook = nullptr;

// Bands come top to bottom, so once the table is full each further band is merged into the last
// one: last.y stays the top, the bottom comes from the new band and the sides widen to cover both.
void addBand(DisplayRect* out, int32_t* count, int32_t max, const DisplayRect& band) {
    if (*count < max) {
        out[(*count)++] = band;
        return;
    }
    DisplayRect& last = out[max - 1];
    const int32_t right = std::max(last.x + last.w, band.x + band.w);
    const int32_t bottom = band.y + band.h;
    last.x = std::min(last.x, band.x);
    last.w = right - last.x;
    last.h = bottom - last.y;
}

// The bands to put on view this time, filling the copy of what is seen
// with them; 0 when the drawing is what is seen already.
int32_t bandsToPresent(BITMAP* drawn, DisplayRect* bands) {
    int32_t n = 0;
    if (!displayPresentedKnown) {
        // The first presentation after forgetting copies the whole area the two bitmaps share.
        bands[0] = DisplayRect{0, 0, std::min(drawn->w, displayPresented->w), std::min(drawn->h, displayPresented->h)};
        n = 1;
        displayPresentedKnown = true;
    } else {
        n = displayChangedBands(drawn, displayPresented, bands, DISPLAY_MAX_BANDS);
    }
    // The copy is brought up to date with each band, so the next comparison is made against what
    // this presentation puts on view.
    for (int32_t i = 0; i < n; ++i)
        blit(drawn, displayPresented, bands[i].x, bands[i].y, bands[i].x, bands[i].y, bands[i].w, bands[i].h);
    return n;
}

// The hook gets each band in the drawn frame's pixels, before any enlargement.
void tellPresented(const DisplayRect* bands, int32_t n) {
    if (!displayPresentHook) return;
    for (int32_t i = 0; i < n; ++i) displayPresentHook(bands[i]);
}

// One band of a drawn frame onto the page on view, enlarged with the window
// (only the back buffer is ever enlarged: a larger window double-buffers).
void putBand(BITMAP* from, BITMAP* to, const DisplayRect& r) {
    if (!displayWindowMagnified) {
        blit(from, to, r.x, r.y, r.x, r.y, r.w, r.h);
        return;
    }
    // The scale is the whole number of 640-pixel widths in the screen: on a 1280-wide screen m is
    // 2, so band (10,20,30,5) lands at (20,40) as 60x10.
    const int32_t m = std::max(1, SCREEN_W / 640);
    // In 8-bit the band is stretched straight onto the target; at other depths it is first copied
    // to the same spot in displayStretchBitmap and stretched from there.
    if (bitmap_color_depth(to) == 8) {
        stretch_blit(from, to, r.x, r.y, r.w, r.h, r.x * m, r.y * m, r.w * m, r.h * m);
    } else if (displayStretchBitmap) {
        blit(from, displayStretchBitmap, r.x, r.y, r.x, r.y, r.w, r.h);
        stretch_blit(displayStretchBitmap, to, r.x, r.y, r.w, r.h, r.x * m, r.y * m, r.w * m, r.h * m);
    }
}

// The bands onto the page on view, with the library's pointer out of the way.
void putBands(BITMAP* from, BITMAP* to, const DisplayRect* bands, int32_t n) {
    // Nothing is drawn or locked when there are no bands or no target.
    if (n <= 0 || !to) return;
    if (softwarePointerScared()) scare_mouse();
    acquire_bitmap(to);
    for (int32_t i = 0; i < n; ++i) putBand(from, to, bands[i]);
    release_bitmap(to);
    if (softwarePointerScared()) unscare_mouse();
}

}  // namespace

xoError displayCreatePresentedCopy() {
    displayDestroyPresentedCopy();
    // Any failure leaves displayPresented null, and presentation falls back to the whole screen.
    displayPresented = create_bitmap_ex(xoGetColourDepth(), 640, 480);
    return displayPresented ? XO_OK : XO_ERR_GENERIC;
}

void displayDestroyPresentedCopy() {
    if (displayPresented) destroy_bitmap(displayPresented);
    displayPresented = nullptr;
    // Resetting this makes a copy made later start with a full presentation.
    displayPresentedKnown = false;
}

void displayForgetPresented() { displayPresentedKnown = false; }

// Only what changed is copied onto the page on view, and the same page is
// drawn again: a flip would show the whole screen anew.
bool displayPresentsInPlace() {
    // Needs page-flip mode, the copy and both of the first two video pages.
    return renderingtype == DISPLAY_MODE_PAGE_FLIP && displayPresented && displayVideoPages[0] && displayVideoPages[1];
}

void displaySetPresentHook(DisplayPresentHook hook) { displayPresentHook = hook; }

int32_t displayChangedBands(BITMAP* drawn, BITMAP* shown, DisplayRect* out, int32_t max) {
    // Returns 0 for a missing bitmap or no room; 0 also when the pixel sizes differ.
    if (!drawn || !shown || max < 1) return 0;
    const int32_t bpp = BYTES_PER_PIXEL(bitmap_color_depth(drawn));
    if (bpp != BYTES_PER_PIXEL(bitmap_color_depth(shown))) return 0;
    // Only the overlap of the two bitmaps is compared.
    const int32_t w = std::min(drawn->w, shown->w), h = std::min(drawn->h, shown->h);
    const size_t bytes = static_cast<size_t>(w) * bpp;
    // Starts far enough back that the first changed row can never join an earlier band.
    int32_t count = 0, lastChanged = -BAND_GAP - 2;
    DisplayRect band{0, 0, 0, 0};
    bool open = false;
    for (int32_t y = 0; y < h; ++y) {
        const unsigned char* a = reinterpret_cast<const unsigned char*>(bmp_read_line(drawn, y));
        const unsigned char* b = reinterpret_cast<const unsigned char*>(bmp_read_line(shown, y));
        const bool changed = std::memcmp(a, b, bytes) != 0;
        // On a changed row, first ends at the first differing byte and last one past the final
        // one; memcmp found a difference, so both scans stop inside the row.
        size_t first = 0, last = bytes;
        if (changed) {
            while (a[first] == b[first]) ++first;
            while (a[last - 1] == b[last - 1]) --last;
        }
        // Each line read is released before the next is read.
        bmp_unwrite_line(drawn);
        bmp_unwrite_line(shown);
        if (!changed) continue;
        // Byte offsets become pixels, left rounded down and right rounded up: with 2 bytes a
        // pixel, bytes 5 to 8 differing give pixels 2 to 4.
        const int32_t left = static_cast<int32_t>(first) / bpp;
        const int32_t right = static_cast<int32_t>((last + bpp - 1) / bpp);
        // Rows join when at most BAND_GAP unchanged rows lie between: changed rows 10 and 19 join
        // one band, rows 10 and 20 start two.
        if (open && y - lastChanged <= BAND_GAP + 1) {
            const int32_t r = std::max(band.x + band.w, right);
            band.x = std::min(band.x, left);
            band.w = r - band.x;
            // The band grows down to this row, covering the unchanged rows skipped between.
            band.h = y + 1 - band.y;
        } else {
            if (open) addBand(out, &count, max, band);
            band = DisplayRect{left, y, right - left, 1};
            open = true;
        }
        lastChanged = y;
    }
    if (open) addBand(out, &count, max, band);
    // Most of the screen changed: one copy of it all costs less.
    int64_t area = 0;
    for (int32_t i = 0; i < count; ++i) area += static_cast<int64_t>(out[i].w) * out[i].h;
    // More than one band covering at least half the compared area becomes one full-width band from
    // the first band's top to the last one's bottom: on 640x480, bands of 640x100 at row 0 and
    // 640x150 at row 300 sum to 160000, past 153600, giving one band of height 450.
    if (count > 1 && area * 2 >= static_cast<int64_t>(w) * h) {
        out[0] = DisplayRect{0, out[0].y, w, out[count - 1].y + out[count - 1].h - out[0].y};
        count = 1;
    }
    return count;
}

// Also resets the start-up line's erase state, so the next line erases nothing.
void displayResetPalettes() {
    displayCurrentPalette = 0;
    displayPaletteRequested = 0;
    displayPaletteCountdown = 0;
    displayPreviousLineWidth = 0;
    displayPreviousLineY = 240;
}

// A second request before the next presentation replaces the first.
void displayRequestPalette(PaletteId id) {
    displayPaletteRequested = id;
    displayPaletteCountdown = 1;
}

PaletteId displayGetRequestedPalette() { return displayPaletteRequested; }
PaletteId displayGetCurrentPalette() { return displayCurrentPalette; }

bool displayPaletteSwitchPending() { return displayPaletteCountdown > 0; }

void displaySetPaletteNow(PaletteId id) {
    const RGB* pal = paletteOf(id);
    // An unknown id or the palette already on screen sets nothing.
    if (!pal || id == displayCurrentPalette) return;
    set_palette(pal);
    displayCurrentPalette = id;
}

void displayDeferredPaletteSwitch() {
    if (displayPaletteCountdown <= 0) return;
    // With the countdown at 1, the first call after a request puts it on, unless it is already
    // current.
    if (--displayPaletteCountdown == 0 && displayPaletteRequested != displayCurrentPalette)
        displaySetPaletteNow(displayPaletteRequested);
}

void displayBeginFrame() {
    // In straight mode drawing goes to the screen itself, so the vsync, palette switch and pointer
    // hiding happen before drawing; the other modes do them when presenting.
    if (renderingtype == DISPLAY_MODE_STRAIGHT) {
        if (_wait_for_vsync) vsync();
        displayDeferredPaletteSwitch();
        if (softwarePointerScared()) scare_mouse();
    }
    if (!forcedisableacquire && displayDrawTarget) acquire_bitmap(displayDrawTarget);
}

void displayEndFrame() {
    // The draw target is released before any mode presents it.
    if (!forcedisableacquire && displayDrawTarget) release_bitmap(displayDrawTarget);
    switch (renderingtype) {
        case DISPLAY_MODE_STRAIGHT:
            if (softwarePointerScared()) unscare_mouse();
            break;
        case DISPLAY_MODE_DOUBLE_BUFFER:
            if (_wait_for_vsync) vsync();
            displayPresentDoubleBuffer();
            break;
        case DISPLAY_MODE_PAGE_FLIP: displayPresentPageFlip(); break;
        case DISPLAY_MODE_TRIPLE_BUFFER: displayPresentTripleBuffer(); break;
        default: break;
    }
}

void displayPresentDoubleBuffer() {
    // The palette switch happens before the new picture is copied onto the screen.
    displayDeferredPaletteSwitch();
    if (!displayBackBuffer) return;
    DisplayRect bands[DISPLAY_MAX_BANDS];
    // Without the copy the whole 640x480 frame is put on view.
    int32_t n = 1;
    bands[0] = DisplayRect{0, 0, 640, 480};
    if (displayPresented) n = bandsToPresent(displayBackBuffer, bands);
    // Nothing changed: no copy and no hook call.
    if (n == 0) return;
    putBands(displayBackBuffer, screen, bands, n);
    tellPresented(bands, n);
}

void displayPresentPageFlip() {
    BITMAP* page = displayVideoPages[displayPageIndex];
    if (!page) return;
    // In-place paging copies the drawn page's changes onto the page on view, then switches the
    // palette; the page index is kept, so the same page is drawn again.
    if (displayPresentsInPlace()) {
        DisplayRect bands[DISPLAY_MAX_BANDS];
        const int32_t n = bandsToPresent(page, bands);
        putBands(page, displayVideoPages[1 - displayPageIndex], bands, n);
        displayDeferredPaletteSwitch();
        tellPresented(bands, n);
        return;
    }
    // A failed flip is tried once more after 40 ms.
    if (show_video_bitmap(page) != 0) {
        rest(40);
        show_video_bitmap(page);
    }
    displayDeferredPaletteSwitch();
    // The library's pointer follows the page now on view.
    if (!displaySystemDrawsPointer()) show_mouse(page);
    // Toggles between pages 0 and 1, and drawing moves to the hidden one.
    displayPageIndex = 1 - displayPageIndex;
    displayDrawTarget = displayVideoPages[displayPageIndex];
}

void displayPresentTripleBuffer() {
    BITMAP* page = displayVideoPages[displayPageIndex];
    if (!page) return;
    while (poll_scroll()) rest(0);
    // Waits until the earlier page request has been shown, requests this page, then rotates
    // drawing through pages 0, 1, 2 and back to 0.
    request_video_bitmap(page);
    displayDeferredPaletteSwitch();
    if (!displaySystemDrawsPointer()) show_mouse(page);
    displayPageIndex = (displayPageIndex + 1) % 3;
    displayDrawTarget = displayVideoPages[displayPageIndex];
}

namespace {

// Start-up lines keep a margin from the screen's edges.
constexpr int32_t LOG_LINE_MOST_WIDTH = 640 - 16;

// A line too wide for the screen loses its middle, "..." in its place.
void fitLogLine(char* line) {
    // A line that fits is left unchanged.
    if (text_length(font, line) <= LOG_LINE_MOST_WIDTH) return;
    const std::string whole = line;
    for (size_t keep = whole.size(); keep > 0;) {
        // Each pass keeps about a sixteenth fewer characters: a 100-character line keeps 93, its
        // first 46 and last 47; when keep reaches 0, only "..." is left.
        keep -= keep / 16 + 1;
        const std::string cut = whole.substr(0, keep / 2) + "..." + whole.substr(whole.size() - (keep - keep / 2));
        if (text_length(font, cut.c_str()) <= LOG_LINE_MOST_WIDTH) {
            std::memcpy(line, cut.c_str(), cut.size() + 1);
            return;
        }
    }
    std::strcpy(line, "...");
}

// Erases the line before and draws this one centred at y, on every page.
void drawLogLine(const char* line, int32_t y) {
    const int h = text_height(font);
    // The line is drawn once per page, so every page that is flipped to shows it.
    for (int32_t page = 0; page < displayGetPageCount(); ++page) {
        displayBeginFrame();
        if (displayPreviousLineWidth > 0)
            rectfill(displayDrawTarget, 320 - displayPreviousLineWidth / 2, displayPreviousLineY,
                     320 - displayPreviousLineWidth / 2 + displayPreviousLineWidth - 1, displayPreviousLineY + h - 1,
                     black);
        textout_centre_ex(displayDrawTarget, font, line, 320, y, white, -1);
        displayEndFrame();
    }
    // Recorded after the loop, so every page erases the same earlier line.
    displayPreviousLineWidth = text_length(font, line);
    displayPreviousLineY = y;
}

}  // namespace

int displayLogToScreen(const char* format, va_list args) {
    char line[4097];
    // Text beyond 4096 characters is cut; the full formatted length is returned either way.
    int n = std::vsnprintf(line, sizeof line, format, args);
    // Before there is a draw target, the line is only formatted.
    if (!displayDrawTarget) return n;
    fitLogLine(line);
    std::memcpy(displayLastLine, line, sizeof line);
    drawLogLine(line, 240);
    return n;
}

void displayMoveLogLineDown() {
    // Nothing moves when no line has been drawn yet.
    if (!displayDrawTarget || displayPreviousLineWidth == 0) return;
    // With an 8-pixel font the line moves to row 464; drawLogLine first erases the copy in the
    // middle.
    drawLogLine(displayLastLine, 480 - 2 * text_height(font));
}
