// The GUI stage over a fake display: scripted input, fake video pages and a
// loop that gets one tick each time it waits.
#pragma once
#include <allegro.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "shell/guistyle.h"
#include "shell/screen.h"
#include "tests/support/screen_fixture.h"
#include "xo/xogfx.h"
#include "xo/xoinput.h"

namespace guiscreen {

constexpr int BACKDROP = 200;

struct Fake {
    xoInputRaw raw;
    BITMAP* pages[3];
    int pageCount = 1;
    int page = 0;
    int frames = 0;
    int waits = 0;
    // Sets the input for the next pass of the loop; the argument counts passes.
    std::function<void(int)> script;
};
inline Fake fake;

// A key goes down as the keyboard tells it, and stays down.
inline void fakeKeyGoesDown(int scancode) {
    if (!fake.raw.key[scancode]) xoInputTestKeyEvent(scancode);
    fake.raw.key[scancode] = 1;
}

inline void fakeSleep(int32_t) {
    if (fake.script) fake.script(fake.waits);
    if (++fake.waits > 2000 && screenStackTop) {
        ADD_FAILURE() << "the dialog never ended";
        screenStackTop->done = -1;
    }
    screenPendingTicks++;
}
inline void fakeBeginFrame() {}
inline void fakeEndFrame() {
    ++fake.frames;
    fake.page = (fake.page + 1) % fake.pageCount;
}
inline int32_t fakePageCount() { return fake.pageCount; }
inline void fakeRetarget() {
    for (xoguiInstance* s : {guiStyleError, guiStyleNormal}) {
        if (!s) continue;
        xoguiSetCurrentPage(s, fake.page);
        xoguiSetTarget(s, fake.pages[fake.page]);
    }
}
inline void fakeSound() {}
inline void fakeWaitForTick() { fakeSleep(1); }
inline const ScreenPlatform fakePlatform = {fakeSleep,    fakeBeginFrame, fakeEndFrame,    fakePageCount,
                                            fakeRetarget, fakeSound,      fakeWaitForTick, nullptr};

class GuiScreenFixture : public AllegroScreenFixture {
protected:
    void SetUp() override {
        AllegroScreenFixture::SetUp();
        fake.script = nullptr;
        fake.waits = fake.frames = fake.page = 0;
        std::memset(&fake.raw, 0, sizeof fake.raw);
        xoInputTestUse(&fake.raw, 3, 0);
        for (BITMAP*& p : fake.pages) {
            p = create_bitmap_ex(8, 640, 480);
            clear_to_color(p, BACKDROP);
        }
        usePages(1);
        screenTestUsePlatform(&fakePlatform);
        screenPendingTicks = 0;
        screenQuitRequest = 0;
        // A frame is due, as when the program starts; a screen that ended
        // in an earlier test leaves it so too.
        screenFrameDue = -1;
        ASSERT_GE(guiInit(), 0);
        for (xoguiInstance* s : {guiStyleError, guiStyleNormal}) {
            xoguiSetFont(s, font);
            xoguiSetPageCount(s, fake.pageCount);
        }
        fakeRetarget();
    }
    void TearDown() override {
        guiShutdown();
        screenTestUsePlatform(nullptr);
        xoInputTestUse(nullptr, 1, 0);
        for (BITMAP* p : fake.pages) destroy_bitmap(p);
        screenQuitRequest = 0;
        screenPendingTicks = 0;
        AllegroScreenFixture::TearDown();
    }
    void usePages(int n) {
        fake.pageCount = n;
        fake.page = 0;
        for (xoguiInstance* s : {guiStyleError, guiStyleNormal})
            if (s) xoguiSetPageCount(s, n);
        fakeRetarget();
    }
    static void key(int scancode, bool down) { fake.raw.key[scancode] = down ? 1 : 0; }
    static void pointer(int x, int y, int buttons) {
        fake.raw.x = x;
        fake.raw.y = y;
        fake.raw.buttons = buttons;
    }
};

// A script that holds a key down from pass `from` on and lets go a pass later.
inline std::function<void(int)> tapAt(int scancode, int from) {
    return [scancode, from](int pass) { fake.raw.key[scancode] = (pass == from) ? 1 : 0; };
}

}  // namespace guiscreen
