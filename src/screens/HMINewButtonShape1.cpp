/*
 * Draws a push button whose proportions follow its size. OnDraw3d turns the drawing rectangle into
 * an outer rectangle, a face one pixel smaller and a scale, then calls FillBackground and FillFace
 * in that order, so that the face lies over the background. FillFace reads the scale from the
 * object, so it relies on OnDraw3d having set it first. The outline comes from one boolean
 * property, which DoSubMenuChange writes and IsElliptic reads back at each drawing. Many of the
 * other overrides only forward to the hyperlink base.
 */
#include "screens/HMINewButtonShape1.h"

#include "korvane/QZDrawHelper.h"
#include "platform/archive/CArchive.h"
#include "platform/codepage/CodePage.h"
#include "platform/gdiplus/CDC.h"
#include "screens/HMIHyLinkShape.h"
#include "screens/PropIds.h"

#include <algorithm>

IMPLEMENT_SERIAL(CHMINewButtonShape1, CQZHyLinkShape, 0)

using namespace Gdiplus;

namespace {
// A COLORREF has no alpha of its own, so 255 is supplied here and the fills cover what lies
// beneath them.
Color Opaque(COLORREF cr)
{
    return Color(255, GetRValue(cr), GetGValue(cr), GetBValue(cr));
}
}

CHMINewButtonShape1::CHMINewButtonShape1()
{
    m_nType = kTypeId;
    m_fScale = 1.0f;
    m_strStateString = "Ellipse@Round Rectangle";
    // Agrees with the FALSE that DoAddCustProp gives the elliptic property. Change the two
    // together, or the text and the drawn face would differ on a new button.
    m_strStateTypeText = "Round Rectangle";
    m_nFontSize = 16;
    m_crPattern = RGB(255, 255, 255);
    SetMultiLine(FALSE);
}

CHMINewButtonShape1::~CHMINewButtonShape1() = default;

void CHMINewButtonShape1::Serialize(CArchive& ar)
{
    CQZHyLinkShape::Serialize(ar);
}

void CHMINewButtonShape1::AssertValid() const
{
    CQZHyLinkShape::AssertValid();
}

void CHMINewButtonShape1::Dump(std::ostream& dc) const
{
    CQZHyLinkShape::Dump(dc);
}

BOOL CHMINewButtonShape1::SaveDocument(const char* lpszPathName)
{
    return HMISaveShapeDocument(this, lpszPathName);
}

BOOL CHMINewButtonShape1::OpenDocument(const char* lpszPathName)
{
    return HMIOpenShapeDocument(this, lpszPathName);
}

void CHMINewButtonShape1::ReleaseFile(CFile* pFile, BOOL bAbort)
{
    CQZHyLinkShape::ReleaseFile(pFile, bAbort);
}

BOOL CHMINewButtonShape1::Create(const QZPRect& rc, CString strCaption)
{
    return CQZHyLinkShape::Create(rc, strCaption);
}

void CHMINewButtonShape1::GeometryUpdated(CQZArea* pArea)
{
    CQZHyLinkShape::GeometryUpdated(pArea);
}

CQZDrawShape* CHMINewButtonShape1::Copy()
{
    // The library's data only: the cached rectangles and scale start afresh.
    auto* p = new CHMINewButtonShape1;
    // Assigning through the base type leaves this class's own fields out, so a field added here is
    // not copied until this method does it.
    static_cast<CQZHyLinkShape&>(*p) = *this;
    return p;
}

void CHMINewButtonShape1::DoSubMenuChange(UINT nIndex, const CString& strText)
{
    // Written before the base handles the change, so code reached from there already finds the new
    // outline.
    PutPropBoolValue(screen_props::PID_BUTTON_ELLIPTIC, nIndex == 0);
    CQZHyLinkShape::DoSubMenuChange(nIndex, strText);
}

BOOL CHMINewButtonShape1::OnLButtonDown(UINT nFlags, const CPoint& pt)
{
    return CQZHyLinkShape::OnLButtonDown(nFlags, pt);
}

BOOL CHMINewButtonShape1::OnLButtonUp(UINT nFlags, const CPoint& pt)
{
    return CQZHyLinkShape::OnLButtonUp(nFlags, pt);
}

void CHMINewButtonShape1::SVG_GenFill(CString& strOut, CString str1, CString str2)
{
    CQZHyLinkShape::SVG_GenFill(strOut, str1, str2);
}

void CHMINewButtonShape1::DoAddCustProp()
{
    CQZHyLinkShape::DoAddCustProp();
    m_custProps.push_back({screen_props::PID_BUTTON_ELLIPTIC, QZMakeBoolValue(FALSE), CString()});
}

void CHMINewButtonShape1::OnDrawTrackCustom(CDC* pDC)
{
    CQZHyLinkShape::OnDrawTrackCustom(pDC);
}

void CHMINewButtonShape1::OnDrawShadow(CDC* pDC)
{
    CQZHyLinkShape::OnDrawShadow(pDC);
}

void CHMINewButtonShape1::PrepareDC(CDC* pDC)
{
    CQZHyLinkShape::PrepareDC(pDC);
}

void CHMINewButtonShape1::OnDrawFlat(CDC* pDC)
{
    CQZHyLinkShape::OnDrawFlat(pDC);
}

BOOL CHMINewButtonShape1::IsElliptic() const
{
    // Starts as FALSE, so a lookup that leaves it untouched yields the rounded rectangle.
    BOOL b = FALSE;
    GetPropBoolValue(b, screen_props::PID_BUTTON_ELLIPTIC);
    return b;
}

void CHMINewButtonShape1::OnDraw3d(CDC* pDC)
{
    QZPRect rc = GetDrawRect();
    rc.NormalizeRect();
    INT w = rc.Width(), h = rc.Height();
    if (IsElliptic()) {
        // The elliptic face is a circle on the smaller side, kept at the left top corner: 100 x 40
        // becomes 40 x 40. The floor of 10 applies to this form alone, so 6 x 30 gives 10 x 10,
        // wider than the rectangle it came from.
        w = h = std::min(w, h);
        w = std::max(w, 10);
        h = std::max(h, 10);
    }
    m_rcOuter = Rect(rc.left, rc.top, w, h);
    m_rcFace = Rect(rc.left, rc.top, w - 1, h - 1);
    // Taken after the elliptic adjustment, so it matches what is drawn: a smaller side of 40 gives
    // 0.2. A side of zero would give a scale of 0, which is replaced by 1.
    m_fScale = float(std::min(w, h)) / 200.0f;
    if (m_fScale == 0.0f)
        m_fScale = 1.0f;

    Graphics graphics(pDC);
    graphics.SetCompositingMode(CompositingModeSourceOver);
    graphics.SetSmoothingMode(SmoothingModeHighQuality);
    graphics.SetPixelOffsetMode(PixelOffsetModeHalf);
    graphics.SetPageUnit(UnitPixel);
    FillBackground(&graphics, m_rcOuter);
    FillFace(&graphics, m_rcFace);
}

void CHMINewButtonShape1::OnDraw(CDC* pDC)
{
    HMIDrawLinkLike(this, pDC, FALSE);
}

void CHMINewButtonShape1::ClearDC(CDC* pDC)
{
    CQZHyLinkShape::ClearDC(pDC);
}

void CHMINewButtonShape1::OnDrawSelect(CDC* pDC, const QZPRect& rc)
{
    HMIDrawLinkSelection(this, pDC, rc);
}

void CHMINewButtonShape1::OnDrawFace(CDC* pDC, const QZPRect& rc)
{
    CQZHyLinkShape::OnDrawFace(pDC, rc);
}

bool CHMINewButtonShape1::FillBackground(Graphics* pGraphics, const Rect& rc)
{
    // Brush type 0 leaves the background unpainted. Otherwise the corners that the face does not
    // reach show the fill colour. FillFace does not look at the brush type, so the face is painted
    // in both cases.
    if (m_nBrushType != 0) {
        const Color c = Opaque(m_crFill);
        Pen pen(c, 1.0f);
        pGraphics->DrawRectangle(&pen, rc);
        SolidBrush brush(c);
        pGraphics->FillRectangle(&brush, rc);
    }
    return true;
}

bool CHMINewButtonShape1::FillFace(Graphics* pGraphics, const Rect& rc)
{
    // A button too small to have a face has nothing to fill (a gradient needs an area).
    if (rc.IsEmptyArea())
        return true;
    const BOOL bEllipse = IsElliptic();
    const Color c1 = Opaque(m_crFill);
    const Color c2 = ShadeColor(c1, 20);
    {
        LinearGradientBrush brush(rc, c1, c2, 45.0f, FALSE);
        if (bEllipse) {
            pGraphics->FillEllipse(&brush, rc);
        } else {
            GraphicsPath path;
            BuildRoundRectPath(path, rc, 15, m_fScale);
            pGraphics->FillPath(&brush, &path);
        }
    }
    if (IsHot()) {
        // The inset is truncated to whole pixels: a button with a smaller side of 100 has scale
        // 0.5 and inset 7, so a face 99 wide gets an inner face 85 wide. Below 14 pixels the inset
        // is 0 and the reversed gradient covers the whole face.
        const INT inset = INT(15 * m_fScale);
        const Rect inner(rc.X + inset, rc.Y + inset, rc.Width - 2 * inset, rc.Height - 2 * inset);
        if (!inner.IsEmptyArea()) {
            LinearGradientBrush brush(inner, c2, c1, 45.0f, FALSE);
            if (bEllipse) {
                pGraphics->FillEllipse(&brush, inner);
            } else {
                GraphicsPath path;
                BuildRoundRectPath(path, inner, 10, m_fScale);
                pGraphics->FillPath(&brush, &path);
            }
        }
    }
    return true;
}

bool CHMINewButtonShape1::DrawCaptionText(Graphics* pGraphics, const Rect& rc)
{
    const FontFamily family(ToQString(m_strFace));
    // The font follows the button's scale: the constructor's size of 16 becomes 8 points at scale
    // 0.5.
    const Font font(&family, REAL(m_nFontSize) * m_fScale, FontStyleBold, UnitPoint);
    StringFormat format;
    format.SetAlignment(StringAlignmentCenter);
    format.SetLineAlignment(StringAlignmentCenter);
    const Color text = Opaque(m_crFont);
    const Color shadow = ShadeColor(text, 20);
    const std::u16string caption = ToWide(ToQString(GetObjectCaption()));
    // Centres a fixed box of 80 x 20 that does not scale: in a 200 x 100 rectangle at the origin
    // it starts at (60, 40).
    const REAL x = REAL(rc.X + rc.Width / 2 - 40), y = REAL(rc.Y + rc.Height / 2 - 10);
    SolidBrush textBrush(text);
    pGraphics->DrawString(caption.c_str(), INT(caption.size()), &font, RectF(x + m_fScale, y + m_fScale, 80, 20),
                          &format, &textBrush);
    SolidBrush shadowBrush(shadow);
    pGraphics->DrawString(caption.c_str(), INT(caption.size()), &font, RectF(x, y, 80, 20), &format, &shadowBrush);
    return true;
}

void CHMINewButtonShape1::BuildRoundRectPath(GraphicsPath& path, const Rect& rc, int nRadius, float fScale)
{
    CQZDrawHelper::AddRoundRectFigure(path, rc, nRadius, fScale);
}

Color CHMINewButtonShape1::ShadeColor(const Color& c, int nPercent)
{
    // For 20 percent the factor is 0.2, so a channel of 128 becomes 25.6 and then 25; 100 percent
    // changes nothing. The clamp must come before the cast to BYTE: at 150 percent, 200 gives 300,
    // which would wrap to 44 instead of stopping at 255.
    const double factor = 1.0 + (nPercent - 100) / 100.0;
    auto shade = [factor](BYTE v) { return BYTE(int(std::clamp(v * factor, 0.0, 255.0))); };
    return Color(c.GetA(), shade(c.GetR()), shade(c.GetG()), shade(c.GetB()));
}
