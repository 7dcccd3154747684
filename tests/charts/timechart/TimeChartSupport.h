#pragma once
// Helpers of the time chart tests: charts drawn on offscreen images and written out as PNGs
// beside the test output, and pixel colours read back as COLORREFs.
#include "charts/timechart/HMITimeChartShape.h"

#include <QDir>
#include <QImage>

namespace timechart_test {

inline QImage Render(CHMITimeChartShape& chart, int w, int h, const char* png = nullptr)
{
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(Qt::white);
    {
        CDC dc(&img);
        chart.OnDraw3d(&dc);
    }
    if (png) {
        QDir().mkpath(QM_TEST_OUTPUT_DIR);
        img.save(QString(QM_TEST_OUTPUT_DIR) + "/" + png + ".png");
    }
    return img;
}

inline COLORREF At(const QImage& img, int x, int y)
{
    const QRgb c = img.pixel(x, y);
    return RGB(qRed(c), qGreen(c), qBlue(c));
}


} // namespace timechart_test
