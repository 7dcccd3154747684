#pragma once
// Text on the clipboard, in the project code page at this side; and bitmaps (the bitmap
// format), which the clipboard owns once put there.
#include "platform/base/CString.h"

#include <QImage>

BOOL SetClipboardText(const CString& text);
CString GetClipboardText();
BOOL IsClipboardTextAvailable();

// Empties the clipboard and puts the picture there; FALSE without a clipboard.
BOOL SetClipboardBitmap(const QImage& image);
// The picture on the clipboard, or a null image.
QImage GetClipboardBitmap();
