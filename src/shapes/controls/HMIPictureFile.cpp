/*
 * Turns encoded picture bytes, from memory or from a project file, into an ARGB32 image: each
 * entry point wraps its source in a Qt device, and ReadBounded applies the size limits before and
 * after decoding.
 */
#include "shapes/controls/HMIPictureFile.h"

#include "platform/sys/ProjectFile.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

bool HMIPictureSizeAllowed(int nWidth, int nHeight)
{
    // At the full side of 8192 the other side may reach 2048 (16,777,216 pixels); 2049 is refused.
    return nWidth > 0 && nHeight > 0 && nWidth <= kMaxPictureSide && nHeight <= kMaxPictureSide &&
           (long long)nWidth * nHeight <= kMaxPicturePixels;
}

static QImage ReadBounded(QIODevice* device)
{
    QImageReader reader(device);
    const QSize size = reader.size();
    // A header without a size passes here, so the decoded image is checked again below.
    if (size.isValid() && !HMIPictureSizeAllowed(size.width(), size.height()))
        return QImage();
    QImage image = reader.read();
    if (image.isNull() || !HMIPictureSizeAllowed(image.width(), image.height()))
        return QImage();
    return image.convertToFormat(QImage::Format_ARGB32);
}

QImage HMIDecodePicture(const BYTE* pData, size_t nSize)
{
    if (!pData || nSize == 0)
        return QImage();
    // The bytes are not copied; pData must stay valid until the decoding returns.
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(pData), qsizetype(nSize));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return ReadBounded(&buffer);
}

QImage HMIReadPictureFile(const CString& strPath)
{
    QFile file;
    if (!projectfile::OpenQFile(strPath, file) || file.size() > kMaxPictureFile)
        return QImage();
    return ReadBounded(&file);
}
