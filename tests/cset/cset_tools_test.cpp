// Turning and mirroring the palette item, tabs and modes.
#include <gtest/gtest.h>

#include "cset/cset_edit.h"
#include "cset/cset_gui.h"
#include "level/leveledit.h"
#include "tests/cset/cset_fixture.h"

namespace {

// useTab puts an item on a tab and makes that tab current; item() reads the current tab's item.
class PaletteToolsTest : public csettest::EditorTest {
protected:
    void useTab(int32_t tab, int32_t item) {
        csetState.paletteTab = tab;
        csetState.items[tab] = item;
    }
    int32_t item() const { return csetState.items[csetState.paletteTab]; }
};

// The first and last object of the group an item belongs to.
void groupOf(int32_t tab, int32_t item, int32_t* first, int32_t* last) {
    // Each row is a tab with the first and last object of one group. An object in no row gives -1
    // for both, which the test below does not accept.
    struct Group {
        int32_t tab, first, last;
    } groups[] = {
        {0, 1, 28},    {1, 110, 110}, {1, 111, 111}, {1, 112, 115}, {1, 116, 119}, {1, 120, 123}, {1, 124, 127},
        {1, 128, 135}, {1, 136, 143}, {1, 144, 151}, {1, 152, 155}, {1, 156, 156}, {1, 157, 157}, {1, 158, 158},
        {2, 30, 109},  {3, 188, 195}, {4, 175, 187}, {5, 159, 166}, {5, 167, 174},
    };
    for (const Group& g : groups)
        if (g.tab == tab && item >= g.first && item <= g.last) {
            *first = g.first;
            *last = g.last;
            return;
        }
    *first = *last = -1;
}

}  // namespace

TEST_F(PaletteToolsTest, TurningAndMirroringStayInTheirGroups) {
    typedef xoError (*Tool)();
    // Each tool turns or mirrors the current item. The toggle returns nothing, so it is wrapped to
    // give XO_OK.
    const Tool tools[] = {
        [] { return csetRotateItemLeft(0); },
        [] { return csetRotateItemLeft(-1); },
        [] { return csetRotateItemRight(0); },
        [] { return csetRotateItemRight(-1); },
        [] { return csetFlipItemVertically(); },
        [] { return csetFlipItemHorizontally(); },
        [] {
            csetToggleCurrentItem();
            return XO_OK;
        },
    };
    for (int32_t tab = 0; tab < CSET_TAB_COUNT; ++tab) {
        for (int32_t i = 0; i < csetPaletteItemCount(tab); ++i) {
            const int32_t object = csetPaletteItemToObject(tab, i);
            int32_t first, last;
            groupOf(tab, object, &first, &last);
            ASSERT_GE(first, 0) << "tab " << tab << " object " << object;
            for (size_t t = 0; t < sizeof tools / sizeof tools[0]; ++t) {
                // Every tool starts from the listed item with tile type 0, so the results do not
                // build on each other, and a mirror that changes the type does not carry over.
                useTab(tab, object);
                csetState.tileType = 0;
                ASSERT_EQ(tools[t](), XO_OK);
                // Whatever the tool does, the result stays in the item's group.
                EXPECT_GE(item(), first) << "tab " << tab << " object " << object << " tool " << t;
                EXPECT_LE(item(), last) << "tab " << tab << " object " << object << " tool " << t;
            }
        }
    }
}

TEST_F(PaletteToolsTest, TurnsOfSingleItems) {
    const int32_t arrow = LEVEL_OBJECT_OBSTACLE_BASE + obstacleFamilyCode(OBSTACLE_FAMILY_ARROW, 0);
    useTab(5, arrow + DIR_DOWN);  // arrow 8, item 166
    // Argument 0 turns by one 45-degree step: down to down-left. Argument -1 turns by 90 degrees:
    // down-left to up-left. The toggle gives the opposite, down-right.
    csetRotateItemRight(0);
    EXPECT_EQ(item(), arrow + DIR_DOWN_LEFT) << "the next arrow clockwise";
    csetRotateItemRight(-1);
    EXPECT_EQ(item(), arrow + DIR_UP_LEFT);
    csetToggleCurrentItem();
    EXPECT_EQ(item(), arrow + DIR_DOWN_RIGHT);
    useTab(0, edittest::pipe(DIR_LEFT, DIR_RIGHT));
    // A left-right pipe turned left by 90 degrees becomes up-down. One 45-degree step further left
    // makes it up-left to down-right.
    csetRotateItemLeft(-1);
    EXPECT_EQ(item(), edittest::pipe(DIR_UP, DIR_DOWN));
    csetRotateItemLeft(0);
    EXPECT_EQ(item(), edittest::pipe(DIR_UP_LEFT, DIR_DOWN_RIGHT));
    useTab(2, tileFamilyKind(TILE_FAMILY_INTERCHANGE, 4));
    // On an interchange, the toggle moves from kind 4 to kind 5.
    csetToggleCurrentItem();
    EXPECT_EQ(item(), tileFamilyKind(TILE_FAMILY_INTERCHANGE, 5));
    useTab(4, LEVEL_OBJECT_OBSTACLE_BASE + OBSTACLE_BOMB);
    csetRotateItemLeft(0);
    csetFlipItemHorizontally();
    EXPECT_EQ(item(), LEVEL_OBJECT_OBSTACLE_BASE + OBSTACLE_BOMB) << "ordinary obstacles do not turn";
}

TEST_F(PaletteToolsTest, MirroringASeparatorFlipsItsTileType) {
    // Mirroring a separator left to right turns up-right into up-left and moves the tile type from
    // 2 to 3. Flipping a splitter vertically moves its type from 1 to 2.
    useTab(1, tileFamilyKind(TILE_FAMILY_SEPARATOR2, DIR_UP_RIGHT));
    csetState.tileType = 2;
    ASSERT_EQ(csetFlipItemHorizontally(), XO_OK);
    EXPECT_EQ(item(), tileFamilyKind(TILE_FAMILY_SEPARATOR2, DIR_UP_LEFT));
    EXPECT_EQ(csetState.tileType, 3);
    useTab(1, TILE_SPLITTER);
    csetState.tileType = 1;
    csetFlipItemVertically();
    EXPECT_EQ(csetState.tileType, 2);
}

TEST_F(PaletteToolsTest, TabsAndModes) {
    csetState.tileType = 3;
    // Choosing the obstacle tab resets the tile type to 0.
    ASSERT_EQ(csetOnPaletteTab(nullptr, 3, nullptr), XO_OK);
    EXPECT_EQ(csetState.paletteTab, 3);
    EXPECT_EQ(csetState.tileType, 0) << "obstacles have one type";

    // The eraser and random-tile modes switch each other off. A 0 argument switches the eraser
    // off, and choosing a tab clears both modes.
    ASSERT_EQ(csetOnEraserToggle(nullptr, 1, nullptr), XO_OK);
    EXPECT_TRUE(csetState.bEraser);
    ASSERT_EQ(csetOnRandomTileToggle(nullptr, 1, nullptr), XO_OK);
    EXPECT_TRUE(csetState.bRandomTile);
    EXPECT_FALSE(csetState.bEraser) << "never both";
    ASSERT_EQ(csetOnEraserToggle(nullptr, 1, nullptr), XO_OK);
    EXPECT_FALSE(csetState.bRandomTile);
    ASSERT_EQ(csetOnEraserToggle(nullptr, 0, nullptr), XO_OK);
    EXPECT_FALSE(csetState.bEraser);
    EXPECT_FALSE(csetState.bRandomTile);
    csetOnRandomTileToggle(nullptr, 1, nullptr);
    csetOnPaletteTab(nullptr, 0, nullptr);
    EXPECT_FALSE(csetState.bRandomTile) << "choosing a tab switches both off";

    // The tile-types button: left cycles the palette type, keypad 0 the
    // selected layer's, which needs a selection.
    xoguiEventInfo left = {1, 0, 0, 0, 1};
    csetState.items[0] = edittest::pipe(DIR_UP, DIR_DOWN);
    csetOnTileTypesButton(nullptr, 0, &left);
    EXPECT_EQ(csetState.tileType, 1);
    // A pipe is placed at 2,2 on layer 0. Keypad 0 changes its type only when there is a
    // selection, and then adds exactly one undo entry.
    pkTestPut(level, 2, 2, 0, edittest::pipe(DIR_UP, DIR_DOWN), 0);
    csetState.currentLayer = 0;
    xoguiEventInfo pad0 = {0, 0, 0, KEY_0_PAD, 1};
    csetOnTileTypesButton(nullptr, 0, &pad0);
    EXPECT_EQ(at(2, 2)->layers[0].tileType, 0) << "nothing selected";
    EXPECT_EQ(csetState.undo.index, 0u);
    select(2, 2);
    csetOnTileTypesButton(nullptr, 0, &pad0);
    EXPECT_EQ(at(2, 2)->layers[0].tileType, 1);
    EXPECT_EQ(csetState.undo.index, 1u);
}
