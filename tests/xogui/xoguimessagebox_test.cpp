// Message boxes and their answers.
#include <functional>
#include <string>

#include "tests/xogui/xogui_fixture.h"

using namespace guitest;

namespace {

// What the scripted dialog loop does before each of its polls; false ends
// the dialog without a button, as the close request would.
struct Script {
    // Called before each poll with the window and the step number; returning false ends the dialog
    // with no answer.
    std::function<bool(xoguiWindow*, int step)> step;
    int runs = 0;
    xoRect rect{};
    int steps = 0;
};
Script script;
// Points at the fixture's raw input, so the free functions below can write input for the next
// poll.
xoInputRaw* scriptRaw = nullptr;

// Set as the run-dialog hook. It runs the same frame order as ButtonTest::frame, for at most 50
// steps so a script that never answers still ends. It stops early when a component that closes the
// dialog was activated.
xoError scriptedRunDialog(xoguiRunParams* params) {
    xoguiWindow* w = params->window;
    xoguiInstance* in = w->base->instance;
    ++script.runs;
    xoguiCancelDrag(in);
    xoguiWindowOpen(w);
    // Records where the open window sits, for the layout checks.
    xoguiWindowGetRect(w, &script.rect);
    for (script.steps = 0; script.steps < 50; ++script.steps) {
        if (!script.step(w, script.steps)) break;
        xoPollInput();
        xoguiDragUpdate(in);
        xoguiComponent* activated = nullptr;
        xoError r = xoguiWindowUpdate(w, &activated, params->argument, 1);
        if (r < 0) return r;
        xoguiDragEnd(in);
        xoguiWindowDraw(w);
        if (activated && activated->closesDialog) break;
    }
    // Closes any open tooltips of the window's children before closing the window.
    if (w->children) xoguiListCloseTooltips(w->children);
    xoguiWindowClose(w);
    return XO_OK;
}

enum Way { ENTER, ENTER_PAD_CTRL, ESC, CLICK_0, CLICK_1, CLICK_2, NOTHING };

// Builds a script that answers a box the given way.
std::function<bool(xoguiWindow*, int)> answer(Way way) {
    // Each step starts from no keys, no buttons and the pointer at 0,0, so only this step's input
    // holds.
    return [way](xoguiWindow* w, int step) {
        xoInputRaw& raw = *scriptRaw;
        std::memset(raw.key, 0, sizeof raw.key);
        raw.buttons = 0;
        raw.x = raw.y = 0;
        if (step == 0) return true;  // one quiet frame first
        switch (way) {
            case ENTER: raw.key[KEY_ENTER] = 1; break;
            case ENTER_PAD_CTRL:
                raw.key[KEY_ENTER_PAD] = 1;
                raw.key[KEY_LCONTROL] = 1;
                break;
            case ESC: raw.key[KEY_ESC] = 1; break;
            case CLICK_0:
            case CLICK_1:
            case CLICK_2: {
                // CLICK_n picks the nth button among the window's children. Shortcuts and other
                // types are skipped, and a missing button ends the dialog with no answer.
                int n = way - CLICK_0;
                xoguiComponent* b = nullptr;
                for (xoguiComponent* c = xoguiListFirst(w->children); c && c != w->children->sentinel; c = c->next)
                    if (c->type == XOGUI_TYPE_BUTTON && n-- == 0) {
                        b = c;
                        break;
                    }
                if (!b) return false;
                centreOf(b, &raw.x, &raw.y);
                // Presses on step 1 and releases from step 2 on, over the button's centre.
                raw.buttons = step == 1 ? 1 : 0;
                break;
            }
            case NOTHING: return false;
        }
        return true;
    };
}

class MessageBoxTest : public GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        // Gives the scripts this test's raw input and installs the scripted loop in place of the
        // real one.
        scriptRaw = &raw;
        script = Script{};
        xoguiSetRunDialogHook(gui, scriptedRunDialog);
        ASSERT_GE(xoguiRegisterErrors(), 0);
    }
};

}  // namespace

TEST_F(MessageBoxTest, AnswersOfEveryKind) {
    enum Kind { OK_CANCEL, YES_NO, CONTINUE_ABORT, YES_NO_CANCEL };
    struct Row {
        Kind kind;
        Way way;
        int32_t result;
    } table[] = {
        {OK_CANCEL, ENTER, -1},
        {OK_CANCEL, ESC, 0},
        {OK_CANCEL, CLICK_0, -1},
        {OK_CANCEL, CLICK_1, 0},
        {OK_CANCEL, NOTHING, 0},
        {YES_NO, ENTER_PAD_CTRL, -1},
        {YES_NO, ESC, 0},
        {YES_NO, CLICK_1, 0},
        {YES_NO, NOTHING, 0},
        {CONTINUE_ABORT, CLICK_0, -1},
        {CONTINUE_ABORT, ESC, 0},
        {YES_NO_CANCEL, ENTER, XOGUI_ID_AFFIRMATIVE},
        {YES_NO_CANCEL, CLICK_1, XOGUI_ID_MIDDLE},
        {YES_NO_CANCEL, CLICK_2, XOGUI_ID_NEGATIVE},
        {YES_NO_CANCEL, ESC, XOGUI_ID_NEGATIVE},
        {YES_NO_CANCEL, NOTHING, XOGUI_ID_NEGATIVE},
    };
    for (const Row& row : table) {
        script.step = answer(row.way);
        int32_t result = 0;
        switch (row.kind) {
            case OK_CANCEL: result = xoguiMessageBoxOkCancel(gui, nullptr, 0x10000, "Sure %d?", 1); break;
            case YES_NO: result = xoguiMessageBoxYesNo(gui, "Q", 0x90000, "Sure?"); break;
            case CONTINUE_ABORT: result = xoguiMessageBoxContinueAbort(gui, nullptr, 0x150000, "%s", "Go on?"); break;
            case YES_NO_CANCEL: result = xoguiMessageBoxYesNoCancel(gui, nullptr, 0x10000, "Save?"); break;
        }
        EXPECT_EQ(result, row.result) << "kind " << row.kind << " way " << row.way;
    }
    // One dialog run per row.
    EXPECT_EQ(script.runs, static_cast<int>(sizeof table / sizeof table[0]));
}

TEST_F(MessageBoxTest, OneButtonBoxEndsOnEnter) {
    script.step = answer(ENTER);
    xoguiMessageBox(gui, "Oh sugar!", "Houston, we have a problem!", 0x150000, "%s", "text");
    EXPECT_EQ(script.runs, 1);
    // Step 0 is quiet and Enter on step 1 closes the box, which breaks before the count goes up,
    // so steps is 1.
    EXPECT_EQ(script.steps, 1);
    // Centred on the screen.
    EXPECT_EQ(script.rect.x, (640 - script.rect.w) / 2);
    EXPECT_EQ(script.rect.y, (480 - script.rect.h) / 2);
}

TEST_F(MessageBoxTest, MiddleButtonHasNoKey) {
    // Keys other than Enter and Esc leave a Yes/No/Cancel box open.
    script.step = [](xoguiWindow*, int step) {
        // Toggles N on and off each step. Step 6 returns false, so the box closes after 6 steps
        // with no answer.
        std::memset(scriptRaw->key, 0, sizeof scriptRaw->key);
        scriptRaw->key[KEY_N] = step % 2;
        return step < 6;
    };
    EXPECT_EQ(xoguiMessageBoxYesNoCancel(gui, nullptr, 0x10000, "Save?"), XOGUI_ID_NEGATIVE);
    EXPECT_EQ(script.steps, 6);
}

TEST_F(MessageBoxTest, TitleAddsOneTitleBarHeight) {
    script.step = answer(ENTER);
    xoguiMessageBox(gui, "OK", nullptr, 0x10000, "Paused");
    int32_t plain = script.rect.h;
    xoguiMessageBox(gui, "OK", "Game Paused", 0x10000, "Paused");
    // A title makes the box one text height plus 2 taller.
    EXPECT_EQ(script.rect.h, plain + text_height(font) + 2);
}

TEST_F(MessageBoxTest, LongTextIsCut) {
    script.step = answer(ENTER);
    std::string text(17000, 'a');
    xoguiMessageBox(gui, "OK", nullptr, 0x10000, "%s", text.c_str());
    // 16383 characters at 75 a line (606 pixels of 8) make 219 lines, but
    // the box stops at the screen's height: 51 lines of 8 and 72 around them.
    EXPECT_EQ(script.rect.h, 51 * 8 + 22 + 50);
    // Not below the centred position and never above the top of the screen.
    EXPECT_LE(script.rect.y, 0 + (480 - script.rect.h) / 2);
    EXPECT_GE(script.rect.y, 0);
}

TEST_F(MessageBoxTest, BoxThatCannotBeBuiltGoesToStandardError) {
    // With no font the box cannot be built, so the text goes to standard error, with the title and
    // ": " in front when there is one.
    xoguiSetFont(gui, nullptr);
    script.step = answer(ENTER);
    std::string text(17000, 'b');
    ::testing::internal::CaptureStderr();
    int32_t two = xoguiMessageBoxYesNo(gui, "Title", 0x10000, "%s", text.c_str());
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(two, 0);
    // The printed text is cut to 16383 characters, and the two-button box answers 0.
    EXPECT_EQ(err, "Title: " + std::string(16383, 'b') + "\n");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(xoguiMessageBoxYesNoCancel(gui, nullptr, 0x10000, "%d%%", 5), XOGUI_ID_NEGATIVE);
    // With no title only the formatted text is printed.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "5%\n");
    ::testing::internal::CaptureStderr();
    // A null instance also prints instead of showing a box, and the scripted loop never runs.
    xoguiMessageBox(nullptr, "OK", "No style", 0x10000, "%s", "yet");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "No style: yet\n");
    EXPECT_EQ(script.runs, 0);
}

TEST_F(MessageBoxTest, ErrorTextsAreRegistered) {
    EXPECT_STREQ(xoGetErrorString(XOGUI_ERR_BAD_BUTTON_MESSAGE), "XOGUI: Bad button-message.");
    EXPECT_STREQ(xoGetErrorString(XOGUI_ERR_NOT_INITIALISED),
                 "XOGUI: A required component of XOGUI was not initialised.");
    // A second registration reports XO_ERR_EXISTS.
    EXPECT_EQ(xoguiRegisterErrors(), XO_ERR_EXISTS);
}

TEST_F(MessageBoxTest, ButtonRows) {
    xoguiList list{};
    ASSERT_GE(xoguiListInit(&list, gui), 0);
    // Three buttons at 5,7 and a key shortcut for each, six components in all.
    ASSERT_GE(xoguiAddButtonRow3(&list, 5, 7, "Yes", "No", "Cancel", nullptr, nullptr), 0);
    ASSERT_EQ(xoguiListCount(&list), 6);
    // Left edges from widths 68 ("Yes") and 60 ("No"), with 10 pixels between buttons.
    int32_t xs[] = {5, 5 + 68 + 10, 5 + 68 + 10 + 60 + 10};
    intptr_t ids[] = {XOGUI_ID_AFFIRMATIVE, XOGUI_ID_MIDDLE, XOGUI_ID_NEGATIVE};
    int n = 0;
    int keys = 0;
    for (xoguiComponent* c = xoguiListFirst(&list); c != list.sentinel; c = c->next) {
        if (c->type == XOGUI_TYPE_KEYSHORTCUT) {
            xoguiKeyShortcut* k = xoguiKeyShortcutFromComponent(c);
            EXPECT_EQ(k->modifierMask, 0x1F);
            EXPECT_EQ(k->triggerMode, 3);
            ++keys;
            continue;
        }
        xoguiButton* b = xoguiButtonFromComponent(c);
        EXPECT_EQ(c->rect->x, xs[n]);
        EXPECT_EQ(c->rect->y, 7);
        EXPECT_EQ(b->userValue, ids[n]);
        // Every row button closes the dialog, which the scripted loop checks to stop.
        EXPECT_EQ(c->closesDialog, 1);
        ++n;
    }
    EXPECT_EQ(n, 3);
    EXPECT_EQ(keys, 3);
    xoguiListDestroy(&list);
}
