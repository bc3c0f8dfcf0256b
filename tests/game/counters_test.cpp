// Status counters: totals, lights, capped digits and the lit colours.
#include <vector>

#include "game/counters.h"
#include "game/game_state.h"
#include "shell/display.h"
#include "shell/settings.h"
#include "tests/tools/headless_game.h"
#include "tests/xogui/gui_screen_fixture.h"

using namespace guiscreen;

namespace {

class CountersTest : public GuiScreenFixture {
protected:
    xoguiList list{};
    BITMAP* icon = nullptr;
    BITMAP* panel = nullptr;
    void SetUp() override {
        GuiScreenFixture::SetUp();
        // The game's small font: four digits fit the 20 pixels.
        ASSERT_GE(headlessGameStart(pkTestGameDir()), 0);
        settingsRestoreDefaults();
        ASSERT_GE(xoguiListInit(&list, guiStyleNormal), 0);
        icon = create_bitmap_ex(8, 20, 24);
        clear_bitmap(icon);
        rectfill(icon, 4, 2, 15, 12, 99);
        panel = create_bitmap_ex(8, 640, 64);
        clear_to_color(panel, 130);
        gamePanelBitmap = panel;
        for (int s = 0; s < COUNTER_SIDES; ++s)
            for (int i = 0; i < COUNTER_INDEXES; ++i) counterClearWidget(s, i);
        countersReset();
    }
    void TearDown() override {
        countersForgetWidgets();
        xoguiListDestroy(&list);
        gamePanelBitmap = nullptr;
        destroy_bitmap(icon);
        destroy_bitmap(panel);
        GuiScreenFixture::TearDown();
    }
    // The pixels the counter's picture shows for a value.
    std::vector<int> shown(int side, int index, uint32_t value, bool lit) {
        statusCounters[side][index].value = value;
        statusCounters[side][index].illumination = lit ? 5 : 0;
        statusCounters[side][index].bDirty = -1;
        countersDraw();
        BITMAP* b = xoguiPictureGetBitmap(statusCounters[side][index].widget);
        std::vector<int> px;
        for (int y = 0; y < b->h; ++y)
            for (int x = 0; x < b->w; ++x) px.push_back(getpixel(b, x, y));
        return px;
    }
};

}  // namespace

TEST_F(CountersTest, ColourCountsFeedTheirTotals) {
    counterIncrement(0, 6);
    EXPECT_EQ(counterGet(0, 6), 1u);
    EXPECT_EQ(counterGet(0, COUNTER_EGGS), 1u);
    counterIncrement(1, 11);
    EXPECT_EQ(counterGet(1, 11), 1u);
    EXPECT_EQ(counterGet(1, COUNTER_INCUBATED), 1u);
    // A total changed directly changes only itself.
    counterIncrement(0, COUNTER_EGGS);
    EXPECT_EQ(counterGet(0, COUNTER_EGGS), 2u);
    EXPECT_EQ(counterGet(0, 4) + counterGet(0, 5) + counterGet(0, 6) + counterGet(0, 7), 1u);
    counterDecrement(0, 6);
    EXPECT_EQ(counterGet(0, 6), 0u);
    EXPECT_EQ(counterGet(0, COUNTER_EGGS), 1u);
    counterIncrement(0, COUNTER_FOWL);
    counterIncrement(1, COUNTER_FOWL);
    counterIncrement(1, 4);  // a duck egg shows through side 1's total
    EXPECT_EQ(countersInCirculation(), 4u);
    EXPECT_EQ(counterIncrementQuiet(1, COUNTER_FOWL), 2u);
    toReleaseSet(0, 7);
    stillNeededSet(0, 3);
    toReleaseDecrement(0);
    stillNeededDecrement(0);
    EXPECT_EQ(toReleaseGet(0), 6u);
    EXPECT_EQ(stillNeededGet(0), 2u);
}

TEST_F(CountersTest, LightsRestartRunDownAndAreDrawnUnlitOnceMore) {
    ASSERT_GE(counterCreateWidget(0, 6, icon, 168, 427, 49, "tip", &list), 0);
    StatusCounter& c = statusCounters[0][6];
    counterIncrement(0, 6);
    EXPECT_EQ(c.illumination, 10);
    countersDraw();
    EXPECT_FALSE(c.bDirty);
    countersTickIllumination(4);
    EXPECT_EQ(c.illumination, 6);
    // The paused game wakes when the first lit counter goes out.
    ASSERT_GE(counterCreateWidget(0, 7, icon, 190, 427, 49, "tip", &list), 0);
    EXPECT_EQ(countersTicksUntilChange(), 6);
    counterIncrement(0, 7);
    EXPECT_EQ(countersTicksUntilChange(), 6);
    countersTickIllumination(6);
    EXPECT_EQ(countersTicksUntilChange(), 4);
    countersTickIllumination(4);
    EXPECT_EQ(countersTicksUntilChange(), 0);
    counterIncrement(0, 6);  // lit again: the full time
    EXPECT_EQ(c.illumination, 10);
    countersDraw();
    // More ticks than remain: unlit and marked for drawing in the same frame.
    countersTickIllumination(25);
    EXPECT_EQ(c.illumination, 0);
    EXPECT_TRUE(c.bDirty);
    // A counter quietly raised is neither lit nor marked.
    countersDraw();
    counterIncrementQuiet(0, 6);
    EXPECT_EQ(c.illumination, 0);
    EXPECT_FALSE(c.bDirty);
    // Counters without a picture keep no light running.
    counterIncrement(1, 4);
    countersTickIllumination(3);
    EXPECT_EQ(statusCounters[1][4].illumination, 10);
}

TEST_F(CountersTest, DigitsAreCappedAndLitCountersSwapTheirColours) {
    ASSERT_GE(counterCreateWidget(0, 2, icon, 66, 427, 33, nullptr, &list), 0);
    EXPECT_EQ(shown(0, 2, 10000, false), shown(0, 2, 9999, false));
    EXPECT_EQ(shown(0, 2, 4000000000u, false), shown(0, 2, 9999, false));
    EXPECT_NE(shown(0, 2, 9998, false), shown(0, 2, 9999, false));
    showdigitsashex = -1;
    EXPECT_EQ(shown(0, 2, 0x10000, false), shown(0, 2, 0xFFFF, false));
    EXPECT_NE(shown(0, 2, 0xFFFE, false), shown(0, 2, 0xFFFF, false));
    showdigitsashex = 0;
    // Unlit: digits in the counter's colour, outlined black; lit: the other
    // way round. The panel shows behind and the icon over it.
    std::vector<int> unlit = shown(0, 2, 8, false), lit = shown(0, 2, 8, true);
    auto count = [](const std::vector<int>& px, int colour) {
        int n = 0;
        for (int p : px) n += p == colour;
        return n;
    };
    EXPECT_GT(count(unlit, 33), 0);
    EXPECT_GT(count(unlit, black), count(unlit, 33));
    EXPECT_EQ(count(lit, 33), count(unlit, black));
    EXPECT_EQ(count(lit, black), count(unlit, 33));
    EXPECT_GT(count(unlit, 130), 0);
    EXPECT_GT(count(unlit, 99), 0);
}
