// The level window: scrolling, and mapping between screen, level and squares.
#include "level/levelwindow.h"

#include "level/square.h"
#include "xo/xogfx.h"

// Shared by every view function. All fields start at zero.
ViewState viewState = {0, 0, 0, 0, 0, 0, 0};

namespace {

int32_t maxScroll(int32_t squares, int32_t viewSize) {
    // Computed in int64 so a large level cannot overflow. A level smaller than the view gives 0,
    // and a very large one is capped at INT32_MAX.
    int64_t m = static_cast<int64_t>(squares) * SQUARE_SIZE - viewSize;
    if (m < 0) return 0;
    return m > INT32_MAX ? INT32_MAX : static_cast<int32_t>(m);
}

// Moves toward 0 or the limit and stops there.
int32_t scrollAxis(int32_t pos, int32_t delta, int32_t limit) {
    // Example: pos 10 with delta -25 stops at 0. Pos 100 with delta 50 and limit 120 stops at 120.
    if (delta < 0) {
        int64_t p = static_cast<int64_t>(pos) + delta;
        return p < 0 ? 0 : static_cast<int32_t>(p);
    }
    if (delta > 0) {
        int64_t p = static_cast<int64_t>(pos) + delta;
        return p > limit ? limit : static_cast<int32_t>(p);
    }
    return pos;
}

}  // namespace

void viewLevelToScreen(int32_t* x, int32_t* y, int32_t levelX, int32_t levelY) {
    *x = levelX - viewState.scrollX;
    *y = levelY - viewState.scrollY;
}

void viewScreenToLevel(int32_t* x, int32_t* y, int32_t screenX, int32_t screenY) {
    *x = screenX + viewState.scrollX;
    *y = screenY + viewState.scrollY;
}

void viewGetScroll(int32_t* x, int32_t* y) {
    *x = viewState.scrollX;
    *y = viewState.scrollY;
}

// The low five bits of each scroll value, which is the scroll modulo 32.
void viewGetScrollInSquare(int32_t* x, int32_t* y) {
    *x = viewState.scrollX & 31;
    *y = viewState.scrollY & 31;
}

// Integer division truncates toward zero, so a level position between -SQUARE_SIZE and 0 also maps
// to 0.
void viewScreenToSquare(int32_t* column, int32_t* row, int32_t screenX, int32_t screenY) {
    *column = (screenX + viewState.scrollX) / SQUARE_SIZE;
    *row = (screenY + viewState.scrollY) / SQUARE_SIZE;
}

// Rounds a screen position down to the nearest 32-pixel boundary, measured in level space.
// Example: scrollX 40 gives sx 8, and screenX 50 gives (58 & ~31) - 8 = 24.
void viewSnapToSquare(int32_t* x, int32_t* y, int32_t screenX, int32_t screenY) {
    int32_t sx = viewState.scrollX & 31;
    int32_t sy = viewState.scrollY & 31;
    *x = ((screenX + sx) & ~31) - sx;
    *y = ((screenY + sy) & ~31) - sy;
}

int32_t viewIsInScrollRange(int32_t x, int32_t y) {
    return (x >= 0 && x <= viewState.maxScrollX && y >= 0 && y <= viewState.maxScrollY) ? 1 : 0;
}

// Works on pixel sizes and only returns the limits, without storing them in viewState.
void viewScrollLimit(int32_t* x, int32_t* y, int32_t levelWidth, int32_t levelHeight, int32_t viewWidth,
                     int32_t viewHeight) {
    *x = levelWidth > viewWidth ? levelWidth - viewWidth : 0;
    *y = levelHeight > viewHeight ? levelHeight - viewHeight : 0;
}

// firstColumn and firstRow must be derived again after every scroll change. viewSetScroll and
// viewScrollBy both do this.
void viewUpdateFirstSquare() {
    viewState.firstColumn = viewState.scrollX / SQUARE_SIZE;
    viewState.firstRow = viewState.scrollY / SQUARE_SIZE;
}

void viewSetScroll(int32_t x, int32_t y) {
    viewState.scrollX = x;
    viewState.scrollY = y;
    viewUpdateFirstSquare();
}

// The given scroll is stored without being clamped to the limits computed after it.
void viewInit(int32_t levelColumns, int32_t levelRows, int32_t viewWidth, int32_t viewHeight, int32_t scrollX,
              int32_t scrollY) {
    viewSetScroll(scrollX, scrollY);
    viewState.maxScrollX = maxScroll(levelColumns, viewWidth);
    viewState.maxScrollY = maxScroll(levelRows, viewHeight);
}

void viewResetForSize(int32_t levelColumns, int32_t levelRows, int32_t viewWidth, int32_t viewHeight) {
    viewInit(levelColumns, levelRows, viewWidth, viewHeight, 0, 0);
}

// Keeps the limits and leaves moved unchanged.
void viewReset() { viewSetScroll(0, 0); }

// Sets moved only if the position actually changes. The target is not clamped.
void viewScrollTo(int32_t x, int32_t y) {
    if (x == viewState.scrollX && y == viewState.scrollY) return;
    viewSetScroll(x, y);
    viewState.moved = -1;
}

void viewScrollBy(int32_t dx, int32_t dy) {
    if (dx == 0 && dy == 0) return;
    // Clamped to the stored limits. moved is set whenever a delta is non-zero, even if clamping
    // kept the position.
    viewState.scrollX = scrollAxis(viewState.scrollX, dx, viewState.maxScrollX);
    viewState.scrollY = scrollAxis(viewState.scrollY, dy, viewState.maxScrollY);
    viewUpdateFirstSquare();
    viewState.moved = -1;
}

// The edges of the logical screen, where the pointer stops: a magnified
// window is larger than that, but the pointer is read divided down to it.
void viewEdgeScroll(int32_t pointerX, int32_t pointerY, int32_t dx, int32_t dy) {
    int32_t w = xoGetScreenWidth();
    int32_t h = xoGetScreenHeight();
    // A delta is kept only when the pointer is on the matching edge and the delta points outward.
    // Example: pointerX 0 with dx -8 scrolls left, while pointerX 5 drops dx.
    if (!((dx < 0 && pointerX == 0) || (dx > 0 && pointerX == w - 1))) dx = 0;
    if (!((dy < 0 && pointerY == 0) || (dy > 0 && pointerY == h - 1))) dy = 0;
    viewScrollBy(dx, dy);
}

// -1 after a scroll by viewScrollTo or viewScrollBy, until viewClearChanged resets it to 0.
int32_t viewHasChanged() { return viewState.moved; }

void viewClearChanged() { viewState.moved = 0; }
