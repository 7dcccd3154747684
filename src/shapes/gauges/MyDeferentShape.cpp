// Record layout: MyDeferentShape.h.
#include "shapes/gauges/MyDeferentShape.h"

#include "korvane/QZDrawHelper.h"
#include "korvane/QZPCanvasCore.h"
#include "korvane/QZShapeKinds.h"
#include "platform/archive/CArchive.h"
#include "platform/gdiplus/CDC.h"
#include "platform/gdiplus/GdiObjects.h"
#include "shapes/gauges/ShapeTimer.h"

#include <algorithm>
#include <cstdint>

// Any kind of this type made by its id gets the size given here, 240 by 60, as its default.
IMPLEMENT_SERIAL(CMyDeferentShape, CQZRectShape, 0)
REGISTER_SHAPE_KIND(CMyDeferentShape, CMyDeferentShape::kTypeId, 240, 60)

CMyDeferentShape::CMyDeferentShape()
{
    SetType(kTypeId);
    SetPolyObject(FALSE);
    SetRotateProtect(TRUE);
}

// The copy begins at phase 0, on the fill colour and with no timer, because operator= carries over
// none of these. The source's timer id must not come along: each destructor hands its own id to
// StopTimer, so two shapes must not hold the same one.
CMyDeferentShape::CMyDeferentShape(const CMyDeferentShape& src) : CQZRectShape()
{
    m_bBandColor = TRUE;
    m_nTimerId = -1;
    m_nFlowPhase = 0;
    *this = src;
}

CMyDeferentShape::~CMyDeferentShape()
{
    hmishape::StopTimer(*this, m_nTimerId);
}

// Phase, band colour and timer id stay the target's own; beyond the library rectangle only the
// band length and the direction follow the source.
CMyDeferentShape& CMyDeferentShape::operator=(const CMyDeferentShape& src)
{
    CQZRectShape::operator=(src);
    m_nBandLength = src.m_nBandLength;
    m_bVerticalFlow = src.m_bVerticalFlow;
    return *this;
}

CQZDrawShape* CMyDeferentShape::Copy()
{
    return new CMyDeferentShape(*this);
}

BOOL CMyDeferentShape::Create(const QZPRect& rc, CString strCaption)
{
    CQZRectShape::Create(rc, strCaption);
    RemoveAllPorts();
    return TRUE;
}

void CMyDeferentShape::Serialize(CArchive& ar)
{
    CQZRectShape::Serialize(ar);
    if (ar.IsStoring()) {
        // Loading reads the two values in this same order. The flag travels as an int, and any
        // non-zero value counts as vertical.
        ar << int(m_nBandLength) << int(m_bVerticalFlow);
        return;
    }
    int nBand = 0, nVertical = 0;
    ar >> nBand >> nVertical;
    m_nBandLength = nBand;
    m_bVerticalFlow = nVertical != 0;
    // The colour is not in the record, so a loaded pipe begins on the fill colour.
    m_bBandColor = TRUE;
}

void CMyDeferentShape::DoAddCustProp()
{
    CQZRectShape::DoAddCustProp();
    m_custProps.push_back({P_ID_ANIMATE_ON, QZMakeBoolValue(FALSE), CString()});
}

void CMyDeferentShape::SetCurrentValue(const double& d)
{
    m_dCurrentValue = d;
    // Only exactly 1 and 0 switch the animation. A value such as 0.5 or 2 is stored and passed to
    // NotifyValueChange but leaves the property and the timer alone.
    if (d == 1.0) {
        PutPropBoolValue(P_ID_ANIMATE_ON, TRUE);
        CheckAnimateTimer();
    } else if (d == 0.0) {
        PutPropBoolValue(P_ID_ANIMATE_ON, FALSE);
        hmishape::StopTimer(*this, m_nTimerId);
    }
    NotifyValueChange(d);
}

void CMyDeferentShape::SetParentWnd(CQZPCanvasCore* pCanvas)
{
    hmishape::SetParentWnd(*this, m_nTimerId, pCanvas, m_pCanvas);
}

BOOL CMyDeferentShape::CanAnimate() const
{
    return hmishape::CanAnimateRect(GetDrawRect());
}

void CMyDeferentShape::CheckAnimateTimer()
{
    hmishape::CheckTimerSized(*this, m_nTimerId, kTimerPeriod, CanAnimate());
}

// Moves the pattern on by a quarter band. With a length of 20 the phase goes 0, 5, 10, 15 and
// then, as 20 reaches the band length, back to 5 with the leading colour inverted.
void CMyDeferentShape::ScrollStep()
{
    const int nBand = EffectiveBandLength();
    m_nFlowPhase += nBand / 4;
    // A phase outside 0 ... band length (set from outside) starts over like a full band.
    if (m_nFlowPhase >= nBand || m_nFlowPhase < 0) {
        m_nFlowPhase = nBand / 4;
        m_bBandColor = !m_bBandColor;
    }
}

void CMyDeferentShape::OnTimer(UINT nID)
{
    // An id of -1 means no timer; without the first test it would convert to the largest UINT and
    // could match a foreign id.
    if (m_nTimerId > 0 && nID == UINT(m_nTimerId)) {
        ScrollStep();
        UpdateControl();
        return;
    }
    CQZRectShape::OnTimer(nID);
}

int CMyDeferentShape::DoAnimate()
{
    ScrollStep();
    return TRUE;
}

// Splits the snap rectangle along the flow into a leading part as long as the phase, full bands
// and a remainder. From 0 to 50 with length 20 and phase 5 that gives 0-5, 5-25, 25-45 and 45-50.
// The inversions of m_bBandColor are not undone, so the next walk begins with the colour the last
// one left.
void CMyDeferentShape::WalkBands(std::vector<Band>& out)
{
    out.clear();
    const QZPRect r = GetSnapRect();
    // 64 bits keep the sums and differences below from overflowing when the phase or band length
    // is near the int limits.
    const std::int64_t start = m_bVerticalFlow ? r.top : r.left;
    const std::int64_t end = m_bVerticalFlow ? r.bottom : r.right;
    const std::int64_t nBand = EffectiveBandLength();
    auto colour = [this] { return m_bBandColor ? GetBkColor() : GetPatternColor(); };
    // Bands never reach past the shape: a first band longer than the shape is cut at its end.
    auto add = [&](std::int64_t a, std::int64_t b) {
        b = std::min(b, end);
        QZPRect rc(r);
        if (m_bVerticalFlow) {
            rc.top = LONG(a);
            rc.bottom = LONG(b);
        } else {
            rc.left = LONG(a);
            rc.right = LONG(b);
        }
        out.push_back({rc, colour()});
    };
    if (m_nFlowPhase > 0) {
        add(start, start + m_nFlowPhase);
        m_bBandColor = !m_bBandColor;
    }
    std::int64_t p = start + std::max(0, m_nFlowPhase);
    // A last band that fits exactly is left to the final add, so no inversion follows it: 0 to 40
    // with length 20 gives one band here and one there.
    while (p < end - nBand) {
        add(p, p + nBand);
        m_bBandColor = !m_bBandColor;
        p += nBand;
    }
    if (p < end)
        add(p, end);
}

void CMyDeferentShape::DrawBands(CDC* pDC)
{
    std::vector<Band> bands;
    WalkBands(bands);
    for (const Band& b : bands) {
        CBrush brush(b.cr);
        const CRect rc(b.rc);
        pDC->FillRect(&rc, &brush);
    }
}

void CMyDeferentShape::DrawHook()
{
    hmishape::DrawHook(*this, m_nTimerId, kTimerPeriod, CanAnimate());
}

void CMyDeferentShape::OnDrawFlat(CDC* pDC)
{
    // The body goes first, since the bands are painted over it.
    CQZRectShape::OnDrawFlat(pDC);
    DrawHook();
    DrawBands(pDC);
}

void CMyDeferentShape::OnDraw3d(CDC* pDC)
{
    // The library's 3-D rectangle is its flat body; called by name so that the library's
    // dispatch does not come back into this class and walk the bands twice.
    CQZRectShape::OnDrawFlat(pDC);
    DrawHook();
    DrawBands(pDC);
}

void CMyDeferentShape::SVG_GenFill(CString& strOut, CString str1, CString str2)
{
    CQZDrawShape::SVG_GenFill(strOut, str1, str2);
    std::vector<Band> bands;
    WalkBands(bands);
    for (const Band& b : bands)
        CQZDrawHelper::SVG_Rect(strOut, b.rc, GetLineColor(), b.cr, 1, 0);
}
