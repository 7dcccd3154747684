#include "korvane/QZImageFiles.h"

#include "korvane/QZPcxReader.h"

#include <QFile>
#include <QPainter>

#include <unistd.h>

namespace {
// A PCX picture of the largest accepted size cannot come from a file larger than this
constexpr qint64 kMaxPcxFile = qint64(qzpcx::kMaxPixels) * 4 + 128 + 769;
}

BOOL CQZImageIcon::LoadIconFile(const CString& strPath, COLORREF crBack)
{
    if (!ReadAs(strPath, "ico"))
        return FALSE;
    QImage flat(GetWidth(), GetHeight(), QImage::Format_RGB32);
    flat.fill(QColor(GetRValue(crBack), GetGValue(crBack), GetBValue(crBack)));
    {
        QPainter p(&flat);
        p.drawImage(0, 0, GetImage());
    }
    SetImage(flat);
    return TRUE;
}

BOOL CQZImagePCX::Read(const CString& strPath)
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
    if (file.size() > kMaxPcxFile)
        return FALSE;
    const QByteArray bytes = file.readAll();
    QImage img = qzpcx::Decode(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
    if (img.isNull())
        return FALSE;
    SetImage(img);
    return TRUE;
}

BOOL CQZDrawImageGIF::Read(const CString& strPath)
{
    // The first frame only: the shapes that read GIF files through this class show a still
    return ReadAs(strPath, "gif");
}

BOOL CQZDrawImageGIF::ReadFrames(const CString& strPath)
{
    return ReadAs(strPath, "gif", true);
}
