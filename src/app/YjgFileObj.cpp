// Records of the project's variables, users, hot keys, conditions and recipes.
//
// Every record sits inside the archive's object record of its class (class reference, then
// the fields below) and starts with its own version number. Little-endian; int = int32,
// flag = int32 0/1, double = IEEE 8 bytes, text = archive string (length prefix, bytes as
// stored). "v>=n" marks a field that only records of that version or later hold; an older
// record leaves the field at the default of a new object.
//
// CParamObj (version 19)
//   version int | strName text | m_value typed value (type code int32 + member) |
//   strDesc text | strOther text | m_varType int | m_dLowValue double | m_dHighValue double
//   v>=4  m_bWarning int, m_dLowLowValue double, m_dHighHighValue double,
//         m_bWarningLowLow, m_bWarningLow, m_bWarningHigh, m_bWarningHighHigh (ints)
//   v>=5  m_nUniqueID int
//   v>=6  m_bSaveData int, m_dInit double (dCurValue := m_dInit), m_dMin, m_dMax doubles
//   v>=7  m_bCycle int, m_nEachCycle int
//   v>=8  m_strConnnectDB text, m_VarAddr text   (older: m_strConnnectDB = "localhost")
//   v>=9  m_nSafetyZone int
//   v>=10 nCurZone int
//   v>=11 m_strOpcText1, m_strOpcItem, m_strOpcText2, m_strOpcSyncItem, m_strOpcNode texts,
//         m_hOpcClient uint32, m_dwOpcUpdateRate uint32, m_bOpc int,
//         m_clsidOpcServer: uint32, uint16, uint16, 8 bytes
//   v>=12 nAlarmGroup int
//   v>=13 DevName text, DataType text, RegAddr uint16, VarType byte, DevAddr byte
//   v>=14 RTU int
//   v>=15 TCP int, Ip text, Port uint32, Crc byte, TimeOut text
//   v>=16 LinkToDB int | v>=17 ExpTag int | v>=18 RecordEvent int | v>=19 AsScriptObj int
//   A version above 19 reads as 19 (a newer designer's extra fields are not ours to guess).
//
// CUserObj (version 3)
//   version int | m_strName, m_strTrueName, m_strPassword, m_strDescription texts |
//   m_nType, m_bUserFlag, m_bCanLogin, m_bCanExit ints
//   v>=2  areas text ("3,7,12")
//   v>=3  m_bLimitPages int, m_strPages text, m_nMaxLoginTries int, m_nUserValue int
//
// CKeyObj (version 7)
//   version int | AltKey, ShiftKey, CtrlKey, KeyPressed ints
//   v>=5 KeyScript text | v>=6 KeyEventType int | v>=7 KeyExpression text
//
// CConditionObj (version 1; no version gates)
//   version int | ConditionExpressionValue text | ConditionType int | KeyScript text |
//   ConditionDescription text        (ConditionSaveType is not in the record)
//
// CRecipeObj (version 1; no version gates)
//   version int | RecipeExpressionValue text | RecipeName text | RecipeDescription text
#include "app/YjgFileObj.h"

#include "platform/base/CNumber.h"
#include <cstdlib>

IMPLEMENT_SERIAL(CParamObj, CObject, 0)
IMPLEMENT_SERIAL(CUserObj, CObject, 0)
IMPLEMENT_SERIAL(CKeyObj, CObject, 0)
IMPLEMENT_SERIAL(CConditionObj, CObject, 0)
IMPLEMENT_SERIAL(CRecipeObj, CObject, 0)

std::vector<CString> SplitProjectText(const CString& text, const char* separator)
{
    std::vector<CString> pieces;
    if (text.IsEmpty())
        return pieces;
    const std::string& s = text.str();
    const std::string sep = separator ? separator : "";
    if (sep.empty()) {
        pieces.push_back(text);
        return pieces;
    }
    size_t start = 0;
    for (;;) {
        size_t at = s.find(sep, start);
        if (at == std::string::npos) {
            pieces.emplace_back(s.substr(start));
            break;
        }
        pieces.emplace_back(s.substr(start, at - start));
        start = at + sep.size();
    }
    return pieces;
}

// ---------------------------------------------------------------------------------------------
// CParamObj

CParamObj::CParamObj() = default;
CParamObj::~CParamObj() = default;

CParamObj* CParamObj::Clone() const
{
    auto* copy = new CParamObj(*this);
    copy->m_nUniqueID = 0;
    copy->m_pBlockData = nullptr;
    copy->m_bBlockResolved = 0;
    copy->m_binding = CDeviceBinding();
    copy->m_bWarned = 0;
    copy->m_dLastWarned = 0.0;
    copy->m_nQuality = 1;
    // Run-time values belong to the source's life; the copy starts from a new object's.
    const CParamObj fresh;
    std::copy(std::begin(fresh.m_byRawData), std::end(fresh.m_byRawData), copy->m_byRawData);
    copy->dPrevValue = fresh.dPrevValue;
    copy->m_ftOpcTime = fresh.m_ftOpcTime;
    copy->m_dWriteValue = fresh.m_dWriteValue;
    return copy;
}

void CParamObj::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << int(kRecordVersion);
        ar << strName;
        m_value.SerializeNew(ar);
        ar << strDesc << strOther << m_varType << m_dLowValue << m_dHighValue;
        ar << m_bWarning << m_dLowLowValue << m_dHighHighValue;
        ar << m_bWarningLowLow << m_bWarningLow << m_bWarningHigh << m_bWarningHighHigh;
        ar << m_nUniqueID;
        ar << m_bSaveData << m_dInit << m_dMin << m_dMax;
        ar << m_bCycle << m_nEachCycle;
        ar << m_strConnnectDB << m_VarAddr;
        ar << m_nSafetyZone;
        ar << nCurZone;
        ar << m_strOpcText1 << m_strOpcItem << m_strOpcText2 << m_strOpcSyncItem << m_strOpcNode;
        ar << m_hOpcClient << m_dwOpcUpdateRate << m_bOpc;
        ar << m_clsidOpcServer.Data1 << m_clsidOpcServer.Data2 << m_clsidOpcServer.Data3;
        for (BYTE b : m_clsidOpcServer.Data4)
            ar << b;
        ar << nAlarmGroup;
        ar << DevName << DataType << RegAddr << VarType << DevAddr;
        ar << RTU;
        ar << TCP << Ip << Port << Crc << TimeOut;
        ar << LinkToDB;
        ar << ExpTag;
        ar << RecordEvent;
        ar << AsScriptObj;
        return;
    }

    int v = 0;
    ar >> v;
    ar >> strName;
    m_value.SerializeNew(ar);
    ar >> strDesc >> strOther >> m_varType >> m_dLowValue >> m_dHighValue;
    if (v >= 4) {
        ar >> m_bWarning >> m_dLowLowValue >> m_dHighHighValue;
        ar >> m_bWarningLowLow >> m_bWarningLow >> m_bWarningHigh >> m_bWarningHighHigh;
    }
    if (v >= 5)
        ar >> m_nUniqueID;
    if (v >= 6) {
        ar >> m_bSaveData >> m_dInit;
        dCurValue = m_dInit;
        ar >> m_dMin >> m_dMax;
    }
    if (v >= 7)
        ar >> m_bCycle >> m_nEachCycle;
    if (v >= 8)
        ar >> m_strConnnectDB >> m_VarAddr;
    else
        m_strConnnectDB = "localhost";
    if (v >= 9)
        ar >> m_nSafetyZone;
    if (v >= 10)
        ar >> nCurZone;
    if (v >= 11) {
        ar >> m_strOpcText1 >> m_strOpcItem >> m_strOpcText2 >> m_strOpcSyncItem >> m_strOpcNode;
        ar >> m_hOpcClient >> m_dwOpcUpdateRate >> m_bOpc;
        ar >> m_clsidOpcServer.Data1 >> m_clsidOpcServer.Data2 >> m_clsidOpcServer.Data3;
        for (BYTE& b : m_clsidOpcServer.Data4)
            ar >> b;
    }
    if (v >= 12)
        ar >> nAlarmGroup;
    if (v >= 13)
        ar >> DevName >> DataType >> RegAddr >> VarType >> DevAddr;
    if (v >= 14)
        ar >> RTU;
    if (v >= 15)
        ar >> TCP >> Ip >> Port >> Crc >> TimeOut;
    if (v >= 16)
        ar >> LinkToDB;
    if (v >= 17)
        ar >> ExpTag;
    if (v >= 18)
        ar >> RecordEvent;
    if (v >= 19)
        ar >> AsScriptObj;
}

// ---------------------------------------------------------------------------------------------
// CUserObj

CUserObj::CUserObj() = default;
CUserObj::CUserObj(const CUserObj& other) = default;
CUserObj& CUserObj::operator=(const CUserObj& other) = default;
CUserObj::~CUserObj() = default;

BOOL CUserObj::HasArea(int area) const
{
    for (int a : m_arrAreas)
        if (a == area)
            return TRUE;
    return FALSE;
}

BOOL CUserObj::CanOpenPage(const CString& page) const
{
    if (!m_bLimitPages)
        return TRUE;
    for (const CString& piece : SplitProjectText(m_strPages, "&"))
        if (ProjectTextEq(piece, page))
            return TRUE;
    return FALSE;
}

CString CUserObj::GetAreaText() const
{
    CString text;
    for (size_t i = 0; i < m_arrAreas.size(); ++i) {
        if (i == 0)
            text.AppendFormat("%d", m_arrAreas[i]);
        else
            text.AppendFormat(",%d", m_arrAreas[i]);
    }
    return text;
}

void CUserObj::SetAreaText(const CString& text)
{
    m_arrAreas.clear();
    for (const CString& piece : SplitProjectText(text, ","))
        if (!piece.IsEmpty())
            m_arrAreas.push_back(std::atoi(piece.GetString()));
}

void CUserObj::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << int(kRecordVersion);
        ar << m_strName << m_strTrueName << m_strPassword << m_strDescription;
        ar << m_nType << m_bUserFlag << m_bCanLogin << m_bCanExit;
        ar << GetAreaText();
        ar << m_bLimitPages << m_strPages << m_nMaxLoginTries << m_nUserValue;
        return;
    }
    int v = 0;
    ar >> v;
    ar >> m_strName >> m_strTrueName >> m_strPassword >> m_strDescription;
    ar >> m_nType >> m_bUserFlag >> m_bCanLogin >> m_bCanExit;
    if (v >= 2) {
        CString areas;
        ar >> areas;
        SetAreaText(areas);
    }
    if (v >= 3)
        ar >> m_bLimitPages >> m_strPages >> m_nMaxLoginTries >> m_nUserValue;
}

// ---------------------------------------------------------------------------------------------
// CKeyObj

CKeyObj::CKeyObj() = default;
CKeyObj::CKeyObj(const CKeyObj& other) = default;
CKeyObj& CKeyObj::operator=(const CKeyObj& other) = default;
CKeyObj::~CKeyObj() = default;

void CKeyObj::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << int(kRecordVersion);
        ar << AltKey << ShiftKey << CtrlKey << KeyPressed;
        ar << KeyScript << KeyEventType << KeyExpression;
        return;
    }
    int v = 0;
    ar >> v;
    ar >> AltKey >> ShiftKey >> CtrlKey >> KeyPressed;
    if (v >= 5)
        ar >> KeyScript;
    if (v >= 6)
        ar >> KeyEventType;
    if (v >= 7)
        ar >> KeyExpression;
}

// ---------------------------------------------------------------------------------------------
// CConditionObj

CConditionObj::CConditionObj() = default;
CConditionObj::CConditionObj(const CConditionObj& other) = default;
CConditionObj& CConditionObj::operator=(const CConditionObj& other) = default;
CConditionObj::~CConditionObj() = default;

CConditionObj* CConditionObj::Clone() const { return new CConditionObj(*this); }

void CConditionObj::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << int(kRecordVersion);
        ar << ConditionExpressionValue << ConditionType << KeyScript << ConditionDescription;
        return;
    }
    int v = 0;
    ar >> v;
    ar >> ConditionExpressionValue >> ConditionType >> KeyScript >> ConditionDescription;
}

// ---------------------------------------------------------------------------------------------
// CRecipeObj

CRecipeObj::CRecipeObj() = default;
CRecipeObj::CRecipeObj(const CRecipeObj& other) = default;
CRecipeObj& CRecipeObj::operator=(const CRecipeObj& other) = default;
CRecipeObj::~CRecipeObj() = default;

CRecipeObj* CRecipeObj::Clone() const { return new CRecipeObj(*this); }

void CRecipeObj::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << int(kRecordVersion);
        ar << RecipeExpressionValue << RecipeName << RecipeDescription;
        return;
    }
    int v = 0;
    ar >> v;
    ar >> RecipeExpressionValue >> RecipeName >> RecipeDescription;
}

double CParamObj::ValueToDouble(const QZ_VALUE& value)
{
    switch (value.GetType()) {
    case 0:
        return value.m_bValue == 1 ? 1.0 : 0.0;
    case 1:
        return CAtoF(value.m_strValue.GetString());
    case 2:
        return double(value.m_nValue);
    case 3:
        return double(value.m_fValue);
    case 4:
        return value.m_dValue;
    default:
        return 0.0;
    }
}
