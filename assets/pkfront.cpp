// pkfront.dat: palettes and pictures of the title screen, the interlude
// palette, the group-finished and credits pictures and the credits text.
#include "assets/asset_writer.h"
#include "assets/pkfront_art.h"

namespace {

// Destroys each bitmap straight after addBitmap, so no drawn picture outlives its own entry.
void addAndFree(AssetWriter& out, BITMAP* b, const PALETTE pal, const char* name) {
    out.addBitmap(b, pal, name);
    destroy_bitmap(b);
}

// name is the entry name and label the drawn text; w and h are the size of one look, making the
// strip w by 3h, and scale is the text enlargement.
struct StripSpec {
    const char* name;
    const char* label;
    int w, h, scale;
};

// Sizes fit the button offsets on their boards.
const StripSpec MAIN_STRIPS[] = {
    {"btn_play", "PLAY", 97, 34, 3},        {"btn_cset", "EDITOR", 112, 32, 2}, {"btn_settings", "SETUP", 88, 30, 2},
    {"btn_credits", "CREDITS", 104, 26, 2}, {"btn_about", "ABOUT", 74, 26, 2},  {"btn_help", "HELP", 90, 32, 2},
    {"btn_exit", "EXIT", 78, 32, 2},
};
const StripSpec PLAY_STRIPS[] = {
    {"btn_back", "BACK", 68, 30, 2},         {"btn_easy", "EASY", 96, 26, 2},        {"btn_nice", "NICE", 84, 36, 2},
    {"btn_ohmy", "OHMY", 74, 32, 2},         {"btn_aaaargh", "AAARGH!", 104, 34, 2}, {"btn_logic", "LOGIC", 186, 30, 3},
    {"btn_loadown", "LOAD OWN", 146, 38, 2},
};

void makePkfront(AssetWriter& out) {
    PALETTE pal, inter;
    frontMakePalette(pal);
    frontMakeInterludePalette(inter);
    // Entries are added in call order; everything up to thrown_duck uses the front-end palette,
    // and the interlude palette is added just before the two pictures drawn in it.
    out.addPalette(pal, "palette");
    addAndFree(out, frontDrawBackground(), pal, "background");
    addAndFree(out, frontDrawLogo(), pal, "logo");
    addAndFree(out, frontDrawTitleBoard(), pal, "board_title");
    addAndFree(out, frontDrawMakerBoard(), pal, "board_maker");
    addAndFree(out, frontDrawBackBoard(), pal, "board_back");
    // Names run from plank1 to plank4; the temporary string lasts to the end of the full
    // expression, so c_str stays valid through the addAndFree call.
    for (int n = 1; n <= 4; ++n) addAndFree(out, frontDrawPlank(n), pal, ("plank" + std::to_string(n)).c_str());
    addAndFree(out, frontDrawCover(), pal, "cover");
    for (const StripSpec& s : MAIN_STRIPS) addAndFree(out, frontDrawStrip(s.label, s.w, s.h, s.scale), pal, s.name);
    addAndFree(out, frontDrawCaption(), pal, "caption");
    for (const StripSpec& s : PLAY_STRIPS) addAndFree(out, frontDrawStrip(s.label, s.w, s.h, s.scale), pal, s.name);
    addAndFree(out, frontDrawSuperPocklet(), pal, "superpocklet");
    addAndFree(out, frontDrawSuperDuck(), pal, "superduck");
    addAndFree(out, frontDrawThrownEgg(false), pal, "thrown_pocklet");
    addAndFree(out, frontDrawThrownEgg(true), pal, "thrown_duck");
    out.addPalette(inter, "palette_interlude");
    addAndFree(out, frontDrawGroupFinished(), inter, "groupfinished");
    addAndFree(out, frontDrawCreditsPicture(), inter, "credits");
    out.addData(frontCreditsText(), "credits_text");
}

// Constructed during static initialisation with the name "pkfront" and makePkfront.
AssetRegistration reg("pkfront", makePkfront);

}  // namespace
