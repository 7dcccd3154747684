#pragma once
// The host of an XY plot shape: the common entries and the plot's graph (elements added,
// deleted and cleared, points plotted, ranges, axis and grid colours, the grid shown, the
// current element's name and line colour). The shape's own refreshes go on plotting into the
// same elements and set the ranges again. Without the shape's window (before its screen placed
// it) every entry does nothing.
#include "scripthost/HMIShapeHostBase.h"

class CHMIShapeXYChartHost : public CHMIShapeHostBase {
    DECLARE_HOST_TABLES("HMIShapeXYChartHost")
};
