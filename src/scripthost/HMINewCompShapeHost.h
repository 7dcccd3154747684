#pragma once
// The factory-only composite host: 47 of the composite host's entries and two list entries that
// answer 0, over the factory-only ports host's table and the fallback host's.
#include "scripthost/HMINewPortsShapeHost.h"

class CHMINewCompShapeHost : public CHMINewPortsShapeHost {
public:
    CHMINewCompShapeHost();
    ~CHMINewCompShapeHost() override;
    static const Levels& StaticChain();
    const Levels& Chain() const override { return StaticChain(); }
    QString GetTypeName() override { return QStringLiteral("HMINewCompShapeHost"); }
};
