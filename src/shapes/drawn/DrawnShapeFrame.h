#pragma once
// What the drawn shape classes do alike: run mode, the value-to-integer rule, and the value
// intake and drawing hook of an animated class around the animation timer it borrows from its
// canvas (m_nTimerID, -1 while it has none). The timer rule and the size rule are the gauge
// shapes' own (shapes/gauges/ShapeTimer.h).
#include "korvane/QZDrawShape.h"
#include "shapes/gauges/ShapeTimer.h"

namespace hmidrawn {

// The index of the option picked from a shape's option list (the options of its state string,
// separated by "@").
constexpr int P_ID_MENU_OPTION = 1354;

// A shape is in run mode when it belongs to a model that is not in design mode.
BOOL IsRunMode(const CQZDrawShape& shape);

// A value as an index or line number: truncated toward zero to 64 bits, of which the low 32 are
// kept; a value that is not a number or lies beyond the 64-bit range gives 0.
int ValueToInt(double d);

// The usual value intake of an animated class: 1 switches the animation property on and checks
// the timer, 0 switches it off and gives the timer back, other values only get stored; every
// value is stored and notified. With bRunModeOnly a shape outside run mode ignores the value.
void UsualSetCurrentValue(CQZDrawShape& shape, double d, int& nTimerID, int nPeriod, BOOL bCanAnimate,
                          BOOL bRunModeOnly);

// The drawing hook and the canvas link of an animated class.
using hmishape::DrawHook;
using hmishape::SetParentWnd;

}  // namespace hmidrawn
