// OPC item values into the application's variables, and the single-item write back.
#include "app/OpcBridge.h"

#include "platform/base/CNumber.h"
#include "app/Quillmark.h"
#include "korvane/QZDrawHelper.h"
#include "platform/codepage/CodePage.h"

#include <QMetaType>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include <unistd.h>

namespace {

std::atomic<OpcServerCreator> g_creator{nullptr};

OpcWriteRequest MakeWriteRequest(const CParamObj& p, double value)
{
    OpcWriteRequest r;
    r.clsid = p.m_clsidOpcServer;
    r.node = p.m_strOpcNode;
    r.item = p.m_strOpcSyncItem;
    r.value = float(value);
    return r;
}

} // namespace

OpcItemValue ConvertOpcValue(const QVariant& value)
{
    OpcItemValue out;
    if (!value.isValid())
        return out;  // VT_EMPTY
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        out.number = value.toBool() ? 1.0 : 0.0;
        break;
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::Short:
    case QMetaType::Int:
        out.number = double(value.toInt());
        break;
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::UInt:
        // Through the unsigned type: a value above 2^31 keeps its positive value
        out.number = double(value.toUInt());
        break;
    case QMetaType::Float:
    case QMetaType::Double:
        out.number = value.toDouble();
        break;
    case QMetaType::QString:
        out.text = FromQString(value.toString());
        // The text's own number, as the variables read a text value; 0.0 for a non-number
        out.number = CAtoF(out.text.GetString());
        break;
    default:
        break;
    }
    return out;
}

void StoreOpcValue(CParamObj& p, const OpcItemValue& value, const FILETIME* timeStamp)
{
    p.dPrevValue = p.dCurValue;
    p.dCurValue = value.number;
    if (timeStamp)
        p.m_ftOpcTime = *timeStamp;
    QZ_VALUE& tv = p.m_value;
    switch (tv.m_nType) {
    case QZ_VALUE::QZ_VT_BOOL:
        tv.m_bValue = value.number > 0.0 ? TRUE : FALSE;
        break;
    case QZ_VALUE::QZ_VT_STRING:
        tv.m_strValue = value.text;
        break;
    case QZ_VALUE::QZ_VT_INT:
        tv.m_nValue = CQZDrawHelper::RoundValue(value.number);
        break;
    case QZ_VALUE::QZ_VT_FLOAT:
        tv.m_fValue = float(value.number);
        break;
    case QZ_VALUE::QZ_VT_DOUBLE:
        tv.m_dValue = value.number;
        break;
    case QZ_VALUE::QZ_VT_DATETIME: {
        COleDateTime dt;
        if (!dt.ParseDateTime(value.text.GetString()))
            dt.SetStatus(COleDateTime::invalid);
        tv.m_dtValue = dt;
        break;
    }
    default:
        break;  // codes this bridge does not convert keep their value
    }
}

void SetOpcServerCreator(OpcServerCreator creator) { g_creator.store(creator); }
OpcServerCreator GetOpcServerCreator() { return g_creator.load(); }

HRESULT WriteOpcItemOnce(const OpcWriteRequest& request)
{
    OpcServerCreator create = g_creator.load();
    if (!create)
        return E_FAIL;
    std::shared_ptr<IOPCServer> server;
    HRESULT hr = create(request.clsid, request.node, server);
    if (Failed(hr))
        return hr;
    if (!server)
        return E_NOINTERFACE;

    const float deadband = 0.0f;
    OPCHANDLE hGroup = 0;
    DWORD revised = 0;
    std::shared_ptr<IOPCGroup> group;
    hr = server->AddGroup("", TRUE, 99999999, 0, &deadband, hGroup, revised, group);
    if (Failed(hr))
        return hr;
    if (!group) {
        server->RemoveGroup(hGroup, FALSE);
        return E_NOINTERFACE;
    }
    if (!group->HasItemMgt() || !group->HasSyncIO()) {
        server->RemoveGroup(hGroup, FALSE);
        return E_NOINTERFACE;
    }

    OPCITEMDEF def;
    def.szItemID = request.item;
    def.bActive = TRUE;
    def.hClient = 0;
    def.vtRequestedDataType = 0;
    std::vector<OPCITEMRESULT> results;
    std::vector<HRESULT> errors;
    hr = group->AddItems({def}, results, errors);
    // A reply shorter than the request is a failure, not an item handle to guess at
    if (!Failed(hr) && (results.empty() || errors.empty()))
        hr = E_FAIL;
    if (!Failed(hr) && Failed(errors[0]))
        hr = errors[0];
    if (Failed(hr)) {
        server->RemoveGroup(hGroup, FALSE);
        return hr;
    }
    const OPCHANDLE hItem = results[0].hServer;

    std::vector<HRESULT> writeErrors;
    hr = group->Write({hItem}, {QVariant(request.value)}, writeErrors);
    if (!Failed(hr) && !writeErrors.empty() && Failed(writeErrors[0]))
        hr = writeErrors[0];

    std::vector<HRESULT> removeErrors;
    group->RemoveItems({hItem}, removeErrors);
    server->RemoveGroup(hGroup, FALSE);
    return Failed(hr) ? hr : S_OK;
}

// ---------------------------------------------------------------------------------------------

void CQuillmarkApp::UpdateVariableFromOpc(int clientHandle, const FILETIME* timeStamp, QVariant value)
{
    // No item is given handle 0: it marks a variable that is not connected
    if (clientHandle == 0)
        return;
    std::lock_guard g(m_varLock);
    CParamObj* p = CWorkSpaceObj::FindOpcParamByHandle(m_opcParams, clientHandle);
    if (!p)
        return;
    StoreOpcValue(*p, ConvertOpcValue(value), timeStamp);
    if (!IsPlaybackMode() && p->m_bWarning)
        CheckAlarmsLocked(p);
}

void CQuillmarkApp::UpdateVariableFromOpcByName(const CString& itemName, QVariant value, const FILETIME* timeStamp,
                                                BOOL writeBack)
{
    OpcWriteRequest request;
    {
        // The lookup too happens under the lock: the list is shared with the other writers
        std::lock_guard g(m_varLock);
        CParamObj* p = CWorkSpaceObj::FindOpcParamByName(m_opcParams, itemName);
        if (!p)
            return;
        StoreOpcValue(*p, ConvertOpcValue(value), timeStamp);
        if (!writeBack)
            return;
        request = MakeWriteRequest(*p, p->dCurValue);
    }
    WriteOpcItemOnce(request);
}

BOOL CQuillmarkApp::WriteOpcValue(CParamObj* param)
{
    if (!param)
        return FALSE;
    OpcWriteRequest request;
    {
        std::lock_guard g(m_varLock);
        request = MakeWriteRequest(*param, param->dCurValue);
    }
    return Failed(WriteOpcItemOnce(request)) ? FALSE : TRUE;
}

void CQuillmarkApp::WriteOpcValueAsync(CParamObj* param)
{
    if (!param)
        return;
    OpcWriteRequest request;
    {
        std::lock_guard g(m_varLock);
        request = MakeWriteRequest(*param, param->dCurValue);
    }
    // The thread works on its copy only, so it may outlive the variable
    std::thread([request] { WriteOpcItemOnce(request); }).detach();
}

CString CQuillmarkApp::FormatFloat(float value, int& decimals)
{
    if (decimals < 0 || decimals > 6)
        return CString();
    char format[16];
    std::snprintf(format, sizeof format, "%%.%df", decimals);
    char text[512];
    std::snprintf(text, sizeof text, format, double(value));
    return CString(text);
}

// ---------------------------------------------------------------------------------------------

COpcAppVariables::COpcAppVariables(CQuillmarkApp& app) : m_app(app)
{
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) == 0)
        m_strComputer = host;
}

CParamObj* COpcAppVariables::At(int index) const
{
    if (index < 0 || size_t(index) >= m_app.m_opcParams.size())
        return nullptr;
    return m_app.m_opcParams[size_t(index)];
}

int COpcAppVariables::GetCount() const { return int(m_app.m_opcParams.size()); }

OpcVarBinding COpcAppVariables::GetBinding(int index) const
{
    OpcVarBinding b;
    std::lock_guard g(m_app.GetVarLock());
    CParamObj* p = At(index);
    if (!p)
        return b;
    b.bOpc = p->m_bOpc;
    b.clsidServer = p->m_clsidOpcServer;
    b.strNode = p->m_strOpcNode;
    b.strItem = p->m_strOpcItem;
    b.strDBTag = p->m_VarAddr;
    b.dwUpdateRate = p->m_dwOpcUpdateRate;
    return b;
}

void COpcAppVariables::SetUpdateRate(int index, DWORD rate)
{
    std::lock_guard g(m_app.GetVarLock());
    if (CParamObj* p = At(index))
        p->m_dwOpcUpdateRate = rate;
}

void COpcAppVariables::SetClientHandle(int index, DWORD handle)
{
    std::lock_guard g(m_app.GetVarLock());
    if (CParamObj* p = At(index))
        p->m_hOpcClient = handle;
}

double COpcAppVariables::GetCurrentValue(int index) const
{
    std::lock_guard g(m_app.GetVarLock());
    CParamObj* p = At(index);
    return p ? p->dCurValue : 0.0;
}

float COpcAppVariables::GetVarValueByName(const CString& name) const
{
    std::lock_guard g(m_app.GetVarLock());
    if (!m_app.m_pWorkSpace)
        return -1.0f;
    for (CParamObj* p : m_app.m_pWorkSpace->GetParamList())
        if (p && p->strName == name)
            return float(p->dCurValue);
    return -1.0f;
}

void COpcAppVariables::UpdateVariableFromOpc(DWORD clientHandle, const FILETIME& localTime, const QVariant& value)
{
    m_app.UpdateVariableFromOpc(int(clientHandle), &localTime, value);
}
