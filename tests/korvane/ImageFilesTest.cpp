// The image-file classes and the picture types: every format written by the test into a real
// media folder and read back by the class its extension selects, the frames of an animated GIF
// with their delays, and the PCX reader on its own forms and on broken files.
#include "GifBytes.h"
#include "PictureFiles.h"
#include "korvane/QZDrawHelper.h"
#include "korvane/QZImageFiles.h"
#include "korvane/QZPcxReader.h"

#include <gtest/gtest.h>

#include <QFile>

#include <memory>

namespace {

TEST(ImageFiles, TypeNumbersByExtension)
{
    const struct {
        const char* ext;
        int type;
    } rows[] = {{".bmp", 0}, {"bmp", 0}, {".BMP", 0}, {".ico", 1}, {".pcx", 2}, {".PCX", 2}, {".jpg", 3},
                {".JPEG", 3}, {".png", 4}, {"PNG", 4}, {".gif", 5}, {".tga", 6}, {".mng", 7},
                {".wmf", -1}, {"", -1}, {".", -1}, {".bmpx", -1}};
    for (const auto& r : rows)
        EXPECT_EQ(CQZDrawHelper::FindType(r.ext), r.type) << r.ext;
}

std::unique_ptr<CQZBitmap> ForType(int type)
{
    switch (type) {
    case QZ_IMAGE_ICO: return std::make_unique<CQZImageIcon>();
    case QZ_IMAGE_PCX: return std::make_unique<CQZImagePCX>();
    case QZ_IMAGE_JPEG: return std::make_unique<CQZImageJPEG>();
    case QZ_IMAGE_PNG: return std::make_unique<CQZImagePNG>();
    case QZ_IMAGE_GIF: return std::make_unique<CQZDrawImageGIF>();
    case QZ_IMAGE_TGA: return std::make_unique<CQZImageTGA>();
    case QZ_IMAGE_MNG: return std::make_unique<CQZImageMNG>();
    default: return std::make_unique<CQZBitmap>();
    }
}

// Each format at its own size and colours, in both letter cases of its extension; the frame
// pixel and the inside pixel come back (JPEG within its loss).
TEST(ImageFiles, EveryFormatReadsByItsClass)
{
    pictest::MediaFolder media;
    const char* names[] = {"a.bmp", "B.BMP", "c.ico", "d.pcx", "E.PCX", "f.jpg", "G.JPG", "h.png",
                           "I.PNG", "j.gif", "K.GIF", "l.tga", "M.TGA", "n.mng", "O.MNG"};
    int n = 0;
    for (const char* name : names) {
        const int w = 17 + n, h = 9 + 2 * n;
        ++n;
        const QRgb fill = qRgb(200, 40, 30), frame = qRgb(10, 120, 240);
        const QString path = pictest::Write(media.dir.path(), name, pictest::Sample(w, h, fill, frame));
        ASSERT_FALSE(path.isEmpty()) << name;
        const CString ext = CQZDrawHelper::FindExtension(CString(path.toStdString()));
        const int type = CQZDrawHelper::FindType(ext);
        ASSERT_NE(type, QZ_IMAGE_UNKNOWN) << name;
        auto bmp = ForType(type);
        ASSERT_TRUE(bmp->Read(CString(path.toStdString()))) << name;
        EXPECT_EQ(bmp->GetWidth(), w) << name;
        EXPECT_EQ(bmp->GetHeight(), h) << name;
        // JPEG keeps a large block's colour within its loss, not a one-pixel frame
        const bool jpeg = type == QZ_IMAGE_JPEG;
        const int tol = jpeg ? 24 : 0;
        auto near = [&](COLORREF got, QRgb want) {
            return std::abs(int(GetRValue(got)) - qRed(want)) <= tol &&
                   std::abs(int(GetGValue(got)) - qGreen(want)) <= tol &&
                   std::abs(int(GetBValue(got)) - qBlue(want)) <= tol;
        };
        if (!jpeg)
            EXPECT_TRUE(near(bmp->GetPixelColor(0, 0), frame)) << name;
        EXPECT_TRUE(near(bmp->GetPixelColor(w / 2, h / 2), fill)) << name;
    }
}

// A class reads only its own format: a PNG under a .jpg or .pcx name fails, and so does a file
// that is not there or is a folder.
TEST(ImageFiles, WronglyTypedOrMissingFilesFail)
{
    pictest::MediaFolder media;
    const QString png = pictest::Write(media.dir.path(), "p.png", pictest::Sample(8, 8, 0xFFFF0000, 0xFF00FF00));
    for (const char* other : {"p.jpg", "p.pcx", "p.tga", "p.gif", "p.ico"})
        QFile::copy(png, media.Path(other));
    for (int type : {QZ_IMAGE_JPEG, QZ_IMAGE_PCX, QZ_IMAGE_GIF, QZ_IMAGE_ICO}) {
        const char* name = type == QZ_IMAGE_JPEG ? "p.jpg" : type == QZ_IMAGE_PCX ? "p.pcx"
                           : type == QZ_IMAGE_GIF ? "p.gif" : "p.ico";
        auto bmp = ForType(type);
        EXPECT_FALSE(bmp->Read(CString(media.Path(name).toStdString()))) << name;
        EXPECT_FALSE(bmp->IsValidate()) << name;
    }
    CQZImagePNG png2;
    EXPECT_FALSE(png2.Read(CString(media.Path("missing.png").toStdString())));
    EXPECT_FALSE(png2.Read(CString(media.dir.path().toStdString())));
}

TEST(ImageFiles, IconTransparencyTakesTheBackgroundColour)
{
    pictest::MediaFolder media;
    QImage img(6, 6, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    img.setPixel(2, 2, qRgb(0, 0, 255));
    const QString path = pictest::Write(media.dir.path(), "t.ico", img);
    ASSERT_FALSE(path.isEmpty());
    CQZImageIcon icon;
    ASSERT_TRUE(icon.LoadIconFile(CString(path.toStdString()), 0xFFFFFF));
    EXPECT_EQ(icon.GetPixelColor(0, 0), 0xFFFFFFu);
    EXPECT_EQ(icon.GetPixelColor(2, 2), 0xFF0000u);
    EXPECT_FALSE(icon.HasAlpha());
}

TEST(ImageFiles, GifGivesAStillCopy)
{
    pictest::MediaFolder media;
    const QString path = pictest::Write(media.dir.path(), "s.gif", pictest::Sample(12, 7, 0xFF00FF00, 0xFF0000FF));
    CQZDrawImageGIF gif;
    ASSERT_EQ(gif.GetBitmap(), nullptr);
    ASSERT_TRUE(gif.Read(CString(path.toStdString())));
    CQZBitmap still;
    ASSERT_TRUE(still.Backup(gif.GetBitmap()));
    EXPECT_EQ(still.GetWidth(), 12);
    EXPECT_EQ(still.GetPixelColor(5, 3), 0x00FF00u);
    EXPECT_EQ(still.GetPixelColor(0, 0), 0xFF0000u);
}

TEST(ImageFiles, GifFramesWithTheirDelays)
{
    pictest::MediaFolder media;
    using giftest::Frame;
    // Red for 0.2 s, green for 0.5 s, then the left half blue over the green (delay 0 and 1 are
    // the browsers' 0.1 s)
    const std::vector<Frame> frames{Frame{0, 0, 6, 4, giftest::kRed, 20}, Frame{0, 0, 6, 4, giftest::kGreen, 50},
                                    Frame{0, 0, 3, 4, giftest::kBlue, 0}, Frame{0, 0, 6, 4, giftest::kRed, 1}};
    const std::vector<uint8_t> bytes = giftest::Gif(6, 4, frames);
    auto write = [&](const char* name, size_t n) {
        QFile f(media.Path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(bytes.data()), qint64(n));
        return CString(media.Path(name).toStdString());
    };
    const CString path = write("anim.gif", bytes.size());

    CQZDrawImageGIF still;
    ASSERT_TRUE(still.Read(path));
    EXPECT_EQ(still.GetFrameCount(), 1) << "a plain read keeps the first frame only";
    EXPECT_EQ(still.GetFrame(0), &still);
    EXPECT_EQ(still.GetFrameDelay(0), 0);

    CQZDrawImageGIF gif;
    ASSERT_TRUE(gif.ReadFrames(path));
    ASSERT_EQ(gif.GetFrameCount(), 4);
    const struct {
        int delay;
        COLORREF left, right;
    } want[] = {{200, 0x0000FF, 0x0000FF}, {500, 0x00FF00, 0x00FF00}, {100, 0xFF0000, 0x00FF00}, {100, 0x0000FF, 0x0000FF}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(gif.GetFrameDelay(i), want[i].delay) << i;
        ASSERT_NE(gif.GetFrame(i), nullptr);
        EXPECT_EQ(gif.GetFrame(i)->GetPixelColor(1, 1), want[i].left) << i;
        EXPECT_EQ(gif.GetFrame(i)->GetPixelColor(5, 2), want[i].right) << i;
    }
    EXPECT_EQ(gif.GetFrame(4), nullptr);
    EXPECT_EQ(gif.GetFrame(-1), nullptr);
    EXPECT_EQ(gif.GetPixelColor(1, 1), 0x0000FFu) << "the picture itself is the first frame";

    // A still copy that shares the frames, and a new picture that drops them
    CQZBitmap copy;
    ASSERT_TRUE(copy.Backup(gif.GetBitmap()));
    EXPECT_EQ(copy.GetFrameCount(), 1);
    copy.ShareFrames(gif);
    EXPECT_EQ(copy.GetFrameCount(), 4);
    EXPECT_EQ(copy.GetFrame(2), gif.GetFrame(2));
    copy.SetImage(QImage(2, 2, QImage::Format_ARGB32));
    EXPECT_EQ(copy.GetFrameCount(), 1);

    // A file cut inside its third frame animates the frames before the cut
    const CString cut = write("cut.gif", bytes.size() - 46);
    CQZDrawImageGIF part;
    ASSERT_TRUE(part.ReadFrames(cut));
    EXPECT_GE(part.GetFrameCount(), 2);
    EXPECT_LE(part.GetFrameCount(), 3);
    EXPECT_EQ(part.GetFrame(1)->GetPixelColor(5, 2), 0x00FF00u);
}

QByteArray Header(int w, int h, int bpp, int planes, int bpl, int enc = 1)
{
    QByteArray b(128, '\0');
    b[0] = 0x0A;
    b[1] = 5;
    b[2] = char(enc);
    b[3] = char(bpp);
    b[8] = char((w - 1) & 0xFF);
    b[9] = char((w - 1) >> 8);
    b[10] = char((h - 1) & 0xFF);
    b[11] = char((h - 1) >> 8);
    b[65] = char(planes);
    b[66] = char(bpl & 0xFF);
    b[67] = char(bpl >> 8);
    return b;
}

QImage DecodeBytes(const QByteArray& b, CString* err = nullptr)
{
    return qzpcx::Decode(reinterpret_cast<const uint8_t*>(b.constData()), size_t(b.size()), err);
}

TEST(PcxReader, ItsForms)
{
    // 8 bits with the closing palette; a run across the row end
    QByteArray pal8 = Header(3, 2, 8, 1, 4) + QByteArray("\xC8\x01", 2);
    QByteArray pal(769, '\0');
    pal[0] = 0x0C;
    pal[1 + 3] = char(255);  // index 1 red
    pal8 += pal;
    QImage img = DecodeBytes(pal8);
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.size(), QSize(3, 2));
    EXPECT_EQ(img.pixel(2, 1), qRgb(255, 0, 0));

    // 1 bit, 1 plane: black and white
    img = DecodeBytes(Header(10, 1, 1, 1, 2) + QByteArray("\x80\x40", 2));
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(1, 0), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(9, 0), qRgb(255, 255, 255));

    // 1 bit, 4 planes: the header palette, plane 0 the lowest bit
    QByteArray ega = Header(8, 1, 1, 4, 2);
    ega[16 + 3 * 5] = char(0x11);  // index 5
    ega += QByteArray("\x80\x00\x00\x00\x80\x00\x00\x00", 8);
    img = DecodeBytes(ega);
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.pixel(0, 0), qRgb(0x11, 0, 0));

    // 24 bits uncompressed
    img = DecodeBytes(Header(1, 1, 8, 3, 2, 0) + QByteArray("\x10\x00\x20\x00\x30\x00", 6));
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.pixel(0, 0), qRgb(0x10, 0x20, 0x30));
}

TEST(PcxReader, BrokenFilesAreRefusedWithAReason)
{
    const struct {
        const char* what;
        QByteArray bytes;
    } rows[] = {
        {"short", QByteArray(40, '\x0A')},
        {"not pcx", QByteArray(128, '\0')},
        {"huge", Header(16000, 16000, 8, 1, 16000) + QByteArray("\xC1\x00", 2)},
        {"too wide", Header(20000, 1, 8, 1, 20000) + QByteArray("\xC1\x00", 2)},
        {"line too short", Header(100, 1, 8, 1, 10) + QByteArray(100, '\0')},
        {"bad depth", Header(4, 4, 16, 1, 8) + QByteArray(64, '\0')},
        {"ends early", Header(10, 10, 8, 1, 10) + QByteArray("\xC5\x01", 2)},
        {"ends in a run", Header(2, 1, 8, 1, 2) + QByteArray("\xC2", 1)},
    };
    for (const auto& r : rows) {
        CString err;
        EXPECT_TRUE(DecodeBytes(r.bytes, &err).isNull()) << r.what;
        EXPECT_TRUE(err.Find("PCX") == 0) << r.what;
    }
}

}  // namespace
