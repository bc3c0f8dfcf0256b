// The credits screen and its start-up stage.
#include <algorithm>
#include <cstring>

#include "frontend/credits.h"
#include "frontend/frontend.h"
#include "frontend/frontend_version.h"
#include "frontend/quit_transition.h"
#include "shell/debugtext.h"
#include "shell/display.h"
#include "xo/xoinput.h"

// Starts with the full wave scale, the same state fxResetScroller gives.
FxScroller creditsScroller = {0, 0, 0, 0, 0, 0, CREDITS_WAVE_SCALE_MAX};

const ScreenOps creditsScreenOps = {creditsScreenEnter,  screenNoOp,         screenReturnZero,
                                    creditsScreenUpdate, creditsScreenErase, creditsScreenDraw};

namespace {

// Null while the front-end datafile is not loaded; the erase and the draw both tolerate a null
// picture.
BITMAP* creditsPicture() {
    if (!frontendData) return nullptr;
    return static_cast<BITMAP*>(frontendData[FRONTDATA_CREDITS_PICTURE].dat);
}

}  // namespace

// length is zeroed first, so callers see 0 whenever null is returned. strnlen is bounded by the
// object's size, so a text without a 0 byte is never read past its object; the length runs to the
// first 0 byte.
char* creditsText(int32_t* length) {
    *length = 0;
    if (!frontendData) return nullptr;
    DATAFILE& object = frontendData[FRONTDATA_CREDITS_TEXT];
    if (!object.dat || object.size <= 0) return nullptr;
    char* text = static_cast<char*>(object.dat);
    *length = static_cast<int32_t>(strnlen(text, static_cast<size_t>(object.size)));
    return text;
}

// Patches the text in place. It needs a size of at least 647 and a string length of at least 646,
// so that the version at 527 and the 15 platform characters at 620..634 all lie before the
// terminator.
xoError creditsPatchText(char* text, int32_t size) {
    if (!text || size < CREDITS_TEXT_MIN_SIZE) return CREDITS_ERR_TEXT;
    // Everything the writes below touch must lie before the terminator.
    if (static_cast<int32_t>(strnlen(text, static_cast<size_t>(size))) < CREDITS_TEXT_MIN_SIZE - 1)
        return CREDITS_ERR_TEXT;
    std::memcpy(text + CREDITS_VERSION_OFFSET, FRONTEND_VERSION, sizeof FRONTEND_VERSION - 1);
    char label[CREDITS_PLATFORM_CHARS];
    std::memset(label, ' ', sizeof label);
    // The label is padded with spaces or cut to exactly 15 characters; a 3-letter label becomes
    // those 3 letters followed by 12 spaces. No terminator is copied, so the rest of the row keeps
    // its layout.
    std::memcpy(label, FRONTEND_PLATFORM_LABEL, std::min(sizeof label, sizeof FRONTEND_PLATFORM_LABEL - 1));
    std::memcpy(text + CREDITS_PLATFORM_OFFSET, label, sizeof label);
    return XO_OK;
}

// Registers the error text first, then creates the glyph bitmap and resets the scroller. It
// patches the credits text last, so frontendData must already be loaded, and the patch changes the
// loaded object itself.
xoError creditsInit() {
    xoRegisterError(CREDITS_ERR_TEXT, "The credits text in the front-end datafile is too short.");
    if (fxCreateGlyphBitmap() < 0) return XO_ERR_GENERIC;
    fxResetScroller(&creditsScroller);
    DATAFILE* object = frontendData ? &frontendData[FRONTDATA_CREDITS_TEXT] : nullptr;
    if (!object) return CREDITS_ERR_TEXT;
    return creditsPatchText(static_cast<char*>(object->dat), static_cast<int32_t>(object->size));
}

void creditsShutdown() { fxDestroyGlyphBitmap(); }

xoError creditsScreenRun() {
    // Positive results from screenRun are folded into XO_OK; only failures pass through.
    xoError rc = screenRun(&creditsScreenOps, nullptr);
    return rc < 0 ? rc : XO_OK;
}

xoError creditsScreenEnter(ScreenNode* node) {
    displayRequestPalette(DISPLAY_PALETTE_INTERLUDE);
    screenInvalidate(node);
    return XO_OK;
}

xoError creditsScreenUpdate(ScreenNode* node, int32_t n) {
    // Only the topmost screen takes input and moves; under another screen the scroller stays
    // frozen.
    if (screenTop() != node) return XO_OK;
    // Any of these keys or buttons sets done to -1. The rest of this update still runs.
    if (xoKeyPressed(KEY_SPACE) || xoKeyPressed(KEY_ESC) || xoKeyPressed(KEY_ENTER) || xoKeyPressed(KEY_ENTER_PAD) ||
        xoPDButtonPressed(XO_PD_BUTTON_LEFT) || xoPDButtonPressed(XO_PD_BUTTON_RIGHT))
        node->done = -1;
    // A quit request starts the quit transition and skips this tick's scroll.
    if (screenQuitRequest) {
        xoError rc = quitTransitionStart();
        return rc < 0 ? rc : XO_OK;
    }
    FxScroller& s = creditsScroller;
    // Holding the middle button shrinks the wave by 512 per tick, down to 8192; releasing it lets
    // the wave grow back to 65536. Calming fully takes (65536 - 8192) / 512 = 112 ticks.
    if (xoPDButtonHeldDown(XO_PD_BUTTON_MIDDLE)) s.waveScale = std::max(s.waveScale - 512 * n, CREDITS_WAVE_SCALE_MIN);
    else s.waveScale = std::min(s.waveScale + 512 * n, CREDITS_WAVE_SCALE_MAX);
    int32_t length = 0;
    creditsText(&length);
    // The wheel sets the speed at 8 per mickey. fxAdvanceScroller adds 1 to the speed, so the text
    // still drifts with the wheel at rest.
    fxAdvanceScroller(&s, length, n, 8 * xoMickeyZ);
    return XO_OK;
}

xoError creditsScreenErase(ScreenNode*) {
    fxEraseScroller(&creditsScroller, displayDrawTarget, creditsPicture());
    return XO_OK;
}

xoError creditsScreenDraw(ScreenNode* node) {
    screenUpdateRedrawFlags(node);
    BITMAP* picture = creditsPicture();
    if (screenNeedsFullRedraw(node) && picture) blit(picture, displayDrawTarget, 0, 0, 0, 0, picture->w, picture->h);
    int32_t length = 0;
    const char* text = creditsText(&length);
    fxDrawWavyScroller(&creditsScroller, displayDrawTarget, text, length, CREDITS_LETTER_COLOUR);
    // Debug info appears only while Tab is held and this screen is on top.
    if (screenTop() == node && xoKeyHeldDown(KEY_TAB)) {
        debugTextSetX(32);
        debugTextSetY(52);
        debugTextDisplayInfo();
        debugTextPointerInfo();
    }
    return XO_OK;
}
