// Integer points and rectangles.
#include "xo/xogeom.h"

#include <allegro.h>

// Copies each coordinate separately; the result is the same as copying the whole struct, as
// xoRectCopy does.
void xoVecCopy(xoVec* dst, const xoVec* src) {
    dst->x = src->x;
    dst->y = src->y;
}

xoVec* xoVecAdd(xoVec* p, const xoVec* other) {
    p->x += other->x;
    p->y += other->y;
    return p;
}

void xoVecSub(xoVec* p, const xoVec* other) {
    p->x -= other->x;
    p->y -= other->y;
}

void xoVecScale(xoVec* p, int32_t n) {
    p->x *= n;
    p->y *= n;
}

void xoVecDivide(xoVec* p, int32_t n) {
    p->x /= n;
    p->y /= n;
}

// An arithmetic shift rounds toward minus infinity, unlike xoVecDivide by 2: an x of -3 becomes -2
// here, but -1 there.
void xoVecHalve(xoVec* p) {
    p->x >>= 1;
    p->y >>= 1;
}

// f is an Allegro 16.16 fixed-point factor, so 0x10000 leaves the point as it is; x = 10 with f =
// 0x18000 (1.5) gives 15.
void xoVecScaleFixed(xoVec* p, int32_t f) {
    p->x = fixmul(p->x, f);
    p->y = fixmul(p->y, f);
}

// This is the inverse of xoVecScaleFixed: x = 10 with f = 0x20000 (2.0) gives 5.
void xoVecDivideFixed(xoVec* p, int32_t f) {
    p->x = fixdiv(p->x, f);
    p->y = fixdiv(p->y, f);
}

void xoRectClear(xoRect* r) { r->x = r->y = r->w = r->h = 0; }

void xoRectSet(xoRect* r, int32_t x, int32_t y, int32_t w, int32_t h) {
    r->x = x;
    r->y = y;
    r->w = w;
    r->h = h;
}

void xoRectCopy(xoRect* dst, const xoRect* src) { *dst = *src; }

// A negative n shrinks the rectangle. With x = 2, w = 4 and n = 1, the result is x = 1, w = 6, so
// one more column on each side.
void xoRectInflate(xoRect* r, int32_t n) {
    r->x -= n;
    r->y -= n;
    r->w += 2 * n;
    r->h += 2 * n;
}

int32_t xoRectWidth(const xoRect* r) { return r->w; }

// The test is half-open, so the point (x + w, y) lies outside.
int32_t xoRectContainsPoint(const xoRect* r, int32_t px, int32_t py) {
    return (px >= r->x && px < r->x + r->w && py >= r->y && py < r->y + r->h) ? 1 : 0;
}

// Spans that only touch do not overlap: a = 0, alen = 3 and b = 3, blen = 2 give 0, because 3 < 3
// fails.
int32_t xoSpanOverlaps(int32_t a, int32_t alen, int32_t b, int32_t blen) {
    return (a < b + blen && b < a + alen) ? 1 : 0;
}

int32_t xoRectOverlaps(const xoRect* r, const xoRect* other) {
    return (xoSpanOverlaps(r->x, r->w, other->x, other->w) && xoSpanOverlaps(r->y, r->h, other->y, other->h)) ? 1 : 0;
}

// The start is moved down first, keeping the old end. Then the end is moved up if the added span
// reaches past it. With 5+3 (5..7) and a = 2, alen = 2, the result is 2+6, which also covers the
// gap 4..4.
void xoSpanUnion(int32_t* start, int32_t* length, int32_t a, int32_t alen) {
    if (a < *start) {
        *length += *start - a;
        *start = a;
    }
    if (*start + *length < a + alen) *length = a + alen - *start;
}

void xoRectUnionArea(xoRect* r, int32_t x, int32_t y, int32_t w, int32_t h) {
    xoSpanUnion(&r->x, &r->w, x, w);
    xoSpanUnion(&r->y, &r->h, y, h);
}

void xoRectUnion(xoRect* r, const xoRect* other) { xoRectUnionArea(r, other->x, other->y, other->w, other->h); }

// Only the width is tested, so a rectangle with w = 0 and any h counts as empty and is
// overwritten.
void xoRectAccumulate(xoRect* r, int32_t x, int32_t y, int32_t w, int32_t h) {
    if (r->w == 0) xoRectSet(r, x, y, w, h);
    else xoRectUnionArea(r, x, y, w, h);
}

void xoRectAccumulateRect(xoRect* r, const xoRect* other) {
    xoRectAccumulate(r, other->x, other->y, other->w, other->h);
}

void xoSpanIntersect(int32_t* start, int32_t* length, int32_t a, int32_t alen) {
    const int32_t s = *start, l = *length;
    // In the disjoint case only the length is zeroed and the start stays as it was. With 2+6
    // (2..7) and a = 5, alen = 10, the s < a branch gives start 5, length 3.
    if (s >= a + alen || a >= s + l) {
        *length = 0;
    } else if (s < a) {
        *length = (s + l < a + alen) ? s + l - a : alen;
        *start = a;
    } else if (a + alen < s + l) {
        *length = a + alen - s;
    }
}

void xoRectIntersectArea(xoRect* r, int32_t x, int32_t y, int32_t w, int32_t h) {
    xoSpanIntersect(&r->x, &r->w, x, w);
    xoSpanIntersect(&r->y, &r->h, y, h);
}

void xoRectIntersect(xoRect* r, const xoRect* other) { xoRectIntersectArea(r, other->x, other->y, other->w, other->h); }
