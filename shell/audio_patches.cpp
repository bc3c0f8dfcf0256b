// The MIDI patch set beside the game, checked before the library's software
// MIDI player reads it: the player trusts every size in it.
#include <allegro.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/executable_path.h"
#include "shell/audio.h"
#include "shell/settings.h"
#include "xo/xopatch_layout.h"

namespace {

char audioNoticeText[768] = "";

}  // namespace

// Where the library looks for its patch set, first to last: the settings
// file's own entry, beside the program, the folder ALLEGRO names.
std::string audioPatchSetPath() {
    const char* named = get_config_string("sound", "patches", nullptr);
    if (named && named[0]) return named;
    std::string candidates[2];
    std::string exe;
    if (platformExecutablePath(&exe) == 0) {
        size_t slash = exe.rfind('/');
        candidates[0] = (slash == std::string::npos ? std::string() : exe.substr(0, slash + 1)) + "patches.dat";
    }
    const char* folder = std::getenv("ALLEGRO");
    if (folder && folder[0]) candidates[1] = std::string(folder) + "/patches.dat";
    for (const std::string& c : candidates) {
        struct stat st;
        if (!c.empty() && lstat(c.c_str(), &st) == 0) return c;
    }
    return std::string();
}

bool audioPatchSetUsable() {
    audioNoticeText[0] = '\0';
    std::string path = audioPatchSetPath();
    if (path.empty()) return true;
    char why[512] = "";
    xoError r = xoCheckPatchSet(path.c_str(), why, sizeof why);
    if (r >= 0) return true;
    if (r == XO_ERR_ENDED) return false;  // told to end: nothing to tell
    xoLog("%s", why);
    if (enablemusic)
        std::snprintf(audioNoticeText, sizeof audioNoticeText,
                      "The MIDI patch set \"patches.dat\" beside the game cannot be used:\n%s\nThe game goes on "
                      "without music.",
                      xoGetErrorString(r));
    return false;
}

const char* audioNotice() { return audioNoticeText[0] ? audioNoticeText : nullptr; }

void audioClearNotice() { audioNoticeText[0] = '\0'; }
