// The panel's controls: speed buttons, keys and wheel, the speed bar, and
// the pointer on the level.
#include "shell/screen.h"
#include "tests/game/game_fixture.h"
#include "tests/xogui/gui_screen_fixture.h"
#include "level/levelwindow.h"
#include "xo/xoinput.h"

using namespace guiscreen;
using namespace gamefixture;

namespace {

class GamePanelTest : public GuiScreenFixture {
protected:
    Level* level = nullptr;
    ScreenNode node{};
    void SetUp() override {
        GuiScreenFixture::SetUp();
        ASSERT_GE(headlessGameStart(pkTestGameDir()), 0);
        pkTestPlayDefaults();
        ASSERT_GE(gameBuildGui(), 0);
        xoInputTestUse(&fake.raw, 5, 0);  // buttons 3 and 4 too
        LevelParams p;
        p.pockletsAtStart = 5;
        p.pockletTarget = 5;
        p.releaseDelay = 1000;
        p.speed = 60;
        level = makeLevel({"T========E", "..........", ".........."}, p);
        ASSERT_GE(gamePlayBegin(level), 0);
        node.ops = &gameScreenOps;
        screenStackTop = &node;
    }
    void TearDown() override {
        screenStackTop = nullptr;
        pkTestEndPlay(level);
        gameDestroyGui();
        GuiScreenFixture::TearDown();
    }
    // One frame of the game screen's update with the given input.
    void frame() {
        xoPollInput();
        ASSERT_GE(gameScreenOps.update(&node, 1), 0);
    }
    static void release() { std::memset(fake.raw.key, 0, sizeof fake.raw.key); }
};

}  // namespace

TEST_F(GamePanelTest, SpeedStaysBetweenTheMinimumAndTheMaximum) {
    gameRequestedSpeed = 60;
    gameChangeSpeed(1, 0);
    EXPECT_EQ(gameRequestedSpeed, 61);
    gameChangeSpeed(1, -1);
    EXPECT_EQ(gameRequestedSpeed, 65);
    gameChangeSpeed(-100, 0);
    EXPECT_EQ(gameRequestedSpeed, 60);
    gameChangeSpeed(200, 0);
    EXPECT_EQ(gameRequestedSpeed, 180);
    gameSpeedToMinimum();
    EXPECT_EQ(gameRequestedSpeed, 60);
    gameSpeedToMaximum();
    EXPECT_EQ(gameRequestedSpeed, 180);
    gameMinimumSpeed = 90;
    EXPECT_EQ(gameClampSpeed(3), 90);
    EXPECT_EQ(gameClampSpeed(500), 180);
    gameSetRequestedSpeed(3);  // no clamping
    EXPECT_EQ(gameRequestedSpeed, 3);
}

TEST_F(GamePanelTest, HeldUpAndDownKeysStepTheSpeedEveryFrame) {
    const struct {
        int key;
        bool shift, inverted;
        int perFrame;
    } cases[] = {{KEY_DOWN, false, false, 1},
                 {KEY_UP, false, false, -1},
                 {KEY_DOWN, true, false, 4},
                 {KEY_UP, false, true, 1},
                 {KEY_DOWN, false, true, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        invertmousewheelspeedchangedir = c.inverted ? -1 : 0;
        gameSpeed = gameRequestedSpeed = 100;
        release();
        key(c.key, true);
        if (c.shift) key(KEY_LSHIFT, true);
        for (int f = 0; f < 3; ++f) frame();
        EXPECT_EQ(gameSpeed, 100 + 3 * c.perFrame);
        release();
        frame();
    }
    // Held down to the bottom: never below the minimum.
    invertmousewheelspeedchangedir = 0;
    key(KEY_UP, true);
    for (int f = 0; f < 60; ++f) frame();
    EXPECT_EQ(gameSpeed, 60);
}

TEST_F(GamePanelTest, WheelChangesTheSpeedPerNotchAndTick) {
    gameSpeed = 100;
    fake.raw.z = 0;
    frame();
    fake.raw.z = 2;  // two notches up: slower unless inverted
    frame();
    EXPECT_EQ(gameSpeed, 98);
    key(KEY_RSHIFT, true);
    fake.raw.z = 3;
    frame();
    EXPECT_EQ(gameSpeed, 94);
    release();
    invertmousewheelspeedchangedir = -1;
    fake.raw.z = 4;
    frame();
    EXPECT_EQ(gameSpeed, 95);
    fake.raw.z = -100;
    frame();
    EXPECT_EQ(gameSpeed, 60);
}

TEST_F(GamePanelTest, PointerButtonsAndTheSpeedBar) {
    gameSpeed = 100;
    pointer(300, 300, 1 << 3);  // button 4: the maximum
    frame();
    EXPECT_EQ(gameSpeed, 180);
    pointer(300, 300, 1 << 2);  // button 3: the minimum
    frame();
    EXPECT_EQ(gameSpeed, 60);
    pointer(300, 300, 0);
    frame();
    // A click on the bar: 3 steps per second per pixel from its face.
    xoguiEventInfo info{};
    info.button = 1;
    info.x = 0;
    ASSERT_GE(xoguiButtonActivate(gameSpeedBar, 0, &info), 0);
    EXPECT_EQ(gameRequestedSpeed, 60);
    info.x = 65;
    ASSERT_GE(xoguiButtonActivate(gameSpeedBar, 0, &info), 0);
    EXPECT_EQ(gameRequestedSpeed, 180);
    info.x = 33;
    ASSERT_GE(xoguiButtonActivate(gameSpeedBar, 0, &info), 0);
    EXPECT_EQ(gameRequestedSpeed, 90);
}

TEST_F(GamePanelTest, SpeedBarFace) {
    gameMinimumSpeed = 80;
    gameDrawSpeedBar(90);
    BITMAP* b = xoguiPictureGetBitmap(xoguiButtonGetFace(gameSpeedBar));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(getpixel(b, 0, 0), black);
    EXPECT_EQ(getpixel(b, 1, 1), greendark);
    EXPECT_EQ(getpixel(b, 20, 5), greendark);  // 60 / 3
    EXPECT_EQ(getpixel(b, 21, 1), green);      // (90 - 60) / 3 = 10 more
    EXPECT_EQ(getpixel(b, 30, 1), green);
    EXPECT_EQ(getpixel(b, 31, 1), white);
    EXPECT_EQ(getpixel(b, 60, 5), white);
    EXPECT_EQ(getpixel(b, 61, 3), black);
    // The raised minimum: a bracket from 21 to 26 over the green.
    EXPECT_EQ(getpixel(b, 24, 3), brown);
    EXPECT_EQ(getpixel(b, 21, 2), brown);
    EXPECT_EQ(getpixel(b, 26, 4), brown);
    EXPECT_EQ(getpixel(b, 27, 4), green);
    EXPECT_EQ(getpixel(b, 24, 2), green);
    gameMinimumSpeed = 60;
    gameDrawSpeedBar(180);
    EXPECT_EQ(getpixel(b, 60, 3), green);
}

TEST_F(GamePanelTest, PointingBelowTheLevelAreaHighlightsNothing) {
    // A tall level with player-switched interchanges in the first column.
    pkTestEndPlay(level);
    std::vector<std::string> rows(16, "T========E");
    level = makeLevel(rows);
    for (int r : {0, 13}) pkTestPut(level, 1, r, 0, TILE_INTERCHANGE_FIRST, 1);
    ASSERT_GE(gamePlayBegin(level), 0);
    gameSpeed = 60;
    pointer(40, 10, 0);
    frame();
    EXPECT_EQ(gameHoveredSquare, &gameLevel->rows[0][1]);
    // Row 13 lies under the panel (y 416 on): nothing is highlighted there,
    // and the square left behind gets its normal behaviours back.
    pointer(40, 430, 0);
    frame();
    EXPECT_EQ(gameHoveredSquare, nullptr);
    EXPECT_EQ(gameLevel->rows[0][1].draw, squareDrawPlayerInterchange);
}

// The pointer puts on what the square installed for it: a player junction
// is highlighted while pointed at, a delay square only while an egg waits
// there, and nothing else is; the square left gets its own behaviours back.
TEST_F(GamePanelTest, TheHoverIsWhatTheSquareInstalled) {
    pkTestEndPlay(level);
    level = makeLevel({"T========E", "..........", ".........."});
    pkTestPut(level, 1, 0, 0, TILE_INTERCHANGE_FIRST, 1);
    pkTestPut(level, 2, 0, 0, TILE_DELAY_FIRST);
    pkTestPut(level, 3, 0, 0, TILE_INTERCHANGE_FIRST, 2);  // switched by what passes, not by the player
    ASSERT_GE(gamePlayBegin(level), 0);
    gameSpeed = 60;
    Square* junction = &gameLevel->rows[0][1];
    Square* delay = &gameLevel->rows[0][2];
    Square* objectJunction = &gameLevel->rows[0][3];
    const SquareDrawFn objectDraw = objectJunction->draw;
    const SquareUpdateFn objectUpdate = objectJunction->update;

    pointer(40, 10, 0);
    frame();
    EXPECT_EQ(gameHoveredSquare, junction);
    EXPECT_EQ(junction->draw, squareDrawPlayerInterchangeHighlighted);
    EXPECT_EQ(junction->update, squareUpdateHighlighted);

    pointer(72, 10, 0);
    frame();
    EXPECT_EQ(gameHoveredSquare, nullptr) << "an empty delay square";
    EXPECT_EQ(junction->draw, squareDrawPlayerInterchange);
    EXPECT_EQ(junction->update, squareUpdateIllumination);
    EXPECT_EQ(delay->draw, squareDrawDelay);

    const SquareGrid grid = levelGrid(gameLevel);
    Sprite* egg =
        spritePoolSpawn(&gameSpritePool, SPRITE_KIND_POCKLET_EGG, &grid, 2, 0, 0, delay->layers[0].tile, DIR_LEFT, 0);
    ASSERT_NE(egg, nullptr);
    delay->layers[0].heldSprite = egg;
    frame();
    EXPECT_EQ(gameHoveredSquare, delay);
    EXPECT_EQ(delay->draw, squareDrawDelayHighlighted);
    EXPECT_EQ(delay->update, squareUpdateDelayHighlighted);
    // The egg goes while the pointer stays: so does the highlight.
    delay->layers[0].heldSprite = nullptr;
    frame();
    EXPECT_EQ(gameHoveredSquare, nullptr);
    EXPECT_EQ(delay->draw, squareDrawDelay);
    EXPECT_EQ(delay->update, squareUpdateNone);

    pointer(104, 10, 0);
    frame();
    EXPECT_EQ(gameHoveredSquare, nullptr);
    EXPECT_EQ(objectJunction->draw, objectDraw);
    EXPECT_EQ(objectJunction->update, objectUpdate);
}

// Before the pointer is known to be in the window, the library's guess of
// where it is highlights no square; once it is known, the square under it.
TEST_F(GamePanelTest, AnUnknownPointerHighlightsNothing) {
    pkTestEndPlay(level);
    level = makeLevel({"T========E"});
    pkTestPut(level, 1, 0, 0, TILE_INTERCHANGE_FIRST, 1);
    ASSERT_GE(gamePlayBegin(level), 0);
    xoInputTestPointerKnown(false);
    pointer(40, 10, 0);
    frame();
    frame();
    EXPECT_EQ(gameHoveredSquare, nullptr);
    EXPECT_EQ(gameLevel->rows[0][1].draw, squareDrawPlayerInterchange);
    xoInputTestPointerKnown(true);
    frame();
    EXPECT_EQ(gameHoveredSquare, &gameLevel->rows[0][1]);
}

namespace {

int infoBoxes = 0;
xoError countInfoBox(xoguiRunParams*) {
    ++infoBoxes;
    return XO_OK;
}

// A panel control whose action takes a while: I goes down on the keyboard
// while it runs.
xoError iGoesDownMeanwhile(xoguiComponent*, intptr_t, xoguiEventInfo*) {
    fakeKeyGoesDown(KEY_I);
    return XO_OK;
}

}  // namespace

TEST_F(GamePanelTest, AKeyThatGoesDownWhileAControlActsIsStillPressedNextFrame) {
    xoguiRunDialogHook realHook = guiStyleNormal->runDialogHook;
    guiStyleNormal->runDialogHook = countInfoBox;
    infoBoxes = 0;
    xoguiKeyShortcut* s = nullptr;
    const xoguiKeyShortcutCallback cb = iGoesDownMeanwhile;
    ASSERT_GE(xoguiKeyShortcutCreate(&s, guiStyleNormal, KEY_F11, XOGUI_MOD_ANY | XOGUI_MOD_NONE, XOGUI_TRIGGER_PRESSED,
                                     0, &cb, 0, 0),
              0);
    xoguiListAddKeyShortcut(&gameGui, s);
    // Down held: the speed button acts every frame too.
    key(KEY_DOWN, true);
    key(KEY_F11, true);
    frame();
    EXPECT_EQ(infoBoxes, 0);
    for (int f = 0; f < 5; ++f) frame();
    EXPECT_EQ(infoBoxes, 1) << "I went down while the panel acted";
    // Still held: no second box.
    release();
    frame();
    key(KEY_I, true);
    frame();
    EXPECT_EQ(infoBoxes, 2) << "a plain press";
    guiStyleNormal->runDialogHook = realHook;
}
