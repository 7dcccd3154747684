/*
 * Sets up and measures offscreen drawings: a canvas owns an image and a device context painting on
 * it, and the ink functions then scan the image's pixels. Finish detaches the context, so call it,
 * or Save, which calls it first, before reading results. MakeProxy also turns on the process-wide
 * GDI+ flag and leaves it on.
 */
#include "Support.h"

#include "ExtSource/GdiPlusCache.h"
#include "korvane/QZGlobal.h"

#include <QDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace proxytest {

Canvas::Canvas(int w, int h, QRgb bg) : img(w, h, QImage::Format_ARGB32)
{
    img.fill(bg);
    dc = std::make_unique<CDC>(&img);
}

Canvas::~Canvas() = default;

void Canvas::Finish()
{
    if (dc)
        dc->Detach();
}

void Canvas::Save(const std::string& name)
{
    Finish();
    const QString dir = QString(QM_TEST_OUTPUT_DIR) + "/ExtSource";
    QDir().mkpath(dir);
    img.save(dir + "/" + QString::fromStdString(name) + ".png");
}

int Diff(const QColor& a, const QColor& b)
{
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

bool Inked(const QColor& c, int threshold)
{
    return c.red() < threshold || c.green() < threshold || c.blue() < threshold;
}

QRect InkBox(const QImage& img, const QRect& area, int threshold)
{
    // Uniting with a null rectangle yields the other one, so the first inked pixel starts the box.
    // QRect's right and bottom are inclusive, hence the <= in the loops.
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (Inked(QColor::fromRgba(img.pixel(x, y)), threshold))
                box = box.united(QRect(x, y, 1, 1));
    return box;
}

int InkCount(const QImage& img, const QRect& area, int threshold)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += Inked(QColor::fromRgba(img.pixel(x, y)), threshold) ? 1 : 0;
    return n;
}

std::unique_ptr<CQZPGDIPlusProxy> MakeProxy(BYTE alpha)
{
    gfxData.m_bGDIPlus = TRUE;
    auto p = std::make_unique<CQZPGDIPlusProxy>();
    p->Create(TRUE);
    p->PrepareTransX(alpha);
    return p;
}

}  // namespace proxytest
