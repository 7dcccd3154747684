#pragma once
// What the drawn shape classes do alike: run mode, the value-to-integer rule, and the animation
// timer that an animated class borrows from its canvas (m_nTimerID, -1 while it has none).
//
// The timer rule keeps one timer per shape and none while a screen is edited: an id that is not
// positive is never kept (such a registration is given back at once), and design mode gives a
// kept timer back before anything else is looked at.
#include "korvane/QZDrawShape.h"

namespace hmidrawn {

// A shape is in run mode when it belongs to a model that is not in design mode.
BOOL IsRunMode(const CQZDrawShape& shape);

// A value as an index or line number: truncated toward zero to 64 bits, of which the low 32 are
// kept; a value that is not a number or lies beyond the 64-bit range gives 0.
int ValueToInt(double d);

// The size rule of the classes that have one: the drawing rectangle shrunk by 1 on every side
// must be at least 20 high and 20 wide.
BOOL CanAnimateRect(const QZPRect& rcDraw);

// The timer check (bCanAnimate TRUE for a class without a size rule).
void CheckAnimateTimer(CQZDrawShape& shape, int& nTimerID, int nPeriod, BOOL bCanAnimate);
void StopAnimateTimer(CQZDrawShape& shape, int& nTimerID);

// The usual value intake of an animated class: 1 switches the animation property on and checks
// the timer, 0 switches it off and gives the timer back, other values only get stored; every
// value is stored and notified. With bRunModeOnly a shape outside run mode ignores the value.
void UsualSetCurrentValue(CQZDrawShape& shape, double d, int& nTimerID, int nPeriod, BOOL bCanAnimate,
                          BOOL bRunModeOnly);

// The drawing hook: while the animation property reads TRUE (a shape without it counts as
// animating), the timer check.
void DrawHook(CQZDrawShape& shape, int& nTimerID, int nPeriod, BOOL bCanAnimate);

// The canvas link of an animated class: a kept timer is given back before the link changes.
void SetParentWnd(CQZDrawShape& shape, int& nTimerID, CQZPCanvasCore* pCanvas, CQZPCanvasCore*& rLink);

}  // namespace hmidrawn
