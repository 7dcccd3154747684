#pragma once
// The host of a date-time shape: the common entries and the shape's date and time.
#include "scripthost/HMIShapeHostBase.h"

class CHMIShapeDateHost : public CHMIShapeHostBase {
public:
    static const Levels& StaticChain();
    const Levels& Chain() const override { return StaticChain(); }
    QString GetTypeName() override { return QStringLiteral("HMIShapeDateHost"); }
};
