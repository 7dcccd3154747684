// Record layouts: QZFormat.h.
#include "korvane/QZRectShape.h"

#include "korvane/QZBasicShapes.h"
#include "korvane/QZDrawHelper.h"
#include "korvane/QZGlobal.h"
#include "korvane/QZPVisualProxy.h"
#include "korvane/QZShapeKinds.h"
#include "platform/archive/CArchive.h"

// CQZEllipseShape2 is registered with CQZRectShape as its base and overrides no Serialize, so an
// ellipse record carries the corner pair as well, although the ellipse draws with zero corners.
IMPLEMENT_SERIAL(CQZRectShape, CQZDrawPortsShape, 0)
REGISTER_PLAIN_SHAPE_KIND(CQZRectShape, QZ_TYPE_RECT, 70, 40)
IMPLEMENT_SERIAL(CQZEllipseShape2, CQZRectShape, 0)
REGISTER_PLAIN_SHAPE_KIND(CQZEllipseShape2, QZ_TYPE_ELLIPSE, 70, 40)

CQZRectShape::CQZRectShape()
{
    m_nType = QZ_TYPE_RECT;
}

// The copy constructor and Copy() both go through this operator, so a field added to the class
// must be copied here or duplicates lose it.
CQZRectShape& CQZRectShape::operator=(const CQZRectShape& src)
{
    CQZDrawPortsShape::operator=(src);
    m_ptCorner = src.m_ptCorner;
    return *this;
}

void CQZRectShape::Serialize(CArchive& ar)
{
    CQZDrawPortsShape::Serialize(ar);
    if (ar.IsStoring())
        ar << int(m_ptCorner.x) << int(m_ptCorner.y);
    else
        ar >> m_ptCorner.x >> m_ptCorner.y;
}

void CQZRectShape::OnDrawFlat(CDC* pDC)
{
    DrawRectBody(pDC, FALSE, m_ptCorner.x, m_ptCorner.y);
}

BOOL CQZRectShape::GetTextLayout(CString& strText, QZPRect& rc, UINT& nFormat, COLORREF& cr) const
{
    const CRuntimeClass* kind = GetRuntimeClass();
    // The classes are compared exactly, not by derivation, so a class derived from one of these
    // gets FALSE and the output arguments stay as the caller set them.
    if (kind != RUNTIME_CLASS(CQZRectShape) && kind != RUNTIME_CLASS(CQZRoundRectShape) &&
        kind != RUNTIME_CLASS(CQZEllipseShape2) && kind != RUNTIME_CLASS(CQZEllipseShape))
        return FALSE;
    if (!GetWithLabelShow() || !GetShowLabelAtFirst() || !gfxData.m_bWithLabel || m_strCaption.IsEmpty())
        return FALSE;
    strText = m_strCaption;
    rc = m_rcPosition;
    rc.NormalizeRect();
    nFormat = GetDrawFormatType();
    // The read leaves its preset alone when the property is nowhere to be found, so a shape
    // without it counts as enabled.
    BOOL disabled = FALSE;
    GetPropBoolValue(disabled, P_ID_DISABLED);
    cr = disabled ? gfxData.m_crDisabledText : m_crFont;
    return TRUE;
}

BOOL CQZRectShape::SVG_DrawsFigure() const
{
    // An exact match again: a derived class that draws something else does not inherit a TRUE.
    return GetRuntimeClass() == RUNTIME_CLASS(CQZRectShape);
}

void CQZRectShape::SVG_GenFill(CString& strOut, CString, CString)
{
    // When a picture takes the place of the figure, neither the body nor the text below is
    // written.
    if (SVG_GenPictureInstead(strOut))
        return;
    // a body without fill and outline draws nothing
    const int width = SVG_LineWidth();
    if (m_nBrushType != QZP_FILL_NONE || width > 0) {
        // One positive side is enough to take the rounded path: a corner of (8, 0) goes to
        // SVG_RoundRect, and only sizes with no positive side give a plain rectangle.
        if (m_ptCorner.x > 0 || m_ptCorner.y > 0)
            CQZDrawHelper::SVG_RoundRect(strOut, m_rcPosition, m_ptCorner, m_crLine, SVG_FillColor(), width,
                                         SVG_FillStyle(), m_nRotate, m_nPenStyle);
        else
            CQZDrawHelper::SVG_Rect(strOut, m_rcPosition, m_crLine, SVG_FillColor(), width, SVG_FillStyle(), m_nRotate,
                                    m_nPenStyle);
    }
    // The text is written even when the body was skipped for having neither fill nor outline.
    SVG_GenText(strOut);
}

CQZEllipseShape2::CQZEllipseShape2()
{
    m_nType = QZ_TYPE_ELLIPSE;
}

// The point is brought into the unturned frame and put into the ellipse equation, with both radii
// widened by the tolerance. For an unturned box from (0, 0) to (70, 40) and tolerance 2 the radii
// are 37 and 22: (71, 20) gives about 0.95 and hits, while the box corner (70, 40) gives about
// 1.72 and misses.
BOOL CQZEllipseShape2::HitTest(const POINT& pt, int nTolerance) const
{
    double x = pt.x, y = pt.y;
    ToLocal(x, y);
    const double rx = m_rcPosition.Width() / 2.0 + nTolerance, ry = m_rcPosition.Height() / 2.0 + nTolerance;
    // An empty box with no tolerance has zero radii; leaving here keeps the divisions below from
    // dividing by zero.
    if (rx <= 0 || ry <= 0)
        return FALSE;
    const double cx = (m_rcPosition.left + m_rcPosition.right) / 2.0;
    const double cy = (m_rcPosition.top + m_rcPosition.bottom) / 2.0;
    const double dx = (x - cx) / rx, dy = (y - cy) / ry;
    return dx * dx + dy * dy <= 1.0;
}

void CQZEllipseShape2::OnDrawFlat(CDC* pDC)
{
    DrawRectBody(pDC, TRUE, 0, 0);
}

BOOL CQZEllipseShape2::SVG_DrawsFigure() const
{
    return GetRuntimeClass() == RUNTIME_CLASS(CQZEllipseShape2);
}

void CQZEllipseShape2::SVG_GenFill(CString& strOut, CString, CString)
{
    if (SVG_GenPictureInstead(strOut))
        return;
    const int width = SVG_LineWidth();
    if (m_nBrushType != QZP_FILL_NONE || width > 0)
        CQZDrawHelper::SVG_Ellipse(strOut, m_rcPosition, m_crLine, SVG_FillColor(), width, SVG_FillStyle(), m_nRotate,
                                   m_nPenStyle);
    SVG_GenText(strOut);
}
