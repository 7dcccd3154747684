#pragma once
// System colours. Every machine answers from one fixed table, the classic Windows scheme, so
// that screens and controls look the same wherever the player runs.
#include "platform/gdiplus/GdiDefs.h"

COLORREF GetSysColor(int nIndex);
// A process-wide solid brush of the colour; it is a stock object that DeleteObject leaves alone.
HBRUSH GetSysColorBrush(int nIndex);
