// The level window: the one viewport through which a level is shown.
#pragma once
#include <cstdint>

// The view that the game and the construction set show a level in.
constexpr int32_t VIEW_PLAY_WIDTH = 640;
constexpr int32_t VIEW_PLAY_HEIGHT = 480 - 64;

struct ViewState {
    int32_t scrollX, scrollY;        // level pixel at the view's top-left corner
    int32_t maxScrollX, maxScrollY;  // never below 0
    int32_t moved;                   // -1 once the view has moved
    int32_t firstColumn, firstRow;   // square under the top-left corner
};

extern ViewState viewState;

void viewLevelToScreen(int32_t* x, int32_t* y, int32_t levelX, int32_t levelY);
void viewScreenToLevel(int32_t* x, int32_t* y, int32_t screenX, int32_t screenY);
void viewGetScroll(int32_t* x, int32_t* y);
void viewGetScrollInSquare(int32_t* x, int32_t* y);
void viewScreenToSquare(int32_t* column, int32_t* row, int32_t screenX, int32_t screenY);
void viewSnapToSquare(int32_t* x, int32_t* y, int32_t screenX, int32_t screenY);
int32_t viewIsInScrollRange(int32_t x, int32_t y);
void viewScrollLimit(int32_t* x, int32_t* y, int32_t levelWidth, int32_t levelHeight, int32_t viewWidth,
                     int32_t viewHeight);

void viewInit(int32_t levelColumns, int32_t levelRows, int32_t viewWidth, int32_t viewHeight, int32_t scrollX,
              int32_t scrollY);
void viewResetForSize(int32_t levelColumns, int32_t levelRows, int32_t viewWidth, int32_t viewHeight);
void viewReset();
void viewSetScroll(int32_t x, int32_t y);
void viewUpdateFirstSquare();

void viewScrollTo(int32_t x, int32_t y);
void viewScrollBy(int32_t dx, int32_t dy);
void viewEdgeScroll(int32_t pointerX, int32_t pointerY, int32_t dx, int32_t dy);
int32_t viewHasChanged();
void viewClearChanged();

// Two debug lines; returns the wider line's width.
int32_t viewDebugPrint();
