// The credits screen: the credits text as a swaying, colour-cycling block
// of big letters scrolling over the credits picture.
#pragma once
#include <allegro.h>

#include <cstdint>

#include "shell/screen.h"
#include "xo/xoerror.h"

constexpr int32_t CREDITS_ROW_CHARS = 34;
constexpr int32_t CREDITS_ROW_HEIGHT = 1 << 20;  // 16 pixels, 16.16
// Room the start-up writes into: through row 18 and the terminator.
constexpr int32_t CREDITS_TEXT_MIN_SIZE = 647;
constexpr int32_t CREDITS_VERSION_OFFSET = 527;
constexpr int32_t CREDITS_PLATFORM_OFFSET = 620;
constexpr int32_t CREDITS_PLATFORM_CHARS = 15;
constexpr int32_t CREDITS_WAVE_SCALE_MIN = 8192;
constexpr int32_t CREDITS_WAVE_SCALE_MAX = 65536;
constexpr int32_t CREDITS_LETTER_COLOUR = 15;

// The front-end datafile's credits text is missing or too short.
constexpr xoError CREDITS_ERR_TEXT = static_cast<xoError>(0x800022C0u);

struct FxScroller {
    int32_t rowAngle;
    int32_t columnAngle;
    int32_t position;  // 16.16 pixels
    int32_t colourPhase;
    int32_t rowAmplitudePhase;
    int32_t columnAmplitudePhase;
    int32_t waveScale;  // 16.16
};

// Lasts the whole run: leaving and coming back carries on where it stopped.
extern FxScroller creditsScroller;
extern BITMAP* fxGlyphBitmap;
extern const ScreenOps creditsScreenOps;

xoError creditsInit();
void creditsShutdown();
xoError creditsScreenRun();

xoError creditsScreenEnter(ScreenNode* node);
xoError creditsScreenUpdate(ScreenNode* node, int32_t n);
xoError creditsScreenErase(ScreenNode* node);
xoError creditsScreenDraw(ScreenNode* node);

// The credits text in the front-end datafile and its length; null when
// there is none.
char* creditsText(int32_t* length);
// Writes the version and the platform into a text of at least the minimum
// size; CREDITS_ERR_TEXT otherwise.
xoError creditsPatchText(char* text, int32_t size);

xoError fxCreateGlyphBitmap();
void fxDestroyGlyphBitmap();
void fxResetScroller(FxScroller* s);
// Text rows of a text of the given length (0: too short to scroll).
int32_t fxScrollerRows(int32_t length);
void fxAdvanceScroller(FxScroller* s, int32_t length, int32_t n, int32_t speed);
void fxEraseScroller(const FxScroller* s, BITMAP* target, BITMAP* picture);
void fxDrawWavyScroller(const FxScroller* s, BITMAP* target, const char* text, int32_t length, int32_t colour);

// Where the drawing puts a glyph: the k-th row drawn (k from -2 to 32, the
// text row (position >> 20) + k) and column j of it have their top-left
// corner at x = 48 + row sway + 16j, y = row top + column sway.
int32_t fxScrollerRowTop(const FxScroller* s, int32_t k);
int32_t fxScrollerRowSway(const FxScroller* s, int32_t k);
int32_t fxScrollerColumnSway(const FxScroller* s, int32_t j);
