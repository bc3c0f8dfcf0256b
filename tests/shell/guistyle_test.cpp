// The GUI styles and their schemes.
#include <cstring>
#include <vector>

#include "shell/display.h"
#include "shell/settings.h"
#include "tests/xogui/gui_screen_fixture.h"

using namespace guiscreen;

namespace {

// Gathers the eleven colours in a fixed order, so whole schemes can be compared as one vector.
std::vector<int32_t> coloursOf(const xoguiInstance* s) {
    return {s->colourControlsMedium,    s->colourControlsLight,  s->colourControlsDark, s->colourControlsLightVery,
            s->colourControlsDarkVery,  s->colourDialogBodyText, s->colourTitleBar,     s->colourTitleBarText,
            s->colourTooltipBackground, s->colourTooltipBorder,  s->colourTooltipText};
}

class GuiStyleTest : public GuiScreenFixture {};

int popupResult;
int popupFocus;
// Stands in for the library popup: it records the focus it was given and returns the scripted
// closing object.
int scriptedPopup(DIALOG*, int focus) {
    popupFocus = focus;
    return popupResult;
}
// Stands in for the file selector: it writes the message plus ".lvg" into path, cut to size, and
// reports success.
int scriptedFileSelect(const char* message, char* path, const char*, int size, int, int) {
    std::snprintf(path, static_cast<size_t>(size), "%s.lvg", message);
    return 1;
}

// The list of the file selector frames its chosen row with a dotted line on
// the row's first and last lines: what a name drawn there puts on those.
int frameLinePixels = -1;
// Runs as the file selector, so font is whatever guiFileSelect has set. It draws a sample with
// tall and low glyphs on a row one text height high, background 1, and counts the pixels that
// reach the row's top or bottom line.
int rowSelect(const char*, char*, const char*, int, int, int) {
    const int h = text_height(font);
    BITMAP* row = create_bitmap_ex(8, 200, h);
    clear_to_color(row, 1);
    textout_ex(row, font, "Ag_|ypj", 0, 0, 2, 1);
    frameLinePixels = 0;
    for (int x = 0; x < row->w; ++x) frameLinePixels += (getpixel(row, x, 0) != 1) + (getpixel(row, x, h - 1) != 1);
    destroy_bitmap(row);
    return 0;
}

}  // namespace

TEST_F(GuiStyleTest, FileSelectorNamesStayInsideTheChosenRowsFrame) {
    FONT* own = font;
    guiSetFileSelectFn(rowSelect);
    char path[64] = "";
    // guiFileSelect calls rowSelect with the font it uses for names. Zero pixels on the frame
    // lines means names stay clear of the dotted frame.
    guiFileSelect("group", path, "LVG", sizeof path, 300, 200);
    guiSetFileSelectFn(nullptr);
    EXPECT_EQ(frameLinePixels, 0);
    EXPECT_EQ(font, own) << "the font is put back";
    // The same name in the font itself does reach those lines.
    rowSelect(nullptr, nullptr, nullptr, 0, 0, 0);
    EXPECT_GT(frameLinePixels, 0);
}

TEST_F(GuiStyleTest, InitGivesGameSchemeAndSettings) {
    EXPECT_EQ(coloursOf(guiStyleNormal), (std::vector<int32_t>{134, 131, 137, 129, 139, 4, 6, 1, 162, 4, 4}));
    EXPECT_EQ(coloursOf(guiStyleError), (std::vector<int32_t>{20, 19, 21, 18, 22, 7, 164, 4, 7, 20, 20}));
    for (xoguiInstance* s : {guiStyleError, guiStyleNormal}) {
        EXPECT_EQ(s->tooltipDelay, tooltiptimetodisplay);
        // tooltipsEnabled is -1 when enabletooltips is set and 0 otherwise.
        EXPECT_EQ(s->tooltipsEnabled, enabletooltips ? -1 : 0);
        EXPECT_EQ(s->runDialogHook, guiRunDialog);
        EXPECT_EQ(s->openWindowHook, guiOnWindowOpened);
        EXPECT_EQ(s->closeWindowHook, guiOnWindowClosed);
    }
    // The library's own dialog colours follow the normal scheme: body text 4, medium 134 and very
    // light 129.
    EXPECT_EQ(gui_fg_color, 4);
    EXPECT_EQ(gui_bg_color, 134);
    EXPECT_EQ(gui_mg_color, 129);
}

TEST_F(GuiStyleTest, SchemesSwitchBackExactly) {
    auto normal = coloursOf(guiStyleNormal);
    auto error = coloursOf(guiStyleError);
    // Frontend colours replace both schemes and the library's foreground. Applying the game
    // colours afterwards must give back exactly the values saved above.
    guiApplyFrontendColours();
    EXPECT_EQ(coloursOf(guiStyleNormal), (std::vector<int32_t>{10, 32, 37, 33, 11, 1, 30, 25, 35, 1, 1}));
    EXPECT_EQ(coloursOf(guiStyleError), (std::vector<int32_t>{20, 13, 11, 9, 22, 1, 6, 4, 31, 14, 14}));
    EXPECT_EQ(gui_fg_color, 1);
    guiApplyGameColours();
    EXPECT_EQ(coloursOf(guiStyleNormal), normal);
    EXPECT_EQ(coloursOf(guiStyleError), error);
}

TEST_F(GuiStyleTest, ShutdownEmptiesStyles) {
    // After shutdown both style pointers are null. Errors and the GUI are then brought up again,
    // and guiInit must succeed.
    guiShutdown();
    EXPECT_EQ(guiStyleNormal, nullptr);
    EXPECT_EQ(guiStyleError, nullptr);
    xoShutdownErrors();
    xoInitErrors();
    ASSERT_GE(guiInit(), 0);
}

TEST_F(GuiStyleTest, RememberingWindowReachesEveryPage) {
    // With three pages, opening takes one frame per page, 3 in all, and closing takes three more,
    // 6 since before. Each page shows the window's medium colour at (110, 110) while open and the
    // backdrop after closing.
    usePages(3);
    xoguiWindow* w = nullptr;
    ASSERT_GE(xoguiWindowCreateBlank(&w, nullptr, guiStyleNormal, 100, 100, 40, 30, XOGUI_WINDOW_REMEMBER_BACKGROUND),
              0);
    int before = fake.frames;
    xoguiWindowOpen(w);
    EXPECT_EQ(fake.frames - before, 3);
    for (BITMAP* p : fake.pages) EXPECT_EQ(getpixel(p, 110, 110), guiStyleNormal->colourControlsMedium);
    xoguiWindowClose(w);
    EXPECT_EQ(fake.frames - before, 6);
    for (BITMAP* p : fake.pages) EXPECT_EQ(getpixel(p, 110, 110), BACKDROP);
    xoguiWindowFree(w);
}

TEST_F(GuiStyleTest, LibraryDialogColoursAndAnswers) {
    DIALOG dialog[] = {
        {d_box_proc, 0, 0, 100, 50, 5, 6, 0, 0, 0, 0, nullptr, nullptr, nullptr},
        {d_button_proc, 10, 10, 40, 16, 7, 8, 0, D_EXIT, 0, 0, const_cast<char*>("OK"), nullptr, nullptr},
        {nullptr, 0, 0, 0, 0, 9, 9, 0, 0, 0, 0, nullptr, nullptr, nullptr},
    };
    PALETTE pal;
    std::memset(pal, 0, sizeof pal);
    pal[5].r = 63;
    pal[6].g = 63;
    // Converting at 16 bits turns palette indices into colours. Entry 5 has red 63, and 63 x 4 =
    // 252, so fg becomes makecol_depth(16, 252, 0, 0); entry 6 gives the green bg. The terminating
    // row, with no proc, keeps 9.
    set_color_depth(16);
    guiConvertDialogColours(dialog, pal);
    set_color_depth(8);
    EXPECT_EQ(dialog[0].fg, makecol_depth(16, 252, 0, 0));
    EXPECT_EQ(dialog[0].bg, makecol_depth(16, 0, 252, 0));
    EXPECT_EQ(dialog[2].fg, 9);
    dialog[1].fg = 7;
    guiConvertDialogColours(dialog, pal);  // at 8 bits an index stays itself
    EXPECT_EQ(dialog[1].fg, 7);

    guiSetPopupDialogFn(scriptedPopup);
    // Only closing through object 1, the OK button, answers affirmative; 0, 2 and -1 answer
    // negative. The focus passed on is 1 in every row.
    struct Row {
        int closer;
        int32_t answer;
    } table[] = {{1, XOGUI_ID_AFFIRMATIVE}, {0, XOGUI_ID_NEGATIVE}, {2, XOGUI_ID_NEGATIVE}, {-1, XOGUI_ID_NEGATIVE}};
    for (const Row& row : table) {
        popupResult = row.closer;
        EXPECT_EQ(guiPopupAllegroDialog(dialog, 1), row.answer) << row.closer;
        EXPECT_EQ(popupFocus, 1);
    }
    guiSetPopupDialogFn(nullptr);

    guiSetFileSelectFn(scriptedFileSelect);
    char path[64] = "";
    EXPECT_EQ(guiFileSelect("group", path, "LVG", sizeof path, 300, 200), 1);
    EXPECT_STREQ(path, "group.lvg");
    guiSetFileSelectFn(nullptr);
}
