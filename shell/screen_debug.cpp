// The display and pointer debug blocks, drawn while Tab is held.
#include <allegro.h>
#include <allegro/internal/aintern.h>

#include <algorithm>

#include "shell/debugtext.h"
#include "shell/display.h"
#include "shell/screen.h"
#include "shell/settings.h"
#include "xo/xogfx.h"
#include "xo/xoinput.h"

// Every line's returned value goes through line, and the largest is returned for the caller to
// size the block.
int32_t debugTextDisplayInfo() {
    int32_t width = 0;
    auto line = [&width](int32_t w) { width = std::max(width, w); };
    // Without measurement, screenGetFramesPerSecond estimates from pending ticks as 60 / (pending
    // + 1), e.g. 2 pending gives 20.
    bool fps = enablefpsmeasurement != 0;
    line(debugTextPrintf("%s FPS:%5d  Target-time:%4d", fps ? "Average" : "Simulated",
                         static_cast<int>(screenGetFramesPerSecond()), static_cast<int>(screenPendingTicks)));

    // 0 when the rate is unknown, which selects the fallback line.
    int rate = get_refresh_rate();
    // When renderingtype is 4, the vsync state is shown in parentheses after "N/A".
    bool tripleBuffer = renderingtype == 4;
    if (rate)
        line(debugTextPrintf("Refresh rate: %3dHz, _wait_for_vsync: %s%s%s", rate, tripleBuffer ? "N/A (" : "",
                             _wait_for_vsync ? "ON" : "OFF", tripleBuffer ? ")" : ""));
    else line(debugTextPrintf("Refresh rate cannot be determined"));

    char driverId[8];
    line(debugTextPrintf("GFX-Mode-ID: %s:  Rendering-mode: %s, DR: %d.", xoGetGfxDriverIdString(driverId),
                         displayGetRenderingModeName(), static_cast<int>(displayDirtyRectangles)));

    // Windowed mode is only queried when a driver exists; without one the screen size shows as
    // 0x0.
    bool windowed = gfx_driver && is_windowed_mode();
    int desktopW = 0, desktopH = 0;
    // On failure the desktop size is reported as 0x0.
    if (get_desktop_resolution(&desktopW, &desktopH) != 0) desktopW = desktopH = 0;
    int desktopDepth = desktop_color_depth();
    line(debugTextPrintf("Pocklets: %dx%d %dbpp (%s). %s: %dx%d %dbpp. Internal: %dx%d %dbpp.",
                         gfx_driver ? SCREEN_W : 0, gfx_driver ? SCREEN_H : 0, get_color_depth(),
                         windowed ? "windowed" : "fullscreen", windowed ? "Desktop" : "'Desktop'", desktopW, desktopH,
                         desktopDepth, 640, 480, 8));

    line(debugTextPrintf("Disable mouse_scare(): %d, Disable acquire_bitmap(): %d",
                         static_cast<int>(forcedisablemousescare), static_cast<int>(forcedisableacquire)));
    // 1 unless renderingtype is 1 and neither forcedisablemousescare nor
    // attempttousehardwarecursor is set.
    int noScare = (renderingtype != 1 || forcedisablemousescare || attempttousehardwarecursor) ? 1 : 0;
    line(debugTextPrintf("GFX_caps: %X, HW-Cursor: %d, pkDISABLEMOUSESCARE(): %d",
                         static_cast<unsigned>(gfx_capabilities), static_cast<int>(attempttousehardwarecursor),
                         noScare));
    line(debugTextPrintf("midi_pos: %d", static_cast<int>(midi_pos)));
    // A blank line separates this block from whatever is printed next.
    debugTextNewLine();
    return width;
}

// Same widest-line return as debugTextDisplayInfo, for the pointer lines.
int32_t debugTextPointerInfo() {
    int32_t width = 0;
    auto line = [&width](int32_t w) { width = std::max(width, w); };
    line(debugTextPrintf("Mouse: Pos: X:%5d, Y:%5d, Z:%5d   Mickey: X:%5d, Y:%5d, Z:%5d, mouse_b:%X",
                         static_cast<int>(xoMouseX), static_cast<int>(xoMouseY), static_cast<int>(xoMouseZ),
                         static_cast<int>(xoMickeyX), static_cast<int>(xoMickeyY), static_cast<int>(xoMickeyZ),
                         static_cast<unsigned>(mouse_b)));
    // Each label's number is the button its query asks about: ANY for held down, pressed and
    // released, LEFT for held up.
    line(debugTextPrintf(
        "xoPDButton...: HeldDown(0):%d, HeldUp(1):%d, Pressed(0):%d, Released(0):%d, StateFlags:%08X",
        static_cast<int>(xoPDButtonHeldDown(XO_PD_BUTTON_ANY)), static_cast<int>(xoPDButtonHeldUp(XO_PD_BUTTON_LEFT)),
        static_cast<int>(xoPDButtonPressed(XO_PD_BUTTON_ANY)), static_cast<int>(xoPDButtonReleased(XO_PD_BUTTON_ANY)),
        static_cast<unsigned>(xoPDButtonStateFlags)));
    debugTextNewLine();
    return width;
}
