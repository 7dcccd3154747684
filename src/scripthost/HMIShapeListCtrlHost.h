#pragma once
// The host of the record list shape: the common entries and the rows and columns of its report
// list (added, changed, selected, deleted, their values read and written), the list filled from
// a query on the project database in the simple or the history layout, and printed. The list
// keeps one selected row. Without the shape's window (before its screen placed it) every entry
// answers its empty value.
#include "scripthost/HMIShapeHostBase.h"

class CHMIShapeListCtrlHost : public CHMIShapeHostBase {
    DECLARE_HOST_TABLES("HMIShapeListCtrlHost")
};
