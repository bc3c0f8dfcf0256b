// The live-slot bitmap of a pool and its two summary levels.
#include "game/live_slots.h"

#include <cstdlib>

// Words of 64 bits needed for n bits, always one more than n / 64 rounded down: n = 100 gives 2, n
// = 64 also gives 2, n = 0 gives 1. The spare bits are harmless because every index is checked
// against capacity.
static uint32_t wordsFor(uint32_t n) { return (n >> 6) + 1; }

xoError liveSlotsCreate(LiveSlots* slots, uint32_t capacity) {
    if (!slots) return XO_ERR_SANITY;
    *slots = LiveSlots{};
    // Each summary level is sized from the level below it. Capacity 10000 gives 157 words of bits,
    // 3 words of words and 1 word of spans.
    const uint32_t nBits = wordsFor(capacity), nWords = wordsFor(nBits), nSpans = wordsFor(nWords);
    // Zeroed pages: a big pool's bitmap costs nothing until it is used.
    slots->bits = static_cast<uint64_t*>(std::calloc(nBits, sizeof(uint64_t)));
    slots->words = static_cast<uint64_t*>(std::calloc(nWords, sizeof(uint64_t)));
    slots->spans = static_cast<uint64_t*>(std::calloc(nSpans, sizeof(uint64_t)));
    // Destroy frees whichever arrays did succeed and zeroes the struct. Capacity then stays 0, so
    // Set and Clear ignore every index and Next and FirstFree return LIVE_SLOTS_NONE.
    if (!slots->bits || !slots->words || !slots->spans) {
        liveSlotsDestroy(slots);
        return XO_ERR_NOMEM;
    }
    slots->capacity = capacity;
    return XO_OK;
}

void liveSlotsDestroy(LiveSlots* slots) {
    if (!slots) return;
    std::free(slots->bits);
    std::free(slots->words);
    std::free(slots->spans);
    *slots = LiveSlots{};
}

void liveSlotsSet(LiveSlots* slots, uint32_t index) {
    if (index >= slots->capacity) return;
    // b is the word of bits and w the word of words. Index 5000 gives b = 78, w = 1, and bit 1 of
    // spans[0].
    const uint32_t b = index >> 6, w = b >> 6;
    slots->bits[b] |= 1ull << (index & 63);
    slots->words[w] |= 1ull << (b & 63);
    slots->spans[w >> 6] |= 1ull << (w & 63);
}

void liveSlotsClear(LiveSlots* slots, uint32_t index) {
    if (index >= slots->capacity) return;
    const uint32_t b = index >> 6, w = b >> 6;
    // A level above is cleared only once the word below it has become zero. This keeps every
    // summary bit set exactly while the word it covers is non-zero, which Next relies on when it
    // descends.
    if ((slots->bits[b] &= ~(1ull << (index & 63))) != 0) return;
    if ((slots->words[w] &= ~(1ull << (b & 63))) != 0) return;
    slots->spans[w >> 6] &= ~(1ull << (w & 63));
}

// The bits of word at or after bit from.
static uint64_t bitsFrom(uint64_t word, uint32_t from) { return word & (~0ull << (from & 63)); }

uint32_t liveSlotsNext(const LiveSlots* slots, uint32_t from) {
    if (!slots->bits || from >= slots->capacity) return LIVE_SLOTS_NONE;
    uint32_t b = from >> 6;
    uint64_t found = bitsFrom(slots->bits[b], from);
    if (!found) {
        // The next non-zero word of bits after b.
        const uint32_t nBits = wordsFor(slots->capacity), nWords = wordsFor(nBits), nSpans = wordsFor(nWords);
        uint32_t nextB = b + 1, w = nextB >> 6;
        // The nextB < nBits and nextW < nWords checks keep reads inside the arrays when b or w is
        // already the last word.
        uint64_t inWords = nextB < nBits ? bitsFrom(slots->words[w], nextB) : 0;
        if (!inWords) {
            uint32_t nextW = w + 1, s = nextW >> 6;
            uint64_t inSpans = nextW < nWords ? bitsFrom(slots->spans[s], nextW) : 0;
            while (!inSpans) {
                if (++s >= nSpans) return LIVE_SLOTS_NONE;
                inSpans = slots->spans[s];
            }
            // By the invariant, the span bit found marks a non-zero word of words, and that word's
            // lowest bit marks a non-zero word of bits. Each ctz descent therefore lands on a live
            // index.
            w = (s << 6) + static_cast<uint32_t>(__builtin_ctzll(inSpans));
            inWords = slots->words[w];
        }
        b = (w << 6) + static_cast<uint32_t>(__builtin_ctzll(inWords));
        found = slots->bits[b];
    }
    const uint32_t index = (b << 6) + static_cast<uint32_t>(__builtin_ctzll(found));
    return index < slots->capacity ? index : LIVE_SLOTS_NONE;
}

uint32_t liveSlotsFirstFree(const LiveSlots* slots) {
    if (!slots->bits) return LIVE_SLOTS_NONE;
    // Every word before the first free bit is full, so this walk is as long
    // as the live records below it.
    const uint32_t nBits = wordsFor(slots->capacity);
    // Only the bits level is scanned. The complement of the first word that is not all ones has
    // its lowest set bit at the lowest free index. With capacity 64 and all 64 live, word 1 gives
    // 64, which is not below capacity, so the result is none.
    for (uint32_t b = 0; b < nBits; ++b) {
        if (slots->bits[b] == ~0ull) continue;
        const uint32_t index = (b << 6) + static_cast<uint32_t>(__builtin_ctzll(~slots->bits[b]));
        return index < slots->capacity ? index : LIVE_SLOTS_NONE;
    }
    return LIVE_SLOTS_NONE;
}
