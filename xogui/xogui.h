// The component toolkit.
#pragma once
#include "xogui/xoguibutton.h"
#include "xogui/xoguicore.h"
#include "xogui/xoguikeyshortcut.h"
#include "xogui/xoguimessagebox.h"
#include "xogui/xoguipicture.h"
#include "xogui/xoguipointer.h"
#include "xogui/xoguititlebar.h"
#include "xogui/xoguiwindow.h"
