// Tooltips of the run-time view: the designer's text of the shape under the mouse at run time,
// the shape's names in design mode. A new text comes only when the mouse reaches a shape with
// another snap rectangle, so the tooltip does not flicker while the mouse moves over one shape.
#include "screens/QuillmarkView.h"

#include "korvane/QZDataModel.h"

namespace {

constexpr int kHitTolerance = 3;

// The shape under the point, keeping the canvas's last tooltip shape while the point stays on
// it and no other shape shares its place.
CQZDrawShape* FindTipShape(CQZPCanvasCore& canvas, CQZDataModel& model, const POINT& pt)
{
    CQZDrawShape* last = canvas.m_pLastTipShape;
    CQZDrawShape* candidate = nullptr;
    if (last && last->GetSnapRect().Contains(pt) && last->HitTest(pt, kHitTolerance))
        candidate = last;
    if (!candidate) {
        canvas.m_pLastTipShape = model.HitTest(pt, kHitTolerance);
        return canvas.m_pLastTipShape;
    }
    const QZPRect snap = candidate->GetSnapRect();
    CQZCompList within;
    for (CQZDrawShape* s : model.GetShapes())
        if (s->IsVisible() && s->IntersectsRect(snap))
            within.push_back(s);
    if (within.size() > 1 && within.front() != last) {
        canvas.m_pLastTipShape = model.HitTest(pt, kHitTolerance);
        return canvas.m_pLastTipShape;
    }
    return candidate;
}

} // namespace

BOOL CRuntimeCanvas::GenToolTip(const CPoint& pt, QZP_TOOLTIP_INFO& info) { return m_pView->GenToolTip(pt, info); }

BOOL CQuillmarkView::GenToolTip(const CPoint& point, QZP_TOOLTIP_INFO& info)
{
    CQZPCanvasCore& canvas = GetCanvas();
    CQZDataModel* model = canvas.GetCurrentModel();
    if (!model)
        return FALSE;
    const BOOL design = model->IsDesignMode();
    // (The run-time library draws no selection handles, so design mode has no handle texts.)
    POINT pt{point.x, point.y};
    canvas.QZDPtoLP(&pt);
    info.strText = " ";
    info.strText = design ? "Just for testing" : "None description!";
    CQZDrawShape* shape = FindTipShape(canvas, *model, pt);
    if (!shape)
        return FALSE;
    const QZPRect snap = shape->GetSnapRect();
    if (snap == canvas.m_rcLastTip) {
        canvas.m_rcLastTip = snap;
        return FALSE;
    }
    const CString tip = QZGetShapeToolTip(shape);
    if (design) {
        info.strText = "N:" + shape->GetObjectName() + "ID:" + shape->GetKeyId1() + "@" + tip;
    } else {
        info.strText = tip;
        if (tip.Find(',') < 0)
            info.strText = "Brackwen HMI Solution@" + tip;
    }
    info.nFlag = 0;
    canvas.m_rcLastTip = snap;
    return TRUE;
}
