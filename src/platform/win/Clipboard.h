#pragma once
// Text on the clipboard, in the project code page at this side.
#include "platform/base/CString.h"

BOOL SetClipboardText(const CString& text);
CString GetClipboardText();
BOOL IsClipboardTextAvailable();
