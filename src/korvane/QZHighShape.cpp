// Record layout: QZHighShape.h.
#include "korvane/QZHighShape.h"

#include "korvane/QZRecordVersion.h"
#include "korvane/QZShapeKinds.h"
#include "platform/archive/CArchive.h"
#include "platform/gdiplus/CDC.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_SERIAL(CQZHighShape, CQZRectShape, 0)
REGISTER_SHAPE_KIND(CQZHighShape, QZ_TYPE_HIGH, 40, 160)

namespace {
constexpr int kRecordVersion = 1;
}

CQZHighShape::CQZHighShape()
{
    m_nType = QZ_TYPE_HIGH;
    m_crFill = RGB(255, 255, 255);
}

CQZHighShape& CQZHighShape::operator=(const CQZHighShape& src)
{
    CQZRectShape::operator=(src);
    m_nDirection = src.m_nDirection;
    m_crLevel = src.m_crLevel;
    m_crMark = src.m_crMark;
    m_bShowValue = src.m_bShowValue;
    m_nDecimals = src.m_nDecimals;
    // The second value travels with a copy, but Serialize below does not write it.
    m_dSecondValue = src.m_dSecondValue;
    return *this;
}

void CQZHighShape::Serialize(CArchive& ar)
{
    CQZRectShape::Serialize(ar);
    QZSerializeRecordVersion(ar, kRecordVersion, "CQZHighShape");
    if (ar.IsStoring()) {
        ar << m_nDirection << m_crLevel << m_crMark << m_bShowValue << m_nDecimals;
        return;
    }
    int direction = 0, show = 0, decimals = 0;
    COLORREF level = 0, mark = 0;
    // Must read in the order written above; a new field needs both sides changed and a new record
    // version.
    ar >> direction >> level >> mark >> show >> decimals;
    m_nDirection = direction;
    m_crLevel = level;
    m_crMark = mark;
    m_bShowValue = show;
    // Kept as stored, so that the record reads back as it was; drawing holds it to 0 ... 9
    m_nDecimals = decimals;
}

QZPRect CQZHighShape::InnerRect() const
{
    QZPRect rc = GetSnapRect();
    rc.NormalizeRect();
    // A visible pen takes at least one pixel, even at line width 0, so the level does not cover
    // the outline.
    const int border = IsNullPen() ? 0 : std::max(1, m_nLineWidth);
    rc.DeflateRect(border, border);
    // A box narrower than its two borders would turn inside out. With left 0, right 3 and border 2
    // the edges become 2 and 1, and right is pulled back to 2, giving width 0.
    if (rc.right < rc.left)
        rc.right = rc.left;
    if (rc.bottom < rc.top)
        rc.bottom = rc.top;
    return rc;
}

// Keeps the edge the bar grows from and moves the opposite one; values outside the three named
// directions grow upward. For an inner rectangle from 10 to 90 and a fraction of 0.25, h is 20 and
// the default case sets top to 70. The fraction is not limited here.
QZPRect CQZHighShape::Portion(double dFraction) const
{
    QZPRect rc = InnerRect();
    const int h = int(std::lround(rc.Height() * dFraction)), w = int(std::lround(rc.Width() * dFraction));
    switch (m_nDirection) {
    case Down: rc.bottom = rc.top + h; break;
    case Right: rc.right = rc.left + w; break;
    case Left: rc.left = rc.right - w; break;
    default: rc.top = rc.bottom - h; break;
    }
    return rc;
}

QZPRect CQZHighShape::GetLevelRect() const
{
    return Portion(QZRangeFraction(m_dCurrentValue, GetMinValue(), GetMaxValue()));
}

// Reuses Portion for the second value just to find where its moving edge lies. With that edge at
// 70 the mark spans 69 to 71; at either end of the range it reaches one pixel beyond the inner
// rectangle.
QZPRect CQZHighShape::GetMarkRect() const
{
    const QZPRect portion = Portion(QZRangeFraction(m_dSecondValue, GetMinValue(), GetMaxValue()));
    QZPRect rc = InnerRect();
    // Two pixels across the bar at the far edge of the portion
    switch (m_nDirection) {
    case Down: rc.top = portion.bottom - 1; rc.bottom = portion.bottom + 1; break;
    case Right: rc.left = portion.right - 1; rc.right = portion.right + 1; break;
    case Left: rc.left = portion.left - 1; rc.right = portion.left + 1; break;
    default: rc.top = portion.top - 1; rc.bottom = portion.top + 1; break;
    }
    return rc;
}

CString CQZHighShape::GetValueText() const
{
    CString s;
    // The precision is passed as an argument: 2 decimals print 12.5 as "12.50", and a stored 15
    // prints with 9.
    s.Format("%.*f", std::clamp(m_nDecimals, 0, 9), m_dCurrentValue);
    return s;
}

void CQZHighShape::OnDrawFlat(CDC* pDC)
{
    CQZRectShape::OnDrawFlat(pDC);
    if (m_nRotate != 0)
        return;  // a turned bar shows its body only
    const QZPRect level = GetLevelRect();
    // At the minimum the level has no area and is skipped, while the mark is still drawn, last, so
    // that it stays visible over the level.
    if (!level.IsRectEmpty())
        pDC->FillSolidRect(&level, m_crLevel);
    const QZPRect mark = GetMarkRect();
    pDC->FillSolidRect(&mark, m_crMark);
}

BOOL CQZHighShape::GetTextLayout(CString& strText, QZPRect& rc, UINT& nFormat, COLORREF& cr) const
{
    // Returning FALSE leaves the output arguments untouched. Otherwise the value is centred on the
    // whole box, not on the filled part, so it stays put as the level moves.
    if (!m_bShowValue)
        return FALSE;
    strText = GetValueText();
    rc = GetSnapRect();
    nFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    cr = m_crFont;
    return TRUE;
}
