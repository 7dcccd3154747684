/*
 * Builds a tank picture from a template and raises its level mark by resizing one part against the
 * height of another. Each step grows the offset and places the mark's top that far above a bottom
 * edge remembered at the first step. That remembered rectangle and the two part finders describe
 * the current parts only, so creating, loading and assigning all reset them.
 */
#include "shapes/gauges/MyNewTankShape.h"

#include "korvane/QZShapeKinds.h"
#include "platform/archive/CArchive.h"
#include "shapes/gauges/ShapeTimer.h"

IMPLEMENT_SERIAL(CMyNewTankShape, CQZCompositeShape, 0)
// The tank keeps the rectangle it is asked for (its size comes from the template).
REGISTER_SHAPE_KIND(CMyNewTankShape, CMyNewTankShape::kTypeId, 0, 0)

CMyNewTankShape::CMyNewTankShape()
{
    SetType(kTypeId);
}

CMyNewTankShape::CMyNewTankShape(const CMyNewTankShape& src) : CMyNewTankShape()
{
    *this = src;
}

CMyNewTankShape::~CMyNewTankShape()
{
    hmishape::StopTimer(*this, m_nTimerId);
}

// The level offset is not taken over: a copy starts at 4, and an assigned tank keeps its own.
CMyNewTankShape& CMyNewTankShape::operator=(const CMyNewTankShape& src)
{
    CQZCompositeShape::operator=(src);
    m_scale.Reset();
    m_mark.Reset();
    m_rcMark.SetRectEmpty();
    return *this;
}

BOOL CMyNewTankShape::Create(const QZPRect& rc, CString strCaption)
{
    const BOOL bLoaded = Create(kTemplateId, rc, strCaption);
    // Has to follow the template's Create, which ends by removing all ports.
    hmishape::SetTankPorts(*this);
    return bLoaded;
}

BOOL CMyNewTankShape::Create(UINT nTemplateId, const QZPRect& rc, CString strCaption)
{
    m_scale.Reset();
    m_mark.Reset();
    const BOOL bLoaded = hmishape::CreateFromTemplate(*this, rc, strCaption, nTemplateId);
    RemoveAllPorts();
    m_rcMark.SetRectEmpty();
    return bLoaded;
}

void CMyNewTankShape::Serialize(CArchive& ar)
{
    CQZCompositeShape::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_nLevelOffset;
    } else {
        ar >> m_nLevelOffset;
        m_rcMark.SetRectEmpty();
        m_scale.Reset();
        m_mark.Reset();
    }
}

void CMyNewTankShape::SetParentWnd(CQZPCanvasCore* pCanvas)
{
    // The helper gets a local copy of the pointer, so nothing it does to that argument reaches
    // m_pCanvas.
    CQZPCanvasCore* link = m_pCanvas;
    hmishape::SetParentWnd(static_cast<CQZDrawShape&>(*this), m_nTimerId, pCanvas, link);
    CQZCompositeShape::SetParentWnd(pCanvas);
}

void CMyNewTankShape::LevelStep()
{
    CQZDrawShape* scale = GetScaleShape();
    CQZDrawShape* mark = GetMarkShape();
    if (!scale || !mark)
        return;
    // The mark grows up from where its bottom edge was when the steps began.
    if (m_rcMark.IsRectEmpty())
        m_rcMark = mark->GetSnapRect();
    // With a scale 100 high the offset runs 8, 12 and so on to 96, then 100 turns into 4.
    m_nLevelOffset += kStep;
    if (m_nLevelOffset >= scale->GetSnapRect().Height())
        m_nLevelOffset = kStep;
    // Measured from the remembered rectangle, because the mark's own changes with every step.
    mark->PositionShape(QZPRect(m_rcMark.left, m_rcMark.bottom - m_nLevelOffset, m_rcMark.right, m_rcMark.bottom));
}

void CMyNewTankShape::OnTimer(UINT nID)
{
    if (m_nTimerId > 0 && nID == UINT(m_nTimerId)) {
        LevelStep();
        UpdateControl();
        return;
    }
    // Other timers go on in design mode as well: they belong to the parts.
    CQZCompositeShape::OnTimer(nID);
}

int CMyNewTankShape::DoAnimate()
{
    LevelStep();
    return TRUE;
}
