// The live-slot bitmap against a plain array.
#include "game/live_slots.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// Checks the live-slot bitmap by mirroring every set and clear in a std::vector<bool> and
// comparing liveSlotsNext and liveSlotsFirstFree, after each change, with linear scans of that
// vector. The two reference scans search upward, from a start index or from zero, and return
// LIVE_SLOTS_NONE when no index matches, including when the start is at or past the end. Indices
// come mostly from the edges of 64, 4096 and 262144 slot units, so boundary handling is hit often.
// Each capacity then gets a full in-order walk, a fully taken bitmap and a check after
// destruction.
uint32_t referenceNext(const std::vector<bool>& live, uint32_t from) {
    for (uint32_t i = from; i < live.size(); ++i)
        if (live[i]) return i;
    return LIVE_SLOTS_NONE;
}

uint32_t referenceFirstFree(const std::vector<bool>& live) {
    for (uint32_t i = 0; i < live.size(); ++i)
        if (!live[i]) return i;
    return LIVE_SLOTS_NONE;
}

// Indices at the edges of a word, of a word of words and of a span.
std::vector<uint32_t> edgesBelow(uint32_t capacity) {
    std::vector<uint32_t> out;
    // For each unit, k doubles while k*unit still fits, adding the pair k*unit-1 and k*unit when
    // below capacity; capacity 65 gives 63 and 64 from unit 64 and nothing from 4096, then 0 and
    // 64 again. Duplicates only weight the random picks.
    for (uint32_t unit : {64u, 4096u, 262144u})
        for (uint32_t k = 1; k * unit <= capacity; k *= 2)
            for (uint32_t i : {k * unit - 1, k * unit})
                if (i < capacity) out.push_back(i);
    out.push_back(0);
    out.push_back(capacity - 1);
    return out;
}

}  // namespace

TEST(LiveSlots, WalksAndFindsTheFreeLikeAPlainArray) {
    // Capacities sit around one and two words, just past a block of 4096, and past two 262144
    // spans: 600000 adds 262143, 262144, 524287 and 524288 as edges.
    for (uint32_t capacity : {1u, 63u, 64u, 65u, 4097u, 600000u}) {
        SCOPED_TRACE(capacity);
        LiveSlots slots;
        ASSERT_EQ(liveSlotsCreate(&slots, capacity), XO_OK);
        std::vector<bool> live(capacity);
        // Seeding with the capacity makes each capacity's sequence repeat from run to run.
        std::mt19937 rng(capacity);
        const std::vector<uint32_t> edges = edgesBelow(capacity);
        for (int round = 0; round < 400; ++round) {
            // Mostly edges and a low run that fills up, so words fill and empty.
            uint32_t i = round % 3 == 0   ? edges[rng() % edges.size()]
                         : round % 3 == 1 ? static_cast<uint32_t>(rng() % (capacity < 200 ? capacity : 200))
                                          : static_cast<uint32_t>(rng() % capacity);
            // One change in three is a clear, so the live set grows and low words fill up
            // completely.
            if (rng() % 3 == 0) {
                liveSlotsClear(&slots, i);
                live[i] = false;
            } else {
                liveSlotsSet(&slots, i);
                live[i] = true;
            }
            // Half the start points are edges, so searches begin just before and just after word
            // boundaries.
            uint32_t from = rng() % 2 ? edges[rng() % edges.size()] : static_cast<uint32_t>(rng() % capacity);
            ASSERT_EQ(liveSlotsNext(&slots, from), referenceNext(live, from)) << "from " << from;
            // The first free slot is checked after every change, including changes that fill or
            // empty a word.
            ASSERT_EQ(liveSlotsFirstFree(&slots), referenceFirstFree(live));
        }
        // A whole walk in order, then every slot taken.
        std::vector<uint32_t> walked, expected;
        // Restarting at i + 1 after each hit visits every live slot once, in increasing order.
        for (uint32_t i = liveSlotsNext(&slots, 0); i != LIVE_SLOTS_NONE; i = liveSlotsNext(&slots, i + 1))
            walked.push_back(i);
        for (uint32_t i = 0; i < capacity; ++i)
            if (live[i]) expected.push_back(i);
        EXPECT_EQ(walked, expected);
        // A search starting at the capacity itself must find nothing rather than read past the
        // end.
        EXPECT_EQ(liveSlotsNext(&slots, capacity), LIVE_SLOTS_NONE);
        for (uint32_t i = 0; i < capacity; ++i) liveSlotsSet(&slots, i);
        EXPECT_EQ(liveSlotsFirstFree(&slots), LIVE_SLOTS_NONE);
        // With all slots taken, freeing only the last one checks that the free search reaches the
        // final word.
        liveSlotsClear(&slots, capacity - 1);
        EXPECT_EQ(liveSlotsFirstFree(&slots), capacity - 1);
        liveSlotsDestroy(&slots);
        // After liveSlotsDestroy the bitmap is expected to report no live slot from zero.
        EXPECT_EQ(liveSlotsNext(&slots, 0), LIVE_SLOTS_NONE);
    }
}
