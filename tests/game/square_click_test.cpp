// What the player's click does comes from the behaviour a square installs:
// only player-switched interchanges and delay squares take clicks, whatever
// they draw with.
#include "tests/game/play_fixture.h"

namespace {

class SquareClicks : public PlayTest {
protected:
    // A tap, the square under test in the middle of a pipe row, an exit.
    void makeLine(TileKind kind, int32_t tileType) {
        makeLevel(5, 1);
        put(0, 0, TILE_POCKLET_TAP);
        pipes(0, 1, 3);
        put(4, 0, TILE_EXIT);
        put(2, 0, TILE_EMPTY);
        put(2, 0, kind, tileType);
    }
};

TEST_F(SquareClicks, OnlyPlayerInterchangesAndDelaysTakeClicks) {
    for (const TileFamily& f : tileFamilies) {
        if (f.install == TILE_INSTALL_PLAIN) continue;
        for (int32_t t = 0; t < f.stateCount; ++t) {
            SCOPED_TRACE(::testing::Message() << f.name << " tile-type " << t);
            makeLine(f.first, t);
            begin();
            SquareClickFn expected = nullptr;
            if (f.install == TILE_INSTALL_INTERCHANGE && t == 1) expected = squareClickPlayerInterchange;
            if (f.install == TILE_INSTALL_DELAY) expected = squareClickDelay;
            EXPECT_EQ(live(2, 0)->click, expected);
            for (int32_t c : {0, 1, 3, 4}) EXPECT_EQ(live(c, 0)->click, nullptr) << "column " << c;
            pkTestEndPlay(level);
        }
    }
}

// Entering and pointing come from the install too: object and fullness
// interchanges and object control pipes take entering sprites, player
// interchanges and delays the pointer.
TEST_F(SquareClicks, EntryAndHoverAreInstalledWithTheFamily) {
    for (const TileFamily& f : tileFamilies) {
        if (f.install == TILE_INSTALL_PLAIN) continue;
        for (int32_t t = 0; t < f.stateCount; ++t) {
            SCOPED_TRACE(::testing::Message() << f.name << " tile-type " << t);
            makeLine(f.first, t);
            begin();
            SquareEnterFn enter = nullptr;
            SquareHoverFn hover = nullptr;
            if (f.install == TILE_INSTALL_INTERCHANGE && t == 1) hover = squareHoverPlayerInterchange;
            if (f.install == TILE_INSTALL_INTERCHANGE && t == 2) enter = squareEnterObjectInterchange;
            if (f.install == TILE_INSTALL_INTERCHANGE && t == 3) enter = squareEnterFullnessInterchange;
            if (f.install == TILE_INSTALL_CONTROL_INTERCHANGE && t != 0) enter = squareEnterObjectControlPipe;
            if (f.install == TILE_INSTALL_DELAY) hover = squareHoverDelay;
            EXPECT_EQ(live(2, 0)->enter, enter);
            EXPECT_EQ(live(2, 0)->hover, hover);
            for (int32_t c : {0, 1, 3, 4}) {
                EXPECT_EQ(live(c, 0)->enter, nullptr) << "column " << c;
                EXPECT_EQ(live(c, 0)->hover, nullptr) << "column " << c;
            }
            pkTestEndPlay(level);
        }
    }
}

// What a sprite coming in does does not hang on what the square draws with.
TEST_F(SquareClicks, AnObjectInterchangeSwitchesWhateverItDrawsWith) {
    const TileKind ic = tileFamilyKind(TILE_FAMILY_INTERCHANGE, 16);  // left to right
    makeLevel(3, 1);
    put(0, 0, TILE_PIPE_LEFT_RIGHT);
    put(1, 0, ic, 2);
    put(2, 0, TILE_PIPE_LEFT_RIGHT);
    begin();
    live(1, 0)->draw = squareDrawPipes;
    Sprite* s = spawn(SPRITE_KIND_POCKLET, 0, 0, DIR_LEFT);
    ASSERT_GE(runUntil([&] { return s->column == 1; }, 100), 0);
    EXPECT_EQ(squareKindAt(live(1, 0), 2), ic + 1);
    EXPECT_EQ(live(1, 0)->layers[2].heldWord, 1);
}

// A square drawn some other way (as the hover does) still switches.
TEST_F(SquareClicks, AClickActsWhateverTheSquareDrawsWith) {
    makeLine(TILE_INTERCHANGE_FIRST, 1);
    begin();
    Square* s = live(2, 0);
    const TileKind before = squareKindAt(s, 2);
    s->draw = squareDrawPipes;
    squareClick(s, 2, 0);
    EXPECT_EQ(squareKindAt(s, 2), before ^ 1);
    squareClick(s, 2, 0);
    EXPECT_EQ(squareKindAt(s, 2), before);
    squareClick(nullptr, 2, 0);  // outside the level: nothing
}

}  // namespace
