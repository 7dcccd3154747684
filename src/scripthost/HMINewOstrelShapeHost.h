#pragma once
// The factory-only form-shape host: the form host's five text entries, the four border switches
// and the print-border switch, over the factory-only ports host's table and the fallback host's.
#include "scripthost/HMINewPortsShapeHost.h"

class CHMINewOstrelShapeHost : public CHMINewPortsShapeHost {
public:
    CHMINewOstrelShapeHost();
    ~CHMINewOstrelShapeHost() override;
    static const Levels& StaticChain();
    const Levels& Chain() const override { return StaticChain(); }
    QString GetTypeName() override { return QStringLiteral("HMINewOstrelShapeHost"); }
};
