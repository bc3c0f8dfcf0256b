// The editor stage and screen over the fake display of the GUI tests: the
// real tiles and editor datafile, scripted input, every box answered by its
// first button and recorded.
#pragma once
#include <allegro.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "cset/cset.h"
#include "cset/cset_boxes.h"
#include "cset/cset_cmds.h"
#include "cset/cset_gui.h"
#include "level/redrawgrid.h"
#include "shell/colourmap.h"
#include "shell/display.h"
#include "shell/globaldata.h"
#include "shell/screen.h"
#include "tests/level/edit_fixture.h"
#include "tests/xogui/gui_screen_fixture.h"
#include "xo/xoinput.h"

namespace csetscreen {

struct SeenBox {
    std::string title, text;
};
inline std::vector<SeenBox> seenBoxes;
inline void observe(const char* title, const char* text) {
    seenBoxes.push_back(SeenBox{title ? title : "", text ? text : ""});
}
inline int dialogsRun = 0;
inline xoError answerFirst(xoguiRunParams* p) {
    ++dialogsRun;
    xoguiList* list = p->window->children;
    list->lastActivated = nullptr;
    for (xoguiComponent* c = xoguiListFirst(list); c && c != list->sentinel; c = c->next)
        if (c->type == XOGUI_TYPE_BUTTON) {
            list->lastActivated = c;
            break;
        }
    return XO_OK;
}

// Global data and the recolour map, once for the test program.
inline void startDrawing() {
    static bool done = false;
    if (done) return;
    ASSERT_EQ(globalDataLoad(), XO_OK);
    std::memcpy(displayPaletteGlobal, globalDataFile[GLOBALDATA_PALETTE].dat, sizeof(PALETTE));
    static PALETTE pal;
    std::memcpy(pal, displayPaletteGlobal, sizeof pal);
    displayRebuildRecolourMap(pal);
    done = true;
}

class EditorScreenTest : public guiscreen::GuiScreenFixture {
protected:
    ScreenNode node{};

    void SetUp() override {
        GuiScreenFixture::SetUp();
        edittest::startTiles();
        startDrawing();
        displayDrawTarget = guiscreen::fake.pages[0];
        displayPageIndex = 0;
        ASSERT_GE(redrawGridInit(), 0);
        seenBoxes.clear();
        dialogsRun = 0;
        csetSetBoxObserver(observe);
        for (xoguiInstance* s : {guiStyleError, guiStyleNormal}) xoguiSetRunDialogHook(s, answerFirst);
        ASSERT_EQ(csetInit(), XO_OK);
        node.ops = &csetScreenOps;
        screenStackTop = &node;
        ASSERT_EQ(csetScreenEnter(&node), XO_OK);
    }
    void TearDown() override {
        csetScreenLeave(&node);
        screenStackTop = nullptr;
        csetShutdown();
        csetSetBoxObserver(nullptr);
        redrawGridShutdown();
        GuiScreenFixture::TearDown();
    }
    // One frame of input: poll, then the screen's update.
    xoError step(int x, int y, int buttons) {
        pointer(x, y, buttons);
        xoPollInput();
        return csetScreenUpdate(&node, 1);
    }
    // The screen position of a square's middle (the view starts at 0, 0).
    static int sx(int column) { return column * 32 + 16; }
    static int sy(int row) { return row * 32 + 16; }
    Level* level() { return csetCurrentLevel(); }
};

}  // namespace csetscreen
