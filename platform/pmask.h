// Pixel masks for sprite touch tests: one bit per pixel, set where the
// picture is not its mask colour.
#pragma once
#include <allegro.h>

#include <cstdint>

struct PixelMask {
    int32_t width;
    int32_t height;
    int32_t wordsPerRow;  // 64-bit words per row
    uint64_t* bits;       // row after row, bit 0 of word 0 is the left pixel
};

// Called once before the first mask is made.
void pmaskInit();

// A mask of the bitmap; null when memory runs out or the bitmap is null.
PixelMask* pmaskCreate(BITMAP* bitmap);
void pmaskDestroy(PixelMask* mask);

// 1 when the mask has its point (x, y) set; 0 outside it.
int pmaskGetPixel(const PixelMask* mask, int32_t x, int32_t y);

// 1 when any set point of a placed at (ax, ay) meets a set point of b
// placed at (bx, by); 0 otherwise or when either mask is null.
int pmaskOverlap(const PixelMask* a, int32_t ax, int32_t ay, const PixelMask* b, int32_t bx, int32_t by);
