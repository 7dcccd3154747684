// Record layout: MyImageShape.h.
#include "shapes/drawn/MyImageShape.h"

#include "korvane/QZDrawHelper.h"
#include "korvane/QZPVisualProxy.h"
#include "platform/archive/CArchive.h"
#include "platform/gdiplus/CDC.h"
#include "shapes/drawn/PictureFile.h"
#include "shapes/gauges/ImageSlot.h"

IMPLEMENT_SERIAL(CMyImageShape, CQZImageShape, 0)

CMyImageShape::CMyImageShape()
{
    // The copy constructor also runs through here and then assigns, so a value set here survives
    // in a copy only where the assignment does not replace it.
    SetType(kTypeId);
    SetBkColor(RGB(187, 224, 227));
    SetPolyObject(TRUE);
    SetNullPen(FALSE);
    SetLineWidth(1);
    SetLineColor(RGB(128, 128, 145));
    SetWithLabelShow(FALSE);
    SetTransparentValue(255);
}

// Calls the ports shape's assignment and skips the library image shape's, so the transparency flag
// and colour have to be carried over by hand. Copy() ends up here too: a field added to the class
// and not listed is lost in each copy. The picture is a shared_ptr, so both shapes then hold the
// same bitmap.
CMyImageShape& CMyImageShape::operator=(const CMyImageShape& src)
{
    CQZDrawPortsShape::operator=(src);
    SetImageTransparent(src.IsImageTransparent());
    SetImageTransparentColor(src.GetImageTransparentColor());
    m_strExtraText = src.m_strExtraText;
    m_strImageFile = src.m_strImageFile;
    m_pImage = src.m_pImage;
    m_nImageType = src.m_nImageType;
    m_bMultiFrame = src.m_bMultiFrame;
    m_ImageState = src.m_ImageState;
    m_nHorzAlign = src.m_nHorzAlign;
    m_nVertAlign = src.m_nVertAlign;
    m_bMultiLine = src.m_bMultiLine;
    // The target may have been playing its previous picture; the next OnDraw3d starts the timer
    // again if the animation property allows it.
    StopAnimation();
    return *this;
}

BOOL CMyImageShape::Create(const QZPRect& rc, CString strCaption)
{
    const BOOL ok = CQZImageShape::Create(rc, strCaption);
    // One port, in the centre, instead of the library's default placements
    RemoveAllPorts();
    CreateDefaultPort(0.5, 0.5);
    return ok;
}

// With the corner at (100, 50) and a picture of 64 x 32 the result is (100, 50, 164, 82).
QZPRect CMyImageShape::DoInitImagePos(int cx, int cy) const
{
    QZPRect rc(m_rcPosition.left, m_rcPosition.top, m_rcPosition.left + cx, m_rcPosition.top + cy);
    rc.NormalizeRect();
    return rc;
}

// Drops this shape's share of the picture and its frame position, which belonged to that picture.
// The file name stays, so LoadImageByName can load it again.
void CMyImageShape::ClearImage()
{
    m_pImage.reset();
    ResetFrame();
}

// The type is kept even when loading fails; the multi-frame flag needs both a loaded picture and
// the GIF type, whatever number of frames the file has.
BOOL CMyImageShape::LoadImage(const CString& strPath, const int& nType, COLORREF crBack)
{
    m_nImageType = nType;
    m_pImage = hmipicture::LoadCachedPicture(strPath, nType, crBack);
    m_bMultiFrame = m_pImage && nType == QZ_IMAGE_GIF;
    return m_pImage != nullptr;
}

// Returns 0 on every path, so whether a picture was loaded shows in GetPicture(). The old picture
// goes first: after an empty name, a missing file or a failed load the shape has none, not the
// previous one.
int CMyImageShape::LoadImageByName(const BOOL& bResize)
{
    ClearImage();
    if (m_strImageFile.IsEmpty())
        return 0;
    const CString path = hmipicture::MediaFilePath(m_strImageFile);
    if (path.IsEmpty() || !hmipicture::FileExists(path))
        return 0;
    // The type is chosen by the extension, in lower case so that the spelling of the name makes no
    // difference; without an extension nothing is loaded.
    CString ext = CQZDrawHelper::FindExtension(path);
    ext.MakeLower();
    if (ext.IsEmpty() || ext == ".")
        return 0;
    if (!LoadImage(path, CQZDrawHelper::FindType(ext), RGB(255, 255, 255)))
        return 0;
    m_ImageState.SetAngle(GetRotateAngle());
    m_ImageState.RebuildImage(m_pImage.get());
    if (bResize)
        PositionShape(DoInitImagePos(m_pImage->GetWidthExt(), m_pImage->GetHeightExt()));
    return 0;
}

void CMyImageShape::Serialize(CArchive& ar)
{
    // The shared cache is not emptied here: it hands a picture out again only while its file
    // is unchanged, so opening a screen reads only the pictures no other screen shows.
    CQZDrawPortsShape::Serialize(ar);
    if (ar.IsStoring()) {
        // The casts fix the stored width of the flag and the colour. The reading below must take
        // the same five fields in the same order and types.
        ar << int(IsImageTransparent()) << DWORD(GetImageTransparentColor()) << m_nImageType << m_strExtraText
           << m_strImageFile;
        return;
    }
    int transparent = 0, type = 0;
    DWORD cr = 0;
    CString extra, file;
    ar >> transparent >> cr >> type >> extra >> file;
    SetImageTransparent(transparent);
    SetImageTransparentColor(cr);
    m_nImageType = type;
    m_strExtraText = extra;
    m_strImageFile = file;
    // Needed for a record with an empty name, for which LoadImageByName is not called. When a file
    // is found and loading is tried, the type read above is replaced by the one its extension
    // gives.
    ClearImage();
    if (!m_strImageFile.IsEmpty())
        LoadImageByName(FALSE);
}

// The picture is appended after the plain shape's output, so SVG paints it on top. It depends on
// the file being there, not on a picture being loaded in the shape.
void CMyImageShape::SVG_GenFill(CString& strOut, CString str1, CString str2)
{
    CQZDrawShape::SVG_GenFill(strOut, str1, str2);
    if (!m_bVisible || m_strImageFile.IsEmpty())
        return;
    const CString path = hmipicture::MediaFilePath(m_strImageFile);
    if (!path.IsEmpty() && hmipicture::FileExists(path))
        strOut += SVG_Image(hmipicture::SvgMediaHref(path), GetDrawRect());
}

void CMyImageShape::OnDrawFlat(CDC* pDC)
{
    CQZImageShape::OnDrawFlat(pDC);
}

void CMyImageShape::OnDraw3d(CDC* pDC)
{
    // The frame and fill of the library's flat drawing, then the picture once.
    if (m_nBrushType != 0 || !IsNullPen())
        CQZRectShape::OnDrawFlat(pDC);
    // Set before the lookup, so a shape without the property animates.
    BOOL bAnimate = TRUE;
    GetPropBoolValue(bAnimate, P_ID_ANIMATE_ON);
    if (bAnimate)
        DoStartTimer();
    DoDrawImage(pDC);
}

void CMyImageShape::DoDrawImage(CDC* pDC)
{
    // The frame may be missing, as when the file was not found; then only the frame and fill drawn
    // before remain.
    CQZBitmap* pFrame = GetShownFrame();
    if (!pFrame || !pFrame->IsValidate())
        return;
    QZPRect rc = GetDrawRect();
    rc.NormalizeRect();
    const int sx = 0, sy = 0, cx = pFrame->GetWidth(), cy = pFrame->GetHeight();
    const int key = IsImageTransparent() ? 1 : 0;
    YJDraw()->DoDrawBitmap(pDC, pFrame, CRect(rc), sx, sy, cx, cy, key, GetImageTransparentColor(),
                           GetRotateAngle());
}

// Alignment 1 is centre and 2 is right or bottom; other values add no flag, which DrawText takes
// as left or top. Vertical flags are added for a single line only, because DrawText ignores them
// without DT_SINGLELINE. The default (TRUE, 1, 1) gives DT_WORDBREAK | DT_CENTER, and (FALSE, 2,
// 2) gives DT_SINGLELINE | DT_RIGHT | DT_BOTTOM.
UINT CMyImageShape::FormatFor(BOOL bMultiLine, int nHorz, int nVert)
{
    UINT f = bMultiLine ? DT_WORDBREAK : DT_SINGLELINE;
    if (nHorz == 1)
        f |= DT_CENTER;
    else if (nHorz == 2)
        f |= DT_RIGHT;
    if (!bMultiLine) {
        if (nVert == 1)
            f |= DT_VCENTER;
        else if (nVert == 2)
            f |= DT_BOTTOM;
    }
    return f;
}

UINT CMyImageShape::GetDrawFormatType() const
{
    return FormatFor(m_bMultiLine, m_nHorzAlign, m_nVertAlign);
}

// FALSE means there is no caption to draw, and the output arguments are then left untouched.
BOOL CMyImageShape::GetTextLayout(CString& strText, QZPRect& rc, UINT& nFormat, COLORREF& cr) const
{
    if (!GetWithLabelShow() || m_strCaption.IsEmpty())
        return FALSE;
    strText = m_strCaption;
    rc = GetDrawRect();
    rc.NormalizeRect();
    nFormat = GetDrawFormatType();
    cr = GetFontColor();
    return TRUE;
}
