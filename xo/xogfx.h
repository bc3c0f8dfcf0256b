// Graphics helpers: result codes, window title, colours, bevels, iris,
// stipple, wrapped, outlined and scaled text, the logical screen store and
// the display-switch callbacks.
#pragma once
#include <allegro.h>

#include <cstdint>

#include "xo/xoerror.h"
#include "xo/xogeom.h"

// The high bit is set here, as in the input module's 0x80001000 to 0x80001002 error codes, and the
// low part falls in the 0x3000 block kept for graphics.
constexpr xoError XO_ERR_GFX_FAILURE = static_cast<xoError>(0x80003000u);
// The high bit is clear, so this result sits apart from the 0x8000xxxx error codes while sharing
// the same 0x3000 block.
constexpr xoError XO_GFX_DIFFERENT_MODE = 0x3000;

xoError xoGfxRegisterErrors();
// The format attribute makes the compiler check the variadic arguments against the format string
// as it would for printf: argument 1 is the format and checking starts at argument 2.
void xoSetWindowTitlef(const char* format, ...) __attribute__((format(printf, 1, 2)));
char* xoGetGfxDriverIdString(char* buffer);

// Colours at the current colour depth; palettes have 6-bit components.
int32_t xoColourFromPaletteIndex(int32_t index, const RGB* palette);
int32_t xoColourFromRGB(int32_t red, int32_t green, int32_t blue, const RGB* palette);

// Shapes.
void xoDrawRect(BITMAP* bmp, xoRect rect, int32_t colour);
void xoDrawBevelFrame(BITMAP* bmp, xoRect rect, int32_t thickness, int32_t top, int32_t bottom, int32_t left,
                      int32_t right);
void xoDrawIris(BITMAP* bmp, int32_t cx, int32_t cy, int32_t radius, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                int32_t colour);
void xoDrawStipple(BITMAP* bmp, xoRect rect, int32_t colour);

// Word-wrapped text. Positions point into the text.
const char* xoFindLineEnd(const char* text, const FONT* f, int32_t width, int32_t* lineWidth);
const char* xoNextWrappedLine(const char** position, const FONT* f, int32_t width, int32_t* widest);
int32_t xoCountWrappedLines(const char* text, const FONT* f, int32_t width, int32_t* widest);
void xoDrawWrappedText(BITMAP* bmp, const char* text, const FONT* f, int32_t x, int32_t y, int32_t colour,
                       int32_t background, int32_t width, int32_t* widest);
void xoDrawOutlinedText(BITMAP* bmp, const char* text, const FONT* f, int32_t x, int32_t y, int32_t colour,
                        int32_t outline, int32_t outlineBackground);

// Text enlarged by 16.16 factors through one glyph cache.
xoError xoInitScaledTextCache(FONT* f);
FONT* xoGetScaledTextFont();
void xoFreeScaledTextCache();
// The 16.16 factors put the whole part in the top 16 bits. For example, 0x10000 draws at the
// font's own size, 0x20000 doubles it and 0x18000 draws at one and a half times.
void xoDrawScaledText(BITMAP* bmp, const char* text, int32_t x, int32_t y, int32_t xScale, int32_t yScale,
                      int32_t colour, int32_t background);
void xoDrawScaledOutlinedText(BITMAP* bmp, const char* text, int32_t x, int32_t y, int32_t xScale, int32_t yScale,
                              int32_t colour, int32_t outline);
int32_t xoDrawScaledGlyph(BITMAP* bmp, int32_t c, int32_t x, int32_t y, int32_t xScale, int32_t yScale, int32_t colour,
                          int32_t background);
int32_t xoDrawScaledOutlinedGlyph(BITMAP* bmp, int32_t c, int32_t x, int32_t y, int32_t xScale, int32_t yScale,
                                  int32_t colour, int32_t outline);

// The logical screen the program draws on.
void xoSetScreenSize(int32_t width, int32_t height);
int32_t xoGetScreenWidth();
int32_t xoGetScreenHeight();
void xoSetColourDepth(int32_t depth);
int32_t xoGetColourDepth();

// The callbacks take no arguments and return nothing, so whatever state they act on has to be
// reachable without a context pointer.
typedef void (*xoSwitchCallback)();
xoError xoInstallDisplaySwitchCallbacks(xoSwitchCallback switchIn, xoSwitchCallback switchOut);
void xoRemoveDisplaySwitchCallbacks(xoSwitchCallback switchIn, xoSwitchCallback switchOut);
