#pragma once
// The host of a Flash movie shape: the common entries, the movie played, stopped, stepped and
// scaled, its variables, and its file name (stored only; the shape loads it when its window is
// made or its value next set). No Flash runtime exists here: the shape's window answers as a
// movie that never plays (IsPlaying FALSE, CurrentFrame 0, GetVariable "") and records every
// call. Without the shape's window every entry answers its empty value.
#include "scripthost/HMIShapeHostBase.h"

class CHMIShapeSwfHost : public CHMIShapeHostBase {
    DECLARE_HOST_TABLES("HMIShapeSwfHost")
};
