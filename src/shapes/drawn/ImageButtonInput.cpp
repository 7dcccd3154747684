/*
 * Turns mouse and space-key events into a button's pressed look, its toggled value and reports to
 * its canvas. PressState is passed by value, but its two references write straight into the
 * button's own flags. Push mode follows a press from LeftButtonDown through MouseMove to
 * LeftButtonUp or CancelMode; toggle mode acts only on the release.
 */
#include "shapes/drawn/ImageButtonInput.h"

#include "korvane/QZPCanvasCore.h"
#include "shapes/drawn/DrawnShapeFrame.h"

namespace hmibutton {

namespace {
constexpr UINT kSpaceKey = 0x20;
}

void LeftButtonDown(PressState s)
{
    if (!s.bToggle)
        s.bDown = s.bTracking = TRUE;
}

void MouseMove(CQZDrawShape& shape, PressState s, const POINT& pt)
{
    if (s.bToggle || !s.bTracking)
        return;
    const BOOL inside = shape.GetBoundRect().PtInRect(pt);
    if (inside != s.bDown) {
        s.bDown = inside;
        shape.UpdateControl();
    }
}

void LeftButtonUp(CQZDrawShape& shape, PressState s, const POINT& pt)
{
    CQZPCanvasCore* canvas = shape.GetParentWnd();
    if (!s.bToggle) {
        // Cleared before the report, so a click handler already finds the button released.
        s.bDown = s.bTracking = FALSE;
        if (canvas)
            canvas->DoClickEventOn(&shape, -1);
        return;
    }
    if (!shape.GetSnapRect().PtInRect(pt))
        return;
    // A value of 1.9 counts as 1 here and turns to 0, whereas ToggleValue, which compares exactly,
    // shows 1.9 as released.
    const int state = hmidrawn::ValueToInt(shape.GetCurrentValue()) == 1 ? 0 : 1;
    s.bDown = s.bTracking = (state == 1);
    shape.SetCurrentValue(double(state));
    // The click reports even when the value was not taken (no model, or design mode)
    if (canvas) {
        canvas->DoClickEventOn(&shape, state);
        canvas->DoEventDragSlider(&shape, double(state));
    }
}

void KeyDown(CQZDrawShape& shape, PressState s, UINT nChar)
{
    if (nChar != kSpaceKey)
        return;
    s.bDown = TRUE;
    shape.UpdateControl();
}

void KeyUp(CQZDrawShape& shape, PressState s, UINT nChar)
{
    // A release after CancelMode has ended the press reports nothing.
    if (nChar != kSpaceKey || !s.bDown)
        return;
    s.bDown = FALSE;
    shape.UpdateControl();
    if (CQZPCanvasCore* canvas = shape.GetParentWnd())
        canvas->DoClickEventOn(&shape, -1);
}

void CancelMode(CQZDrawShape& shape, PressState s)
{
    if (!s.bDown && !s.bTracking)
        return;
    s.bDown = s.bTracking = FALSE;
    shape.UpdateControl();
}

BOOL ToggleValue(const CQZDrawShape& shape, PressState s, double d)
{
    if (!hmidrawn::IsRunMode(shape))
        return FALSE;
    s.bDown = s.bTracking = (d == 1.0);
    return TRUE;
}

}  // namespace hmibutton
