// The program's life: single instance, start-up, run, shutdown, exit code.
#include "main/main_run.h"

#include <allegro.h>
#include <sys/stat.h>

#include <new>

#include "frontend/frontend_run.h"
#include "main/main_output.h"
#include "main/main_stages.h"
#include "platform/debug_output.h"
#include "platform/instance_lock.h"
#include "platform/process_end.h"
#include "shell/audio.h"
#include "shell/guistyle.h"
#include "shell/screen.h"
#include "xo/xofile.h"
#include "xo/xoshown_name.h"

static const char MAIN_FAREWELL[] = "You've just left Pocklets\nBye bye...";

// The level group to open first; null when none was given or it is unusable.
static const char* mainCommandLineGroup(int argc, char** argv) {
    if (argc < 2) return nullptr;
    const char* path = argv[1];
    struct stat st;
    if (stat(path, &st) == 0 && S_ISDIR(st.st_mode)) {
        xoguiMessageBox(guiStyleError, "Oopsie", "Level group file is a folder!", 0x150000,
                        "The level-file \"%s\" specified on the command-line is a folder, not a file:\n%s",
                        xoShownName(path), xoGetErrorString(XO_ERR_IO_ISDIR));
        return nullptr;
    }
    int32_t exists = 0;
    xoError r = xoFileExists(path, &exists);
    if (r != 0) {
        xoguiMessageBox(guiStyleError, "Oh dear!", "ERROR!", 0x10000,
                        "Error checking to see if the file \"%s\" actually exists:\n%s\nThis means we cannot load it.",
                        xoShownName(path), xoGetErrorString(r));
    }
    if (!exists) {
        xoguiMessageBox(guiStyleError, "Oopsie", "Level group file does not exist!", 0x150000,
                        "The level-file \"%s\" specified on the command-line does not exist:", xoShownName(path));
        return nullptr;
    }
    return r == 0 ? path : nullptr;
}

int mainRun(int argc, char** argv) {
    // Level texts are raw bytes: keep the library away from UTF-8.
    set_uformat(U_ASCII);

    int32_t alreadyExists = 0;
    PlatformInstanceLock* lock = platformCreateInstanceLock(MAIN_WINDOW_TITLE, &alreadyExists);
    if (!lock) {
        platformOutputDebugString("POCKLETS (main): ERROR: Unknown error creating a mutex.\n");
        return -1;
    }
    if (alreadyExists) {
        platformOutputDebugString("POCKLETS (main): ERROR: Mutex already exists.\n");
        platformReleaseInstanceLock(lock);
        return -1;
    }

    xoInitErrors();
    if (mainStartup() != 0) {
        // Told to end while it started: it leaves as it does when the player quits.
        int endSignal = platformEndSignal();
        if (endSignal) mainPrint("%s", MAIN_FAREWELL);
        xoShutdownErrors();
        platformReleaseInstanceLock(lock);
        return endSignal ? 128 + endSignal : -1;
    }

    // Said once: the tunes stay silent for the whole run.
    if (const char* notice = audioNotice()) xoguiMessageBox(guiStyleNormal, "OK", "No music", 0x150000, "%s", notice);
    const char* group = mainCommandLineGroup(argc, argv);
    const char* password = argc >= 3 ? argv[2] : nullptr;
    frontendCommandLineGroup = group;
    frontendCommandLinePassword = password;
    xoError rc = XO_OK;
    try {
        rc = screenRunProgram(frontendRun);
    } catch (const std::bad_alloc&) {
        rc = XO_ERR_NOMEM;
    }
    // Told to end by SIGINT, SIGTERM or SIGHUP, the program leaves as it
    // does when the player quits, with the status a shell gives a program
    // that signal ended: 128 + its number.
    int endSignal = platformEndSignal();
    if (rc == 0 || endSignal) {
        mainShutdown();
        mainPrint("%s", MAIN_FAREWELL);
        xoShutdownErrors();
        platformReleaseInstanceLock(lock);
        return endSignal ? 128 + endSignal : 0;
    }

    xoguiMessageBox(guiStyleError, "AAARGH!!!", "AIEEEE!", 0x150000, "The following error was not handled:\n%s",
                    xoGetErrorString(rc));
    mainShutdown();
    mainPrint("\nUnhandled error in Pocklets:\n %s\n\n", xoGetErrorString(rc));
    xoShutdownErrors();
    platformReleaseInstanceLock(lock);
    return -1;
}
