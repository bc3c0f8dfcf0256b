// Instances, the base component, component lists and the update and draw passes.
#pragma once
#include <allegro.h>

#include <cstdint>

#include "xo/xoerror.h"
#include "xo/xogeom.h"

struct xoguiInstance;
struct xoguiComponent;
struct xoguiList;
struct xoguiWindow;
struct xoguiRunParams;

constexpr int32_t XOGUI_TYPE_PICTURE = 1;
constexpr int32_t XOGUI_TYPE_BUTTON = 2;
constexpr int32_t XOGUI_TYPE_TITLEBAR = 3;
constexpr int32_t XOGUI_TYPE_WINDOW = 4;
constexpr int32_t XOGUI_TYPE_KEYSHORTCUT = 5;

// Creation flags.
constexpr uint32_t XOGUI_FLAG_CLOSES_DIALOG = 0x1;
constexpr uint32_t XOGUI_FLAG_MASKED = 0x2;

// Message and draw-request bits.
constexpr uint32_t XOGUI_MSG_PRESSED_LOOK = 0x2;
constexpr uint32_t XOGUI_MSG_OVER_LOOK = 0x4;
constexpr uint32_t XOGUI_MSG_NORMAL_LOOK = 0x8;
constexpr uint32_t XOGUI_MSG_LOOK_MASK = 0xE;
constexpr uint32_t XOGUI_MSG_REDRAW = 0x10;
constexpr uint32_t XOGUI_MSG_RESTORE_BACKGROUND = 0x20;
constexpr uint32_t XOGUI_MSG_SAVE_BACKGROUND = 0x40;
constexpr uint32_t XOGUI_MSG_GREY = 0x80;
constexpr uint32_t XOGUI_MSG_UNGREY = 0x100;
constexpr uint32_t XOGUI_MSG_TOGGLE_ON = 0x10000;
constexpr uint32_t XOGUI_MSG_TOGGLE_OFF = 0x20000;
constexpr uint32_t XOGUI_MSG_TOGGLE_FLIP = 0x40000;
constexpr uint32_t XOGUI_MSG_TOGGLE_LOOK = 0x80000;

// Toolkit result codes (graphics module).
constexpr xoError XOGUI_ERR_NOT_INITIALISED = static_cast<xoError>(0x80003001u);
constexpr xoError XOGUI_ERR_MIXED_INSTANCES = static_cast<xoError>(0x80003002u);
constexpr xoError XOGUI_ERR_BAD_BUTTON_MESSAGE = static_cast<xoError>(0x80003003u);

// What activations, actions and drop callbacks are told.
struct xoguiEventInfo {
    int32_t button;
    int32_t x, y;
    int32_t key;
    int32_t modifiers;
};

typedef xoError (*xoguiRunDialogHook)(xoguiRunParams* params);
typedef void (*xoguiWindowHook)(xoguiWindow* window);
typedef int32_t (*xoguiDropCallback)(xoguiComponent* target, xoguiComponent* source, xoguiEventInfo* info);

// One visual style with its hooks, tooltip settings and drag state.
struct xoguiInstance {
    BITMAP* target;
    int32_t pageCount;
    int32_t currentPage;
    int32_t colourControlsMedium;
    int32_t colourControlsLight;
    int32_t colourControlsDark;
    int32_t colourControlsLightVery;
    int32_t colourControlsDarkVery;
    int32_t colourDialogBodyText;
    int32_t colourTitleBar;
    int32_t colourTitleBarText;
    int32_t colourTooltipBackground;
    int32_t colourTooltipBorder;
    int32_t colourTooltipText;
    FONT* font;
    xoguiRunDialogHook runDialogHook;
    xoguiWindowHook openWindowHook;
    xoguiWindowHook closeWindowHook;
    // Told of a dialog's window when a component that closes it acts, before
    // the component's action: the work the action starts comes after the
    // dialog has gone from the screen.
    xoguiWindowHook endDialogHook;
    int32_t tooltipsEnabled;
    uint32_t tooltipDelay;
    xoguiComponent* dragSource;
    int32_t dragStartX, dragStartY;
};

// The six operations of a component type, in slot order.
struct xoguiComponentOps {
    void (*destroy)(xoguiComponent* c);
    xoError (*activate)(xoguiComponent* c, intptr_t argument, xoguiEventInfo* info);
    xoError (*message)(xoguiComponent* c, uint32_t bits);
    xoError (*update)(xoguiComponent* c, xoguiComponent** activated, intptr_t argument, uint32_t elapsed);
    void (*draw)(xoguiComponent* c, uint32_t request);
    void (*drawChildren)(xoguiComponent* c);
};

// The base record of every component.
struct xoguiComponent {
    xoguiComponent* next;
    xoguiComponent* prev;
    xoguiList* list;
    xoguiInstance* instance;
    int32_t type;
    void* derived;
    const xoguiComponentOps* ops;
    int32_t closesDialog;
    xoRect* rect;
    int32_t pointerButton;
    int32_t masked;
    int32_t over;
    int32_t pressed;
    int32_t latch;
    int32_t enabled;
    int32_t shown;
    int32_t greyed;
    uint32_t requestCurrent, requestPrevious, requestBeforePrevious;
    xoguiWindow* tooltipWindow;
    const char* tooltipText;
    uint32_t tooltipCountdown;
    int32_t dragOffsetX, dragOffsetY;
    int32_t dragButton;
    xoguiDropCallback drop;
};

// What is still asked of the component on any page.
inline uint32_t xoguiComponentRequests(const xoguiComponent* c) {
    return c->requestCurrent | c->requestPrevious | c->requestBeforePrevious;
}

struct xoguiList {
    xoguiComponent* owner;
    xoguiComponent* sentinel;
    xoguiComponent* lastActivated;
    xoguiInstance* instance;
};

// Instances.
xoError xoguiInstanceCreate(xoguiInstance** out);
void xoguiInstanceSetDefaults(xoguiInstance* instance);
void xoguiInstanceFree(xoguiInstance* instance);
void xoguiCancelDrag(xoguiInstance* instance);

void xoguiSetTarget(xoguiInstance* instance, BITMAP* target);
void xoguiSetPageCount(xoguiInstance* instance, int32_t pages);
void xoguiSetCurrentPage(xoguiInstance* instance, int32_t page);
void xoguiSetColourControlsMedium(xoguiInstance* instance, int32_t colour);
void xoguiSetColourControlsLight(xoguiInstance* instance, int32_t colour);
void xoguiSetColourControlsDark(xoguiInstance* instance, int32_t colour);
void xoguiSetColourControlsLightVery(xoguiInstance* instance, int32_t colour);
void xoguiSetColourControlsDarkVery(xoguiInstance* instance, int32_t colour);
void xoguiSetColourDialogBodyText(xoguiInstance* instance, int32_t colour);
void xoguiSetColourTitleBar(xoguiInstance* instance, int32_t colour);
void xoguiSetColourTitleBarText(xoguiInstance* instance, int32_t colour);
void xoguiSetColourTooltipBackground(xoguiInstance* instance, int32_t colour);
void xoguiSetColourTooltipBorder(xoguiInstance* instance, int32_t colour);
void xoguiSetColourTooltipText(xoguiInstance* instance, int32_t colour);
void xoguiSetFont(xoguiInstance* instance, FONT* font);
void xoguiSetRunDialogHook(xoguiInstance* instance, xoguiRunDialogHook hook);
void xoguiSetOpenWindowHook(xoguiInstance* instance, xoguiWindowHook hook);
void xoguiSetCloseWindowHook(xoguiInstance* instance, xoguiWindowHook hook);
void xoguiSetEndDialogHook(xoguiInstance* instance, xoguiWindowHook hook);
void xoguiSetTooltipsEnabled(xoguiInstance* instance, int32_t enabled);
void xoguiSetTooltipDelay(xoguiInstance* instance, uint32_t ticks);

BITMAP* xoguiGetTarget(const xoguiInstance* instance);
int32_t xoguiGetPageCount(const xoguiInstance* instance);
int32_t xoguiGetCurrentPage(const xoguiInstance* instance);
int32_t xoguiGetColourControlsMedium(const xoguiInstance* instance);
int32_t xoguiGetColourControlsLight(const xoguiInstance* instance);
int32_t xoguiGetColourControlsDark(const xoguiInstance* instance);
int32_t xoguiGetColourControlsLightVery(const xoguiInstance* instance);
int32_t xoguiGetColourControlsDarkVery(const xoguiInstance* instance);
int32_t xoguiGetColourDialogBodyText(const xoguiInstance* instance);
int32_t xoguiGetColourTitleBar(const xoguiInstance* instance);
int32_t xoguiGetColourTitleBarText(const xoguiInstance* instance);
int32_t xoguiGetColourTooltipBackground(const xoguiInstance* instance);
int32_t xoguiGetColourTooltipBorder(const xoguiInstance* instance);
int32_t xoguiGetColourTooltipText(const xoguiInstance* instance);
FONT* xoguiGetFont(const xoguiInstance* instance);
xoguiRunDialogHook xoguiGetRunDialogHook(const xoguiInstance* instance);
xoguiWindowHook xoguiGetOpenWindowHook(const xoguiInstance* instance);
xoguiWindowHook xoguiGetCloseWindowHook(const xoguiInstance* instance);
xoguiWindowHook xoguiGetEndDialogHook(const xoguiInstance* instance);
int32_t xoguiGetTooltipsEnabled(const xoguiInstance* instance);
uint32_t xoguiGetTooltipDelay(const xoguiInstance* instance);

// Lists.
xoError xoguiListInit(xoguiList* list, xoguiInstance* instance);
void xoguiListDestroy(xoguiList* list);
void xoguiListAppend(xoguiList* list, xoguiComponent* component);
xoguiComponent* xoguiListFirst(const xoguiList* list);
xoguiComponent* xoguiListGetAt(const xoguiList* list, int32_t n);
int32_t xoguiListCount(const xoguiList* list);
int32_t xoguiListContains(const xoguiList* list, const xoguiComponent* component);
void xoguiListGetBounds(xoRect* out, const xoguiList* list);
void xoguiListMoveBy(xoguiList* list, int32_t dx, int32_t dy);
void xoguiListEnableAll(xoguiList* list);
void xoguiListDisableAll(xoguiList* list);
void xoguiListSetShown(xoguiList* list, int32_t shown);
void xoguiListInvalidate(xoguiList* list);
xoError xoguiListUpdate(xoguiList* list, xoguiComponent** activated, intptr_t argument, uint32_t elapsed);
void xoguiListDraw(xoguiList* list);
// Nothing in the list waits on time, is held down or is still to be drawn on
// some page: with no input its updates and draws would change nothing.
bool xoguiListIsStill(xoguiList* list);
// Nothing of the list is still to be drawn on any page (what a list that is
// not updated, under a box, can still change).
bool xoguiListIsDrawn(xoguiList* list);

// Components.
xoError xoguiComponentCreate(xoguiComponent** out, int32_t type, const xoguiComponentOps* ops, void* derived,
                             xoguiInstance* instance, const xoRect* rect, int32_t pointerButton, const char* tooltip,
                             xoguiDropCallback drop, uint32_t flags);
void xoguiComponentFree(xoguiComponent* component);
xoError xoguiComponentApplyMessage(xoguiComponent* component, uint32_t bits);
// The user made a component that closes its dialog act from this list (a
// click, or a key of the list): before the action, the instance's end-dialog
// hook is told of the window the list belongs to, if any. Activations made
// by the program tell nothing.
void xoguiListEndDialog(xoguiList* list);
void xoguiComponentEnable(xoguiComponent* component);
void xoguiComponentDisable(xoguiComponent* component);
void xoguiComponentClearRedraw(xoguiComponent* component);
int32_t xoguiComponentGetStatus(const xoguiComponent* component);
void xoguiComponentGetAbsoluteRect(xoRect* out, const xoguiComponent* component);
void xoguiComponentGetOrigin(int32_t* x, int32_t* y, const xoguiComponent* component);
int32_t xoguiComponentContainsPointer(const xoguiComponent* component);
int32_t xoguiRectContainsPointer(const xoRect* rect);
void xoguiComponentPointerEnter(xoguiComponent* component);
void xoguiComponentPointerLeave(xoguiComponent* component);
void xoguiComponentPress(xoguiComponent* component);
xoError xoguiComponentTooltipTick(xoguiComponent* component, uint32_t elapsed);
void xoguiComponentDraw(xoguiComponent* component);

// Shared slots for types without behaviour.
xoError xoguiSlotReturnZero(xoguiComponent* c, intptr_t argument, xoguiEventInfo* info);
xoError xoguiSlotMessageNone(xoguiComponent* c, uint32_t bits);
void xoguiSlotDrawNone(xoguiComponent* c, uint32_t request);
void xoguiSlotDoNothing(xoguiComponent* c);
