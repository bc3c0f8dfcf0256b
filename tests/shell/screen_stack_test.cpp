// The screen stack's requests and passes.
#include "shell/screen.h"

#include <gtest/gtest.h>

#include <vector>

#include "shell/dialogscreen.h"

namespace {

// The page count that fakePages reports; each test sets it before it invalidates a node, and it
// stays at whatever the last test left.
int32_t pages = 1;
void noSleep(int32_t) {}
void nothing() {}
int32_t fakePages() { return pages; }
// Every hook here does nothing except the fourth, which reports `pages`, so the redraw logic sees
// the page count the test chose and nothing else; the last entry is null.
const ScreenPlatform fakePlatform = {noSleep, nothing, nothing, fakePages, nothing, nothing, nothing, nullptr};

class RedrawTest : public ::testing::Test {
protected:
    void SetUp() override { screenTestUsePlatform(&fakePlatform); }
    // Passing nullptr takes the fake platform away again, so it does not reach tests outside this
    // fixture.
    void TearDown() override { screenTestUsePlatform(nullptr); }
};

// One invalidate must give fullRedraw for as many updates as there are pages, while newRequest is
// set only on the first update. For example, with 3 pages, frames 0 to 2 are full redraws and
// frame 3 is clean.
TEST_F(RedrawTest, OneRequestIsHonouredOnEveryPage) {
    struct Case {
        int32_t pages;
        std::vector<int32_t> full, fresh;
    } cases[] = {
        {1, {-1, 0, 0, 0}, {-1, 0, 0, 0}},
        {2, {-1, -1, 0, 0}, {-1, 0, 0, 0}},
        {3, {-1, -1, -1, 0}, {-1, 0, 0, 0}},
    };
    // Each case builds a fresh value-initialised node, so its flags start at zero and no request
    // carries over from the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pages);
        pages = c.pages;
        ScreenNode node{};
        screenInvalidate(&node);
        for (size_t frame = 0; frame < c.full.size(); frame++) {
            screenUpdateRedrawFlags(&node);
            EXPECT_EQ(node.fullRedraw, c.full[frame]) << frame;
            EXPECT_EQ(node.newRequest, c.fresh[frame]) << frame;
            EXPECT_EQ(screenNeedsFullRedraw(&node), c.full[frame] != 0);
            EXPECT_EQ(screenRedrawRequested(&node), c.fresh[frame] != 0);
            // Each update consumes the pending request, so redrawRequest reads 0 after every call,
            // including the first.
            EXPECT_EQ(node.redrawRequest, 0);
        }
    }
}

// Trace with 3 pages: the second invalidate lands after frame 1 of the first chain, and its update
// starts a new 3-frame chain that already uses one frame. The five later updates therefore see 2
// full frames and then 3 clean ones.
TEST_F(RedrawTest, RequestDuringTheChainRestartsIt) {
    pages = 3;
    ScreenNode node{};
    screenInvalidate(&node);
    screenUpdateRedrawFlags(&node);
    screenInvalidate(&node);
    screenUpdateRedrawFlags(&node);
    EXPECT_TRUE(screenRedrawRequested(&node));
    int full = 0;
    for (int frame = 0; frame < 5; frame++) {
        screenUpdateRedrawFlags(&node);
        full += screenNeedsFullRedraw(&node);
    }
    EXPECT_EQ(full, 2);
}

// The four nodes form a doubly linked stack with n[0] at the bottom. Each call marks only the
// nodes strictly on its side, never the node it starts from.
TEST_F(RedrawTest, InvalidateAboveAndBelow) {
    ScreenNode n[4]{};
    for (int i = 0; i < 4; i++) {
        n[i].below = i > 0 ? &n[i - 1] : nullptr;
        n[i].above = i < 3 ? &n[i + 1] : nullptr;
    }
    screenInvalidateBelow(&n[2]);
    EXPECT_EQ((std::vector<int32_t>{n[0].redrawRequest, n[1].redrawRequest, n[2].redrawRequest, n[3].redrawRequest}),
              (std::vector<int32_t>{-1, -1, 0, 0}));
    // The requests are cleared between the two checks so the second result shows only what
    // screenInvalidateAbove marked.
    for (ScreenNode& x : n) x.redrawRequest = 0;
    screenInvalidateAbove(&n[1]);
    EXPECT_EQ((std::vector<int32_t>{n[0].redrawRequest, n[1].redrawRequest, n[2].redrawRequest, n[3].redrawRequest}),
              (std::vector<int32_t>{0, 0, -1, -1}));
}

// The node below records what the overlay passes on.
int32_t belowTicks = 0, belowUpdateN = 0;
xoError belowResult = 0;
// The forward helpers reach the node below through its third and fourth ops entries, and these
// fakes count what gets through.
xoError belowTick(ScreenNode*) {
    belowTicks++;
    return belowResult;
}
xoError belowUpdate(ScreenNode*, int32_t n) {
    belowUpdateN = n;
    return belowResult;
}

// The forwarding runs only while the overlay is not done and has a node below. A below result of 0
// or 5 comes back as 0, while the value with the top bit set is returned unchanged.
TEST(ScreenForward, PassesOnWhileNotDone) {
    const ScreenOps belowOps = {screenReturnZero, screenNoOp,       belowTick,
                                belowUpdate,      screenReturnZero, screenReturnZero};
    ScreenNode below{};
    below.ops = &belowOps;
    ScreenNode overlay{};
    overlay.below = &below;
    struct Case {
        int32_t done;
        bool hasBelow;
        xoError result, expected;
        int32_t ticks;
    } cases[] = {
        {0, true, 0, 0, 1},
        {0, true, 5, 0, 1},
        {0, true, static_cast<xoError>(0x80000001u), static_cast<xoError>(0x80000001u), 1},
        {-1, true, static_cast<xoError>(0x80000001u), 0, 0},
        {0, false, static_cast<xoError>(0x80000001u), 0, 0},
    };
    for (const Case& c : cases) {
        belowTicks = 0;
        belowUpdateN = 0;
        belowResult = c.result;
        overlay.done = c.done;
        overlay.below = c.hasBelow ? &below : nullptr;
        EXPECT_EQ(screenForwardTick(&overlay), c.expected);
        EXPECT_EQ(screenForwardUpdate(&overlay, 7), c.expected);
        EXPECT_EQ(belowTicks, c.ticks);
        // The update argument 7 arrives only in the cases where the tick also got through.
        EXPECT_EQ(belowUpdateN, c.ticks ? 7 : 0);
    }
}

// Nodes are told apart by their ops table: both dialog nodes use dialogScreenOps, and the query
// functions walk the below links from screenStackTop.
TEST(ScreenQueries, DialogsAreSkippedDownToTheScreenBelow) {
    const ScreenOps plainOps = {screenReturnZero,    screenNoOp,       screenReturnZero,
                                screenForwardUpdate, screenReturnZero, screenReturnZero};
    ScreenNode title{}, dialog1{}, dialog2{};
    title.ops = &plainOps;
    dialog1.ops = &dialogScreenOps;
    dialog2.ops = &dialogScreenOps;
    title.above = &dialog1;
    dialog1.below = &title;
    dialog1.above = &dialog2;
    dialog2.below = &dialog1;
    screenStackTop = &dialog2;
    EXPECT_TRUE(screenIsDialog(&dialog2));
    EXPECT_TRUE(screenIsOverlay(&dialog1));
    EXPECT_FALSE(screenIsDialog(&title));
    EXPECT_FALSE(screenIsOverlay(&title));
    EXPECT_EQ(screenTopNonDialog(), &title);
    EXPECT_EQ(screenSkipDialogsBelow(&dialog1), &title);
    EXPECT_EQ(screenSkipDialogsBelow(&title), &title);
    EXPECT_TRUE(screenIsTop(&dialogScreenOps));
    EXPECT_FALSE(screenIsTop(&plainOps));
    // Once dialog1 is the top with nothing beneath it, no non-dialog node remains, so
    // screenTopNonDialog returns nullptr.
    title.below = nullptr;
    screenStackTop = &dialog1;
    dialog1.below = nullptr;
    EXPECT_EQ(screenTopNonDialog(), nullptr);
    // The global top is cleared so the empty-stack test that follows starts with no stack.
    screenStackTop = nullptr;
}

// Depends on screenStackTop being null; every query answers null or false, and none of them walks
// the stack.
TEST(ScreenQueries, EmptyStack) {
    EXPECT_EQ(screenTop(), nullptr);
    EXPECT_EQ(screenTopNonDialog(), nullptr);
    EXPECT_FALSE(screenIsOverlay(nullptr));
    EXPECT_FALSE(screenIsDialog(nullptr));
}

}  // namespace
