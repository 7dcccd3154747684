#pragma once
// The host of a tab shape: the common entries, the number of tabs, a tab added or removed by
// its text, and the active page.
#include "scripthost/HMIShapeHostBase.h"

class CHMIShapeTabHost : public CHMIShapeHostBase {
    DECLARE_HOST_TABLES("HMIShapeTabHost")
};
