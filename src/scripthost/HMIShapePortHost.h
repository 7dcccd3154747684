#pragma once
// The host of a port: the common entries, then tests of two ports (same node, linked, links
// between them), the port's links, its index and the side it is centred on, whether it is a
// centre port and takes more links, and the flashing of the bound shape.
//
// A port's list of links is the links that end on it: a link is listed again only when it
// ends on the port, and a link taken off the port has its end there opened, so the port and
// its links never disagree (a link that died must not stay listed).
#include "scripthost/HMIShapeHostBase.h"

class CHMIShapePortHost : public CHMIShapeHostBase {
    DECLARE_HOST_TABLES("HMIShapePortHost")
public:
    // Rows shared with the factory-only port host, by name
    static const Map& PortEntries();
};
