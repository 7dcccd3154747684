// Record layout: MyBackShape.h.
#include "shapes/drawn/MyBackShape.h"

#include "korvane/QZDataModel.h"
#include "korvane/QZDrawHelper.h"
#include "korvane/QZGlobal.h"
#include "korvane/QZPVisualProxy.h"
#include "platform/archive/CArchive.h"
#include "platform/gdiplus/CDC.h"
#include "shapes/drawn/PictureFile.h"
#include "shapes/gauges/ImageSlot.h"

IMPLEMENT_SERIAL(CMyBackShape, CQZBackShape, 0)

CMyBackShape::CMyBackShape(CQZDataModel*) : m_crTransparent(gfxData.m_crBtnFace)
{
}

CMyBackShape::CMyBackShape(const CMyBackShape& src) : CMyBackShape()
{
    *this = src;
}

// Copies the settings and the picture's place, then loads the picture again by name. The adjusted
// picture is dropped, as it was made from the old one.
CMyBackShape& CMyBackShape::operator=(const CMyBackShape& src)
{
    if (this == &src)
        return *this;
    CQZBackShape::operator=(src);
    m_bTransparent = src.m_bTransparent;
    m_crTransparent = src.m_crTransparent;
    m_pImage = src.m_pImage;
    m_pAdjustedImage.reset();
    m_rcImage = src.m_rcImage;
    m_strImageFile = src.m_strImageFile;
    m_ptImageOrigin = src.m_ptImageOrigin;
    m_bCenterOnPage = src.m_bCenterOnPage;
    m_ImageProp = src.m_ImageProp;
    // This replaces the pointer copied above and fits m_rcImage to the picture. If the file cannot
    // be found, this object ends up with no picture and an empty name.
    SetBackImageFile(m_strImageFile);
    return *this;
}

void CMyBackShape::ClearBackImage()
{
    m_pAdjustedImage.reset();
    m_pImage.reset();
}

// Returns the name on success and an empty string otherwise. The old picture is gone in either
// case. Callers here pass m_strImageFile itself, so strName must not be read once that member has
// been emptied.
CString CMyBackShape::SetBackImageFile(const CString& strName)
{
    ClearBackImage();
    if (strName.IsEmpty()) {
        m_strImageFile.Empty();
        return CString();
    }
    const CString path = hmipicture::MediaFilePath(strName);
    if (!hmipicture::FileExists(path)) {
        // A missing file also clears the stored name, so saving the screen afterwards writes an
        // empty one.
        m_strImageFile.Empty();
        return CString();
    }
    m_strImageFile = strName;
    CString ext = CQZDrawHelper::FindExtension(path);
    ext.MakeLower();
    // From here on a failure keeps the name in m_strImageFile although no picture is loaded.
    if (ext.IsEmpty() || ext == ".")
        return CString();
    if (!LoadBackImage(path, CQZDrawHelper::FindType(ext), RGB(255, 255, 255)))
        return CString();
    m_ImageState.SetAngle(0);
    m_ImageState.RebuildImage(m_pImage.get());
    return strName;
}

// On failure m_pImage and m_rcImage keep what they had; only the adjusted picture is dropped. The
// bitmap comes from a shared cache, so it must not be changed in place.
BOOL CMyBackShape::LoadBackImage(const CString& strPath, const int& nType, COLORREF cr)
{
    std::shared_ptr<CQZBitmap> p = hmipicture::LoadCachedPicture(strPath, nType, cr);
    if (p) {
        m_pImage = p;
        m_rcImage = QZPRect(CalcImageRect(p->GetWidthExt(), p->GetHeightExt()));
    }
    m_pAdjustedImage.reset();
    return p != nullptr;
}

// Keeps the top left corner and takes the size from the picture: a corner at (10, 20) and a 300 by
// 200 picture give (10, 20, 310, 220).
CRect CMyBackShape::CalcImageRect(int cx, int cy)
{
    CRect rc(m_rcImage.left, m_rcImage.top, m_rcImage.left + cx, m_rcImage.top + cy);
    rc.NormalizeRect();
    return rc;
}

// Centres a cx by cy picture on rcImage, or on the page when m_bCenterOnPage is set and there is a
// model. On an 800 by 600 page at the origin a 300 by 200 picture starts at (250, 200).
CRect CMyBackShape::GetImageDrawRect(CRect rcImage, int cx, int cy)
{
    QZPPoint c = QZPRect(rcImage).Center();
    if (m_bCenterOnPage && GetModel())
        c = GetModel()->GetPagePosition().Center();
    const int left = c.x - cx / 2, top = c.y - cy / 2;
    return CRect(left, top, left + cx, top + cy);
}

// The order is the file format: the image properties come before the base's record, the picture
// fields after it. Loading must read them in the same order and widths as storing writes them.
void CMyBackShape::Serialize(CArchive& ar)
{
    // The shared picture cache is not emptied here: it hands a picture out again only while
    // its file is unchanged, so each screen opened does not read every picture again.
    m_ImageProp.Serialize(ar);
    CQZBackShape::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_strImageFile << int(m_bTransparent) << DWORD(m_crTransparent);
        ar << m_rcImage.left << m_rcImage.top << m_rcImage.right << m_rcImage.bottom;
        ar << m_ptImageOrigin.x << m_ptImageOrigin.y << m_bCenterOnPage;
        return;
    }
    // Records below kPictureVersion hold no picture fields, so the empty name makes the call at
    // the end clear any picture this object still had.
    m_strImageFile.Empty();
    if (GetFileVersion() >= kPictureVersion) {
        int transparent = 0;
        DWORD cr = 0;
        ar >> m_strImageFile >> transparent >> cr;
        ar >> m_rcImage.left >> m_rcImage.top >> m_rcImage.right >> m_rcImage.bottom;
        ar >> m_ptImageOrigin.x >> m_ptImageOrigin.y >> m_bCenterOnPage;
        m_bTransparent = transparent;
        m_crTransparent = cr;
    }
    // When the picture loads, its present size replaces the stored right and bottom of m_rcImage;
    // only the stored corner survives.
    SetBackImageFile(m_strImageFile);
}

void CMyBackShape::OnDraw(CDC* pDC)
{
    if (!m_bVisible)
        return;
    CRect clip;
    // With no usable clip box the whole page, or without a model the shape's own rectangle, is
    // taken as the area to draw.
    if (pDC->GetClipBox(&clip) == NULLREGION || clip.IsRectEmpty())
        clip = GetModel() ? CRect(GetModel()->GetPagePosition()) : CRect(m_rcPosition);
    DrawPage(pDC, clip);
    // The library background's own layer of shapes lies over the picture
    for (CQZDrawShape* c : GetChildren())
        c->OnDraw(pDC);
}

// The picture goes first so that grid, border and margins lie over it. Without a model nothing is
// drawn here, though OnDraw still draws the children.
void CMyBackShape::DrawPage(CDC* pDC, const CRect& rcClip)
{
    CQZDataModel* model = GetModel();
    if (!model)
        return;
    CRect page(model->GetPagePosition());
    OnDrawBack(pDC, rcClip);
    // On paper only the grid can follow the picture, and only if it is marked printable; border
    // and margins are left to the screen.
    if (pDC->IsPrinting()) {
        if (model->IsGrid() && model->IsGridPrintable())
            OnDrawGrid(pDC, page, rcClip);
        return;
    }
    if (model->IsGrid() && model->IsDesignMode())
        OnDrawGrid(pDC, page, rcClip);
    if (model->IsBorderShow())
        pDC->Draw3dRect(&page, RGB(0, 0, 0), RGB(0, 0, 0));
    if (model->HasMargin()) {
        CRect margin(page.left + model->GetMarginXStart(), page.top + model->GetMarginYStart(),
                     page.right - model->GetMarginXEnd(), page.bottom - model->GetMarginYEnd());
        OnDrawPageMargin(pDC, margin, rcClip);
    }
}

void CMyBackShape::OnDrawBack(CDC* pDC, const CRect&)
{
    // The page colour is the model's, painted by the canvas
    if (!m_rcImage.IsRectEmpty())
        DrawBackImage(pDC, CRect(m_rcImage));
}

void CMyBackShape::OnDrawGrid(CDC* pDC, CRect& rcPage, const CRect& rcClip)
{
    CQZDataModel* model = GetModel();
    const int gx = model ? model->GetGridX() : 10, gy = model ? model->GetGridY() : 10;
    // Also keeps zero out of the divisions below.
    if (gx < 2 || gy < 2)
        return;
    CRect area;
    if (!area.IntersectRect(&rcPage, &rcClip))
        return;
    // A dot at every grid point, in the classic grid grey
    const COLORREF cr = RGB(128, 128, 128);
    // Rounds up to the first grid point inside the clip, so the dots stay tied to the page's
    // corner however small the repainted area is. With the page at 0, spacing 10 and a clip from
    // 23, (23 + 9) / 10 * 10 gives 30.
    const int x0 = rcPage.left + ((area.left - rcPage.left + gx - 1) / gx) * gx;
    const int y0 = rcPage.top + ((area.top - rcPage.top + gy - 1) / gy) * gy;
    for (int y = y0; y < area.bottom; y += gy)
        for (int x = x0; x < area.right; x += gx)
            pDC->SetPixel(x, y, cr);
}

void CMyBackShape::OnDrawPageMargin(CDC* pDC, CRect& rcMargin, const CRect&)
{
    pDC->Draw3dRect(&rcMargin, RGB(128, 128, 128), RGB(128, 128, 128));
}

void CMyBackShape::DrawBackImage(CDC* pDC, CRect rcImage)
{
    if (!m_pImage || !m_pImage->IsValidate())
        return;
    CQZBitmap* pic = m_pImage.get();
    // Neutral settings draw the loaded picture directly. Otherwise an adjusted picture is kept
    // between paints and built again only after a change or a reload.
    if (!m_ImageProp.IsNeutral()) {
        if (m_ImageState.IsRotateChanged(0) || m_ImageState.IsAdjustChanged(m_ImageProp))
            m_pAdjustedImage.reset();
        if (!m_pAdjustedImage) {
            // The adjustment is made in a bitmap of its own, because m_pImage may be shared with
            // other users of the picture cache.
            auto adjusted = std::make_unique<CQZBitmap>();
            adjusted->Backup(pic);
            adjusted->Rotate(0, RGB(255, 255, 255));
            adjusted->Adjust(m_ImageProp.GetBright(), m_ImageProp.GetCont(), m_ImageProp.GetRed(),
                             m_ImageProp.GetGreen(), m_ImageProp.GetBlue(), m_ImageProp.GetGamma(), 0);
            m_ImageState.SetBuilt(0, m_ImageProp);
            m_pAdjustedImage = std::move(adjusted);
        }
        pic = m_pAdjustedImage.get();
    }
    const int w = pic->GetWidth(), h = pic->GetHeight();
    CRect dest = GetImageDrawRect(rcImage, w, h);
    // The picture is drawn at its own size, so only the part under the clip box needs drawing:
    // a repaint of one shape does not copy the whole page's picture
    int xSrc = 0, ySrc = 0;
    CRect clip;
    if (pDC->GetClipBox(&clip) != NULLREGION && !clip.IsRectEmpty()) {
        CRect part;
        if (!part.IntersectRect(&dest, &clip))
            return;
        // The source offset follows the cut: with the picture at x 100 and the clip from 150,
        // drawing starts at column 50 of the picture. It must be taken before dest is replaced.
        xSrc = part.left - dest.left;
        ySrc = part.top - dest.top;
        dest = part;
    }
    // The proxy keys out the transparent colour itself: pixels of exactly that colour show what
    // lies under the picture, every other pixel is drawn as it is
    const int key = m_bTransparent ? 1 : 0;
    CQZPVisualProxy::GetInstance()->DoDrawBitmap(pDC, pic, dest, xSrc, ySrc, dest.Width(), dest.Height(), key,
                                                m_bTransparent ? m_crTransparent : RGB(255, 255, 255), 0);
}
