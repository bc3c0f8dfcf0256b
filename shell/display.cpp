// The graphics stage: mode setting with fall-back, buffers, fonts, palette.
#include "shell/display.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/pointer_timer.h"
#include "platform/system_pointer.h"
#include "platform/window_focus.h"
#include "shell/audio.h"
#include "shell/colourmap.h"
#include "shell/globaldata.h"
#include "shell/screen.h"
#include "shell/settings.h"
#include "xo/xoinput.h"
#include "xo/xosysinfo.h"

BITMAP* displayDrawTarget = nullptr;
int32_t displayPageIndex = 0;
BITMAP* displayVideoPages[3] = {nullptr, nullptr, nullptr};
BITMAP* displayBackBuffer = nullptr;
BITMAP* displayStretchBitmap = nullptr;
int32_t displayWindowMagnified = 0;
int32_t displayDirtyRectangles = -1;

PALETTE displayPaletteGlobal;
PALETTE displayPaletteFrontend;
PALETTE displayPaletteInterlude;

FONT* displayFontScaled = nullptr;
FONT* displayFontGui = nullptr;
FONT* displayFontSmall = nullptr;

namespace {

constexpr int32_t DISPLAY_WIDTH = 640;
constexpr int32_t DISPLAY_HEIGHT = 480;
constexpr int32_t DISPLAY_BACK_BUFFER_COLOUR = 49;

FONT* displayLibraryFont = nullptr;  // Allegro's own font, put back at shutdown

// The desktop the window must fit on; 0 by 0 when the system cannot tell.
void desktopSize(int32_t* w, int32_t* h) {
    int dw = 0, dh = 0;
    if (get_desktop_resolution(&dw, &dh) != 0 || dw < 0 || dh < 0) dw = dh = 0;
    *w = dw;
    *h = dh;
}

int32_t clampedMultiplier(int32_t m) {
    int32_t dw = 0, dh = 0;
    desktopSize(&dw, &dh);
    return displayFitMultiplier(m, DISPLAY_WIDTH, DISPLAY_HEIGHT, dw, dh);
}

// X11 stands in for the Windows drivers.
int cardForSetting(int32_t setting) {
    switch (setting) {
        case 0: return GFX_AUTODETECT_FULLSCREEN;
        case 1: return GFX_AUTODETECT_WINDOWED;
        case 2: return GFX_AUTODETECT_WINDOWED;  // the accelerated windowed driver
        default: return GFX_AUTODETECT;
    }
}

// Triple buffering is part of mode 4's success.
bool modeUsable(int32_t mode) {
    if (mode != DISPLAY_MODE_TRIPLE_BUFFER) return true;
    if (gfx_capabilities & GFX_CAN_TRIPLE_BUFFER) return true;
    enable_triple_buffer();
    return (gfx_capabilities & GFX_CAN_TRIPLE_BUFFER) != 0;
}

// A window that opens shows black until the first page is drawn, not
// whatever the palette makes of the screen's first picture.
bool trySetMode(int card, int w, int h, int vw, int vh, int32_t mode) {
    if (platformSetGfxMode(card, w, h, vw, vh) != 0) return false;
    xoForgetPointer();
    if (bitmap_color_depth(screen) == 8) set_palette(black_palette);
    clear_bitmap(screen);
    return modeUsable(mode);
}

void destroyPages() {
    for (BITMAP*& page : displayVideoPages) {
        if (page) destroy_bitmap(page);
        page = nullptr;
    }
}

bool makePages(int32_t n) {
    for (int32_t i = 0; i < n; ++i) {
        displayVideoPages[i] = create_video_bitmap(SCREEN_W, SCREEN_H);
        if (!displayVideoPages[i]) {
            destroyPages();
            return false;
        }
    }
    return true;
}

bool screenIsWindowed() { return is_windowed_mode() != 0; }

char noModeText[400] = "No graphics mode could be opened.";

const char* modeName(int32_t mode) {
    switch (mode) {
        case DISPLAY_MODE_STRAIGHT: return "straight to screen";
        case DISPLAY_MODE_DOUBLE_BUFFER: return "double-buffering";
        case DISPLAY_MODE_PAGE_FLIP: return "page-flipping";
        case DISPLAY_MODE_TRIPLE_BUFFER: return "triple-buffering";
        default: return "unknown/invalid rendering mode";
    }
}

// The failure of the mode last tried, in words. The depth is told as the
// unsigned setting it was read from.
xoError noMode(int w, int h, int32_t depth, int32_t mode) {
    std::snprintf(noModeText, sizeof noModeText,
                  "No graphics mode could be opened. The last one tried was %s of %dx%d pixels in %u-bit colour, "
                  "%s (iswindowed = %d, renderingtype = %d): %s",
                  iswindowed == 0 ? "the full screen" : "a window", w, h,
                  static_cast<unsigned>(static_cast<uint32_t>(depth)), modeName(mode), static_cast<int>(iswindowed),
                  static_cast<int>(mode), allegro_error[0] ? allegro_error : "the graphics library gave no reason.");
    return DISPLAY_ERR_NO_MODE;
}

}  // namespace

int32_t displayFitMultiplier(int32_t multiplier, int32_t width, int32_t height, int32_t desktopWidth,
                             int32_t desktopHeight) {
    if (multiplier <= 1 || width < 1 || height < 1) return 1;
    // Unknown desktop: only the plain window is sure to fit.
    if (desktopWidth < 1 || desktopHeight < 1) return 1;
    const int32_t fit = std::min(desktopWidth / width, desktopHeight / height);
    return std::max<int32_t>(1, std::min(multiplier, fit));
}

xoError displaySetGfxMode(int32_t width, int32_t height, int32_t depth, int32_t multiplier, xoSwitchCallback switchIn,
                          xoSwitchCallback switchOut) {
    xoRemoveDisplaySwitchCallbacks(switchIn, switchOut);
    const int32_t m = iswindowed == 1 ? clampedMultiplier(multiplier) : 1;
    const int card = cardForSetting(iswindowed);
    int w = width, h = height;
    if (iswindowed == 1) {
        w = width * m;
        h = height * m;
    }
    set_color_depth(depth);
    bool fellBack = false;
    for (;;) {
        // X11's window, which stands in for both windowed drivers, cannot
        // triple-buffer: it pages instead, so that the default rendering type
        // opens a window, without opening one to find out.
        if (iswindowed != 0 && renderingtype == DISPLAY_MODE_TRIPLE_BUFFER) {
            renderingtype = DISPLAY_MODE_PAGE_FLIP;
            fellBack = true;
        }
        const int32_t mode = renderingtype;
        // Flipping pages are carved from a virtual screen of two or three heights.
        int vh = h;
        if (mode == DISPLAY_MODE_PAGE_FLIP) vh = h * 2;
        if (mode == DISPLAY_MODE_TRIPLE_BUFFER) vh = h * 3;
        if (trySetMode(card, w, h, w, vh, mode)) break;
        if (trySetMode(card, w, h, 0, 0, mode)) break;
        if (!setlesserrenderingtypeifsettingfails) return noMode(w, h, depth, mode);
        if (mode == DISPLAY_MODE_TRIPLE_BUFFER) renderingtype = DISPLAY_MODE_PAGE_FLIP;
        else if (mode == DISPLAY_MODE_PAGE_FLIP) renderingtype = DISPLAY_MODE_DOUBLE_BUFFER;
        else return noMode(w, h, depth, mode);
        fellBack = true;
    }
    platformTakeUnclaimedFocus();
    xoSetScreenSize(width, height);
    xoSetColourDepth(8);
    xoInstallDisplaySwitchCallbacks(switchIn, switchOut);
    return fellBack ? XO_GFX_DIFFERENT_MODE : XO_OK;
}

// On Windows Vista and later the screen follows the desktop's depth.
void displayApplyVistaWorkaround() {
    if (xoIsVistaOrLater() && vistacompatibilityworkarounds) gfxoverridecolourdepthwithdesktopcolourdepth = 1;
}

static xoError displaySetUpBuffers(int32_t depth, int32_t m, xoSwitchCallback switchIn, xoSwitchCallback switchOut) {
    displayPageIndex = 0;
    if (renderingtype < DISPLAY_MODE_STRAIGHT || renderingtype > DISPLAY_MODE_TRIPLE_BUFFER)
        renderingtype = DISPLAY_MODE_DOUBLE_BUFFER;
    if (renderingtype == DISPLAY_MODE_TRIPLE_BUFFER) {
        if (makePages(3)) {
            displayPageIndex = 1;
            displayDrawTarget = displayVideoPages[1];
            return XO_OK;
        }
        if (!setlesserrenderingtypeifsettingfails) return noMode(SCREEN_W, SCREEN_H, depth, renderingtype);
        renderingtype = DISPLAY_MODE_PAGE_FLIP;
        xoError r = displaySetGfxMode(DISPLAY_WIDTH, DISPLAY_HEIGHT, depth, m, switchIn, switchOut);
        if (r < 0) return r;
    }
    if (renderingtype == DISPLAY_MODE_PAGE_FLIP) {
        if (makePages(2)) {
            displayPageIndex = 1;
            displayDrawTarget = displayVideoPages[1];
            return XO_OK;
        }
        if (!setlesserrenderingtypeifsettingfails) return noMode(SCREEN_W, SCREEN_H, depth, renderingtype);
        renderingtype = DISPLAY_MODE_DOUBLE_BUFFER;
        xoError r = displaySetGfxMode(DISPLAY_WIDTH, DISPLAY_HEIGHT, depth, m, switchIn, switchOut);
        if (r < 0) return r;
    }
    if (renderingtype == DISPLAY_MODE_DOUBLE_BUFFER) {
        const bool screen8 = bitmap_color_depth(screen) == 8;
        displayBackBuffer = create_bitmap_ex(xoGetColourDepth(), DISPLAY_WIDTH, DISPLAY_HEIGHT);
        bool ok = displayBackBuffer != nullptr;
        if (ok && displayWindowMagnified && !screen8) {
            displayStretchBitmap = create_bitmap(DISPLAY_WIDTH, DISPLAY_HEIGHT);
            ok = displayStretchBitmap != nullptr;
        }
        if (ok) {
            clear_to_color(displayBackBuffer, DISPLAY_BACK_BUFFER_COLOUR);
            displayDrawTarget = displayBackBuffer;
            return XO_OK;
        }
        if (displayBackBuffer) destroy_bitmap(displayBackBuffer);
        displayBackBuffer = nullptr;
        if (displayWindowMagnified || !screen8 || !setlesserrenderingtypeifsettingfails) return XO_ERR_GENERIC;
        renderingtype = DISPLAY_MODE_STRAIGHT;
    }
    displayDrawTarget = screen;
    return XO_OK;
}

static int displayTakeSystemCursor() { return show_os_cursor(MOUSE_CURSOR_ARROW); }

static int displayTakeHardwareCursor() {
    enable_hardware_cursor();
    return 0;
}

// Taking the system pointer leaves it where the player has it.
static void displayShowPointer() {
    if (attempttousehardwarecursor) {
        if (platformTakeSystemPointer(displayTakeSystemCursor) == 0) return;
        attempttousehardwarecursor = 0;
    }
    // The system draws the pointer where it can: on every frame in every
    // mode, and in a window the X11 driver then follows the system pointer
    // instead of warping it back to the window's middle.
    platformTakeSystemPointer(displayTakeHardwareCursor);
    platformShowPointer(displayShownPage());
}

BITMAP* displayShownPage() {
    // Whoever asks may draw on it behind the presentation's back.
    displayForgetPresented();
    if (!displayVideoPages[0]) return screen;
    if (renderingtype == DISPLAY_MODE_PAGE_FLIP) return displayVideoPages[1 - displayPageIndex];
    if (renderingtype == DISPLAY_MODE_TRIPLE_BUFFER) {
        while (poll_scroll()) rest(0);
        return displayVideoPages[(displayPageIndex + 2) % 3];
    }
    return screen;
}

bool displaySystemDrawsPointer() { return attempttousehardwarecursor || (gfx_capabilities & GFX_HW_CURSOR); }

xoError displayInit(xoSwitchCallback switchIn, xoSwitchCallback switchOut) {
    xoError r = xoGfxRegisterErrors();
    if (r < 0 && r != XO_ERR_EXISTS) return r;
    r = xoRegisterError(DISPLAY_ERR_NO_MODE, noModeText);
    if (r < 0 && r != XO_ERR_EXISTS) return r;
    if (!globalDataFile) return XO_ERR_SANITY;

    int32_t depth = static_cast<int32_t>(gfxcolourdepthtouse);
    if (gfxoverridecolourdepthwithdesktopcolourdepth) {
        depth = desktop_color_depth();
        if (depth < 0) depth = 0;
    }
    if (depth == 0) depth = 8;
    const int32_t m = clampedMultiplier(windowedmodesizemultiplier);
    windowedmodesizemultiplier = m;  // what is really in use

    r = displaySetGfxMode(DISPLAY_WIDTH, DISPLAY_HEIGHT, depth, m, switchIn, switchOut);
    if (r < 0) return r;

    // Magnified only where the window really is larger than the logical screen.
    displayWindowMagnified = 0;
    if (screenIsWindowed() && m != 1 && SCREEN_W >= DISPLAY_WIDTH * m && SCREEN_H >= DISPLAY_HEIGHT * m) {
        displayWindowMagnified = -1;
        xoSetMouseDivisor(m);
    }
    if (bitmap_color_depth(screen) != 8) renderingtype = DISPLAY_MODE_DOUBLE_BUFFER;
    if (displayWindowMagnified && renderingtype != DISPLAY_MODE_DOUBLE_BUFFER) {
        renderingtype = DISPLAY_MODE_DOUBLE_BUFFER;
        r = displaySetGfxMode(DISPLAY_WIDTH, DISPLAY_HEIGHT, depth, m, switchIn, switchOut);
        if (r < 0) return r;
    }

    r = displaySetUpBuffers(depth, m, switchIn, switchOut);
    if (r < 0) return r;
    // Without the copy of what is seen every frame shows the whole screen.
    if (renderingtype == DISPLAY_MODE_DOUBLE_BUFFER || renderingtype == DISPLAY_MODE_PAGE_FLIP)
        displayCreatePresentedCopy();
    // A level drawn straight onto one page would never reach the others:
    // with paging it keeps its own bitmap, and later readers see that.
    if (displayVideoPages[1]) leveldrawdirectlyontoscreen = 0;

    std::memcpy(displayPaletteGlobal, globalDataFile[GLOBALDATA_PALETTE].dat, sizeof(PALETTE));
    displayFontScaled = static_cast<FONT*>(globalDataFile[GLOBALDATA_FONT_SCALED].dat);
    displayFontGui = static_cast<FONT*>(globalDataFile[GLOBALDATA_FONT_GUI].dat);
    displayFontSmall = static_cast<FONT*>(globalDataFile[GLOBALDATA_FONT_SMALL].dat);
    if (!displayLibraryFont) displayLibraryFont = font;
    font = displayFontGui;
    // The window stays black while the pages are cleared under the new palette.
    set_palette(black_palette);
    const int blank = bitmap_color_depth(screen) == 8 ? black : 0;
    clear_to_color(screen, blank);
    for (BITMAP* page : displayVideoPages)
        if (page) clear_to_color(page, blank);
    displaySetPaletteNow(DISPLAY_PALETTE_GLOBAL);

    xoSetWindowTitlef("Pocklets 0.3.0.2 - initialising...");
    xoSetLogHandler(displayLogToScreen);

    for (int32_t page = 0; page < displayGetPageCount(); ++page) {
        displayBeginFrame();
        clear_to_color(displayDrawTarget, black);
        textout_centre_ex(displayDrawTarget, font, "Please wait...", 320, 240 - text_height(font), white, -1);
        displayEndFrame();
    }

    displayRebuildRecolourMap(displayPaletteGlobal);

    r = xoInitScaledTextCache(displayFontScaled);
    if (r < 0) return r;

    displayShowPointer();
    return XO_OK;
}

void displayShutdown(xoSwitchCallback switchIn, xoSwitchCallback switchOut) {
    if (!attempttousehardwarecursor) show_mouse(nullptr);
    xoRemoveDisplaySwitchCallbacks(switchIn, switchOut);
    xoFreeScaledTextCache();
    xoClearLogHandler();
    destroyPages();
    displayDestroyPresentedCopy();
    if (displayStretchBitmap) destroy_bitmap(displayStretchBitmap);
    displayStretchBitmap = nullptr;
    if (displayBackBuffer) destroy_bitmap(displayBackBuffer);
    displayBackBuffer = nullptr;
    displayDrawTarget = nullptr;
    if (displayLibraryFont) font = displayLibraryFont;
    if (color_map == &displayRecolourMap) color_map = nullptr;
    displayFontScaled = displayFontGui = displayFontSmall = nullptr;
    displayResetPalettes();
}

void displayOnSwitchIn() { screenDisplaySwitchedIn = -1; }
void displayOnSwitchOut() { soundStopAll(); }

xoError displayInit() { return displayInit(displayOnSwitchIn, displayOnSwitchOut); }
void displayShutdown() { displayShutdown(displayOnSwitchIn, displayOnSwitchOut); }

int32_t displayGetPageCount() {
    switch (renderingtype) {
        case DISPLAY_MODE_STRAIGHT: return 1;
        case DISPLAY_MODE_DOUBLE_BUFFER: return 1;
        case DISPLAY_MODE_PAGE_FLIP: return displayPresentsInPlace() ? 1 : 2;
        case DISPLAY_MODE_TRIPLE_BUFFER: return 3;
        default: return 0;
    }
}

const char* displayGetRenderingModeName() { return modeName(renderingtype); }
