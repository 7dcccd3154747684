// Record layout: HMIAdvanceImageButton.h.
#include "shapes/drawn/HMIAdvanceImageButton.h"

#include "korvane/QZBitmap.h"
#include "korvane/QZDrawHelper.h"
#include "korvane/QZPVisualProxy.h"
#include "platform/archive/CArchive.h"
#include "platform/gdiplus/CDC.h"
#include "platform/gdiplus/GdiBitmaps.h"
#include "shapes/drawn/DrawnShapeFrame.h"
#include "shapes/drawn/ImageButtonInput.h"

#include <algorithm>

// The schema number stays 0. The one change in the record layout is told apart by GetFileVersion()
// in Serialize instead.
IMPLEMENT_SERIAL(CHMIAdvanceImageButton, CQZRectShape, 0)

CHMIAdvanceImageButton::CHMIAdvanceImageButton()
{
    SetType(kTypeId);
    SetBkColor(0x00E3E0BB);
    SetRotateProtect(TRUE);
    SetLineWidth(1);
    SetBrushType(1);
}

// Delegating gives the new object its type and default settings first, then CopyFrom overlays the
// source's state on them.
CHMIAdvanceImageButton::CHMIAdvanceImageButton(const CHMIAdvanceImageButton& src) : CHMIAdvanceImageButton()
{
    CopyFrom(src);
}

CHMIAdvanceImageButton& CHMIAdvanceImageButton::operator=(const CHMIAdvanceImageButton& src)
{
    if (this != &src)
        CopyFrom(src);
    return *this;
}

// Shared by the copy constructor and assignment. The picture slot is not assigned: LoadStateImages
// fills it again from the copied file name, so the name must be copied before that call. The press
// flags are cleared, so a copy taken while the button is held does not start out held.
void CHMIAdvanceImageButton::CopyFrom(const CHMIAdvanceImageButton& src)
{
    CQZRectShape::operator=(src);
    m_bTransparent = src.m_bTransparent;
    m_crTransparent = src.m_crTransparent;
    m_strExtraText = src.m_strExtraText;
    m_strImageFile = src.m_strImageFile;
    m_nFrameCount = src.m_nFrameCount;
    m_bVertical = src.m_bVertical;
    m_bToggleMode = src.m_bToggleMode;
    m_bPressed = m_bTracking = FALSE;
    LoadStateImages(FALSE);
}

void CHMIAdvanceImageButton::Serialize(CArchive& ar)
{
    CQZRectShape::Serialize(ar);
    if (ar.IsStoring()) {
        // The reading branch below must take the fields in exactly this order. Flags go out as int
        // and are read back through int locals.
        ar << int(m_bTransparent) << m_crTransparent << m_strExtraText << m_strImageFile << int(m_bToggleMode)
           << m_nFrameCount << int(m_bVertical);
        return;
    }
    // The toggle default matters: a record older than kToggleModeVersion has no such field, so the
    // 1 set here is what reaches m_bToggleMode.
    int transparent = 0, toggle = 1, frames = 1, vertical = 1;
    ar >> transparent >> m_crTransparent >> m_strExtraText >> m_strImageFile;
    if (GetFileVersion() >= kToggleModeVersion)
        ar >> toggle;
    ar >> frames >> vertical;
    m_bTransparent = transparent;
    m_bToggleMode = toggle;
    m_nFrameCount = frames;
    m_bVertical = vertical;
    // FALSE keeps the rectangle the base has just read; TRUE would replace a saved size with that
    // of one frame.
    LoadStateImages(FALSE);
}

// The half added before rounding leans the size upwards, while GetFrameSource subtracts a half and
// leans downwards. A picture 100 high with 3 vertical frames gives 33.83 here and 32.83 there
// before rounding.
CRect CHMIAdvanceImageButton::CalcFrameRect(int nWidth, int nHeight)
{
    const QZPRect& r = GetDrawRect();
    const double n = FrameCount();
    CRect rc = m_bVertical
                   ? CRect(r.left, r.top, r.left + nWidth, r.top + CQZDrawHelper::RoundValue(nHeight / n + 0.5))
                   : CRect(r.left, r.top, r.left + CQZDrawHelper::RoundValue(nWidth / n + 0.5), r.top + nHeight);
    rc.NormalizeRect();
    return rc;
}

// The leading :: in the body is needed because this member hides the free function of the same
// name. A picture that fails to load leaves the shape's size alone, even with bResize set.
void CHMIAdvanceImageButton::LoadStateImages(const BOOL& bResize)
{
    ::LoadStateImages(&m_image, &m_strImageFile, 1);
    if (bResize && m_image.pSource && m_image.pSource->IsValidate())
        PositionShape(QZPRect(CalcFrameRect(m_image.pSource->GetWidthExt(), m_image.pSource->GetHeightExt())));
}

// Push mode leaves the value entirely to the base. In toggle mode a true result from ToggleValue
// ends the call, so the value is neither stored nor reported here; otherwise it is stored first
// and then reported.
void CHMIAdvanceImageButton::SetCurrentValue(const double& d)
{
    if (!m_bToggleMode) {
        CQZRectShape::SetCurrentValue(d);
        return;
    }
    if (!hmibutton::ToggleValue(*this, Press(), d))
        return;
    m_dCurrentValue = d;
    NotifyValueChange(d);
}

// The base handler runs first and its result is what the caller gets, whatever the hmibutton
// helper does with the press. The other mouse and key handlers keep the same order.
BOOL CHMIAdvanceImageButton::OnLButtonDown(UINT nFlags, const CPoint& pt)
{
    const BOOL r = CQZRectShape::OnLButtonDown(nFlags, pt);
    hmibutton::LeftButtonDown(Press());
    return r;
}

BOOL CHMIAdvanceImageButton::OnMouseMove(UINT nFlags, const CPoint& pt)
{
    const BOOL r = CQZRectShape::OnMouseMove(nFlags, pt);
    hmibutton::MouseMove(*this, Press(), pt);
    return r;
}

BOOL CHMIAdvanceImageButton::OnLButtonUp(UINT nFlags, const CPoint& pt)
{
    const BOOL r = CQZRectShape::OnLButtonUp(nFlags, pt);
    hmibutton::LeftButtonUp(*this, Press(), pt);
    return r;
}

BOOL CHMIAdvanceImageButton::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    const BOOL r = CQZRectShape::OnKeyDown(nChar, nRepCnt, nFlags);
    hmibutton::KeyDown(*this, Press(), nChar);
    return r;
}

BOOL CHMIAdvanceImageButton::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    const BOOL r = CQZRectShape::OnKeyUp(nChar, nRepCnt, nFlags);
    hmibutton::KeyUp(*this, Press(), nChar);
    return r;
}

void CHMIAdvanceImageButton::OnCancelMode()
{
    CQZRectShape::OnCancelMode();
    hmibutton::CancelMode(*this, Press());
}

// In toggle mode with 3 frames, value 2 shows frame 2, value 7 is held to frame 2 and value -1 to
// frame 0. In push mode a picture with a single frame keeps showing frame 0 while held, since
// min(1, 0) is 0.
int CHMIAdvanceImageButton::GetFrameIndex() const
{
    const int i = m_bToggleMode ? std::max(0, hmidrawn::ValueToInt(GetCurrentValue())) : (m_bPressed ? 1 : 0);
    return std::min(i, FrameCount() - 1);
}

// The origin is the rounded frame size times the index, so frames follow one another without gaps
// and pixels left over by the division stay at the end of the strip. With no picture, w and h are
// 0 and the final clamps bring the size to 0, which OnDraw3d takes as nothing to draw.
void CHMIAdvanceImageButton::GetFrameSource(int nIndex, int& cx, int& cy, int& xSrc, int& ySrc) const
{
    const CQZBitmap* pic = m_image.pSource;
    const int w = pic ? pic->GetWidth() : 0, h = pic ? pic->GetHeight() : 0;
    const double n = FrameCount();
    if (m_bVertical) {
        cx = w;
        cy = CQZDrawHelper::RoundValue(h / n - 0.5);
        xSrc = 0;
        ySrc = cy * nIndex;
    } else {
        cx = CQZDrawHelper::RoundValue(w / n - 0.5);
        cy = h;
        xSrc = cx * nIndex;
        ySrc = 0;
    }
    // Rounding may carry the last frame past the picture's edge by a pixel
    cx = std::clamp(cx, 0, std::max(0, w - xSrc));
    // The inner max keeps the upper bound from falling below 0, because std::clamp requires its
    // low bound not to exceed its high one.
    cy = std::clamp(cy, 0, std::max(0, h - ySrc));
}

// Flat drawing is forwarded to this method, so the base call below must stay qualified: a plain
// OnDrawFlat(pDC) would come straight back here without end.
void CHMIAdvanceImageButton::OnDraw3d(CDC* pDC)
{
    // The rectangle's own drawing (its 3-D form is its flat one, which here is this one)
    CQZRectShape::OnDrawFlat(pDC);
    QZPRect r = GetDrawRect();
    r.NormalizeRect();
    const CRect rc(r);
    CQZBitmap* pic = m_image.pSource;
    if (!pic || !pic->IsValidate()) {
        DrawCross(pDC, rc);
        return;
    }
    int cx = 0, cy = 0, xSrc = 0, ySrc = 0;
    GetFrameSource(GetFrameIndex(), cx, cy, xSrc, ySrc);
    if (cx <= 0 || cy <= 0)
        return;
    CQZPVisualProxy* proxy = YJDraw();
    // The GDI+ path scales the frame to the whole rectangle. The plain GDI path further down does
    // not scale.
    if (proxy->IsGDIPlus()) {
        proxy->PrepareTransparent(BYTE(GetTransparentValue()));
        proxy->DoDrawBitmap(pDC, pic, rc, xSrc, ySrc, cx, cy, 1, m_crTransparent, 0);
        return;
    }
    // Plain GDI: the frame at its own size at the top-left corner
    if (!m_bTransparent) {
        pic->Stretch(pDC, rc.left, rc.top, cx, cy, xSrc, ySrc, cx, cy, SRCCOPY);
        return;
    }
    // The mask pair is built at the first transparent paint and kept in m_image for later ones. If
    // building fails, the check that follows leaves the picture undrawn.
    if (!m_image.pMask || !m_image.pMasked)
        BuildTransparentMask(m_image, m_crTransparent);
    if (!m_image.pMask || !m_image.pMasked)
        return;
    const COLORREF oldBk = pDC->SetBkColor(m_crTransparent);
    // The order of the two blits matters. ANDing keeps the background where the mask is white and
    // blackens it where the mask is black; ORing then lays the picture onto the blackened pixels.
    StretchDIBits(pDC->GetSafeHdc(), rc.left, rc.top, cx, cy, xSrc, ySrc, cx, cy, m_image.pMask->GetDIBBits(),
                  m_image.pMask->GetDIBInfo(), DIB_RGB_COLORS, SRCAND);
    StretchDIBits(pDC->GetSafeHdc(), rc.left, rc.top, cx, cy, xSrc, ySrc, cx, cy, m_image.pMasked->GetDIBBits(),
                  m_image.pMasked->GetDIBInfo(), DIB_RGB_COLORS, SRCPAINT);
    pDC->SetBkColor(oldBk);
}

// The shadow follows the outline points when the shape has them; the base's shadow serves only a
// shape without points.
void CHMIAdvanceImageButton::OnDrawShadow(CDC* pDC)
{
    if (GetPointCount() > 0) {
        FillShadowPoly(pDC, GetPoints(), GetPointCount());
        return;
    }
    CQZRectShape::OnDrawShadow(pDC);
}

void CHMIAdvanceImageButton::SVG_GenFill(CString& strOut, CString str1, CString str2)
{
    CQZRectShape::SVG_GenFill(strOut, str1, str2);
    if (m_strImageFile.IsEmpty())
        return;
    const CString path = hmipicture::MediaFilePath(m_strImageFile);
    // A name whose file is absent adds no image element, so the export keeps just the fill
    // generated by the base.
    if (hmipicture::FileExists(path))
        strOut += SVG_Image(hmipicture::SvgMediaHref(path), GetDrawRect());
}
