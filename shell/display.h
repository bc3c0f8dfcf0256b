// The display: rendering modes, buffers, frame presentation, palettes,
// fonts from the global datafile and the start-up text writer.
#pragma once
#include <allegro.h>

#include <cstdarg>
#include <cstdint>

#include "xo/xoerror.h"
#include "xo/xogfx.h"

// DISPLAY renderingtype values.
constexpr int32_t DISPLAY_MODE_STRAIGHT = 1;
constexpr int32_t DISPLAY_MODE_DOUBLE_BUFFER = 2;
constexpr int32_t DISPLAY_MODE_PAGE_FLIP = 3;
constexpr int32_t DISPLAY_MODE_TRIPLE_BUFFER = 4;

// No graphics mode opened; its text names the mode last tried.
constexpr xoError DISPLAY_ERR_NO_MODE = static_cast<xoError>(0x80003020u);

// Palette ids.
typedef int32_t PaletteId;
constexpr PaletteId DISPLAY_PALETTE_GLOBAL = 1;
constexpr PaletteId DISPLAY_PALETTE_FRONTEND = 2;
constexpr PaletteId DISPLAY_PALETTE_INTERLUDE = 3;

// Where every screen draws this frame.
extern BITMAP* displayDrawTarget;
extern int32_t displayPageIndex;
extern BITMAP* displayVideoPages[3];
extern BITMAP* displayBackBuffer;
extern BITMAP* displayStretchBitmap;
extern int32_t displayWindowMagnified;
extern int32_t displayDirtyRectangles;

// The palettes behind the ids: the global one from the global datafile, the
// front-end and interlude ones filled by the front end.
extern PALETTE displayPaletteGlobal;
extern PALETTE displayPaletteFrontend;
extern PALETTE displayPaletteInterlude;

extern FONT* displayFontScaled;
extern FONT* displayFontGui;
extern FONT* displayFontSmall;

// The graphics stage; the plain form uses the program's switch callbacks.
xoError displayInit(xoSwitchCallback switchIn, xoSwitchCallback switchOut);
void displayShutdown(xoSwitchCallback switchIn, xoSwitchCallback switchOut);
// With the shell's own switch callbacks: in redraws, out stops the sounds.
xoError displayInit();
void displayShutdown();
void displayOnSwitchIn();
void displayOnSwitchOut();

xoError displaySetGfxMode(int32_t width, int32_t height, int32_t depth, int32_t multiplier, xoSwitchCallback switchIn,
                          xoSwitchCallback switchOut);
void displayApplyVistaWorkaround();
// The window multiplier in use: the setting lowered to the largest whose
// window fits the desktop (1 when the desktop size is unknown), at least 1.
int32_t displayFitMultiplier(int32_t multiplier, int32_t width, int32_t height, int32_t desktopWidth,
                             int32_t desktopHeight);

void displayBeginFrame();
void displayEndFrame();

void displayRequestPalette(PaletteId id);
PaletteId displayGetRequestedPalette();
PaletteId displayGetCurrentPalette();
// A requested palette is still to be put on at a coming frame.
bool displayPaletteSwitchPending();
void displaySetPaletteNow(PaletteId id);

// The pages drawn in turn: 1 also when paging copies each frame's changes
// onto the page on view and draws the same page again.
int32_t displayGetPageCount();
// The page the viewer sees now (the screen when nothing flips). The caller
// may draw on it until the next frame, which then shows the whole screen.
BITMAP* displayShownPage();
// Whether the system, not the library, draws the pointer.
bool displaySystemDrawsPointer();
const char* displayGetRenderingModeName();

// Animation strips: strip i is the sub-bitmap of rows i * (h / n) to
// (i + 1) * (h / n) - 1.
xoError displayCreateFrameStrips(BITMAP* bmp, BITMAP*** strips, int32_t n);
xoError displayCutFrameStrips(BITMAP* bmp, BITMAP** strips, int32_t n);
void displayFreeFrameStrips(BITMAP** strips, int32_t n);
void displayFreeFrameStripsInPlace(BITMAP** strips, int32_t n);

// The start-up log handler: each line replaces the one before it, a line
// too wide for the screen cut in its middle.
int displayLogToScreen(const char* format, va_list args);
// Moves the last start-up line to the foot of the screen, out from under a
// box in its middle; the next line is drawn in the middle again.
void displayMoveLogLineDown();

// What the viewer sees is kept in a copy, and a presentation puts on view
// only the bands of rows that differ from it (none when nothing changed).
// Without the copy every presentation shows the whole screen.
struct DisplayRect {
    int32_t x, y, w, h;
};
constexpr int32_t DISPLAY_MAX_BANDS = 8;
xoError displayCreatePresentedCopy();
void displayDestroyPresentedCopy();
// The next presentation shows everything (the screen may have lost it).
void displayForgetPresented();
// Paging with the copy: one page is drawn, its changes go onto the other.
bool displayPresentsInPlace();
// The bands of rows where drawn and shown differ, each as wide as its
// differences; nearby bands are joined, at most max of them. The count.
int32_t displayChangedBands(BITMAP* drawn, BITMAP* shown, DisplayRect* out, int32_t max);
// Told of every rectangle put on view, in the logical screen's pixels.
typedef void (*DisplayPresentHook)(const DisplayRect& r);
void displaySetPresentHook(DisplayPresentHook hook);

// Frame internals shared by the display's files.
void displayPresentDoubleBuffer();
void displayPresentPageFlip();
void displayPresentTripleBuffer();
void displayDeferredPaletteSwitch();
void displayResetPalettes();
