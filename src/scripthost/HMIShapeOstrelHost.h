#pragma once
// The host of a form-style shape: the common entries, then its edit text, current text and
// choice list. The factory-only form host offers the same five entries (OstrelEntries).
#include "scripthost/HMIShapeHostBase.h"

class CHMIShapeOstrelHost : public CHMIShapeHostBase {
    DECLARE_HOST_TABLES("HMIShapeOstrelHost")

    // SetEditText, GetCurrentText, SetCurrentText, GetChoiceList, SetChoiceList
    static const Map& OstrelEntries();
};
