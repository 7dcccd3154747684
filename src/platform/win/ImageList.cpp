/*
 * Holds equally wide images cut from strips, with the mask colour turned into transparent pixels,
 * and paints them by index. The Create overloads first empty the list, and both strip forms end in
 * Add, which does the cutting. Drawing works on a copy of the stored image, so tinting for a
 * selected or focused look leaves the list unchanged. ImageList_DrawIndirect only unpacks its
 * request and ends in the same Draw.
 */
#include "platform/win/ImageList.h"

#include "platform/gdiplus/CDC.h"
#include "platform/gdiplus/GdiObjects.h"
#include "platform/gdiplus/SysColors.h"
#include "platform/win/Res.h"

#include <QPainter>

namespace {

// Needs 32-bit pixels, which Add ensures by converting the strip first. The image comes by value,
// so the caller's pixels stay as they were. Alpha is left out of the comparison: a mask of
// 0x008000FF gives the key red 255, green 0, blue 128, and a pixel of that colour becomes 0, fully
// transparent.
QImage CutOutMask(QImage image, COLORREF mask)
{
    // COLORREF is 0x00BBGGRR
    const QRgb key = qRgb(mask & 0xFF, (mask >> 8) & 0xFF, (mask >> 16) & 0xFF);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((row[x] & 0x00FFFFFF) == (key & 0x00FFFFFF))
                row[x] = 0;
    }
    return image;
}

QColor ToQColor(COLORREF c)
{
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

} // namespace

BOOL CImageList::Create(const QImage& strip, int imageWidth, int grow, COLORREF mask)
{
    // Emptying comes before the checks, so a failed call also loses the earlier images and resets
    // the background colour to CLR_NONE.
    DeleteImageList();
    if (strip.isNull() || imageWidth <= 0 || strip.width() < imageWidth)
        return FALSE;
    m_width = imageWidth;
    m_height = strip.height();
    m_grow = grow;
    m_mask = mask;
    // Must be set before Add, which refuses a list that is not created.
    m_bCreated = TRUE;
    Add(strip, mask);
    return TRUE;
}

BOOL CImageList::Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask)
{
    if (!res::Exists(res::Kind::Bitmap, nBitmapID)) {
        DeleteImageList();
        return FALSE;
    }
    return Create(res::Bitmap(nBitmapID), cx, nGrow, crMask);
}

BOOL CImageList::Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow)
{
    DeleteImageList();
    if (cx <= 0 || cy <= 0)
        return FALSE;
    m_width = cx;
    m_height = cy;
    m_grow = nGrow;
    m_bCreated = TRUE;
    m_images.reserve(size_t(std::max(0, nInitial)));
    return TRUE;
}

BOOL CImageList::DeleteImageList()
{
    const BOOL had = m_bCreated;
    m_images.clear();
    m_width = m_height = m_grow = 0;
    m_mask = 0;
    m_crBack = CLR_NONE;
    m_bCreated = FALSE;
    return had;
}

int CImageList::Add(const QImage& strip, COLORREF crMask)
{
    if (!m_bCreated || strip.isNull() || m_width <= 0 || strip.width() < m_width)
        return -1;
    const QImage source = strip.convertToFormat(QImage::Format_ARGB32);
    const int first = GetImageCount();
    // Whole images only: a strip 70 pixels wide cut at 16 gives 4 images and drops the last 6
    // pixels. Added to a list of 3, they become images 3 to 6 and the answer is 3.
    const int count = source.width() / m_width;
    m_images.reserve(m_images.size() + size_t(count));
    for (int i = 0; i < count; ++i)
        m_images.push_back(CutOutMask(source.copy(i * m_width, 0, m_width, std::min(m_height, source.height())), crMask));
    return first;
}

int CImageList::Add(CBitmap* pbmImage, COLORREF crMask)
{
    if (!pbmImage || !pbmImage->Image())
        return -1;
    return Add(*pbmImage->Image(), crMask);
}

QImage CImageList::GetImage(int index) const
{
    if (index < 0 || index >= int(m_images.size()))
        return QImage();
    return m_images[size_t(index)];
}

COLORREF CImageList::SetBkColor(COLORREF cr)
{
    const COLORREF old = m_crBack;
    m_crBack = cr;
    return old;
}

BOOL CImageList::Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle) const
{
    return Draw(pDC, nImage, pt, QRect(0, 0, m_width, m_height), nStyle);
}

BOOL CImageList::Draw(CDC* pDC, int nImage, POINT pt, const QRect& source, UINT nStyle) const
{
    if (!pDC || nImage < 0 || nImage >= GetImageCount())
        return FALSE;
    QPainter* p = pDC->Painter();
    if (!p)
        return TRUE;  // a device context without a surface draws nothing
    QImage img = m_images[size_t(nImage)].copy(source.intersected(QRect(0, 0, m_width, m_height)));
    if (img.isNull())
        return TRUE;
    if (nStyle & (ILD_BLEND50 | ILD_BLEND25)) {
        // The image tinted toward the highlight colour, as a selected image looks
        const QColor hi = ToQColor(GetSysColor(COLOR_HIGHLIGHT));
        // Each channel moves toward the highlight by the fraction f: a red of 200 against a
        // highlight red of 0 becomes 100 at 0.5 and 150 at 0.25. Alpha is kept and fully
        // transparent pixels are skipped, so the shape stays.
        const double f = (nStyle & ILD_BLEND50) ? 0.5 : 0.25;
        for (int y = 0; y < img.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < img.width(); ++x)
                if (qAlpha(row[x]))
                    row[x] = qRgba(int(qRed(row[x]) * (1 - f) + hi.red() * f), int(qGreen(row[x]) * (1 - f) + hi.green() * f),
                                   int(qBlue(row[x]) * (1 - f) + hi.blue() * f), qAlpha(row[x]));
        }
    }
    POINT d = pt;
    pDC->LPtoDP(&d, 1);
    pDC->PrepareDevicePainter();
    if (!(nStyle & ILD_TRANSPARENT) && m_crBack != CLR_NONE)
        p->fillRect(QRect(d.x, d.y, img.width(), img.height()), ToQColor(m_crBack));
    p->drawImage(QPoint(d.x, d.y), img);
    return TRUE;
}

BOOL ImageList_DrawIndirect(IMAGELISTDRAWPARAMS* p)
{
    if (!p || !p->himl || !p->hdcDst)
        return FALSE;
    const CImageList& list = *p->himl;
    // A size of 0 or less means the rest of the image from the offset: with images 32 wide and
    // xBitmap 8, cx becomes 24.
    const int cx = p->cx > 0 ? p->cx : list.GetImageWidth() - p->xBitmap;
    const int cy = p->cy > 0 ? p->cy : list.GetImageHeight() - p->yBitmap;
    return list.Draw(p->hdcDst, p->i, POINT{p->x, p->y}, QRect(p->xBitmap, p->yBitmap, cx, cy), p->fStyle);
}
