/*
 * Builds parts that several gauges share: each maker allocates a part, gives it a fixed look and
 * returns it for the caller to place, while the band helper appends to an indicator that already
 * exists.
 */
#include "shapes/gauges/GaugeParts.h"

#include "platform/gdiplus/SysColors.h"

namespace hmigauge {

CQZPMeterEllipticalScale* MakeDialScale()
{
    auto* scale = new CQZPMeterEllipticalScale;
    scale->SetStartAngle(110.0);
    scale->SetSweepAngle(320.0);
    scale->SetTickUnit(2.0);
    scale->SetTickMajorFrequency(5);
    scale->SetScaleStyle(QZP_SCALE_TICKS);
    scale->m_crColor = GetSysColor(COLOR_BTNFACE);
    return scale;
}

CQZPIndicatorNumber* MakeDialNumber()
{
    auto* number = new CQZPIndicatorNumber;
    number->m_size = CSize(60, 30);
    number->m_dwColors = 0x0057003D;
    number->m_nDecimals = 0;
    number->SetQuantizeUnit(2.0);
    return number;
}

void AddThreeBands(CQZPIndicator& indicator, double dMin, double dMax)
{
    const double r = dMax - dMin;
    // Neighbouring bands share their cut value: 0 to 100 is cut at 40 and 80.
    indicator.AddPhase({dMin, dMin + 2 * r / 5, RGB(0, 128, 0)});
    indicator.AddPhase({dMin + 2 * r / 5, dMin + 4 * r / 5, RGB(255, 255, 0)});
    indicator.AddPhase({dMin + 4 * r / 5, dMax, RGB(255, 0, 0)});
}

} // namespace hmigauge
