// Fixed-point helpers of the interlude effects (16.16 values, angles of
// 256.0 per turn).
#pragma once
#include <allegro.h>

#include <cstdint>

// Whole pixels of a 16.16 value, halves rounding up.
inline int32_t fxPixels(int32_t v) { return (v >> 16) + ((v >> 15) & 1); }
// A 17-bit phase folded into a triangle wave 0 .. 1.0 .. 0.
inline int32_t fxTriangle(int32_t p) { return p <= 65536 ? p : 131072 - p; }
// An angle moved by step x n, kept within one turn.
inline int32_t fxTurn(int32_t angle, int32_t step, int32_t n) {
    return static_cast<int32_t>(
        (static_cast<uint32_t>(angle) + static_cast<uint32_t>(step) * static_cast<uint32_t>(n)) & 0xFFFFFFu);
}
// A phase moved by step x n, kept within 17 bits.
inline int32_t fxPhase(int32_t phase, int32_t step, int32_t n) {
    return static_cast<int32_t>(
        (static_cast<uint32_t>(phase) + static_cast<uint32_t>(step) * static_cast<uint32_t>(n)) & 0x1FFFFu);
}
inline int32_t fxSin(int32_t angle) { return fixsin(angle); }
inline int32_t fxMul(int32_t a, int32_t b) { return fixmul(a, b); }
