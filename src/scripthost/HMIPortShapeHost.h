#pragma once
// The factory-only port host: twelve of the port host's entries, the port's width, height, type
// and connect type, and five entries that answer a null object, over the fallback host's table.
#include "scripthost/HMIShapeNewHost.h"

class CHMIPortShapeHost : public CHMIShapeNewHost {
public:
    CHMIPortShapeHost();
    ~CHMIPortShapeHost() override;
    static const Levels& StaticChain();
    const Levels& Chain() const override { return StaticChain(); }
    QString GetTypeName() override { return QStringLiteral("HMIPortShapeHost"); }
};
