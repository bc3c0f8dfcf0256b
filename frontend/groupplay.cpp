// Group play: choosing the file, loading it, and the Play group dialog with
// the remembered passwords.
#include "frontend/groupplay.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "frontend/frontend.h"
#include "frontend/frontend_links.h"
#include "frontend/frontend_run.h"
#include "frontend/prelevel.h"
#include "level/lvg.h"
#include "shell/audio.h"
#include "shell/guistyle.h"
#include "xo/xofile.h"

LevelGroup* frontendGroup = nullptr;
Level* frontendLevel = nullptr;
char frontendPasswordSlots[FRONTEND_PASSWORD_SLOTS][FRONTEND_PASSWORD_SIZE];
// Points at slot 0 until frontendPlayGroupFile points it at the slot of the group being played.
char* frontendCurrentPassword = frontendPasswordSlots[0];
const char* frontendLastBoxTitle = nullptr;

namespace {

constexpr int32_t PATH_SIZE = 1024;
constexpr uint32_t BOX_FLAGS = 0x10000;
// The result frontendLinkLoadGroup gives when only part of the group could be salvaged; group play
// treats it as a success.
constexpr xoError SALVAGED = 0x10000000;

// Indexed by password slot; slot 0 has no standard file because the player picks it in the file
// dialog.
const char* const STANDARD_GROUPS[FRONTEND_PASSWORD_SLOTS] = {
    nullptr, "easy_gp.lvg", "nice_gp.lvg", "ohmy_gp.lvg", "aargh_gp.lvg", "logic_gp.lvg",
};

// Copies at most room-1 bytes and always terminates, so room must be at least 1: a 50-character
// text into 39 bytes keeps 38.
void copyCut(char* to, size_t room, const char* text) {
    size_t n = text ? strnlen(text, room - 1) : 0;
    if (n) std::memcpy(to, text, n);
    to[n] = '\0';
}

// Every box of group play: error style, centred.
void groupPlayBox(const char* button, const char* title, const char* format, ...) __attribute__((format(printf, 3, 4)));
// The text is formatted into a static 2048-byte buffer, cut to fit, and then passed as a "%s"
// argument, so a '%' in a name is not read as a format.
void groupPlayBox(const char* button, const char* title, const char* format, ...) {
    static char text[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    frontendLastBoxTitle = title;
    xoguiMessageBox(guiStyleError, button, title, BOX_FLAGS, "%s", text);
}

// The level the typed password leads to: the first level when it is blank.
Level* levelForPassword(const char* typed, int32_t slot) {
    // A blank password also clears the slot, so the next dialog opens blank.
    if (!typed[0]) {
        frontendSetPassword(slot, "");
        return groupFirstLevel(frontendGroup);
    }
    Level* level = groupFindLevelByPassword(frontendGroup, typed);
    if (level) {
        // A matching password is remembered in the slot and fills the dialog the next time this
        // group is played.
        frontendSetPassword(slot, typed);
        return level;
    }
    groupPlayBox("OK", "No such level with password",
                 "There is no level in this level-group that has this password. Try a different password, or "
                 "leave the password blank to play the first level of this group.");
    // Null makes frontendPlayGroupFile show the dialog again.
    return nullptr;
}

}  // namespace

void frontendSetPassword(int32_t slot, const char* text) {
    // Slots out of range are ignored.
    if (slot < 0 || slot >= FRONTEND_PASSWORD_SLOTS) return;
    copyCut(frontendPasswordSlots[slot], FRONTEND_PASSWORD_SIZE, text);
}

void frontendFreeGroup() {
    if (frontendGroup) groupFree(frontendGroup);
    frontendGroup = nullptr;
    frontendLevel = nullptr;
}

xoError frontendOnGroupButton(xoguiComponent* component, intptr_t, xoguiEventInfo*) {
    xoguiButton* button = component ? xoguiButtonFromComponent(component) : nullptr;
    // Without a component or button the index is 0, which opens the file dialog.
    int32_t index = button ? static_cast<int32_t>(button->userValue) : 0;
    xoError rc = frontendChooseGroupFile(index);
    // A positive result, such as nothing being played, becomes XO_OK for the event handler; errors
    // pass through.
    return rc > 0 ? XO_OK : rc;
}

xoError frontendChooseGroupFile(int32_t index) {
    if (index < 0 || index >= FRONTEND_PASSWORD_SLOTS) return XO_NOT_PERFORMED;
    char path[PATH_SIZE];
    // The path starts as the default level directory, where the file dialog opens and where
    // standard group files are looked for.
    lvgDefaultLevelDir(path);
    if (index == 0) {
        xoError rc = frontendLinkChooseGroupFile(path, PATH_SIZE);
        // A cancel (1) or an error is returned as it is.
        if (rc != 0) return rc;
        // A newly chosen file starts with an empty password.
        frontendSetPassword(0, "");
        return frontendPlayGroupFile(path, 0);
    }
    const char* name = STANDARD_GROUPS[index];
    // The bound leaves room for the terminator after whatever the directory already filled.
    std::strncat(path, name, PATH_SIZE - std::strlen(path) - 1);
    int32_t exists = 0;
    xoError rc = xoFileExists(path, &exists);
    if (rc < 0) {
        groupPlayBox("Oh dear!", "ERROR!",
                     "Error checking to see if the file \"%s\" actually exists:\n%s\nThis means we cannot load it.",
                     path, xoGetErrorString(rc));
        return XO_NOT_PERFORMED;
    }
    if (exists) return frontendPlayGroupFile(path, index);
    // If the group is not in the level directory, the bare name is tried relative to the current
    // directory.
    rc = xoFileExists(name, &exists);
    if (rc >= 0 && exists) {
        groupPlayBox("OK. I'll do it properly next time.", "A file is in the wrong place.",
                     "Warning: The file \"%s\" was found, but it wasn't in the \"levels\" directory meaning that "
                     "you didn't install Pocklets properly (directories were not preserved).",
                     name);
        return frontendPlayGroupFile(name, index);
    }
    groupPlayBox("AAARGH!!!", "AIEEEE!",
                 "The file \"%s\" does not exist, and it's one of the ones that should be there!!!", name);
    return XO_NOT_PERFORMED;
}

xoError frontendPlayGroupFile(const char* path, int32_t slot) {
    // A slot out of range falls back to slot 0.
    if (slot < 0 || slot >= FRONTEND_PASSWORD_SLOTS) slot = 0;
    // The previous group is freed before loading, so at most one group is held.
    frontendFreeGroup();
    LevelGroup* group = nullptr;
    xoError rc = frontendLinkLoadGroup(&group, path);
    // Only a full load (0) or a salvaged one goes on; a partial group from any other result is
    // freed here.
    if (rc != 0 && rc != SALVAGED) {
        if (group) groupFree(group);
        return rc;
    }
    frontendGroup = group;
    // Groups with incomplete levels are refused; standard slots get a different message from the
    // player's own files.
    if (!groupAllLevelsComplete(group)) {
        const char* name = group->name ? group->name : "";
        if (slot != 0)
            groupPlayBox("AAARGH!!!", "Incomplete standard-group",
                         "The standard-group \"%s\" contains levels that are not complete. Please make sure this "
                         "group is complete, as it's one of the standard groups.",
                         name);
        else
            groupPlayBox("Oh dear", "Incomplete group",
                         "The group \"%s\" contains levels that are not complete: Please complete your group.", name);
        frontendFreeGroup();
        return XO_NOT_PERFORMED;
    }

    frontendCurrentPassword = frontendPasswordSlots[slot];
    // The dialog's password field is filled from the slot's remembered password.
    copyCut(playGroupForm.password, sizeof playGroupForm.password, frontendCurrentPassword);
    Level* level = nullptr;
    // Repeats until a password leads to a level, or until the dialog is left with anything but the
    // affirmative answer.
    while (!level) {
        playGroupSetupDialog(frontendGroup);
        int32_t answer = playGroupRunDialog();
        // Each modal dialog is followed by resetting the screen ticks.
        screenResetTicks();
        // The close button pressed while the dialog was up: asked about now;
        // yes leaves the group unplayed and the request set for the title.
        if (screenQuitRequest) {
            if (screenConfirmQuit()) answer = XOGUI_ID_NEGATIVE;
            else screenQuitRequest = 0;
            screenResetTicks();
        }
        // Any other answer, including a confirmed quit, frees the group and plays nothing.
        if (answer != XOGUI_ID_AFFIRMATIVE) {
            frontendFreeGroup();
            return XO_NOT_PERFORMED;
        }
        level = levelForPassword(playGroupForm.password, slot);
    }

    frontendLevel = level;
    // The music stops for the levels, and tune 0 restarts only after a play that ended without
    // error.
    musicStop();
    frontendLinkSetGroupTitle(frontendGroup);
    rc = preLevelRun();
    // Whatever ended the play, the group goes with it.
    frontendFreeGroup();
    // On error the title screen is neither restored nor given its tune back.
    if (rc < 0) return rc;
    // The title screen below, when group play ran from it.
    if (ScreenNode* top = screenTop()) frontendRestoreTitle(top);
    musicPlayTune(0);
    return XO_OK;
}

xoError frontendPlayCommandLineGroup() {
    const char* path = frontendCommandLineGroup;
    // With no command-line group this does nothing.
    if (!path) return XO_OK;
    frontendSetPassword(0, frontendCommandLinePassword);
    // Both values are cleared before playing, so the group plays once even if this is called
    // again.
    frontendCommandLineGroup = nullptr;
    frontendCommandLinePassword = nullptr;
    xoError rc = frontendPlayGroupFile(path, 0);
    // Positive results become XO_OK.
    return rc < 0 ? rc : XO_OK;
}
