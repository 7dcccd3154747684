// The bitmap file writer (layout in BmpWriter.h).
#include "platform/gdiplus/BmpWriter.h"

#include "platform/base/RegularFile.h"
#include "platform/codepage/CodePage.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Appends the low 16 bits of n, low byte first, whatever the byte order of the machine; higher
// bits are dropped. 0x0118 goes out as 18 01.
void Put16(std::vector<BYTE>& v, unsigned n)
{
    v.push_back(BYTE(n));
    v.push_back(BYTE(n >> 8));
}

void Put32(std::vector<BYTE>& v, unsigned n)
{
    Put16(v, n & 0xFFFF);
    Put16(v, n >> 16);
}

} // namespace

BmpWriteStep EncodeBmp(const QImage& image, int bits, BmpParts& out)
{
    // The limit keeps the sizes within 32 bits: 32767 x 32767 at 32 bits needs 131068 x 32767 =
    // 4294705156 bytes of rows, and the 54 header bytes still fit on top.
    if (image.isNull() || (bits != 24 && bits != 32) || image.width() > 32767 || image.height() > 32767)
        return BmpWriteStep::Format;
    const QImage img = image.convertToFormat(QImage::Format_RGB32);
    const unsigned w = unsigned(img.width()), h = unsigned(img.height());
    // Rounds a row up to whole 32-bit words: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32 = 4
    // words, so 16 bytes, of which the last is padding.
    const unsigned stride = ((w * unsigned(bits) + 31) / 32) * 4;
    const unsigned imageSize = stride * h;
    const unsigned colours = 0;  // 24 and 32 bits carry no colour table
    out.fileHeader.clear();
    out.infoHeader.clear();
    out.fileHeader.push_back('B');
    out.fileHeader.push_back('M');
    Put32(out.fileHeader, 14 + 40 + 4 * colours + imageSize);
    Put16(out.fileHeader, 0);
    Put16(out.fileHeader, 0);
    Put32(out.fileHeader, 14 + 40 + 4 * colours);
    Put32(out.infoHeader, 40);
    Put32(out.infoHeader, w);
    Put32(out.infoHeader, h);
    Put16(out.infoHeader, 1);
    Put16(out.infoHeader, unsigned(bits));
    Put32(out.infoHeader, 0);
    Put32(out.infoHeader, imageSize);
    Put32(out.infoHeader, 0);
    Put32(out.infoHeader, 0);
    Put32(out.infoHeader, colours);
    Put32(out.infoHeader, 0);
    try {
        // The zero fill supplies the padding bytes, which the loop below does not write.
        out.rows.assign(imageSize, 0);
    } catch (const std::bad_alloc&) {
        return BmpWriteStep::Memory;
    }
    for (unsigned y = 0; y < h; ++y) {
        const auto* src = reinterpret_cast<const QRgb*>(img.constScanLine(int(h - 1 - y)));
        BYTE* dst = out.rows.data() + size_t(y) * stride;
        for (unsigned x = 0; x < w; ++x) {
            *dst++ = BYTE(qBlue(src[x]));
            *dst++ = BYTE(qGreen(src[x]));
            *dst++ = BYTE(qRed(src[x]));
            if (bits == 32)
                *dst++ = 0;
        }
    }
    return BmpWriteStep::Done;
}

BmpWriteStep WriteBmpFile(const CString& path, const QImage& image, int bits)
{
    // Encoding comes before the open because O_TRUNC empties an existing file; an unusable image
    // or a lack of memory thus leaves that file as it was.
    BmpParts parts;
    if (const BmpWriteStep s = EncodeBmp(image, bits, parts); s != BmpWriteStep::Done)
        return s;
    // Never into a FIFO or device put in the file's place: a regular file, opened without waiting
    const int fd = regularfile::Open(FileSystemName(path.str()).c_str(), O_RDWR | O_CREAT | O_TRUNC);
    QFile f;
    if (fd < 0)
        return BmpWriteStep::Create;
    // Once this succeeds, f owns the descriptor and closes it on every return; after a failure it
    // is still ours to close.
    if (!f.open(fd, QIODevice::ReadWrite, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return BmpWriteStep::Create;
    }
    auto write = [&](const std::vector<BYTE>& v) {
        return f.write(reinterpret_cast<const char*>(v.data()), qint64(v.size())) == qint64(v.size());
    };
    if (!write(parts.fileHeader))
        return BmpWriteStep::FileHeader;
    if (!write(parts.infoHeader))
        return BmpWriteStep::InfoHeader;
    if (!write(parts.rows))
        return BmpWriteStep::Rows;
    // QFile buffers its writes, so a full disk may show up only here, after the three writes have
    // reported success.
    if (!f.flush())
        return BmpWriteStep::Close;
    f.close();
    return f.error() == QFileDevice::NoError ? BmpWriteStep::Done : BmpWriteStep::Close;
}
