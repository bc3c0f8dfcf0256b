// The iris that closes the picture when the program is left.
#pragma once
#include <cstdint>

#include "shell/screen.h"
#include "xo/xoerror.h"

constexpr int32_t QUIT_TRANSITION_TICKS = 59;
constexpr int32_t QUIT_TRANSITION_RADIUS = 400;

extern const ScreenOps quitTransitionScreenOps;

// Runs the transition once per program run, then marks the screen on top
// (the caller's) done. A failure of the transition's run is returned.
xoError quitTransitionStart();

xoError quitTransitionEnter(ScreenNode* node);
xoError quitTransitionUpdate(ScreenNode* node, int32_t n);
xoError quitTransitionErase(ScreenNode* node);
xoError quitTransitionDraw(ScreenNode* node);

// Ticks left (-1 once finished) and the radius drawn for them.
int32_t quitTransitionCountdown();
int32_t quitTransitionRadius(int32_t countdown);
// For tests: forget that the transition has run.
void quitTransitionReset();
