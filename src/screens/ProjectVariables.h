#pragma once
// The project's variables as the device layer's write runner looks them up: the device binding
// of a variable by name.
#include "app/Quillmark.h"
#include "devices/core/CHMIAction.h"

class CProjectVariables : public IVariableLookup {
public:
    explicit CProjectVariables(CQuillmarkApp& app) : m_app(app) {}
    bool FindVariable(const CString& name, DeviceBinding& b) const override
    {
        CParamObj* p = m_app.FindParam(name);
        if (!p)
            return false;
        b.DevName = p->DevName;
        b.DevAddr = p->DevAddr;
        b.DataType = p->DataType;
        b.fOffset = p->m_fOffset;
        b.fScale = p->m_fScale;
        b.dCurValue = p->dCurValue;
        b.bBit = p->TCP;
        return true;
    }

private:
    CQuillmarkApp& m_app;
};
