#pragma once
// The device context of the desktop window, for the few callers that ask the screen's colour
// depth (GetDeviceCaps with BITSPIXEL). It has no surface to draw on. Its depth is that of the
// primary screen (32 offscreen); tests replace it to reach the low-colour paths.
#include "platform/gdiplus/CDC.h"

// The desktop's device context, or null when there is no screen; give it back with
// ReleaseDesktopDC.
CDC* GetDesktopDC();
void ReleaseDesktopDC(CDC* pDC);

// Bits per pixel the desktop answers from now on: 0 follows the primary screen again, a
// negative value makes GetDesktopDC answer null (no desktop device context).
void SetDesktopBitsPerPixel(int nBits);
