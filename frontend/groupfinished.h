// The group-finished screen: a swaying picture, circling raster bars and the
// group's finished message bouncing through them.
#pragma once
#include <allegro.h>

#include <cstdint>

#include "level/levelgroup.h"
#include "shell/screen.h"
#include "xo/xoerror.h"

constexpr int32_t GROUPFINISHED_LINE_SIZE = 85;
constexpr int32_t GROUPFINISHED_LINE_CHARS = 21;
constexpr int32_t GROUPFINISHED_START = -640;
constexpr int32_t GROUPFINISHED_PICTURE_X = 88;
constexpr int32_t GROUPFINISHED_PICTURE_Y = 40;
constexpr int32_t GROUPFINISHED_SPECIAL_COLOUR = 15;

struct FxPhases {
    int32_t rowAngle;
    int32_t columnAngle;
    int32_t colourOffset;
    int32_t amplitudePhase;
};

struct GroupFinishedScroller {
    LevelGroup* group;
    char* line;  // GROUPFINISHED_LINE_SIZE bytes
    int32_t rasterAngle;
    int32_t position;  // pixels
};

extern FxPhases groupFinishedPhases;
extern BITMAP* groupFinishedLineBitmap;
extern const ScreenOps groupFinishedScreenOps;

xoError groupFinishedInit();
void groupFinishedShutdown();
xoError groupFinishedRun(LevelGroup* group);

xoError groupFinishedEnter(ScreenNode* node);
xoError groupFinishedUpdate(ScreenNode* node, int32_t n);
xoError groupFinishedErase(ScreenNode* node);
xoError groupFinishedDraw(ScreenNode* node);

void fxResetPhases(FxPhases* phases);
void fxAdvancePhases(FxPhases* phases, int32_t n);
void fxDrawWavyPicture(const FxPhases* phases, BITMAP* target, BITMAP* picture, int32_t special);

// Width of one letter of the scroller: four times the scaled-text font's height.
int32_t groupFinishedCharWidth();
// Moves the scroller by n ticks: the bars turn, the message moves left and
// starts again from beyond the right edge once it has passed.
void groupFinishedAdvance(GroupFinishedScroller* s, int32_t n, int32_t charWidth);
// The part of the message on screen at the current position.
void groupFinishedFillLine(GroupFinishedScroller* s, int32_t charWidth);
void groupFinishedDrawRaster(GroupFinishedScroller* s, BITMAP* target, int32_t pictureHeight);
void groupFinishedDrawBarPair(BITMAP* target, int32_t centreY, int32_t angleA, int32_t angleB, int32_t bankA,
                              int32_t bankB);
void groupFinishedDrawLine(GroupFinishedScroller* s, BITMAP* target, int32_t centreY, int32_t charWidth, int32_t scale);
// The bounce of the line at a scroll position, in pixels.
int32_t groupFinishedBounce(int32_t position);
