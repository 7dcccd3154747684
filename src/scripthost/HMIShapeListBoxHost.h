#pragma once
// The host of a list box shape: the common entries and the list's items (emptied, deleted,
// inserted in the Windows colours, counted, read, their values read and written, the list
// repainted). The two column entries do what their item twins do. Without the shape's window
// (before its screen placed it) every entry answers its empty value.
#include "scripthost/HMIShapeHostBase.h"

class CHMIShapeListBoxHost : public CHMIShapeHostBase {
    DECLARE_HOST_TABLES("HMIShapeListBoxHost")
};
