#pragma once
// The application's side of OPC: item values into variables (the typed value and the double
// together, under the engine lock, from any thread), the write of a variable's value to its
// OPC item, and the variable access the OPC client works through (IOpcVariables).
//
// The object creation that WriteOpcValue needs comes through SetOpcServerCreator. Start-up
// installs the OPC layer's CreateOpcServer there unless a creator is installed already (a
// test's own, say). Without a creator a write fails and nothing is sent.
#include "devices/opc/COPCClient.h"
#include "platform/base/CString.h"

#include <QVariant>

#include <memory>

class CParamObj;
class CQuillmarkApp;

// An item value as the variables take it: the number, and the text (empty unless the item
// is a text).
struct OpcItemValue {
    double number = 0.0;
    CString text;
};
OpcItemValue ConvertOpcValue(const QVariant& value);
// Previous value := current, current := number, the typed value by its type code, and the
// time stamp when one is given. The caller holds the engine lock.
void StoreOpcValue(CParamObj& param, const OpcItemValue& value, const FILETIME* timeStamp);

using OpcServerCreator = HRESULT (*)(const GUID& clsid, const CString& computer, std::shared_ptr<IOPCServer>& server);
void SetOpcServerCreator(OpcServerCreator creator);
OpcServerCreator GetOpcServerCreator();

// What one write needs, copied from the variable so that the exchange runs without the lock.
struct OpcWriteRequest {
    GUID clsid;
    CString node;
    CString item;
    float value = 0.0f;
};
// The synchronous exchange: group, item, write, removal; everything created is released on
// every path. S_OK when the server accepted the value.
HRESULT WriteOpcItemOnce(const OpcWriteRequest& request);

// The application's OPC variable list as the OPC client sees it.
class COpcAppVariables : public IOpcVariables {
public:
    explicit COpcAppVariables(CQuillmarkApp& app);

    int GetCount() const override;
    OpcVarBinding GetBinding(int index) const override;
    void SetUpdateRate(int index, DWORD rate) override;
    void SetClientHandle(int index, DWORD handle) override;
    double GetCurrentValue(int index) const override;
    float GetVarValueByName(const CString& name) const override;
    CString GetComputerName() const override { return m_strComputer; }
    void UpdateVariableFromOpc(DWORD clientHandle, const FILETIME& localTime, const QVariant& value) override;

    // The host name by default; an OPC computer equal to it is served locally.
    void SetComputerName(const CString& name) { m_strComputer = name; }

private:
    CParamObj* At(int index) const;

    CQuillmarkApp& m_app;
    CString m_strComputer;
};
