// Pixel masks: building them from bitmaps and testing overlaps.
#include "platform/pmask.h"

#include <algorithm>
#include <cstdlib>

// Masks need no shared tables: nothing to set up.
void pmaskInit() {}

PixelMask* pmaskCreate(BITMAP* bitmap) {
    if (!bitmap || bitmap->w <= 0 || bitmap->h <= 0) return nullptr;
    PixelMask* mask = static_cast<PixelMask*>(std::calloc(1, sizeof(PixelMask)));
    if (!mask) return nullptr;
    mask->width = bitmap->w;
    mask->height = bitmap->h;
    // Rounding up gives each row whole words: a width of 65 gives (65+63)/64 = 2 words, and calloc
    // leaves the unused bits past the width at 0.
    mask->wordsPerRow = (bitmap->w + 63) / 64;
    size_t words = static_cast<size_t>(mask->wordsPerRow) * static_cast<size_t>(bitmap->h);
    mask->bits = static_cast<uint64_t*>(std::calloc(words, sizeof(uint64_t)));
    if (!mask->bits) {
        std::free(mask);
        return nullptr;
    }
    // A point is set wherever the pixel differs from the bitmap's mask colour.
    int maskColour = bitmap_mask_color(bitmap);
    for (int y = 0; y < bitmap->h; ++y) {
        uint64_t* row = mask->bits + static_cast<size_t>(y) * mask->wordsPerRow;
        // x >> 6 picks the word and x & 63 the bit: x = 70 sets bit 6 of word 1.
        for (int x = 0; x < bitmap->w; ++x)
            if (getpixel(bitmap, x, y) != maskColour) row[x >> 6] |= uint64_t(1) << (x & 63);
    }
    return mask;
}

void pmaskDestroy(PixelMask* mask) {
    if (!mask) return;
    std::free(mask->bits);
    std::free(mask);
}

int pmaskGetPixel(const PixelMask* mask, int32_t x, int32_t y) {
    // Any point outside the mask, negative ones included, reads 0, so callers need no bounds
    // check.
    if (!mask || x < 0 || y < 0 || x >= mask->width || y >= mask->height) return 0;
    return (mask->bits[static_cast<size_t>(y) * mask->wordsPerRow + (x >> 6)] >> (x & 63)) & 1;
}

// 64 bits of a mask row starting at bit `start` (bits past the row read 0).
static uint64_t rowBits(const uint64_t* row, int32_t wordsPerRow, int32_t start) {
    // Start 70 gives word 1 and shift 6: row[1] >> 6, joined with row[2] << 58 when the row has a
    // word 2.
    int32_t word = start >> 6;
    int32_t shift = start & 63;
    uint64_t low = word < wordsPerRow ? row[word] >> shift : 0;
    // A shift of 0 returns here, because the shift by 64 below would be undefined in C++.
    if (shift == 0 || word + 1 >= wordsPerRow) return low;
    return low | (row[word + 1] << (64 - shift));
}

int pmaskOverlap(const PixelMask* a, int32_t ax, int32_t ay, const PixelMask* b, int32_t bx, int32_t by) {
    if (!a || !b) return 0;
    // The two placed rectangles are intersected in shared coordinates; an empty intersection
    // cannot overlap.
    int32_t left = std::max(ax, bx);
    int32_t top = std::max(ay, by);
    int32_t right = std::min(ax + a->width, bx + b->width);
    int32_t bottom = std::min(ay + a->height, by + b->height);
    if (left >= right || top >= bottom) return 0;
    int32_t span = right - left;
    for (int32_t y = top; y < bottom; ++y) {
        const uint64_t* rowA = a->bits + static_cast<size_t>(y - ay) * a->wordsPerRow;
        const uint64_t* rowB = b->bits + static_cast<size_t>(y - by) * b->wordsPerRow;
        for (int32_t done = 0; done < span; done += 64) {
            uint64_t bitsA = rowBits(rowA, a->wordsPerRow, left - ax + done);
            uint64_t bitsB = rowBits(rowB, b->wordsPerRow, left - bx + done);
            uint64_t both = bitsA & bitsB;
            int32_t left64 = span - done;
            // This drops bits past the intersection: with span 70, the pass at done = 64 has
            // left64 = 6 and keeps only the low 6 bits.
            if (left64 < 64) both &= (uint64_t(1) << left64) - 1;
            if (both) return 1;
        }
    }
    return 0;
}
