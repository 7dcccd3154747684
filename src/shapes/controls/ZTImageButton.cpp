// Record layout: ZTImageButton.h.
#include "shapes/controls/ZTImageButton.h"

#include "korvane/QZBitmap.h"
#include "korvane/QZDrawHelper.h"
#include "korvane/QZGlobal.h"
#include "korvane/QZPVisualProxy.h"
#include "platform/archive/CArchive.h"
#include "platform/codepage/CodePage.h"
#include "platform/gdiplus/CDC.h"
#include "platform/gdiplus/Gdiplus.h"
#include "shapes/gauges/ImageSlot.h"

#include <algorithm>

IMPLEMENT_SERIAL(CZTImageButton, CQZRectShape, 0)

namespace {
// A COLORREF has no alpha, so full opacity is supplied here.
Gdiplus::Color Opaque(COLORREF cr)
{
    return Gdiplus::Color(255, GetRValue(cr), GetGValue(cr), GetBValue(cr));
}
}  // namespace

CZTImageButton::CZTImageButton()
{
    SetType(kTypeId);
    SetBkColor(RGB(187, 224, 227));
    SetRotateProtect(TRUE);
    SetLineWidth(1);
    SetBrushType(1);
    // The options are numbered from 0, so Ellipse is 0 and Round Rectangle is 1. The state set
    // next has to agree with the FALSE that DoAddCustProp gives the ellipse property.
    SetStateString("Ellipse@Round Rectangle");
    // The library keeps the current option by its number in the list
    SetStateType(1);
}

// Delegating to the default constructor first makes the picture pointers null; the assignment then
// deletes them before loading.
CZTImageButton::CZTImageButton(const CZTImageButton& src) : CZTImageButton()
{
    *this = src;
}

CZTImageButton::~CZTImageButton()
{
    DeleteImages();
}

CZTImageButton& CZTImageButton::operator=(const CZTImageButton& src)
{
    if (this == &src)
        return *this;
    // The base brings the rectangle across, and the pictures are later loaded with FALSE so that
    // they do not resize it. Masks are not copied: the load drops those of the target, and they
    // have to be built again.
    CQZRectShape::operator=(src);
    m_nTransMode = src.GetTransMode();
    m_crTransparent = src.GetTransparentColor();
    for (int i = 0; i < 6; ++i)
        m_strImageFile[i] = src.m_strImageFile[i];
    m_bToggle = src.m_bToggle;
    // Every copy loads pictures of its own
    LoadStateImages(FALSE);
    return *this;
}

// Each pointer is nulled after its delete, so repeated calls do no harm and the mask getters
// return null until the masks are rebuilt.
void CZTImageButton::DeleteMasks()
{
    for (CQZBitmap** p : {&m_pFaceMasked, &m_pFaceMask, &m_pSecondMasked, &m_pSecondMask}) {
        delete *p;
        *p = nullptr;
    }
}

void CZTImageButton::DeleteImages()
{
    DeleteMasks();
    delete m_pFaceImage;
    m_pFaceImage = nullptr;
    delete m_pSecondImage;
    m_pSecondImage = nullptr;
}

void CZTImageButton::SetTransMode(int n)
{
    DeleteMasks();
    m_nTransMode = n;
}

// Masks are computed from the transparent colour, so those made with the old one are dropped. They
// are not rebuilt here; a caller that needs them calls BuildFaceMasks or BuildSecondMasks.
void CZTImageButton::SetTransparentColor(COLORREF cr)
{
    DeleteMasks();
    m_crTransparent = cr;
}

void CZTImageButton::Serialize(CArchive& ar)
{
    CQZRectShape::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_nTransMode << DWORD(m_crTransparent);
        for (const CString& s : m_strImageFile)
            ar << s;
        ar << int(m_bToggle);
        return;
    }
    DWORD cr = 0;
    ar >> m_nTransMode >> cr;
    m_crTransparent = cr;
    for (CString& s : m_strImageFile)
        ar >> s;
    int toggle = 1;
    // A record of version 31 ends before this number; reading it anyway would consume bytes of
    // whatever follows. The preset 1 then makes it a toggle button. Storing writes the number
    // unconditionally.
    if (GetFileVersion() >= kToggleModeVersion)
        ar >> toggle;
    m_bToggle = toggle;
    LoadStateImages(FALSE);
}

// Frees the old pictures and masks first, so every early return leaves the button without stale
// ones. Both names and both files are checked before either picture is loaded.
void CZTImageButton::LoadStateImages(const int& bResize)
{
    DeleteImages();
    if (m_strImageFile[1].IsEmpty() || m_strImageFile[3].IsEmpty())
        return;
    const CString face = hmipicture::MediaFilePath(m_strImageFile[1]);
    if (!hmipicture::FileExists(face))
        return;
    const CString second = hmipicture::MediaFilePath(m_strImageFile[3]);
    if (!hmipicture::FileExists(second))
        return;
    // An unreadable file leaves an invalid picture, which draws as none; a name without an
    // extension loads nothing and ends the loading.
    ImageSlot slot;
    LoadImageFile(slot, face);
    m_pFaceImage = slot.pSource;
    // The button now holds the picture. Clearing the slot's pointer ends the slot's claim on it
    // and leaves the slot empty for the second load.
    slot.pSource = nullptr;
    if (!m_pFaceImage)
        return;
    LoadImageFile(slot, second);
    m_pSecondImage = slot.pSource;
    slot.pSource = nullptr;
    if (bResize)
        PositionShape(QZPRect(GetImageRect(m_pFaceImage->GetWidthExt(), m_pFaceImage->GetHeightExt())));
}

CRect CZTImageButton::GetImageRect(int nWidth, int nHeight) const
{
    const QZPRect& r = GetDrawRect();
    CRect rc(r.left, r.top, r.left + nWidth, r.top + nHeight);
    // A negative extent would turn the rectangle inside out: left 100 with width -50 becomes 50 to
    // 100 here.
    rc.NormalizeRect();
    return rc;
}

void CZTImageButton::DoSubMenuChange(const int& nIndex, const CString& strOption)
{
    (void)strOption;
    SetStateType(nIndex);
    // Keeps the property in step with the state, since DrawBevelFace reads the property and not
    // the state: option 0 stores TRUE, any other FALSE.
    PutPropBoolValue(P_ID_ELLIPSE_FACE, nIndex == 0);
}

void CZTImageButton::DoAddCustProp()
{
    CQZRectShape::DoAddCustProp();
    m_custProps.push_back({P_ID_ELLIPSE_FACE, QZMakeBoolValue(FALSE), CString()});
}

void CZTImageButton::SetCurrentValue(const double& d)
{
    if (!m_bToggle) {
        CQZRectShape::SetCurrentValue(d);
        return;
    }
    // A refused value is neither stored nor reported. An accepted one is stored before the
    // notification, so whoever reacts to it already finds the new value in the shape.
    if (!hmibutton::ToggleValue(*this, Press(), d))
        return;
    m_dCurrentValue = d;
    NotifyValueChange(d);
}

BOOL CZTImageButton::OnLButtonDown(UINT nFlags, const CPoint& pt)
{
    // In this and the other mouse and key handlers the base goes first and its result is what the
    // caller gets; the button's own press handling follows and does not alter that result.
    const BOOL r = CQZRectShape::OnLButtonDown(nFlags, pt);
    hmibutton::LeftButtonDown(Press());
    return r;
}

BOOL CZTImageButton::OnMouseMove(UINT nFlags, const CPoint& pt)
{
    const BOOL r = CQZRectShape::OnMouseMove(nFlags, pt);
    hmibutton::MouseMove(*this, Press(), pt);
    return r;
}

BOOL CZTImageButton::OnLButtonUp(UINT nFlags, const CPoint& pt)
{
    const BOOL r = CQZRectShape::OnLButtonUp(nFlags, pt);
    hmibutton::LeftButtonUp(*this, Press(), pt);
    return r;
}

BOOL CZTImageButton::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    const BOOL r = CQZRectShape::OnKeyDown(nChar, nRepCnt, nFlags);
    hmibutton::KeyDown(*this, Press(), nChar);
    return r;
}

BOOL CZTImageButton::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    const BOOL r = CQZRectShape::OnKeyUp(nChar, nRepCnt, nFlags);
    hmibutton::KeyUp(*this, Press(), nChar);
    return r;
}

void CZTImageButton::OnCancelMode()
{
    CQZRectShape::OnCancelMode();
    hmibutton::CancelMode(*this, Press());
}

void CZTImageButton::SVG_GenFill(CString& strOut, CString str1, CString str2)
{
    // The base fill is written first because SVG paints later elements over earlier ones, so the
    // picture lies on top of the fill.
    CQZRectShape::SVG_GenFill(strOut, str1, str2);
    if (m_strImageFile[1].IsEmpty())
        return;
    // The file is referenced whether or not the pictures were loaded
    const CString path = hmipicture::MediaFilePath(m_strImageFile[1]);
    if (hmipicture::FileExists(path))
        strOut += SVG_Image(hmipicture::SvgMediaHref(path), GetDrawRect());
}

QZPRect CZTImageButton::GetCaptionRect() const
{
    QZPRect rc = m_bDown ? GetDrawRect() : GetSnapRect();
    // Normalised before the left edge is moved, since in a rectangle with left and right swapped
    // the shift would widen the caption area instead of narrowing it.
    rc.NormalizeRect();
    if (m_bDown)
        rc.OffsetRect(1, 1);
    // With a picture 32 wide and scale 1, the released caption starts 32 + 4 + 15 = 51 from the
    // left edge. Pressed, it is 32 + 2 + 15 = 49 plus the offset of 1, so 50.
    if (m_pFaceImage && m_pFaceImage->IsValidate())
        rc.left += m_pFaceImage->GetWidth() + (m_bDown ? 2 : 4) + CQZDrawHelper::RoundValue(15 * m_fScale);
    return rc;
}

void CZTImageButton::OnDraw(CDC* pDC)
{
    if (!IsVisible())
        return;
    // The button draws with plain GDI, whatever the proxy does elsewhere
    CQZPVisualProxy* proxy = YJDraw();
    // The proxy is shared with other drawing, so its mode is remembered and put back at the end. A
    // return added between the two places would leave GDI+ switched off.
    const BOOL bGdiPlus = proxy->GetGDIPlus();
    if (bGdiPlus)
        proxy->Create(FALSE);
    ApplyPendingUpdates();
    // The routines below may select other pens; the current one is kept so that the caller gets
    // its device context back with it.
    CPen* pOldPen = pDC->GetCurrentPen();
    if (GetShadow() && gfxData.m_bWithShadow)
        OnDrawShadow(pDC);
    PrepareDC(pDC);
    if (IsFlat())
        OnDrawFlat(pDC);
    else
        OnDraw3d(pDC);
    const QZPRect rc = GetCaptionRect();
    BOOL disabled = FALSE;
    GetPropBoolValue(disabled, P_ID_DISABLED);
    // Transparent mode keeps the text from painting a background box over the face; the former
    // mode is restored straight afterwards.
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    DoDrawText(pDC, GetObjectCaption(), rc, GetDrawFormatType(), disabled ? gfxData.m_crDisabledText : GetFontColor());
    pDC->SetBkMode(oldMode);
    ClearDC(pDC);
    if (pOldPen)
        pDC->SelectObject(pOldPen);
    OnDrawPorts(pDC);
    if (bGdiPlus)
        proxy->Create(TRUE);
}

// ---- face routines

Gdiplus::Color CZTImageButton::ShadeColor(const Gdiplus::Color& c, int nPercent)
{
    if (nPercent == 100)
        return c;
    const int p = std::clamp(nPercent, 0, 200);
    // Worked out in int and limited before narrowing: 200 at 150 percent gives 300, held to 255,
    // and 187 at 20 percent gives 37.4, cut to 37.
    auto shade = [p](BYTE v) { return BYTE(std::clamp(int(v) * p / 100, 0, 255)); };
    return Gdiplus::Color(c.GetA(), shade(c.GetR()), shade(c.GetG()), shade(c.GetB()));
}

BOOL CZTImageButton::PrepareFaceBrush(Gdiplus::Graphics* pGraphics, const Gdiplus::Rect& rc)
{
    (void)pGraphics;
    (void)rc;
    if (GetBrushType() != 0) {
        // Made and dropped: the face is left to the routines that draw it
        const Gdiplus::Color c = Opaque(GetBkColor());
        Gdiplus::SolidBrush brush(c);
        Gdiplus::Pen pen(c, 1.0f);
    }
    return TRUE;
}

BOOL CZTImageButton::DrawBevelFace(Gdiplus::Graphics* pGraphics, const Gdiplus::Rect& rc)
{
    using namespace Gdiplus;
    BOOL bEllipse = FALSE;
    GetPropBoolValue(bEllipse, P_ID_ELLIPSE_FACE);
    const Color c = Opaque(GetPatternColor());
    const Color d = ShadeColor(c, 20);
    // Both faces go through this one routine, so the ellipse property applies to the outer and the
    // inner alike. The radius is passed unscaled because the helper is given the scale too.
    auto face = [&](const Rect& r, const Color& from, const Color& to, int nRadius) {
        // A gradient needs an area: a face too small for one is not drawn
        if (r.IsEmptyArea())
            return;
        LinearGradientBrush brush(r, from, to, 45.0f, FALSE);
        if (bEllipse) {
            pGraphics->FillEllipse(&brush, r);
            return;
        }
        GraphicsPath path;
        CQZDrawHelper::AddRoundRectFigure(path, r, nRadius, m_fScale);
        pGraphics->FillPath(&brush, &path);
    };
    face(rc, m_bDown ? d : c, m_bDown ? c : d, 15);
    // At scale 1 a face of 100 x 60 gets an inner one of 70 x 30 at (15, 15). A face 25 wide would
    // leave 25 - 30 = -5, which the area test skips, so only the outer face appears.
    const INT inset = INT(15 * m_fScale);
    const Rect inner(rc.X + inset, rc.Y + inset, rc.Width - 2 * inset, rc.Height - 2 * inset);
    face(inner, m_bDown ? c : d, m_bDown ? d : c, 10);
    return TRUE;
}

BOOL CZTImageButton::DrawFaceCaption(Gdiplus::Graphics* pGraphics, const Gdiplus::Rect& rc)
{
    using namespace Gdiplus;
    const FontFamily family(ToQString(GetFaceName()));
    const Font font(&family, REAL(GetPointSize()) * m_fScale, FontStyleBold, UnitPoint);
    StringFormat format;
    format.SetAlignment(StringAlignmentCenter);
    format.SetLineAlignment(StringAlignmentCenter);
    std::u16string text = ToWide(ToQString(GetObjectCaption()));
    // The limit counts UTF-16 units, so a character outside the basic plane uses two of the 255.
    if (text.size() > 255)
        text.resize(255);
    const Color colour = Opaque(GetFontColor());
    // For a face 200 x 60 at the origin the anchor is (60, 20): half the size, less 40 and 10.
    // These offsets do not follow m_fScale.
    const REAL x = REAL(rc.X + rc.Width / 2 - 40), y = REAL(rc.Y + rc.Height / 2 - 10);
    SolidBrush brush(colour);
    // Drawn first and moved by the scale, so the darker text of the second call covers it wherever
    // they overlap.
    pGraphics->DrawString(text.c_str(), INT(text.size()), &font, PointF(x + m_fScale, y + m_fScale), &format, &brush);
    SolidBrush shadow(ShadeColor(colour, 20));
    pGraphics->DrawString(text.c_str(), INT(text.size()), &font, PointF(x, y), &format, &shadow);
    return TRUE;
}

void CZTImageButton::DrawArrowFace(CDC* pDC, const CRect& rc)
{
    CQZDrawHelper::FillTwoSegmentGradient(pDC, rc, RGB(255, 250, 216), RGB(255, 232, 167), RGB(255, 215, 105),
                                          RGB(255, 228, 152), TRUE, 50);
    pDC->Draw3dRect(&rc, RGB(0, 0, 0), RGB(255, 255, 255));
    const int cy = (rc.top + rc.bottom) / 2;
    // The arrow has a fixed size in this square, whatever the scale. For rc.left 0 and cy 20, the
    // steps down to the second offset give (6, 14) to (20, 28) with centre (13, 21). The shaft
    // then runs from x 8 to 18 at y 21, and the head lines go from (20, 21) to (13, 14) and (13,
    // 28).
    CRect sq(rc.left - 8, cy - 8, rc.left + 8, cy + 8);
    sq.OffsetRect(12, 0);
    sq.DeflateRect(1, 1);
    sq.OffsetRect(1, 1);
    CPen pen(PS_SOLID, 2, RGB(217, 104, 13));
    CPen* pOld = pDC->SelectObject(&pen);
    const CPoint mid = sq.CenterPoint();
    pDC->MoveTo(sq.left + 2, mid.y);
    pDC->LineTo(sq.right - 2, mid.y);
    pDC->MoveTo(sq.right, mid.y);
    pDC->LineTo(mid.x, sq.top);
    pDC->MoveTo(sq.right, mid.y);
    pDC->LineTo(mid.x, sq.bottom);
    // The pen is a local object, so it must leave the device context before it is destroyed.
    pDC->SelectObject(pOld);
}

void CZTImageButton::BuildMasks(CQZBitmap* pImage, COLORREF crTransparent, CQZBitmap*& pMask, CQZBitmap*& pMasked)
{
    if (!pImage)
        return;
    // The picture module's mask pair, built on a slot that only borrows the picture
    ImageSlot slot;
    slot.pSource = pImage;
    BuildMaskBitmaps(slot, crTransparent);
    // The borrowed picture is taken back before the slot goes out of scope, because it still
    // belongs to the button.
    slot.pSource = nullptr;
    // The old pair is replaced, so building again does not leak. The new bitmaps pass to the
    // caller's pointers, are freed later by DeleteMasks, and are therefore cleared from the slot.
    delete pMask;
    delete pMasked;
    pMask = slot.pMask;
    pMasked = slot.pMasked;
    slot.pMask = slot.pMasked = nullptr;
}

// Loading pictures does not build masks, so this has to be called after a load and again after a
// change of the transparent colour or mode, each of which deletes them.
void CZTImageButton::BuildFaceMasks()
{
    BuildMasks(m_pFaceImage, m_crTransparent, m_pFaceMask, m_pFaceMasked);
}

void CZTImageButton::BuildSecondMasks()
{
    BuildMasks(m_pSecondImage, m_crTransparent, m_pSecondMask, m_pSecondMasked);
}

void CZTImageButton::SizeToFaceImage()
{
    // Both tests are needed: an unreadable file leaves a picture object that exists but is not
    // valid, and its size must not be given to the shape.
    if (m_pFaceImage && m_pFaceImage->IsValidate())
        PositionShape(QZPRect(GetImageRect(m_pFaceImage->GetWidth(), m_pFaceImage->GetHeight())));
}
