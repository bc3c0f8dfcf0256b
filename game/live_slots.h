// The live records of a pool as a bitmap with two summary levels, so that
// walking them in index order costs what is live, not the pool's size.
#pragma once
#include <cstdint>

#include "xo/xoerror.h"

constexpr uint32_t LIVE_SLOTS_NONE = 0xffffffffu;

struct LiveSlots {
    uint64_t* bits;   // one bit a record
    uint64_t* words;  // one bit a non-zero word of bits
    uint64_t* spans;  // one bit a non-zero word of words
    uint32_t capacity;
};

xoError liveSlotsCreate(LiveSlots* slots, uint32_t capacity);
void liveSlotsDestroy(LiveSlots* slots);
void liveSlotsSet(LiveSlots* slots, uint32_t index);
void liveSlotsClear(LiveSlots* slots, uint32_t index);
// The lowest live index at or after from; LIVE_SLOTS_NONE when none.
uint32_t liveSlotsNext(const LiveSlots* slots, uint32_t from);
// The lowest free index; LIVE_SLOTS_NONE when all are live.
uint32_t liveSlotsFirstFree(const LiveSlots* slots);
