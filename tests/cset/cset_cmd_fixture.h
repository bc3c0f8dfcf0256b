// The editor's commands without a window: both GUI styles are one toolkit
// instance on a memory screen, every box is answered from a script and
// told to the test, the library dialogs and the file selector are scripted.
#pragma once
#include <allegro.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "cset/cset.h"
#include "cset/cset_boxes.h"
#include "level/levelgroup.h"
#include "shell/guistyle.h"
#include "tests/level/lvg_testtiles.h"
#include "tests/support/screen_fixture.h"
#include "xo/xogfx.h"
#include "xogui/xogui.h"
#include "xo/xoutil.h"

namespace csettest {

struct Box {
    std::string title, text;
};

// Boxes seen, and the answers still to give: the index of the button
// (0 the first); a box with no scripted answer takes its first button.
struct BoxScript {
    std::vector<Box> seen;
    std::deque<int> answers;
    int observed = 0;
    int runs = 0;  // every dialog the toolkit ran
    // The level dialogs (their first component is the level button of
    // index 0): each entry acts on the next one.
    std::deque<std::function<void(xoguiRunParams*)>> levelDialogs;
    std::function<void()> afterAnswer;  // runs as each box is answered
};
inline BoxScript boxes;

inline void observeBox(const char* title, const char* text) {
    boxes.seen.push_back(Box{title ? title : "", text ? text : ""});
    ++boxes.observed;
}

inline bool isLevelDialog(xoguiList* list) {
    xoguiComponent* c = xoguiListFirst(list);
    return c && c->type == XOGUI_TYPE_BUTTON && xoguiButtonFromComponent(c)->userValue == 0;
}

// The button of a list with that user value.
inline xoguiComponent* buttonWithValue(xoguiList* list, intptr_t value) {
    for (xoguiComponent* c = xoguiListFirst(list); c && c != list->sentinel; c = c->next)
        if (c->type == XOGUI_TYPE_BUTTON && xoguiButtonFromComponent(c)->userValue == value) return c;
    return nullptr;
}

// A level dialog step: choose the level of that index, then press the
// affirmative or the negative button.
inline std::function<void(xoguiRunParams*)> chooseLevel(int index, bool affirmative = true) {
    return [=](xoguiRunParams* p) {
        xoguiList* list = p->window->children;
        if (index >= 0) {
            EXPECT_GE(xoguiButtonActivate(xoguiButtonFromComponent(xoguiListGetAt(list, index)), p->argument, nullptr),
                      0);
        }
        list->lastActivated = buttonWithValue(list, affirmative ? XOGUI_ID_AFFIRMATIVE : XOGUI_ID_NEGATIVE);
    };
}

inline xoError answerBox(xoguiRunParams* params) {
    xoguiWindow* w = params->window;
    ++boxes.runs;
    if (isLevelDialog(w->children)) {
        EXPECT_FALSE(boxes.levelDialogs.empty());
        if (!boxes.levelDialogs.empty()) {
            auto step = boxes.levelDialogs.front();
            boxes.levelDialogs.pop_front();
            step(params);
        }
        return XO_OK;
    }
    int want = 0;
    if (!boxes.answers.empty()) {
        want = boxes.answers.front();
        boxes.answers.pop_front();
    }
    xoguiList* list = w->children;
    list->lastActivated = nullptr;
    for (xoguiComponent* c = xoguiListFirst(list); c && c != list->sentinel; c = c->next)
        if (c->type == XOGUI_TYPE_BUTTON && want-- == 0) {
            list->lastActivated = c;
            break;
        }
    if (boxes.afterAnswer) boxes.afterAnswer();
    return XO_OK;
}

// The library dialog loop: each step may edit the dialog and answers with
// the object that closed it (1 OK, 2 Cancel).
inline std::deque<std::function<int(DIALOG*)>> dialogSteps;
inline int dialogRuns = 0;
inline int scriptedPopup(DIALOG* dialog, int) {
    ++dialogRuns;
    if (dialogSteps.empty()) return 2;
    auto step = dialogSteps.front();
    dialogSteps.pop_front();
    return step(dialog);
}

// The file selector: each step fills the path and answers 1 chosen, 0 cancelled.
inline std::deque<std::function<int(char*, int)>> fileSteps;
inline std::vector<std::string> fileMessages;
inline int scriptedFileSelect(const char* message, char* path, const char*, int size, int, int) {
    fileMessages.push_back(message ? message : "");
    if (fileSteps.empty()) return 0;
    auto step = fileSteps.front();
    fileSteps.pop_front();
    return step(path, size);
}

inline void setEdit(DIALOG* d, int object, const char* text) {
    std::strncpy(static_cast<char*>(d[object].dp), text, d[object].d1);
    static_cast<char*>(d[object].dp)[d[object].d1] = '\0';
}

inline Level* makeLevel(const char* name, const char* password = "") {
    Level* l = nullptr;
    EXPECT_EQ(levelCreate(&l), XO_OK);
    EXPECT_EQ(levelInitDefaults(l), XO_OK);
    xoStrReplace(&l->name, name);
    xoStrReplace(&l->password, password);
    return l;
}

class CmdFixture : public AllegroScreenFixture {
protected:
    xoguiInstance* gui = nullptr;
    BITMAP* screenBmp = nullptr;

    void SetUp() override {
        AllegroScreenFixture::SetUp();
        lvgtest::installTiles();
        screenBmp = create_bitmap_ex(8, 640, 480);
        ASSERT_GE(xoguiInstanceCreate(&gui), 0);
        xoguiSetTarget(gui, screenBmp);
        xoguiSetFont(gui, font);
        xoguiSetRunDialogHook(gui, answerBox);
        ASSERT_GE(xoguiRegisterErrors(), 0);
        guiStyleNormal = guiStyleError = gui;
        boxes = BoxScript{};
        csetSetBoxObserver(observeBox);
        dialogSteps.clear();
        dialogRuns = 0;
        guiSetPopupDialogFn(scriptedPopup);
        fileSteps.clear();
        fileMessages.clear();
        guiSetFileSelectFn(scriptedFileSelect);
        std::memset(&csetState, 0, sizeof csetState);
        ASSERT_EQ(groupCreate(&csetState.group), XO_OK);
        ASSERT_EQ(groupDefaultTexts(csetState.group), XO_OK);
        csetState.group->groupWord = 1;
        csetState.group->extraLength = 0;
        csetState.changeState = CSET_SAVED;
        csetState.selection = SelectedArea{-1, -1, 0, 0};
        std::strcpy(csetState.fileName, "levels/");
    }

    void TearDown() override {
        guiSetPopupDialogFn(nullptr);
        guiSetFileSelectFn(nullptr);
        csetSetBoxObserver(nullptr);
        groupFree(csetState.group);
        csetState.group = nullptr;
        guiStyleNormal = guiStyleError = nullptr;
        xoguiInstanceFree(gui);
        destroy_bitmap(screenBmp);
        AllegroScreenFixture::TearDown();
    }

    Level* add(const char* name, const char* password = "") {
        Level* l = makeLevel(name, password);
        groupAppendLevel(csetState.group, l);
        if (!csetState.group->current) csetState.group->current = l;
        return l;
    }
    std::string names() const {
        std::string s;
        for (Level* l = groupFirstLevel(csetState.group); l; l = groupNextLevel(csetState.group, l)) s += l->name;
        return s;
    }
    std::vector<std::string> titles() const {
        std::vector<std::string> t;
        for (const Box& b : boxes.seen) t.push_back(b.title);
        return t;
    }
};

}  // namespace csettest
