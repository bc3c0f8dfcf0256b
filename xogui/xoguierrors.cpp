// The toolkit's error texts.
#include "xogui/xoguimessagebox.h"

// Pairs each toolkit error code with its text; xoguiRegisterErrors hands the whole table over at
// once.
static const xoErrorText xoguiErrorTexts[] = {
    {XOGUI_ERR_NOT_INITIALISED, "XOGUI: A required component of XOGUI was not initialised."},
    {XOGUI_ERR_MIXED_INSTANCES,
     "XOGUI: Attempting to mix components from one XOGUI instance with components from another XOGUI instance."},
    {XOGUI_ERR_BAD_BUTTON_MESSAGE, "XOGUI: Bad button-message."},
};

xoError xoguiRegisterErrors() {
    // The count comes from the array size, so entries can be added to the table alone.
    return xoRegisterErrorTable(xoguiErrorTexts,
                                static_cast<int32_t>(sizeof xoguiErrorTexts / sizeof xoguiErrorTexts[0]));
}

void xoguiShutdown() {}
