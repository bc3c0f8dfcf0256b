// Every text of the GUI styles and of the library dialogs stands out at
// least 4.5:1 from what lies under it, in the palette it is shown with.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <tuple>
#include <string>

#include "cset/cset_info_dialog.h"
#include "frontend/frontend.h"
#include "frontend/prelevel.h"
#include "shell/globaldata.h"
#include "shell/settings.h"
#include "tests/support/allegro_env.h"

namespace {

double luminance(const RGB& c) {
    auto lin = [](int v6) {
        double v = _rgb_scale_6[v6] / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}

// Ratio of the lighter luminance to the darker, each plus 0.05, so the order of a and b does not
// matter. It runs from 1 for equal colours to 21 for black on white (1.05 / 0.05), and the tests
// want at least 4.5.
double contrast(const RGB* pal, int a, int b) {
    double la = luminance(pal[a]), lb = luminance(pal[b]);
    if (la < lb) std::swap(la, lb);
    return (la + 0.05) / (lb + 0.05);
}

class TextContrast : public ::testing::Test {
protected:
    PALETTE game, front;
    // Both palettes are copied out of the game's own datafiles, so the checks use the colours
    // actually shown. Copying lets each datafile be unloaded at once. A failed ASSERT ends SetUp
    // and fails the test.
    void SetUp() override {
        pkTestStartAllegro();
        settingsRestoreDefaults();
        for (auto [name, object, out] : {std::tuple{"pkglobal.dat", GLOBALDATA_PALETTE, &game},
                                         std::tuple{"pkfront.dat", FRONTDATA_PALETTE, &front}}) {
            DATAFILE* d = load_datafile((pkTestGameDir() + "/datfiles/" + name).c_str());
            ASSERT_NE(d, nullptr) << name;
            std::memcpy(*out, d[object].dat, sizeof(PALETTE));
            unload_datafile(d);
        }
    }
};

TEST_F(TextContrast, GuiStylesInTheirPalettes) {
    struct Scheme {
        const char* name;
        const RGB* pal;
        int32_t body, text, title, titleText, tip, tipText;
    } schemes[] = {
        {"game", game, guigamecolourcontrolsmedium, guigamecolourdialogbodytext, guigamecolourtitlebar,
         guigamecolourtitlebartext, guigamecolourtooltipbackground, guigamecolourtooltiptext},
        {"game error", game, guierrorgamecolourcontrolsmedium, guierrorgamecolourdialogbodytext,
         guierrorgamecolourtitlebar, guierrorgamecolourtitlebartext, guierrorgamecolourtooltipbackground,
         guierrorgamecolourtooltiptext},
        {"front end", front, guifrontendcolourcontrolsmedium, guifrontendcolourdialogbodytext,
         guifrontendcolourtitlebar, guifrontendcolourtitlebartext, guifrontendcolourtooltipbackground,
         guifrontendcolourtooltiptext},
        {"front-end error", front, guierrorfrontendcolourcontrolsmedium, guierrorfrontendcolourdialogbodytext,
         guierrorfrontendcolourtitlebar, guierrorfrontendcolourtitlebartext, guierrorfrontendcolourtooltipbackground,
         guierrorfrontendcolourtooltiptext},
    };
    // For each of the four schemes: body text on the medium control colour, title text on the
    // title bar, and tooltip text on the tooltip background.
    for (const Scheme& s : schemes) {
        EXPECT_GE(contrast(s.pal, s.text, s.body), 4.5) << s.name << " body text";
        EXPECT_GE(contrast(s.pal, s.titleText, s.title), 4.5) << s.name << " title";
        EXPECT_GE(contrast(s.pal, s.tipText, s.tip), 4.5) << s.name << " tooltip";
    }
}

// Each object that writes text: its colour against the background it fills
// under the text.
TEST_F(TextContrast, LibraryDialogsInTheirPalettes) {
    struct Dialog {
        const char* name;
        DIALOG* d;
        const RGB* pal;
    } dialogs[] = {
        {"play group", playGroupDialog, front},        {"pre-level", preLevelDialog, front},
        {"information", csetInfoDialog, game},         {"add borders", csetBordersDialog, game},
        {"password", csetPasswordDialogObjects, game},
    };
    // This runs before fg and bg are read, so the checks see the colours the dialogs are shown
    // with.
    groupPlayConvertDialogColours(front);  // 8 bits: indices stay themselves
    for (const Dialog& g : dialogs) {
        // Object 0 is skipped, and the walk ends at the first object with no proc, which closes an
        // Allegro dialog array.
        for (DIALOG* o = g.d + 1; o->proc; ++o) {
            // Only these procs draw text with fg over bg; objects of any other proc are not
            // checked.
            const bool writes = o->proc == d_text_proc || o->proc == d_ctext_proc || o->proc == d_rtext_proc ||
                                o->proc == d_button_proc || o->proc == d_edit_proc || o->proc == d_textbox_proc;
            if (!writes) continue;
            // The object's index within its dialog, used in the failure message.
            const int n = static_cast<int>(o - g.d);
            EXPECT_GE(contrast(g.pal, o->fg, o->bg), 4.5) << g.name << " object " << n;
        }
    }
}

}  // namespace
