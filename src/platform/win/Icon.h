#pragma once
// Icons as handles: an icon handle is the address of a QIcon the player made (resource icons
// through CWinApp::LoadIcon, which keeps them for the run, or QmCreateIcon). Drawing checks
// that a handle is such an icon, so a bitmap or stale handle handed over where an icon is
// expected draws nothing, as it fails on the desktop the callers were written for.
#include "platform/gdiplus/GdiDefs.h"
#include "platform/win/WinDefs.h"

#include <QImage>

class CDC;

constexpr UINT DI_MASK = 0x1, DI_IMAGE = 0x2, DI_NORMAL = 0x3, DI_COMPAT = 0x4, DI_DEFAULTSIZE = 0x8;

// An icon of the image, freed by DestroyIcon; null for a null image.
HICON QmCreateIcon(const QImage& image);
BOOL DestroyIcon(HICON hIcon);
// Makes a QIcon the player keeps known as an icon handle (CWinApp::LoadIcon's icons).
void QmRegisterIcon(HICON hIcon);
BOOL QmIsIcon(HICON hIcon);

// Draws the icon at (x, y), cx by cy (a 0 takes the system icon size with DI_DEFAULTSIZE, else the
// icon's own size); with a brush the icon is drawn on a cx by cy square filled with it first.
// The frame index is ignored (icons have one frame). FALSE for a handle that is not an icon.
BOOL DrawIconEx(CDC* hdc, int x, int y, HICON hIcon, int cx, int cy, UINT istepIfAniCur, HBRUSH hbrFlickerFreeDraw,
                UINT diFlags);
