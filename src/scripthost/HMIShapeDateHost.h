#pragma once
// The host of a date-time shape: the common entries and the shape's date and time.
#include "scripthost/HMIShapeHostBase.h"

class CHMIShapeDateHost : public CHMIShapeHostBase {
    DECLARE_HOST_TABLES("HMIShapeDateHost")
};
