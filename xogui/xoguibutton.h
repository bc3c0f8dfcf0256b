// Buttons: plain, toggle and strip buttons with their radio groups.
#pragma once
#include "xogui/xoguicore.h"
#include "xogui/xoguipicture.h"

// Called with the button's component, the activation argument and the event info. xoguiActionNone
// and xoguiActionRunSubDialog in xoguidialog.cpp fit this type.
typedef xoError (*xoguiButtonAction)(xoguiComponent* component, intptr_t argument, xoguiEventInfo* info);

struct xoguiButton {
    xoguiComponent* base;
    int32_t toggleKind;
    xoguiButtonAction action;
    // The dialog rows store XOGUI_ID_AFFIRMATIVE, XOGUI_ID_MIDDLE or XOGUI_ID_NEGATIVE here.
    // xoguiRunDialog(xoguiButton*) instead reads this value as the xoguiWindow* of the dialog to
    // run.
    intptr_t userValue;
    xoguiPicture* face;
    xoguiList children;
    BITMAP* stripNormal;
    BITMAP* stripOver;
    BITMAP* stripPressed;
    int32_t toggled;
};

xoError xoguiButtonCreate(xoguiButton** out, xoguiInstance* instance, const xoRect* rect, int32_t pointerButton,
                          int32_t toggleKind, xoguiButtonAction action, intptr_t userValue, BITMAP* face,
                          int32_t ownFace, int32_t faceWidth, int32_t faceHeight, const char* tooltip,
                          xoguiDropCallback drop, uint32_t flags);
xoError xoguiButtonCreateFromStrip(xoguiButton** out, xoguiInstance* instance, int32_t x, int32_t y,
                                   int32_t pointerButton, int32_t toggleKind, xoguiButtonAction action,
                                   intptr_t userValue, BITMAP* strip, const char* tooltip, xoguiDropCallback drop,
                                   uint32_t flags);
// The dialog rows pass pads of 19 and 4, then read the new button's base->rect->w to place the
// next button 10 pixels to its right.
xoError xoguiButtonCreateText(xoguiButton** out, xoguiInstance* instance, int32_t pointerButton, int32_t toggleKind,
                              xoguiButtonAction action, intptr_t userValue, const char* label, int32_t textColour,
                              int32_t textBackground, int32_t x, int32_t y, int32_t horizontalPad, int32_t verticalPad,
                              const char* tooltip, xoguiDropCallback drop, uint32_t flags);
xoError xoguiButtonSplitStrip(BITMAP* strip, BITMAP** normal, BITMAP** over, BITMAP** pressed);
void xoguiButtonSetFace(xoguiButton* button, BITMAP* bitmap);
xoguiPicture* xoguiButtonGetFace(const xoguiButton* button);
xoguiButton* xoguiButtonFromComponent(xoguiComponent* component);
void xoguiListAddButton(xoguiList* list, xoguiButton* button);
xoError xoguiButtonSendMessage(xoguiButton* button, uint32_t bits);
int32_t xoguiButtonGetStatus(const xoguiButton* button);
xoError xoguiButtonSetToggled(xoguiButton* button, int32_t on);
// The argument and info are in the same form the action type receives.
xoError xoguiButtonActivate(xoguiButton* button, intptr_t argument, xoguiEventInfo* info);
xoError xoguiButtonActivateRadio(xoguiButton* button, intptr_t argument, xoguiEventInfo* info);
