// The level pictures of the select and split dialogs: what is kept of a
// level between openings follows every change of it.
#include <cstdio>

#include "cset/cset_cmds.h"
#include "cset/cset_group.h"
#include "level/leveldraw.h"
#include "level/lvg.h"
#include "tests/cset/cset_cmd_fixture.h"
#include "tests/support/level_builder.h"
#include "xo/xoutil.h"

using namespace csettest;

namespace {

constexpr int YES = 0;

// The names of the levels whose picture on the dialog differs from one drawn
// afresh, or "" when every picture is true.
std::string stalePictures(xoguiList* list) {
    std::string stale;
    int i = 0;
    for (Level* l = groupFirstLevel(csetState.group); l; l = groupNextLevel(csetState.group, l), ++i) {
        xoguiComponent* c = xoguiListGetAt(list, i);
        BITMAP* face = c ? xoguiPictureGetBitmap(xoguiButtonGetFace(xoguiButtonFromComponent(c))) : nullptr;
        if (!face) return "no picture for " + std::string(l->name);
        BITMAP* fresh = create_bitmap_ex(bitmap_color_depth(face), face->w, face->h);
        levelDrawOverview(fresh, l);
        bool same = true;
        for (int y = 0; y < face->h && same; ++y)
            for (int x = 0; x < face->w && same; ++x) same = getpixel(face, x, y) == getpixel(fresh, x, y);
        destroy_bitmap(fresh);
        if (!same) stale += l->name;
    }
    return stale;
}

class LevelPicturesTest : public CmdFixture {
protected:
    void SetUp() override {
        CmdFixture::SetUp();
        ASSERT_EQ(csetUndoAllocate(16), XO_OK);
        dir = pkTestTempDir("csetpictures");
    }
    void TearDown() override {
        csetUndoRelease();
        pkTestRun("rm -rf '" + dir + "'");
        CmdFixture::TearDown();
    }

    // Tap at the left, exit at the right of row 5 joined by straight pipes;
    // the pipe at column 9 left out when broken.
    static void playableRow(Level* l, bool broken = false) {
        pkTestPut(l, 0, 5, 0, TILE_POCKLET_TAP);
        for (uint32_t c = 1; c + 1 < l->width; ++c)
            if (!broken || c != 9) pkTestPut(l, c, 5, 0, TILE_PIPE_LEFT_RIGHT, static_cast<int32_t>(c % 4));
        pkTestPut(l, l->width - 1, 5, 0, TILE_EXIT);
    }
    Level* level(const char* name, bool complete) {
        Level* l = add(name, name);
        playableRow(l, !complete);
        return l;
    }
    // The current level's row broken or mended as the editor does it.
    static void breakCurrent() {
        ASSERT_NE(csetEditRemoveLayer(csetCurrentLevel(), 9, 5, 0), SQUARE_NO_LAYER);
        ASSERT_FALSE(levelIsComplete(csetCurrentLevel()));
    }
    static void mendCurrent() {
        ASSERT_NE(csetEditPlaceTile(csetCurrentLevel(), 9, 5, SQUARE_NO_LAYER, TILE_PIPE_LEFT_RIGHT, 1),
                  SQUARE_NO_LAYER);
        ASSERT_TRUE(levelIsComplete(csetCurrentLevel()));
    }

    // The select dialog opened and cancelled: its stale pictures.
    std::string openSelector() {
        std::string stale = "not opened";
        boxes.levelDialogs.push_back([&](xoguiRunParams* p) {
            stale = stalePictures(p->window->children);
            chooseLevel(-1, false)(p);
        });
        int32_t answer = 0, index = 0;
        EXPECT_EQ(csetSelectLevelDialog(&answer, &index, csetState.group), XO_OK);
        return stale;
    }
    std::string openSplit() {
        std::string stale = "not opened";
        boxes.levelDialogs.push_back([&](xoguiRunParams* p) {
            stale = stalePictures(p->window->children);
            chooseLevel(-1, false)(p);
        });
        int32_t answer = 0, index = 0;
        EXPECT_EQ(csetSplitDialog(&answer, &index, csetState.group), XO_OK);
        return stale;
    }
    // Level i taken up through the select command: the stale pictures of its dialog.
    std::string takeUp(int i) {
        std::string stale = "not opened";
        boxes.levelDialogs.push_back([&, i](xoguiRunParams* p) {
            stale = stalePictures(p->window->children);
            chooseLevel(i)(p);
        });
        EXPECT_EQ(csetCmdSelectLevel(nullptr, 0, nullptr), XO_OK);
        EXPECT_EQ(csetCurrentLevel(), groupLevelAt(csetState.group, i));
        return stale;
    }
    std::string writeGroup(const char* name, std::initializer_list<bool> complete) {
        LevelGroup* g = nullptr;
        EXPECT_EQ(groupCreate(&g), XO_OK);
        EXPECT_EQ(groupDefaultTexts(g), XO_OK);
        g->groupWord = 1;
        g->extraLength = 0;
        char n = 'p';
        for (bool c : complete) {
            const char text[2] = {n++, '\0'};
            Level* l = makeLevel(text, text);
            playableRow(l, !c);
            groupAppendLevel(g, l);
        }
        g->current = groupFirstLevel(g);
        const std::string path = dir + "/" + name;
        EXPECT_EQ(lvgSave(g, path.c_str()), XO_OK);
        groupFree(g);
        return path;
    }
    static std::function<int(char*, int)> choose(const std::string& path) {
        return [path](char* buffer, int size) {
            std::snprintf(buffer, size, "%s", path.c_str());
            return 1;
        };
    }
    std::string dir;
};

}  // namespace

// The level being edited is pictured as it is now at every opening, however
// often it was pictured before, through edits, undo and redo.
TEST_F(LevelPicturesTest, TheEditedLevelShowsEachChange) {
    level("a", true);
    level("b", true);
    level("c", false);
    EXPECT_EQ(openSelector(), "");
    breakCurrent();
    EXPECT_EQ(openSelector(), "");
    EXPECT_EQ(openSplit(), "");
    ASSERT_EQ(csetCmdUndo(nullptr, 0, nullptr), XO_OK);
    ASSERT_TRUE(levelIsComplete(csetCurrentLevel()));
    EXPECT_EQ(openSelector(), "");
    ASSERT_EQ(csetCmdRedo(nullptr, 0, nullptr), XO_OK);
    ASSERT_FALSE(levelIsComplete(csetCurrentLevel()));
    EXPECT_EQ(openSelector(), "");
}

// A level pictured while another was edited, then taken up, changed and
// left for another, shows its change.
TEST_F(LevelPicturesTest, ALevelChangedWhileTakenUpShowsItOnceLeft) {
    level("a", true);
    level("b", true);
    level("c", false);
    EXPECT_EQ(openSelector(), "");
    EXPECT_EQ(takeUp(1), "");
    breakCurrent();
    EXPECT_EQ(takeUp(2), "");
    EXPECT_EQ(openSelector(), "") << "b was left broken";
    mendCurrent();
    EXPECT_EQ(takeUp(0), "");
    EXPECT_EQ(openSplit(), "") << "c was left mended";
    // Taken up again and changed back, with nothing pictured in between.
    EXPECT_EQ(takeUp(2), "");
    breakCurrent();
    EXPECT_EQ(takeUp(1), "");
    EXPECT_EQ(openSelector(), "") << "c was left broken again";
}

// Levels swapped and shuffled by dragging are pictured where they land, in
// the dialog and at the next opening.
TEST_F(LevelPicturesTest, LevelsMovedInTheDialogKeepTheirPictures) {
    level("a", true);
    level("b", false);
    level("c", true);
    level("d", false);
    level("e", true);
    EXPECT_EQ(openSelector(), "");
    boxes.levelDialogs.push_back([](xoguiRunParams* p) {
        xoguiList* list = p->window->children;
        xoguiEventInfo info{};
        info.button = 1;
        EXPECT_EQ(csetOnLevelListDragDrop(xoguiListGetAt(list, 3), xoguiListGetAt(list, 0), &info), 0);
        EXPECT_EQ(stalePictures(list), "");
        info.button = 2;
        info.x = 0;
        EXPECT_EQ(csetOnLevelListDragDrop(xoguiListGetAt(list, 0), xoguiListGetAt(list, 4), &info), 0);
        EXPECT_EQ(stalePictures(list), "");
        chooseLevel(-1, false)(p);
    });
    int32_t answer = 0, index = 0;
    EXPECT_EQ(csetSelectLevelDialog(&answer, &index, csetState.group), XO_OK);
    EXPECT_EQ(names(), "edbca");
    EXPECT_EQ(openSelector(), "");
    breakCurrent();
    EXPECT_EQ(openSelector(), "") << "a moved, then broken";
}

// New, deleted, loaded and merged levels: each one pictured as it is.
TEST_F(LevelPicturesTest, NewDeletedLoadedAndMergedLevelsArePicturedAsTheyAre) {
    level("a", true);
    level("b", false);
    level("c", true);
    EXPECT_EQ(openSelector(), "");
    EXPECT_EQ(takeUp(2), "");
    boxes.answers = {YES};
    ASSERT_EQ(csetCmdDeleteLevel(nullptr, 0, nullptr), XO_OK);
    EXPECT_EQ(names(), "ab");
    EXPECT_EQ(openSelector(), "");
    // The new level may take the memory of the one deleted.
    ASSERT_EQ(csetCmdNewLevel(nullptr, 0, nullptr), XO_OK);
    EXPECT_EQ(openSelector(), "");
    playableRow(csetCurrentLevel());
    EXPECT_EQ(openSelector(), "");

    const std::string path = writeGroup("g.lvg", {false, true, true});
    csetState.changeState = CSET_SAVED;
    fileSteps.push_back(choose(path));
    ASSERT_EQ(csetLoadOrMergeGroup(0), XO_OK);
    EXPECT_EQ(names(), "pqr");
    EXPECT_EQ(openSelector(), "");
    EXPECT_EQ(takeUp(1), "");
    breakCurrent();
    fileSteps.push_back(choose(writeGroup("h.lvg", {true, false})));
    ASSERT_EQ(csetLoadOrMergeGroup(-1), XO_OK);
    EXPECT_EQ(names(), "pqpqr");
    EXPECT_EQ(openSelector(), "");
}
