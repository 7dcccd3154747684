#pragma once
// Write actions: an operator's or a script's write of a value to a variable becomes a write
// command on the device that polls the variable's block.
//
// Record of CHMIAction (no schema): m_nType (int32), m_strVarName (text), m_strValue (text),
// m_nParam (int32).
#include "devices/core/CHMIChannelManager.h"
#include "devices/core/CHMIWriteCommand.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/CObject.h"
#include "platform/base/CString.h"

#include <memory>

class CHMIAction : public CObject {
    DECLARE_SERIAL(CHMIAction)
public:
    CHMIAction() = default;
    CHMIAction(int type, const CString& varName, const CString& value)
        : m_nType(type), m_strVarName(varName), m_strValue(value) {}

    void Serialize(CArchive& ar) override;
    virtual CHMIAction* Clone() const;

    int m_nType = 0;  // 0 digital write, 1 analog write
    CString m_strVarName;
    CString m_strValue;
    int m_nParam = 0;
};

// What a write needs of a project variable: its device binding and its value.
struct DeviceBinding {
    CString DevName;   // block reference, as DB1[10]
    int DevAddr = 0;   // bit number within the byte
    CString DataType;  // data-format name
    float fOffset = 0.0f;
    float fScale = 1.0f;
    double dCurValue = 0.0;
    BOOL bBit = 0;     // the variable reads one bit of its byte (its TCP flag)
};

// The project's variables as the runner sees them; the application supplies them.
class IVariableLookup {
public:
    virtual ~IVariableLookup() = default;
    virtual bool FindVariable(const CString& name, DeviceBinding& binding) const = 0;
};

class CHMIActionRunner {
public:
    CHMIActionRunner(CHMIChannelManager& manager, const IVariableLookup& variables)
        : m_manager(manager), m_variables(variables) {}

    void Execute(const CHMIAction& action);
    void WriteDigital(const CString& name, const CString& value);
    void WriteAnalog(const CString& name, const CString& text, BOOL split);
    // A word write of a number as it stands: (value - offset) / scale in double precision,
    // rounded once, half away from zero; a float format carries the quotient itself.
    void WriteAnalogValue(const CString& name, double value);

private:
    // The device that polls the block of the variable's binding, with the binding and the
    // block's name; null when the variable, its block reference or the device is not there.
    CDevice* TargetOf(const CString& name, DeviceBinding& binding, CString& block) const;
    // A word write of the variable's format to its place in block; the caller sets the value.
    std::unique_ptr<CHMIWriteCommand> WordWrite(const CString& block, const DeviceBinding& binding) const;

    CHMIChannelManager& m_manager;
    const IVariableLookup& m_variables;
};

// Characters before the first "[", or empty without a bracket.
CString GetBlockName(const CString& reference);
// Leading integer between the first "[" and the first "]"; 0 without them.
int GetBlockIndex(const CString& reference);
// A number in the C locale's form; text that is no number counts as 0.
double StringToNumber(const CString& text);
