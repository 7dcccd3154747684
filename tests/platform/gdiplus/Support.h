#pragma once
// Shared by the drawing tests: surfaces that start white, pixel probes, and the PNG each test
// leaves in the test output folder to be looked at. The application object the fonts need is
// the test program's own (tests/support/QtTestApp.h).
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QString>

namespace gdiplus_test {

inline QImage WhiteImage(int w, int h)
{
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(0xFFFFFFFF);
    return img;
}

inline void SavePng(const QImage& img, const char* name)
{
    const QString dir = QStringLiteral(QM_TEST_OUTPUT_DIR "/gdiplus");
    QDir().mkpath(dir);
    img.save(dir + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
}

inline bool IsWhite(QRgb c) { return qRed(c) > 230 && qGreen(c) > 230 && qBlue(c) > 230; }
inline bool IsBlack(QRgb c) { return qRed(c) < 40 && qGreen(c) < 40 && qBlue(c) < 40; }
inline bool IsRed(QRgb c) { return qRed(c) > 180 && qGreen(c) < 80 && qBlue(c) < 80; }
inline bool IsBlue(QRgb c) { return qBlue(c) > 180 && qRed(c) < 80 && qGreen(c) < 80; }
inline bool IsGreen(QRgb c) { return qGreen(c) > 100 && qRed(c) < 80 && qBlue(c) < 80; }
inline bool Dark(QRgb c) { return qGray(c) < 128; }

// How many pixels of the box are not white.
inline int InkIn(const QImage& img, int l, int t, int r, int b)
{
    int n = 0;
    for (int y = std::max(t, 0); y < std::min(b, img.height()); ++y)
        for (int x = std::max(l, 0); x < std::min(r, img.width()); ++x)
            n += IsWhite(img.pixel(x, y)) ? 0 : 1;
    return n;
}

}  // namespace gdiplus_test
