/*
 * Turns files, memory blocks and GDI bitmaps into one 32-bit picture and changes or draws that
 * picture. The loaders refuse oversized images and hand the result to SetImage, which also throws
 * away the backup, the animation frames and the cached forms. The DIB header, the alpha bitmap and
 * the keyed draw forms are made on demand from the picture, so code that replaces the picture has
 * to call DropDerived, directly or through SetImage. Stretch is the exception that bypasses
 * SetImage, because it needs the backup to survive. Copies share frames and cached forms through
 * shared pointers.
 */
#include "korvane/QZBitmap.h"

#include "korvane/QZGlobal.h"
#include "platform/gdiplus/GdiBitmaps.h"
#include "platform/gdiplus/GdiObjects.h"
#include "platform/sys/ProjectFile.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>

#include <fcntl.h>
#include <unistd.h>

namespace {
// Decoding a picture of absurd dimensions from a screen file must not exhaust memory.
constexpr int kMaxSide = 16384;
constexpr qint64 kMaxPixels = qint64(64) * 1024 * 1024;
constexpr int kAllocationLimitMB = 256;  // 64 M pixels of four bytes
// An animation holds at most this many frames, of at most this many pixels together (128 MB)
constexpr int kMaxFrames = 1000;
constexpr qint64 kMaxFramePixels = qint64(32) << 20;
// GIF delays below this are shown at kDefaultFrameDelay, as browsers do
constexpr int kMinFrameDelay = 20;
constexpr int kDefaultFrameDelay = 100;

// The product is taken in 64 bits. 16384 x 4096 is exactly 67108864 pixels and passes; 16384 x
// 16384 meets the side limit but fails on pixels. A size of 0 x 0 counts as valid to Qt, so
// callers test for a null image themselves.
bool SizeAcceptable(const QSize& s)
{
    return s.isValid() && s.width() <= kMaxSide && s.height() <= kMaxSide &&
           qint64(s.width()) * s.height() <= kMaxPixels;
}
}

void CQZBitmap::SetImage(const QImage& img)
{
    m_image = img.convertToFormat(QImage::Format_ARGB32);
    // Asked of the incoming image, since the converted one is ARGB32 and would report an alpha
    // channel for an opaque picture too.
    m_bAlpha = img.hasAlphaChannel();
    m_backup = QImage();
    m_pFrames.reset();
    DropDerived();
}

int CQZBitmap::GetFrameCount() const
{
    if (m_pFrames)
        return int(m_pFrames->size());
    return IsValidate() ? 1 : 0;
}

CQZBitmap* CQZBitmap::GetFrame(int i)
{
    if (m_pFrames)
        return i >= 0 && i < int(m_pFrames->size()) ? (*m_pFrames)[size_t(i)].pPicture.get() : nullptr;
    return i == 0 && IsValidate() ? this : nullptr;
}

int CQZBitmap::GetFrameDelay(int i) const
{
    if (!m_pFrames || i < 0 || i >= int(m_pFrames->size()))
        return 0;
    return (*m_pFrames)[size_t(i)].nDelay;
}

// Only this bitmap's references are released; a copy that shares the forms keeps them, as its
// picture has not changed.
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

// Does not look for an existing entry, so call FindDrawForm first. The returned reference, like a
// pointer from FindDrawForm, lasts only until the next form is kept, as the vector may move its
// elements or be replaced. With four forms held, a fifth colour starts a new vector for this
// bitmap alone, and copies keep the old one.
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
        // A negative height marks the rows as top-down, the order QImage stores them in: a picture
        // of 10 x 5 gives -5 and a size of 200 bytes.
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
        // Alpha blending in GDI expects colours already multiplied by their alpha.
        m_pAlphaBitmap->CreateFromImage(m_image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
    return m_pAlphaBitmap.get();
}

void CQZBitmap::Clear()
{
    DropDerived();
    m_image = QImage();
    m_backup = QImage();
    m_pFrames.reset();
    m_bAlpha = FALSE;
    m_strFile.Empty();
}

int CQZBitmap::OpenPictureFile(const CString& strPath)
{
    if (strPath.IsEmpty())
        return -1;
    // The name is project text: converted once to the file system's name, and a regular file
    // only, opened without waiting (a FIFO in a picture's place would hold the screen's drawing)
    return projectfile::Open(strPath, O_RDONLY);
}

BOOL CQZBitmap::Read(const CString& strPath)
{
    return ReadAs(strPath, nullptr);
}

BOOL CQZBitmap::ReadAs(const CString& strPath, const char* pszFormat, bool bFrames)
{
    // Cleared before anything can fail, so each FALSE below leaves an empty bitmap and not the
    // previous picture.
    Clear();
    const int fd = OpenPictureFile(strPath);
    if (fd < 0)
        return FALSE;
    QFile file;
    // Once open succeeds the QFile owns the descriptor and closes it on every return; after a
    // failure it is closed by hand.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return FALSE;
    }
    QImageReader reader(&file, pszFormat ? QByteArray(pszFormat) : QByteArray());
    // Without a format the content decides, not the file's extension. With one this must be off,
    // or the reader would ignore the name given.
    reader.setDecideFormatFromContent(pszFormat == nullptr);
    reader.setAllocationLimit(kAllocationLimitMB);
    // The size comes from the header and may be unknown to a format, hence the second check once
    // the pixels are decoded.
    const QSize size = reader.size();
    if (size.isValid() && !SizeAcceptable(size))
        return FALSE;
    QImage img = reader.read();
    if (img.isNull() || !SizeAcceptable(img.size()))
        return FALSE;
    SetImage(img);
    m_strFile = strPath;
    if (!bFrames || !reader.supportsAnimation())
        return TRUE;
    // The decoder hands out every frame composed over the ones before it, at the file's
    // screen size; a frame that fails to decode ends the animation there.
    auto frames = std::make_shared<std::vector<Frame>>();
    auto delay = [&reader] {
        const int d = reader.nextImageDelay();
        return d < kMinFrameDelay ? kDefaultFrameDelay : d;
    };
    // The first frame is a copy taken while m_pFrames is still null, so the frame list does not
    // end up owning itself.
    frames->push_back({std::make_shared<CQZBitmap>(*this), delay()});
    qint64 pixels = qint64(img.width()) * img.height();
    while (int(frames->size()) < kMaxFrames && reader.canRead()) {
        QImage next = reader.read();
        if (next.isNull() || !SizeAcceptable(next.size()))
            break;
        pixels += qint64(next.width()) * next.height();
        // Frames of 1000 x 1000 stop at 33: the 34th would bring the sum to 34000000, above
        // 33554432. The frames gathered so far still play.
        if (pixels > kMaxFramePixels)
            break;
        auto frame = std::make_shared<CQZBitmap>();
        frame->SetImage(next);
        frame->m_strFile = strPath;
        frames->push_back({std::move(frame), delay()});
    }
    if (frames->size() > 1)
        m_pFrames = std::move(frames);
    return TRUE;
}

BOOL CQZBitmap::ReadMedia(const CString& strName)
{
    const CString path = gfxData.ResolveMediaFile(strName);
    if (path.IsEmpty()) {
        Clear();
        return FALSE;
    }
    // Goes through the virtual Read, so a class limited to one format keeps that limit for media
    // files.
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

// Outside the picture the result is 0, which is also black. Alpha is dropped.
COLORREF CQZBitmap::GetPixelColor(int x, int y) const
{
    if (!m_image.valid(x, y))
        return 0;
    const QRgb c = m_image.pixel(x, y);
    return RGB(qRed(c), qGreen(c), qBlue(c));
}

void CQZBitmap::Backup()
{
    // QImage shares its pixels until one side changes, so this costs no copy yet. Called after a
    // Stretch, it makes the stretched picture the new original.
    m_backup = m_image;
}

BOOL CQZBitmap::Backup(const CQZBitmap* pSource)
{
    if (!pSource || !pSource->IsValidate()) {
        Clear();
        return FALSE;
    }
    SetImage(pSource->GetImage());
    // SetImage saw an ARGB32 image and set the flag, so the source's own answer replaces it.
    m_bAlpha = pSource->HasAlpha();
    m_strFile = pSource->GetFileName();
    return TRUE;
}

BOOL CQZBitmap::Stretch(int cx, int cy)
{
    if (cx <= 0 || cy <= 0 || !SizeAcceptable(QSize(cx, cy)))
        return FALSE;
    // Scaling from the backup stops losses adding up: 100 x 100 shrunk to 10 x 10 and enlarged
    // again is made from the full picture. The first call makes the backup itself.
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

BOOL CQZBitmap::Adjust(int nBright, int nContrast, int nRed, int nGreen, int nBlue, float fGamma, int)
{
    if (m_image.isNull())
        return FALSE;
    // Returning here also keeps the backup and the frames, which the SetImage below would drop.
    if (nBright == 0 && nContrast == 0 && nRed == 0 && nGreen == 0 && nBlue == 0 && fGamma == 10.0f)
        return TRUE;
    const double gamma = fGamma > 0 ? fGamma / 10.0 : 1.0;
    const double contrast = (100.0 + std::clamp(nContrast, -100, 100)) / 100.0;
    // One table per channel, so the power function runs 768 times whatever the picture's size.
    // With brightness 20, contrast 50 and gamma 20, the value 100 becomes 120, then (120 - 128) *
    // 1.5 + 128 = 116, then 255 * sqrt(116 / 255), rounded to 172.
    auto table = [&](int offset) {
        std::array<uchar, 256> t{};
        for (int c = 0; c < 256; ++c) {
            double v = c + std::clamp(nBright, -255, 255) + std::clamp(offset, -255, 255);
            v = (v - 128.0) * contrast + 128.0;
            // Must come before the power, which gives no number for a negative base and a
            // fractional exponent.
            v = std::clamp(v, 0.0, 255.0);
            v = 255.0 * std::pow(v / 255.0, 1.0 / gamma);
            t[size_t(c)] = uchar(std::clamp(int(std::lround(v)), 0, 255));
        }
        return t;
    };
    const auto tr = table(nRed), tg = table(nGreen), tb = table(nBlue);
    QImage img = m_image;
    for (int y = 0; y < img.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = row[x];
            row[x] = qRgba(tr[size_t(qRed(p))], tg[size_t(qGreen(p))], tb[size_t(qBlue(p))], qAlpha(p));
        }
    }
    // The working image is ARGB32, so SetImage would report alpha even for an opaque picture; the
    // old flag is put back after it.
    const BOOL alpha = m_bAlpha;
    const CString name = m_strFile;
    SetImage(img);
    m_bAlpha = alpha;
    m_strFile = name;
    return TRUE;
}

BOOL CQZBitmap::Rotate(int nAngle10, COLORREF crFill)
{
    if (m_image.isNull())
        return FALSE;
    if (nAngle10 % 3600 == 0)
        return TRUE;
    QImage turned(m_image.transformed(QTransform().rotate(nAngle10 / 10.0), Qt::FastTransformation));
    // An opaque sheet of the turned size lies underneath, so crFill shows in the opened corners
    // and also through transparent parts of the picture. At 900 a picture of 100 x 40 becomes 40 x
    // 100.
    QImage filled(turned.size(), QImage::Format_ARGB32);
    filled.fill(QColor(GetRValue(crFill), GetGValue(crFill), GetBValue(crFill)));
    {
        // The block ends the painter before the image it draws on is handed to SetImage.
        QPainter p(&filled);
        p.drawImage(0, 0, turned);
    }
    const CString name = m_strFile;
    SetImage(filled);
    m_strFile = name;
    return TRUE;
}
