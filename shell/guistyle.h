// The two GUI styles, their colour schemes and hooks, and the bridge to the
// library's own dialogs and file selector.
#pragma once
#include <allegro.h>

#include <cstdint>

#include "xo/xoerror.h"
#include "xogui/xogui.h"

// The roles of the two styles.
enum GuiStyle : int32_t { GUI_STYLE_ERROR = 0, GUI_STYLE_NORMAL = 1 };

extern xoguiInstance* guiStyleError;
extern xoguiInstance* guiStyleNormal;

xoError guiInit();
void guiShutdown();
void guiApplyGameColours();
void guiApplyFrontendColours();

// Hooks given to both styles.
xoError guiRunDialog(xoguiRunParams* params);
void guiOnWindowOpened(xoguiWindow* window);
void guiOnWindowClosed(xoguiWindow* window);
// Called before a box or library dialog saves or covers the screen below, so
// that screen can take off what follows the pointer; null for none.
void guiSetBeforeBoxHook(void (*fn)());

// Library dialogs: palette indices to pixel values, and running one on the real
// screen; XOGUI_ID_AFFIRMATIVE when object 1 closed it, else XOGUI_ID_NEGATIVE.
void guiConvertDialogColours(DIALOG* dialog, const RGB* palette);
int32_t guiPopupAllegroDialog(DIALOG* dialog, int32_t focus);
// file_select_ex on the real screen; its result.
int guiFileSelect(const char* message, char* path, const char* extension, int size, int width, int height);

// Replace the library's dialog loop and file selector (tests script them);
// null puts the library's back.
typedef int (*GuiPopupDialogFn)(DIALOG* dialog, int focus);
typedef int (*GuiFileSelectFn)(const char* message, char* path, const char* extension, int size, int width, int height);
void guiSetPopupDialogFn(GuiPopupDialogFn fn);
void guiSetFileSelectFn(GuiFileSelectFn fn);
