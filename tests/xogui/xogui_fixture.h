// A GUI instance on a memory screen with scripted input, shared by the toolkit tests.
#pragma once
#include <allegro.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "tests/support/screen_fixture.h"
#include "xo/xogfx.h"
#include "xo/xoinput.h"
#include "xogui/xogui.h"

namespace guitest {

// Distinct colours so that pictures tell which part drew a pixel.
enum Colour : int32_t {
    BACKDROP = 200,
    MEDIUM = 10,
    LIGHT = 11,
    DARK = 12,
    LIGHT_VERY = 13,
    DARK_VERY = 14,
    BODY_TEXT = 15,
    TITLE_BAR = 20,
    TITLE_TEXT = 21,
    TIP_BACK = 30,
    TIP_BORDER = 31,
    TIP_TEXT = 32,
};

class GuiFixture : public AllegroScreenFixture {
protected:
    xoguiInstance* gui = nullptr;
    BITMAP* screenBmp = nullptr;
    xoInputRaw raw{};

    void SetUp() override {
        AllegroScreenFixture::SetUp();
        std::memset(&raw, 0, sizeof raw);
        xoInputTestUse(&raw, 3, 0);
        screenBmp = create_bitmap_ex(8, 640, 480);
        clear_to_color(screenBmp, BACKDROP);
        ASSERT_GE(xoguiInstanceCreate(&gui), 0);
        xoguiSetTarget(gui, screenBmp);
        xoguiSetFont(gui, font);
        xoguiSetColourControlsMedium(gui, MEDIUM);
        xoguiSetColourControlsLight(gui, LIGHT);
        xoguiSetColourControlsDark(gui, DARK);
        xoguiSetColourControlsLightVery(gui, LIGHT_VERY);
        xoguiSetColourControlsDarkVery(gui, DARK_VERY);
        xoguiSetColourDialogBodyText(gui, BODY_TEXT);
        xoguiSetColourTitleBar(gui, TITLE_BAR);
        xoguiSetColourTitleBarText(gui, TITLE_TEXT);
        xoguiSetColourTooltipBackground(gui, TIP_BACK);
        xoguiSetColourTooltipBorder(gui, TIP_BORDER);
        xoguiSetColourTooltipText(gui, TIP_TEXT);
    }

    void TearDown() override {
        xoguiInstanceFree(gui);
        destroy_bitmap(screenBmp);
        xoInputTestUse(nullptr, 1, 0);
        AllegroScreenFixture::TearDown();
    }

    // One poll with the pointer at x, y, the given physical buttons (bit n-1 = button n).
    void poll(int32_t x, int32_t y, int32_t buttons = 0) {
        raw.x = x;
        raw.y = y;
        raw.buttons = buttons;
        xoPollInput();
    }
    void pollSame() { xoPollInput(); }
    void setKey(int32_t scancode, bool down) { raw.key[scancode] = down ? 1 : 0; }
    // Presses and releases a key with one poll each, the pointer left where it is.
    void tapKey(int32_t scancode, const std::function<void()>& afterEachPoll) {
        setKey(scancode, true);
        pollSame();
        afterEachPoll();
        setKey(scancode, false);
        pollSame();
        afterEachPoll();
    }
    int pixel(int32_t x, int32_t y) const { return getpixel(screenBmp, x, y); }
};

// A strip of three looks stacked vertically, 30 by 100: normal in colour
// 1, pointed at in 2, pressed in 3.
inline BITMAP* threeLookStrip() {
    BITMAP* strip = create_bitmap_ex(8, 30, 100);
    clear_to_color(strip, 1);
    rectfill(strip, 0, 33, 29, 65, 2);
    rectfill(strip, 0, 66, 29, 99, 3);
    return strip;
}

// Centre of a component on the screen.
inline void centreOf(const xoguiComponent* c, int32_t* x, int32_t* y) {
    xoRect r;
    xoguiComponentGetAbsoluteRect(&r, c);
    *x = r.x + r.w / 2;
    *y = r.y + r.h / 2;
}

}  // namespace guitest
