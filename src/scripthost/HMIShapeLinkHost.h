#pragma once
// The host of a link: the common entries, then the link's ends as handles (ports, the shapes
// they belong to), re-attaching, breaking and reversing its ends, laying its points out again,
// its length, and its label, layout, end-lock and point-edit switches and end port names.
//
// A port handed in must be a live port of the screen; a link that is locked at an end keeps
// that end.
#include "scripthost/HMIShapeHostBase.h"

class CHMIShapeLinkHost : public CHMIShapeHostBase {
    DECLARE_HOST_TABLES("HMIShapeLinkHost")
public:
    // The 38 link entries, shared with the factory-only link host
    static const Map& LinkEntries();
};
