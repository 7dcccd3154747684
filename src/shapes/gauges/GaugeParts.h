#pragma once
// The gauge parts the dial and bar gauges make alike: the dial scale and digital number of
// both dial gauges, and the three value bands (green, yellow, red over two fifths, two fifths
// and one fifth of the range) of the elliptical and bar gauges.
#include "korvane/QZPMeter.h"

namespace hmigauge {

// A dial scale from 110 degrees over 320 (the gap at the bottom), ticks every 2 with every
// fifth a major one, in the button-face colour of the moment it is made.
CQZPMeterEllipticalScale* MakeDialScale();
// The digital number below the dial's centre.
CQZPIndicatorNumber* MakeDialNumber();
// The three bands over min ... max; a range with equal ends gives three empty bands at min.
void AddThreeBands(CQZPIndicator& indicator, double dMin, double dMax);

} // namespace hmigauge
