#pragma once
// The factory-only host of a shape with ports: the ports host's 23 entries and 14 list entries
// that answer 0, over the fallback host's table. Nothing in the player makes one or binds a
// shape to it; each class level holds its own application lock.
#include "scripthost/HMIShapeNewHost.h"

class CHMINewPortsShapeHost : public CHMIShapeNewHost {
public:
    CHMINewPortsShapeHost();
    ~CHMINewPortsShapeHost() override;
    static const Levels& StaticChain();
    const Levels& Chain() const override { return StaticChain(); }
    QString GetTypeName() override { return QStringLiteral("HMINewPortsShapeHost"); }
};
