#pragma once
// The animation timer that an animated shape borrows from its canvas, kept in the shape's
// m_nTimerId (-1: no timer). Each class calls one of the two checks from its drawing and its
// value intake; nothing else starts a timer.
//
// The checks differ from a plain "register while the id is not positive" rule in two ways, both
// so that a shape never holds more than one timer and none runs while a screen is edited:
//  - an id the canvas hands back that is not positive is never kept: any such registration is
//    given back at once and the shape stays idle, so the next paint cannot pile up timers;
//  - design mode gives every kept timer back, whatever its id, before anything else is checked.
#include "korvane/QZPortShape.h"

namespace hmishape {

// The drawing rectangle shrunk by 1 on each side must be at least 20 high and 20 wide.
BOOL CanAnimateRect(const QZPRect& rcDraw);

// Plain form: in run mode registers a timer when the shape has none.
void CheckTimerPlain(CQZDrawShape& shape, int& nTimerId, int nPeriod);
// Sized form: as the plain form, but only while bCanAnimate holds; a running timer is given
// back (without a redraw request) once the shape has become too small.
void CheckTimerSized(CQZDrawShape& shape, int& nTimerId, int nPeriod, BOOL bCanAnimate);
// Gives a kept timer back; nothing when the shape has none.
void StopTimer(CQZDrawShape& shape, int& nTimerId);

// The value intake of an animated shape: 1 switches its animation property on and runs the
// sized check, 0 switches it off and gives the timer back, other values change neither; every
// value is then stored and notified as the library's own intake does.
void SwitchAnimation(CQZDrawShape& shape, double d, int& nTimerId, int nPeriod, BOOL bCanAnimate);

// The drawing hook of an animated shape: while its animation property reads TRUE (a shape
// without the property counts as animating), the sized check.
void DrawHook(CQZDrawShape& shape, int& nTimerId, int nPeriod, BOOL bCanAnimate);
// The canvas link of an animated shape (rLink its m_pCanvas): the timer belongs to the canvas it
// was registered with, so a kept timer is given back before the link moves to another canvas.
void SetParentWnd(CQZDrawShape& shape, int& nTimerId, CQZPCanvasCore* pCanvas, CQZPCanvasCore*& rLink);
// The same for a shape with ports: they follow its canvas link, as the library's ports do.
void SetParentWnd(CQZDrawPortsShape& shape, int& nTimerId, CQZPCanvasCore* pCanvas, CQZPCanvasCore*& rLink);

}  // namespace hmishape
