// Group play: stand-ins until the pre-level screen lands.
#include "frontend/groupplay.h"

#include <cstring>

LevelGroup* frontendGroup = nullptr;
Level* frontendLevel = nullptr;
char frontendPasswordSlots[FRONTEND_PASSWORD_SLOTS][FRONTEND_PASSWORD_SIZE];
char* frontendCurrentPassword = frontendPasswordSlots[0];

xoError frontendOnGroupButton(xoguiComponent*, intptr_t, xoguiEventInfo*) { return XO_OK; }
xoError frontendChooseGroupFile(int32_t) { return 1; }
xoError frontendPlayGroupFile(const char*, int32_t) { return 1; }
xoError frontendPlayCommandLineGroup() { return XO_OK; }

void frontendSetPassword(int32_t slot, const char* text) {
    if (slot < 0 || slot >= FRONTEND_PASSWORD_SLOTS) return;
    char* to = frontendPasswordSlots[slot];
    size_t n = text ? strnlen(text, FRONTEND_PASSWORD_SIZE - 1) : 0;
    if (n) std::memcpy(to, text, n);
    to[n] = '\0';
}

void frontendFreeGroup() {
    if (frontendGroup) groupFree(frontendGroup);
    frontendGroup = nullptr;
    frontendLevel = nullptr;
}
