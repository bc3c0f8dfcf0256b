// The editor's state over a fresh group, without its screen or controls.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cset/cset.h"
#include "cset/cset_cmds.h"
#include "level/levelgroup.h"
#include "tests/level/edit_fixture.h"

namespace csettest {

// Everything that makes a square, for comparing levels square by square.
inline std::vector<int32_t> fingerprint(const Level* level) {
    // Row by row, each square adds the kind and tile type of every layer, then the low four flag
    // bits and the obstacle. Two levels of the same size compare equal only when all of these
    // match.
    std::vector<int32_t> out;
    for (uint32_t r = 0; r < level->height; ++r)
        for (uint32_t c = 0; c < level->width; ++c) {
            const Square* s = &level->rows[r][c];
            for (int32_t l = 0; l < SQUARE_LAYER_COUNT; ++l) {
                out.push_back(squareKindAt(s, l));
                out.push_back(s->layers[l].tileType);
            }
            out.push_back(s->flags & 15);
            out.push_back(s->obstacle);
        }
    return out;
}

// Gives each test a new group whose current level is the one being edited, with the editor's
// global state reset to fixed starting values.
class EditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        edittest::startTiles();
        ASSERT_EQ(groupCreate(&group), XO_OK);
        ASSERT_EQ(groupInitNew(group), XO_OK);
        csetState.group = group;
        level = group->current;
        // ringSize() is virtual and is called here, after construction, so a subclass's override
        // decides the ring size.
        ASSERT_EQ(csetUndoAllocate(ringSize()), XO_OK);
        // A selection at (-1,-1) with zero size means nothing is selected.
        csetState.selection = SelectedArea{-1, -1, 0, 0};
        csetState.currentLayer = 3;
        csetForgetLastLaidPipe();
        csetState.changeState = CSET_SAVED;
        csetState.paletteTab = 0;
        const int32_t items[CSET_TAB_COUNT] = {2, 110, 35, 188, 175, 159};
        for (int32_t t = 0; t < CSET_TAB_COUNT; ++t) csetState.items[t] = items[t];
        csetState.tileType = 0;
        csetState.bEraser = csetState.bRandomTile = 0;
        // Matches the completion light to the new level.
        csetState.light.bComplete = levelIsComplete(level);
    }
    void TearDown() override {
        // The undo ring is released and the group pointer cleared before the group itself is
        // freed.
        csetUndoRelease();
        csetState.group = nullptr;
        groupFree(group);
    }
    virtual uint32_t ringSize() { return 3; }
    void select(int32_t c, int32_t r) { csetState.selection = SelectedArea{c, r, 1, 1}; }
    Square* at(int32_t c, int32_t r) { return &level->rows[r][c]; }
    LevelGroup* group = nullptr;
    Level* level = nullptr;
};

}  // namespace csettest
