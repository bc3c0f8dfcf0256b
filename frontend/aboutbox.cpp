// The about box's text and the box itself.
#include "frontend/aboutbox.h"

#include <allegro.h>
#include <allegro/internal/aintern.h>

#include <cstdarg>
#include <cstring>

#include "frontend/frontend_version.h"
#include "level/lvg.h"
#include "shell/audio.h"
#include "shell/display.h"
#include "shell/guistyle.h"
#include "shell/settings.h"
#include "xo/xogfx.h"
#include "xo/xosysinfo.h"

namespace {

// Printed as the count of level tunes in the about text.
constexpr int32_t LEVEL_TUNES = 6;
constexpr int32_t PMASK_VERSION = 4;
// Prefix put before the lines that report a setting (rendering, vertical retrace, FPS, bpp
// overrides, sound, music, INI name), so they stand apart from the detected facts around them.
constexpr const char* INDENT = " ` ";
constexpr const char* WEB_PAGE = "http://pocklets.example.org/";

#if defined(__clang__)
// Clang is tested first because Clang also defines __GNUC__; testing GCC first would make Clang
// builds report GCC.
constexpr const char* COMPILER = "Clang";
#elif defined(__GNUC__)
constexpr const char* COMPILER = "GCC";
#else
constexpr const char* COMPILER = "a C++ compiler";
#endif

// Formats onto the end of the text, within the room left.
struct AboutText {
    // buffer is the caller's text, size its whole capacity including the terminator, and used the
    // characters written so far, so buffer[used] is always the current terminator.
    char* buffer;
    int32_t size;
    int32_t used;
};

// Appends formatted text at buffer[used], writing at most the room left, terminator included. Once
// only the terminator's byte is left, further calls do nothing. For example, with size 10 and used
// 7 there are 3 bytes of room: 2 characters and the terminator are written, used becomes 9, and
// every later call returns at once.
void aboutAppend(AboutText* t, const char* format, ...) {
    if (t->used >= t->size - 1) return;
    va_list args;
    va_start(args, format);
    uvszprintf(t->buffer + t->used, t->size - t->used, format, args);
    va_end(args);
    // Advancing by the length actually written, not by the length requested, keeps used on the
    // terminator even when the output was cut.
    t->used += static_cast<int32_t>(std::strlen(t->buffer + t->used));
}

const char* onOff(int32_t value) { return value ? "ON" : "OFF"; }
const char* enabled(int32_t value) { return value ? "Enabled" : "Disabled"; }

}  // namespace

// A null buffer or a size of zero or less comes back untouched. Otherwise the text starts empty
// and is built line by line in a fixed order, so whatever does not fit is cut from the end.
char* aboutBuildText(char* buffer, int32_t size) {
    if (!buffer || size <= 0) return buffer;
    buffer[0] = '\0';
    AboutText t{buffer, size, 0};
    char suffix[64];
    char id[16];
    aboutAppend(&t, "Pocklets %s\n%s. %s\n", FRONTEND_VERSION, FRONTEND_PLATFORM_LABEL, xoGetBuildType());
    aboutAppend(&t, "Built using %s %s\n", COMPILER, __VERSION__);
    // Scheme 0 reads as "Using no compression (scheme #0)"; any other scheme drops the "no ".
    aboutAppend(&t, "LVG file version: %d (Using %scompression (scheme #%u) for saving)\n", LVG_VERSION,
                compressionschemetouseforsaving ? "" : "no ", static_cast<unsigned>(compressionschemetouseforsaving));
    aboutAppend(&t, "Number of level-tunes: %d\n", LEVEL_TUNES);
    aboutAppend(&t, "\nAllegro version: %s %s%s\n", ALLEGRO_VERSION_STR, ALLEGRO_PLATFORM_STR,
                xoGetBuildSuffix(suffix));
    aboutAppend(&t, "PMASK version: %d\n", PMASK_VERSION);
    aboutAppend(&t, "\nRunning under %s\n", xoGetOSTypeString());
    // This line appears only on Vista or later; on older systems the workaround setting is not
    // shown at all.
    if (xoIsVistaOrLater())
        aboutAppend(&t, "%sWindows Vista Compatibility workarounds: %s\n", INDENT,
                    vistacompatibilityworkarounds ? "ENABLED" : "DISABLED");
    aboutAppend(&t, "\nAllegro Display-driver-ID: %s\nAllegro GFX_caps: %X\n", xoGetGfxDriverIdString(id),
                static_cast<unsigned>(gfx_capabilities));
    // With no graphics driver, the mode reads 0x0 and counts as fullscreen.
    int windowed = gfx_driver ? gfx_driver->windowed : 0;
    aboutAppend(&t, "Pocklets display mode: %dx%d %dbpp (%s).\n", gfx_driver ? gfx_driver->w : 0,
                gfx_driver ? gfx_driver->h : 0, get_color_depth(), windowed ? "windowed" : "fullscreen");
    int desktopW = 0, desktopH = 0;
    // get_desktop_resolution returns nonzero on failure; the size is then reported as 0x0 rather
    // than left to whatever the call wrote.
    if (get_desktop_resolution(&desktopW, &desktopH) != 0) desktopW = desktopH = 0;
    aboutAppend(&t, "%s display mode: %dx%d %dbpp.\n", windowed ? "Desktop" : "'Desktop'", desktopW, desktopH,
                desktop_color_depth());
    aboutAppend(&t, "Internal graphics: %dx%d %dbpp.\n", xoGetScreenWidth(), xoGetScreenHeight(), xoGetColourDepth());
    aboutAppend(&t, "\n%sRendering mode: %s.\n", INDENT, displayGetRenderingModeName());
    // In triple-buffer mode the retrace setting is still shown but wrapped, for example "N/A
    // (ON)".
    bool tripleBuffer = renderingtype == DISPLAY_MODE_TRIPLE_BUFFER;
    aboutAppend(&t, "%sWait for vertical retrace: %s%s%s\n", INDENT, tripleBuffer ? "N/A (" : "",
                onOff(_wait_for_vsync), tripleBuffer ? ")" : "");
    aboutAppend(&t, "%sAccurate FPS measurement: %s\n", INDENT, onOff(enablefpsmeasurement));
    aboutAppend(&t, "%sOverride display-mode bpp: %d\n", INDENT, static_cast<int>(gfxcolourdepthtouse));
    aboutAppend(&t, "%sOverride display-mode bpp with desktop bpp: %s\n", INDENT,
                onOff(gfxoverridecolourdepthwithdesktopcolourdepth));
    // Both driver lookups share this buffer. Each line is formatted into the text before the next
    // lookup runs.
    char driver[64];
    aboutAppend(&t, "\nAllegro Sound-driver-ID: %s\n", audioGetDigiDriverName(driver));
    aboutAppend(&t, "Allegro MIDI-driver-ID: %s\n", musicGetMidiDriverName(driver));
    aboutAppend(&t, "\n%sSound effects: %s\n", INDENT, enabled(enablesoundeffects));
    aboutAppend(&t, "%sMusic: %s\n", INDENT, enabled(enablemusic));
    aboutAppend(&t, "\n%sINI settings name: %s\n", INDENT, settingsname);
    // The last line ends without a newline.
    aboutAppend(&t, "\nVisit %s\n for the latest on Pocklets.", WEB_PAGE);
    return buffer;
}

void aboutShow() {
    // The buffer is static, which keeps 16 KB off the stack. It is rebuilt on every call, so the
    // box shows the current settings.
    static char text[ABOUT_TEXT_SIZE];
    aboutBuildText(text, sizeof text);
    // The text is passed as a "%s" argument, so a '%' in a setting such as the INI name is not
    // read as a format directive.
    xoguiMessageBox(guiStyleNormal, "Cool", "About Pocklets", 0x10000, "%s", text);
}
