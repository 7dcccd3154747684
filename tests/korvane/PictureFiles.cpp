/*
 * Builds small test pictures and writes each to disk in the format its file extension names. Write
 * sends gif, tga, pcx and mng to the encoders here, which return a complete file as one byte
 * array, and hands other extensions to Qt's image writer. MediaFolder points the global gfxData at
 * a temporary folder and puts the former path back when it ends, so nested ones must end in
 * reverse order of creation.
 */
#include "PictureFiles.h"

#include "korvane/QZGlobal.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>

namespace pictest {

QImage Sample(int w, int h, QRgb fill, QRgb frame)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(fill);
    // A frame needs an interior to surround: at 3 x 3 one pixel of fill is left, while at 2 x 2
    // the frame would cover everything.
    if (w > 2 && h > 2)
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < h; ++y)
                if (x == 0 || y == 0 || x == w - 1 || y == h - 1)
                    img.setPixel(x, y, frame);
    return img;
}

namespace {

// Appends the low byte first, so 300 becomes 0x2C 0x01. Bits above the sixteenth are dropped.
void Put16(QByteArray& b, int v)
{
    b.append(char(v & 0xFF));
    b.append(char((v >> 8) & 0xFF));
}

QByteArray Rle(const QByteArray& raw)
{
    QByteArray out;
    for (int i = 0; i < raw.size();) {
        int n = 1;
        // The count shares its byte with the two marker bits, so a run ends at 63: 100 equal bytes
        // become runs of 63 and 37.
        while (i + n < raw.size() && raw[i + n] == raw[i] && n < 63)
            ++n;
        // A reader takes a byte of 0xC0 or more as a count, so even a single one needs a count
        // before it: 0xC5 alone is written as 0xC1 0xC5.
        if (n > 1 || uchar(raw[i]) >= 0xC0)
            out.append(char(0xC0 | n));
        out.append(raw[i]);
        i += n;
    }
    return out;
}

// Codes of 8 bits (minimum code size 7) and a clear code before the table would widen them,
// so every pixel is one code byte: an uncompressed GIF stream that any decoder reads.
QByteArray GifBytes(const QImage& img)
{
    QVector<QRgb> colours;
    QByteArray indices;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            // Alpha is forced to opaque so that pixels differing only in alpha share one table
            // entry.
            const QRgb c = img.pixel(x, y) | 0xFF000000;
            int i = int(colours.indexOf(c));
            if (i < 0) {
                i = int(colours.size());
                colours.append(c);
            }
            indices.append(char(i));
        }
    QByteArray b("GIF89a");
    Put16(b, img.width());
    Put16(b, img.height());
    b.append(char(0xF6));  // global table of 128 colours
    b.append('\0');
    b.append('\0');
    // The header announces 128 entries, so exactly that many are written, with black in the unused
    // ones. Indices must stay below 128, because 0x80 and 0x81 are the clear and end codes.
    for (int i = 0; i < 128; ++i) {
        const QRgb c = i < colours.size() ? colours[i] : 0;
        b.append(char(qRed(c)));
        b.append(char(qGreen(c)));
        b.append(char(qBlue(c)));
    }
    b.append(',');
    Put16(b, 0);
    Put16(b, 0);
    Put16(b, img.width());
    Put16(b, img.height());
    b.append('\0');
    b.append(char(7));
    QByteArray codes;
    for (int i = 0; i < indices.size(); ++i) {
        // After a clear a decoder adds one entry for each code but the first, starting at 130. 120
        // codes fill 130 to 248, short of the 256 at which codes grow to 9 bits.
        if (i % 120 == 0)
            codes.append(char(0x80));  // clear
        codes.append(indices[i]);
    }
    codes.append(char(0x81));  // end
    // A block's length is one byte, so 600 codes go out as 255, 255 and 90. The zero length after
    // the loop ends the list.
    for (int i = 0; i < codes.size(); i += 255) {
        const QByteArray block = codes.mid(i, 255);
        b.append(char(block.size()));
        b.append(block);
    }
    b.append('\0');
    b.append(';');
    return b;
}

QByteArray TgaBytes(const QImage& img)
{
    QByteArray b(18, '\0');
    b[2] = 2;  // uncompressed true colour
    b[12] = char(img.width() & 0xFF);
    b[13] = char(img.width() >> 8);
    b[14] = char(img.height() & 0xFF);
    b[15] = char(img.height() >> 8);
    b[16] = 24;
    b[17] = 0x20;  // top row first
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = img.pixel(x, y);
            b.append(char(qBlue(c)));
            b.append(char(qGreen(c)));
            b.append(char(qRed(c)));
        }
    // Qt's reader takes only files with the version 2 footer
    b.append(QByteArray(8, '\0'));
    b.append("TRUEVISION-XFILE.");
    b.append('\0');
    return b;
}

quint32 Crc32(const QByteArray& b)
{
    quint32 c = 0xFFFFFFFFu;
    for (char ch : b) {
        c ^= uchar(ch);
        // The subtraction gives all ones when the low bit is set and zero otherwise, which applies
        // the polynomial without a branch.
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

void PutBE32(QByteArray& b, quint32 v)
{
    for (int s = 24; s >= 0; s -= 8)
        b.append(char((v >> s) & 0xFF));
}

// One still picture as an MNG stream: the header chunk, the chunks of a PNG, the end chunk.
QByteArray MngBytes(const QImage& img)
{
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "png");
    QByteArray b("\x8aMNG\r\n\x1a\n", 8);
    QByteArray mhdr("MHDR");
    for (quint32 v : {quint32(img.width()), quint32(img.height()), 1u, 1u, 1u, 0u, 1u})
        PutBE32(mhdr, v);
    // The length counts the data alone, so the four letters of the chunk type are taken off: 32 -
    // 4 = 28. The checksum below covers type and data.
    PutBE32(b, quint32(mhdr.size() - 4));
    b.append(mhdr);
    PutBE32(b, Crc32(mhdr));
    b.append(png.mid(8));  // the PNG's chunks, IHDR to IEND
    const QByteArray mend("MEND");
    PutBE32(b, 0);
    b.append(mend);
    PutBE32(b, Crc32(mend));
    return b;
}

}  // namespace

QByteArray PcxBytes(const QImage& img)
{
    const int w = img.width(), h = img.height();
    // Rows are padded to an even byte count: width 5 gives 6, width 6 stays 6.
    const int bpl = (w + 1) & ~1;
    QByteArray b(128, '\0');
    b[0] = 0x0A;
    b[1] = 5;
    b[2] = 1;
    b[3] = 8;
    // The header holds the last column and row, not the size: width 640 is stored as 639, the
    // bytes 0x7F 0x02.
    b[8] = char((w - 1) & 0xFF);
    b[9] = char((w - 1) >> 8);
    b[10] = char((h - 1) & 0xFF);
    b[11] = char((h - 1) >> 8);
    b[65] = 3;
    b[66] = char(bpl & 0xFF);
    b[67] = char(bpl >> 8);
    QByteArray raw;
    // Each row is stored as its whole red plane, then green, then blue; the padding column of an
    // odd width is zero.
    for (int y = 0; y < h; ++y)
        for (int plane = 0; plane < 3; ++plane)
            for (int x = 0; x < bpl; ++x) {
                const QRgb c = x < w ? img.pixel(x, y) : 0;
                raw.append(char(plane == 0 ? qRed(c) : plane == 1 ? qGreen(c) : qBlue(c)));
            }
    return b + Rle(raw);
}

QString Write(const QString& dir, const QString& name, const QImage& img)
{
    const QString path = dir + "/" + name;
    const QString ext = name.section('.', -1).toLower();
    QByteArray bytes;
    if (ext == "gif")
        bytes = GifBytes(img);
    else if (ext == "tga")
        bytes = TgaBytes(img);
    else if (ext == "pcx")
        bytes = PcxBytes(img);
    else if (ext == "mng")
        bytes = MngBytes(img);
    // Empty bytes mean that no encoder here matched the extension.
    if (!bytes.isEmpty()) {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return QString();
        return path;
    }
    const QByteArray format = ext == "jpg" ? QByteArray("jpeg") : ext.toLatin1();
    QImageWriter writer(path, format);
    if (ext == "jpg")
        writer.setQuality(100);
    return writer.write(img) ? path : QString();
}

MediaFolder::MediaFolder()
{
    oldMedia = QString::fromStdString(gfxData.m_strMediaPath.str());
    gfxData.m_strMediaPath = CString(dir.path().toStdString());
}

// This body runs before the member dir is destroyed, so the global path has left the temporary
// folder by the time that is removed.
MediaFolder::~MediaFolder()
{
    gfxData.m_strMediaPath = CString(oldMedia.toStdString());
}

}  // namespace pictest
