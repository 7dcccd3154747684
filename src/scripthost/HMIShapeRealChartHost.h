#pragma once
// The host of a real-time chart, an event list or an alarm table shape: the common entries,
// then the chart rebuilt from a series text, paused and run again (a plain flag of the shape
// that its refreshes read), and whichever of the three it is printed. The pause flag counts
// nothing: one restart ends any number of stops. Rebuilding and printing leave it alone.
#include "scripthost/HMIShapeHostBase.h"

class CHMIShapeRealChartHost : public CHMIShapeHostBase {
    DECLARE_HOST_TABLES("HMIShapeRealChartHost")
};
