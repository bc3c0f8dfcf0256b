// Pieces of pkfront.dat: the front-end and interlude palettes and the
// pictures of the title screen and the interlude screens.
#pragma once
#include <allegro.h>

#include <string>
#include <vector>

// Front end: the game palette with the title screen's GUI colours and
// iris colour put in; every picture of the title screen is drawn in it.
void frontMakePalette(PALETTE out);
// Interlude: bank b (0-15) holds indices 16b to 16b + 15, darkest first;
// bank 0 is grey, 15 white.
void frontMakeInterludePalette(PALETTE out);
constexpr int INTER_WHITE = 15;
inline int interBank(int bank, int shade) { return bank * 16 + shade; }

// Palette indices the front-end palette gives its own meaning.
constexpr int FRONT_GUI_MEDIUM = 10;
constexpr int FRONT_GUI_DARKVERY = 11;
constexpr int FRONT_GUI_LIGHT = 32;
constexpr int FRONT_GUI_LIGHTVERY = 33;
constexpr int FRONT_GUI_TOOLTIP = 35;
constexpr int FRONT_GUI_DARK = 37;
constexpr int FRONT_IRIS = 45;

// Text in Allegro's 8x8 font, enlarged by whole steps, with an outline.
// Returns a new bitmap just big enough (outline included).
BITMAP* frontText(const char* text, int scaleX, int scaleY, int colour, int outline, int shadow);
// The same text with one colour per enlarged row (colours[row / scale]).
BITMAP* frontTextRows(const char* text, int scale, const int* rowColours, int outline);

BITMAP* frontDrawBackground();
BITMAP* frontDrawLogo();
BITMAP* frontDrawTitleBoard();
BITMAP* frontDrawMakerBoard();
BITMAP* frontDrawBackBoard();
BITMAP* frontDrawPlank(int n);
BITMAP* frontDrawCover();
BITMAP* frontDrawCaption();
// A button strip: normal, over and pressed looks stacked, w by 3h.
BITMAP* frontDrawStrip(const char* label, int w, int h, int scale);

BITMAP* frontDrawSuperPocklet();
BITMAP* frontDrawSuperDuck();
BITMAP* frontDrawThrownEgg(bool duck);

BITMAP* frontDrawGroupFinished();
BITMAP* frontDrawCreditsPicture();
std::vector<unsigned char> frontCreditsText();
constexpr int CREDITS_ROW = 34;
