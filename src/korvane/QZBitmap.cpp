#include "korvane/QZBitmap.h"

#include "korvane/QZGlobal.h"
#include "platform/base/RegularFile.h"
#include "platform/gdiplus/GdiBitmaps.h"
#include "platform/gdiplus/GdiObjects.h"

#include <QFile>
#include <QImageReader>

#include <fcntl.h>
#include <unistd.h>

namespace {
// Decoding a picture of absurd dimensions from a screen file must not exhaust memory.
constexpr int kMaxSide = 16384;
constexpr qint64 kMaxPixels = qint64(64) * 1024 * 1024;
constexpr int kAllocationLimitMB = 256;  // 64 M pixels of four bytes

bool SizeAcceptable(const QSize& s)
{
    return s.isValid() && s.width() <= kMaxSide && s.height() <= kMaxSide &&
           qint64(s.width()) * s.height() <= kMaxPixels;
}
}

void CQZBitmap::SetImage(const QImage& img)
{
    m_image = img.convertToFormat(QImage::Format_ARGB32);
    m_bAlpha = img.hasAlphaChannel();
    m_backup = QImage();
    DropDerived();
}

void CQZBitmap::DropDerived()
{
    m_pInfo.reset();
    m_pAlphaBitmap.reset();
    m_pDrawForms.reset();
}

const QImage* CQZBitmap::FindDrawForm(COLORREF crKey) const
{
    if (m_pDrawForms)
        for (const DrawForm& f : *m_pDrawForms)
            if (f.crKey == crKey)
                return &f.image;
    return nullptr;
}

const QImage& CQZBitmap::KeepDrawForm(COLORREF crKey, QImage form)
{
    // A handful of colours at most in practice; a picture asked for ever new ones starts over
    constexpr size_t kMaxForms = 4;
    if (!m_pDrawForms || m_pDrawForms->size() >= kMaxForms)
        m_pDrawForms = std::make_shared<std::vector<DrawForm>>();
    m_pDrawForms->push_back(DrawForm{crKey, std::move(form)});
    return m_pDrawForms->back().image;
}

const BITMAPINFO* CQZBitmap::GetDIBInfo()
{
    if (m_image.isNull())
        return nullptr;
    if (!m_pInfo) {
        m_pInfo = std::make_shared<BITMAPINFO>();
        BITMAPINFOHEADER& h = m_pInfo->bmiHeader;
        h.biWidth = m_image.width();
        h.biHeight = -m_image.height();
        h.biBitCount = 32;
        h.biCompression = BI_RGB;
        h.biSizeImage = DWORD(m_image.sizeInBytes());
    }
    return m_pInfo.get();
}

CBitmap* CQZBitmap::GetAlphaBitmap()
{
    if (!m_bAlpha || m_image.isNull())
        return nullptr;
    if (!m_pAlphaBitmap) {
        m_pAlphaBitmap = std::make_shared<CBitmap>();
        m_pAlphaBitmap->CreateFromImage(m_image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
    return m_pAlphaBitmap.get();
}

void CQZBitmap::Clear()
{
    DropDerived();
    m_image = QImage();
    m_backup = QImage();
    m_bAlpha = FALSE;
    m_strFile.Empty();
}

int CQZBitmap::OpenPictureFile(const CString& strPath)
{
    if (strPath.IsEmpty())
        return -1;
    // A regular file only, opened without waiting: a FIFO in a picture's place would hold the
    // screen's drawing for ever
    return regularfile::Open(strPath.GetString(), O_RDONLY);
}

BOOL CQZBitmap::Read(const CString& strPath)
{
    return ReadAs(strPath, nullptr);
}

BOOL CQZBitmap::ReadAs(const CString& strPath, const char* pszFormat)
{
    Clear();
    const int fd = OpenPictureFile(strPath);
    if (fd < 0)
        return FALSE;
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return FALSE;
    }
    QImageReader reader(&file, pszFormat ? QByteArray(pszFormat) : QByteArray());
    reader.setDecideFormatFromContent(pszFormat == nullptr);
    reader.setAllocationLimit(kAllocationLimitMB);
    const QSize size = reader.size();
    if (size.isValid() && !SizeAcceptable(size))
        return FALSE;
    QImage img = reader.read();
    if (img.isNull() || !SizeAcceptable(img.size()))
        return FALSE;
    SetImage(img);
    m_strFile = strPath;
    return TRUE;
}

BOOL CQZBitmap::ReadMedia(const CString& strName)
{
    const CString path = gfxData.ResolveMediaFile(strName);
    if (path.IsEmpty()) {
        Clear();
        return FALSE;
    }
    return Read(path);
}

BOOL CQZBitmap::LoadFromData(const BYTE* pData, int nSize)
{
    Clear();
    if (!pData || nSize <= 0)
        return FALSE;
    QImage img;
    if (!img.loadFromData(pData, nSize) || !SizeAcceptable(img.size()))
        return FALSE;
    SetImage(img);
    return TRUE;
}

COLORREF CQZBitmap::GetPixelColor(int x, int y) const
{
    if (!m_image.valid(x, y))
        return 0;
    const QRgb c = m_image.pixel(x, y);
    return RGB(qRed(c), qGreen(c), qBlue(c));
}

void CQZBitmap::Backup()
{
    m_backup = m_image;
}

BOOL CQZBitmap::Backup(const CQZBitmap* pSource)
{
    if (!pSource || !pSource->IsValidate()) {
        Clear();
        return FALSE;
    }
    SetImage(pSource->GetImage());
    m_bAlpha = pSource->HasAlpha();
    m_strFile = pSource->GetFileName();
    return TRUE;
}

BOOL CQZBitmap::Stretch(int cx, int cy)
{
    if (cx <= 0 || cy <= 0 || !SizeAcceptable(QSize(cx, cy)))
        return FALSE;
    const QImage& src = m_backup.isNull() ? m_image : m_backup;
    if (src.isNull())
        return FALSE;
    if (m_backup.isNull())
        m_backup = m_image;
    m_image = src.scaled(cx, cy, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    DropDerived();
    return TRUE;
}

BOOL CQZBitmap::Stretch(CDC* pDC, int x, int y, int cx, int cy, int xSrc, int ySrc, int cxSrc, int cySrc,
                        DWORD dwRop)
{
    const BITMAPINFO* info = GetDIBInfo();
    if (!pDC || !info)
        return FALSE;
    return StretchDIBits(pDC->GetSafeHdc(), x, y, cx, cy, xSrc, ySrc, cxSrc, cySrc, GetDIBBits(), info,
                         DIB_RGB_COLORS, dwRop) != 0;
}

BOOL CQZBitmap::MakeNewBitmap(CDC*, CBitmap* pBitmap)
{
    if (!pBitmap || !pBitmap->Image()) {
        Clear();
        return FALSE;
    }
    SetImage(*pBitmap->Image());
    return TRUE;
}
