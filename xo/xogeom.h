// Integer points and rectangles.
#pragma once
#include <cstdint>

struct xoVec {
    int32_t x, y;
};

// Columns x to x+w-1, rows y to y+h-1.
struct xoRect {
    int32_t x, y, w, h;
};

// Points, in place on the first argument.
void xoVecCopy(xoVec* dst, const xoVec* src);
xoVec* xoVecAdd(xoVec* p, const xoVec* other);
void xoVecSub(xoVec* p, const xoVec* other);
void xoVecScale(xoVec* p, int32_t n);
void xoVecDivide(xoVec* p, int32_t n);       // n non-zero; truncates toward zero
void xoVecHalve(xoVec* p);                   // arithmetic shift right
void xoVecScaleFixed(xoVec* p, int32_t f);   // fixmul, saturating
void xoVecDivideFixed(xoVec* p, int32_t f);  // fixdiv, saturating

// Rectangles, in place on the first argument. An area is x, y, w, h.
void xoRectClear(xoRect* r);
void xoRectSet(xoRect* r, int32_t x, int32_t y, int32_t w, int32_t h);
void xoRectCopy(xoRect* dst, const xoRect* src);
void xoRectInflate(xoRect* r, int32_t n);
int32_t xoRectWidth(const xoRect* r);
int32_t xoRectContainsPoint(const xoRect* r, int32_t px, int32_t py);
int32_t xoRectOverlaps(const xoRect* r, const xoRect* other);
int32_t xoSpanOverlaps(int32_t a, int32_t alen, int32_t b, int32_t blen);
void xoRectUnion(xoRect* r, const xoRect* other);
void xoRectUnionArea(xoRect* r, int32_t x, int32_t y, int32_t w, int32_t h);
// A rectangle of width 0 becomes the area itself; otherwise a union.
void xoRectAccumulate(xoRect* r, int32_t x, int32_t y, int32_t w, int32_t h);
void xoRectAccumulateRect(xoRect* r, const xoRect* other);
void xoSpanUnion(int32_t* start, int32_t* length, int32_t a, int32_t alen);
// An empty overlap leaves a length of 0 on that axis.
void xoRectIntersect(xoRect* r, const xoRect* other);
void xoRectIntersectArea(xoRect* r, int32_t x, int32_t y, int32_t w, int32_t h);
void xoSpanIntersect(int32_t* start, int32_t* length, int32_t a, int32_t alen);
