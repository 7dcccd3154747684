#pragma once
// The factory-only link host: the link host's 38 entries over the fallback host's table.
#include "scripthost/HMIShapeNewHost.h"

class CHMINewLinkShapeHost : public CHMIShapeNewHost {
public:
    CHMINewLinkShapeHost();
    ~CHMINewLinkShapeHost() override;
    static const Levels& StaticChain();
    const Levels& Chain() const override { return StaticChain(); }
    QString GetTypeName() override { return QStringLiteral("HMINewLinkShapeHost"); }
};
