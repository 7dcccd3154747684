#pragma once
// The host of the library's table shape: the common entries, then the table made, rows and
// columns inserted and deleted, ranges merged and restyled, and single cells' texts, choice
// texts and images read and written. Coordinates reach the table as the script gives them.
#include "scripthost/HMIShapeHostBase.h"

class CHMIShapeTableHost : public CHMIShapeHostBase {
    DECLARE_HOST_TABLES("HMIShapeTableHost")
};
