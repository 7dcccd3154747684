#pragma once
// The host of a media player shape: the common entries, then play, stop (back to the start) and
// pause, which plays again a player that is paused or stopped. The shape plays the file of its
// own settings; no entry names one. Without the shape's window every entry does nothing.
#include "scripthost/HMIShapeHostBase.h"

class CHMIShapeMediaPlayerHost : public CHMIShapeHostBase {
    DECLARE_HOST_TABLES("HMIShapeMediaPlayerHost")
};
