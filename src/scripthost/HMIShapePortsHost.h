#pragma once
// The host of a shape with ports: the common entries, then its ports (counted, found by index,
// place, name, key and id, made, hidden, removed), its links (which end is whose, the other
// end's port and shape, all removed), and its collapsed state.
#include "scripthost/HMIShapeHostBase.h"

class CHMIShapePortsHost : public CHMIShapeHostBase {
    DECLARE_HOST_TABLES("HMIShapePortsHost")
public:
    // The 23 entries, shared with the factory-only hosts, which take them by name
    static const Map& PortsEntries();
};
