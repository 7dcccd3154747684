// Record layout: ZTImageButton.h.
#include "shapes/controls/ZTImageButton.h"

#include "korvane/QZBitmap.h"
#include "korvane/QZDrawHelper.h"
#include "korvane/QZGlobal.h"
#include "korvane/QZPVisualProxy.h"
#include "platform/archive/CArchive.h"
#include "platform/gdiplus/CDC.h"
#include "shapes/gauges/ImageSlot.h"

IMPLEMENT_SERIAL(CZTImageButton, CQZRectShape, 0)

CZTImageButton::CZTImageButton()
{
    SetType(kTypeId);
    SetBkColor(RGB(187, 224, 227));
    SetRotateProtect(TRUE);
    SetLineWidth(1);
    SetBrushType(1);
    SetStateString("Ellipse@Round Rectangle");
    // The library keeps the current option by its number in the list
    SetStateType(1);
}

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
    if (GetFileVersion() >= kToggleModeVersion)
        ar >> toggle;
    m_bToggle = toggle;
    LoadStateImages(FALSE);
}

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
    rc.NormalizeRect();
    return rc;
}

void CZTImageButton::DoSubMenuChange(const int& nIndex, const CString& strOption)
{
    (void)strOption;
    SetStateType(nIndex);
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
    if (!hmibutton::ToggleValue(*this, Press(), d))
        return;
    m_dCurrentValue = d;
    NotifyValueChange(d);
}

BOOL CZTImageButton::OnLButtonDown(UINT nFlags, const CPoint& pt)
{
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
    rc.NormalizeRect();
    if (m_bDown)
        rc.OffsetRect(1, 1);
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
    const BOOL bGdiPlus = proxy->GetGDIPlus();
    if (bGdiPlus)
        proxy->Create(FALSE);
    ApplyPendingUpdates();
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
