/*
 * Gives scripts one project variable as an object with named properties. The dispatch map ties
 * each name to a getter and mostly a setter, and these work directly on the CParamObj behind
 * m_pParam, which this object does not own. Since a script can hold on to the object longer than
 * the variable exists, every live object is listed in LiveHosts, and UnbindAll clears the pointers
 * to a variable that is going away. A null m_pParam is therefore a normal state that accessors
 * must handle.
 */
#include "script/HMIVarHost.h"

#include "app/Quillmark.h"
#include "platform/automation/ProgIdRegistry.h"
#include "script/DispatchTable.h"
#include "script/ScriptValues.h"

#include <unordered_set>

REGISTER_PROGID(CHMIVarHost, CHMIVarHost::kProgID)

using namespace scriptvalues;

namespace {
// Every live variable object (user-interface thread only)
std::unordered_set<CHMIVarHost*>& LiveHosts()
{
    // Created on first use, so it is there however early the first object is constructed.
    static std::unordered_set<CHMIVarHost*> hosts;
    return hosts;
}
} // namespace

// Constructor and destructor keep the set exact; UnbindAll dereferences each entry, so a destroyed
// object must not remain in it.
CHMIVarHost::CHMIVarHost() { LiveHosts().insert(this); }
CHMIVarHost::~CHMIVarHost() { LiveHosts().erase(this); }

void CHMIVarHost::UnbindAll(const CParamObj* param)
{
    if (!param) return;
    // Several objects may stand for the same variable, so the loop does not stop at the first
    // match. It changes only the objects, not the set, which keeps the iteration valid.
    for (CHMIVarHost* h : LiveHosts())
        if (h->m_pParam == param) h->m_pParam = nullptr;
}

const automation::DispatchMap<CHMIVarHost>& CHMIVarHost::Map()
{
    using H = CHMIVarHost;
    // Each type code must agree with its accessors: VT_R8 with double, VT_BSTR with QString, VT_I4
    // with long, VT_I2 with short. HasRight has no setter.
    static const automation::DispatchMap<H> map = dispatchtable::Table<H>("variable", {
        {"value", VT_R8, &H::GetValue, &H::SetValue},
        {"text", VT_BSTR, &H::GetText, &H::SetText},
        {"name", VT_BSTR, &H::GetName, &H::SetName},
        {"description", VT_BSTR, &H::GetDescription, &H::SetDescription},
        {"uniqueid", VT_I4, &H::GetUniqueID, &H::SetUniqueID},
        {"minvalue", VT_R8, &H::GetMinValue, &H::SetMinValue},
        {"maxvalue", VT_R8, &H::GetMaxValue, &H::SetMaxValue},
        {"connectdb", VT_BSTR, &H::GetConnectDB, &H::SetConnectDB},
        {"varaddress", VT_BSTR, &H::GetVarAddress, &H::SetVarAddress},
        {"tagtype", VT_I2, &H::GetTagType, &H::SetTagType},
        {"valueType", VT_I2, &H::GetValueType, &H::SetValueType},
        {"HasRight", VT_BOOL, &H::GetHasRight},
    });
    return map;
}

// The value and text accessors pass m_pParam on untested, so the helpers receive null for an
// unbound object.
double CHMIVarHost::GetValue() { return ReadNumber(m_pParam); }
void CHMIVarHost::SetValue(double x) { StoreNumber(m_pParam, x, TextForm::TextPrefix); }
QString CHMIVarHost::GetText() { return FromAnsi(ReadText(m_pParam)); }
void CHMIVarHost::SetText(QString s) { StoreText(m_pParam, ToAnsi(s)); }
QString CHMIVarHost::GetName() { return m_pParam ? FromAnsi(m_pParam->strName) : QString(); }
void CHMIVarHost::SetName(QString s)
{
    if (m_pParam) m_pParam->strName = ToAnsi(s);
}
QString CHMIVarHost::GetDescription() { return m_pParam ? FromAnsi(m_pParam->strDesc) : QString(); }
void CHMIVarHost::SetDescription(QString s)
{
    if (m_pParam) m_pParam->strDesc = ToAnsi(s);
}
long CHMIVarHost::GetUniqueID() { return m_pParam ? m_pParam->m_nUniqueID : 0; }
void CHMIVarHost::SetUniqueID(long n)
{
    if (m_pParam) m_pParam->m_nUniqueID = static_cast<int>(n);
}
double CHMIVarHost::GetMinValue() { return m_pParam ? m_pParam->m_dMin : 0.0; }
void CHMIVarHost::SetMinValue(double d)
{
    if (m_pParam) m_pParam->m_dMin = d;
}
double CHMIVarHost::GetMaxValue() { return m_pParam ? m_pParam->m_dMax : 0.0; }
void CHMIVarHost::SetMaxValue(double d)
{
    if (m_pParam) m_pParam->m_dMax = d;
}
QString CHMIVarHost::GetConnectDB() { return m_pParam ? FromAnsi(m_pParam->m_strConnnectDB) : QString(); }
void CHMIVarHost::SetConnectDB(QString s)
{
    if (m_pParam) m_pParam->m_strConnnectDB = ToAnsi(s);
}
QString CHMIVarHost::GetVarAddress() { return m_pParam ? FromAnsi(m_pParam->m_VarAddr) : QString(); }
void CHMIVarHost::SetVarAddress(QString s)
{
    if (m_pParam) m_pParam->m_VarAddr = ToAnsi(s);
}
short CHMIVarHost::GetTagType() { return m_pParam ? static_cast<short>(m_pParam->m_varType) : 0; }
void CHMIVarHost::SetTagType(short n)
{
    if (m_pParam) m_pParam->m_varType = n;
}
short CHMIVarHost::GetValueType() { return m_pParam ? static_cast<short>(m_pParam->m_value.GetType()) : 0; }
void CHMIVarHost::SetValueType(short n)
{
    if (m_pParam) m_pParam->m_value.SetType(n);
}
bool CHMIVarHost::GetHasRight()
{
    if (!m_pParam) return false;
    // A negative zone asks for no right: -1 gives true even without an application object, while 0
    // is already an area the current user must have.
    if (m_pParam->m_nSafetyZone < 0) return true;
    CQuillmarkApp* app = GetQuillmarkApp();
    return app && app->CurrentUserHasArea(m_pParam->m_nSafetyZone);
}
