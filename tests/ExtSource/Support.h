#pragma once
// Offscreen canvases for the proxy tests: a white ARGB image with a device context on it, pixel
// sampling with a tolerance, ink measurement and PNG output under QM_TEST_OUTPUT_DIR/ExtSource.
#include "ExtSource/QZPGDIPlusProxy.h"
#include "platform/gdiplus/CDC.h"
#include "platform/gdiplus/GdiObjects.h"

#include <QColor>
#include <QImage>
#include <QRect>

#include <memory>
#include <string>

namespace proxytest {

struct Canvas {
    explicit Canvas(int w = 200, int h = 200, QRgb bg = qRgb(255, 255, 255));
    ~Canvas();
    QColor At(int x, int y) const { return QColor::fromRgba(img.pixel(x, y)); }
    // Writes the image as <name>.png into the test output folder (and ends the painting first).
    void Save(const std::string& name);
    void Finish();
    QImage img;
    std::unique_ptr<CDC> dc;
};

// Colour distance (largest channel difference).
int Diff(const QColor& a, const QColor& b);
inline QColor Ref(COLORREF cr) { return QColor(GetRValue(cr), GetGValue(cr), GetBValue(cr)); }
// Pixel darker than light grey (any channel below the threshold).
bool Inked(const QColor& c, int threshold = 200);
// Bounding box of inked pixels inside the area (null when none).
QRect InkBox(const QImage& img, const QRect& area, int threshold = 200);
int InkCount(const QImage& img, const QRect& area, int threshold = 200);

// A proxy with GDI+ on and the library's switch on.
std::unique_ptr<CQZPGDIPlusProxy> MakeProxy(BYTE alpha = 255);

}  // namespace proxytest
