#pragma once
// The host of an animated GIF shape and of an animated image box: the common entries, the
// animation started and stopped (the box's slide show for a box), and for a GIF shape its file
// name (stored only; the shape loads it when its value is next set) and its frames.
#include "scripthost/HMIShapeHostBase.h"

class CHMIShapeGifHost : public CHMIShapeHostBase {
    DECLARE_HOST_TABLES("HMIShapeGifHost")
};
