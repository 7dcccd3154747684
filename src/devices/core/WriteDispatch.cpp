#include "devices/core/WriteDispatch.h"

void WriteVarValue(CHMIChannelManager& manager, const IVariableLookup& variables, const CString& name,
                   double value)
{
    DeviceBinding binding;
    if (!variables.FindVariable(name, binding))
        return;
    CHMIActionRunner runner(manager, variables);
    if (binding.bBit)
        runner.WriteDigital(name, value != 0.0 ? "1" : "0");
    else
        runner.WriteAnalogValue(name, value);
}
