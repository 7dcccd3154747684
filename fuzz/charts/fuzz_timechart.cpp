// The time chart's stored part (the fields after the rectangle shape's, HMITimeChartStream.h)
// from arbitrary bytes. A stream that reads must write back to bytes that read again to the
// same bytes, and the chart it gives must draw without touching anything out of range; one
// that fails must fail with an archive error and leave the chart as it was.
#include "../FuzzGuiApp.h"

#include "charts/timechart/HMITimeChartShape.h"

#include <QImage>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

std::vector<BYTE> Store(CHMITimeChartShape& chart)
{
    CMemFile mem;
    CArchive ar(&mem, CArchive::store);
    chart.SerializeChart(ar, 0);
    ar.Close();
    return mem.Detach();
}

bool Load(CHMITimeChartShape& chart, const uint8_t* data, size_t size)
{
    CMemFile mem(data, UINT(size));
    CArchive ar(&mem, CArchive::load);
    try {
        chart.SerializeChart(ar, 0);
        return true;
    } catch (const CArchiveException&) {
        return false;
    }
}

} // namespace

// Drawing text loads fonts through fontconfig, which keeps allocations it no longer points to
// for the life of the process; they are its own, not the chart's.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzStartGuiApp("fuzz_timechart");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CHMITimeChartShape chart;
    chart.Create(QZPRect(0, 0, 320, 200), "");
    const std::vector<BYTE> empty = Store(chart);
    if (!Load(chart, data, size)) {
        if (Store(chart) != empty)
            std::abort();  // a failed read changed the chart
        return 0;
    }
    const std::vector<BYTE> once = Store(chart);
    CHMITimeChartShape again;
    if (!Load(again, once.data(), once.size()) || Store(again) != once)
        std::abort();
    QImage img(340, 220, QImage::Format_ARGB32);
    img.fill(Qt::white);
    CDC dc(&img);
    chart.OnDraw3d(&dc);
    return 0;
}
