// XML elements of the project's record objects. Each object writes one element under the
// document's current element, with one text child per member, and reads the same children
// back; a missing child gives 0 or an empty text (not the constructor's default).
//
//   ParamObj       TagName, PropertyValueType, PropertyValue (only for type codes 0..7),
//                  TagDescription, TagOther, TagUniqueID, TagSaveData, TagIniticalvalue,
//                  TagMinimizevalue, TagMaximizevalue, TagCycleNumber, TagValueofEachCycle,
//                  TagVariableType, TagLowLowValue, TagLowValue, TagHighValue,
//                  TagHighHighValue, TagWarning, TagWarningLowLow, TagWarningLow,
//                  TagWarningHigh, TagWarningHighHigh, TagCurrentValue, strConnnectDB,
//                  strDBTag, strSafetyZone, nCurZone, nAlarmGroup, DataType, DevName,
//                  RegAddr, VarType, DevAddr, RTU, Ip, TimeOut, TCP, Port, Crc, LinkToDB,
//                  ExpTag, RecordEvent, AsScriptObj
//   UserObj        TagName, TagDescription, TagOther (full name), TagUniqueID (type),
//                  TagWarning, TagWarningLowLow (login), TagWarningLow (exit),
//                  strConnnectDB (password), strDBTag (areas "3,7,12")
//   KeyObj         AltKey, ShiftKey, CtrlKey, KeyPressed, KeyEventType, KeyScript, KeyExpression
//   ConditionObj   ConditionSaveType, ConditionType, ConditionExpressionValue, KeyScript,
//                  ConditionDescription
//   RecipeObj      RecipeExpressionValue, RecipeName, RecipeDescription
//   ScriptFileObj  strFileName, nFileType, rcWndPosL, rcWndPosT, rcWndPosR, rcWndPosB, strCaption
// Numbers are "%d", doubles "%.6f"; a date value is the user locale's date only.
#include "app/ScriptFileObj.h"
#include "app/YJXml.h"
#include "app/YjgFileObj.h"
#include "platform/base/COleDateTime.h"

namespace {

CString Int(long long n)
{
    CString s;
    s.Format("%lld", n);
    return s;
}

CString Dbl(double d)
{
    CString s;
    s.Format("%.6f", d);
    return s;
}

// The typed value's text in the element.
bool ValueText(const QZ_VALUE& v, CString& text)
{
    switch (v.GetType()) {
    case QZ_VALUE::QZ_VT_BOOL:
        text = Int(v.m_bValue);
        return true;
    case QZ_VALUE::QZ_VT_STRING:
        text = v.m_strValue;
        return true;
    case QZ_VALUE::QZ_VT_INT:
        text = Int(v.m_nValue);
        return true;
    case QZ_VALUE::QZ_VT_FLOAT:
        text = Dbl(double(v.m_fValue));
        return true;
    case QZ_VALUE::QZ_VT_DOUBLE:
        text = Dbl(v.m_dValue);
        return true;
    case QZ_VALUE::QZ_VT_DWORD:
        text = Int(int(v.m_dwValue));
        return true;
    case QZ_VALUE::QZ_VT_DATETIME:
        text = v.m_dtValue.Format(VAR_DATEVALUEONLY);
        return true;
    case QZ_VALUE::QZ_VT_COLOR:
        text = Int(int(v.m_crValue));
        return true;
    default:
        return false;
    }
}

BOOL Flag(CYJXmlNode& node, const char* name) { return node.GetChildBool(name, false) ? 1 : 0; }

}  // namespace

// ---------------------------------------------------------------------------------------------

void CParamObj::WriteXml(CYJXml& xml) const
{
    xml.AddChildElement("ParamObj");
    xml.AddChildTextNode("TagName", strName);
    xml.AddChildTextNode("PropertyValueType", Int(m_value.GetType()));
    CString value;
    if (ValueText(m_value, value))
        xml.AddChildTextNode("PropertyValue", value);
    xml.AddChildTextNode("TagDescription", strDesc);
    xml.AddChildTextNode("TagOther", strOther);
    xml.AddChildTextNode("TagUniqueID", Int(m_nUniqueID));
    xml.AddChildTextNode("TagSaveData", Int(m_bSaveData));
    xml.AddChildTextNode("TagIniticalvalue", Dbl(m_dInit));
    xml.AddChildTextNode("TagMinimizevalue", Dbl(m_dMin));
    xml.AddChildTextNode("TagMaximizevalue", Dbl(m_dMax));
    xml.AddChildTextNode("TagCycleNumber", Int(m_bCycle));
    xml.AddChildTextNode("TagValueofEachCycle", Int(m_nEachCycle));
    xml.AddChildTextNode("TagVariableType", Int(m_varType));
    xml.AddChildTextNode("TagLowLowValue", Dbl(m_dLowLowValue));
    xml.AddChildTextNode("TagLowValue", Dbl(m_dLowValue));
    xml.AddChildTextNode("TagHighValue", Dbl(m_dHighValue));
    xml.AddChildTextNode("TagHighHighValue", Dbl(m_dHighHighValue));
    xml.AddChildTextNode("TagWarning", Int(m_bWarning));
    xml.AddChildTextNode("TagWarningLowLow", Int(m_bWarningLowLow));
    xml.AddChildTextNode("TagWarningLow", Int(m_bWarningLow));
    xml.AddChildTextNode("TagWarningHigh", Int(m_bWarningHigh));
    xml.AddChildTextNode("TagWarningHighHigh", Int(m_bWarningHighHigh));
    xml.AddChildTextNode("TagCurrentValue", Dbl(dCurValue));
    xml.AddChildTextNode("strConnnectDB", m_strConnnectDB);
    xml.AddChildTextNode("strDBTag", m_VarAddr);
    xml.AddChildTextNode("strSafetyZone", Int(m_nSafetyZone));
    xml.AddChildTextNode("nCurZone", Int(nCurZone));
    xml.AddChildTextNode("nAlarmGroup", Int(nAlarmGroup));
    xml.AddChildTextNode("DataType", DataType);
    xml.AddChildTextNode("DevName", DevName);
    xml.AddChildTextNode("RegAddr", Int(RegAddr));
    xml.AddChildTextNode("VarType", Int(VarType));
    xml.AddChildTextNode("DevAddr", Int(DevAddr));
    xml.AddChildTextNode("RTU", Int(RTU));
    xml.AddChildTextNode("Ip", Ip);
    xml.AddChildTextNode("TimeOut", TimeOut);
    xml.AddChildTextNode("TCP", Int(TCP));
    xml.AddChildTextNode("Port", Int(int(Port)));
    xml.AddChildTextNode("Crc", Int(Crc));
    xml.AddChildTextNode("LinkToDB", Int(LinkToDB));
    xml.AddChildTextNode("ExpTag", Int(ExpTag));
    xml.AddChildTextNode("RecordEvent", Int(RecordEvent));
    xml.AddChildTextNode("AsScriptObj", Int(AsScriptObj));
    xml.PopElement();
}

void CParamObj::ReadXml(CYJXmlNode& node)
{
    strName = node.GetChildText("TagName", "");
    const int code = node.GetChildInt("PropertyValueType", 0);
    if (QZ_VALUE::IsKnownType(code)) {
        QZ_VALUE v;
        switch (code) {
        case QZ_VALUE::QZ_VT_BOOL:
            v.SetBool(node.GetChildBool("PropertyValue", false) ? TRUE : FALSE);
            break;
        case QZ_VALUE::QZ_VT_STRING:
            v.SetString(node.GetChildText("PropertyValue", ""));
            break;
        case QZ_VALUE::QZ_VT_INT:
            v.SetInt(node.GetChildInt("PropertyValue", 0));
            break;
        case QZ_VALUE::QZ_VT_FLOAT:
            v.SetFloat(float(node.GetChildDouble("PropertyValue", 0.0)));
            break;
        case QZ_VALUE::QZ_VT_DOUBLE:
            v.SetDouble(node.GetChildDouble("PropertyValue", 0.0));
            break;
        case QZ_VALUE::QZ_VT_DWORD:
            v.SetDWord(DWORD(node.GetChildInt("PropertyValue", 0)));
            break;
        case QZ_VALUE::QZ_VT_DATETIME: {
            COleDateTime date;
            date.ParseDateTime(node.GetChildText("PropertyValue", "").GetString(), VAR_DATEVALUEONLY);
            v.SetDateTime(date);
            break;
        }
        case QZ_VALUE::QZ_VT_COLOR:
            v.SetColor(COLORREF(node.GetChildInt("PropertyValue", 0)));
            break;
        }
        m_value = v;
    }
    strDesc = node.GetChildText("TagDescription", "");
    strOther = node.GetChildText("TagOther", "");
    m_strConnnectDB = node.GetChildText("strConnnectDB", "");
    m_VarAddr = node.GetChildText("strDBTag", "");
    DataType = node.GetChildText("DataType", "");
    DevName = node.GetChildText("DevName", "");
    Ip = node.GetChildText("Ip", "");
    TimeOut = node.GetChildText("TimeOut", "");

    m_nUniqueID = node.GetChildInt("TagUniqueID", 0);
    m_nEachCycle = node.GetChildInt("TagValueofEachCycle", 0);
    m_varType = node.GetChildInt("TagVariableType", 0);
    m_nSafetyZone = node.GetChildInt("strSafetyZone", 0);
    nCurZone = node.GetChildInt("nCurZone", 0);
    nAlarmGroup = node.GetChildInt("nAlarmGroup", 0);
    Port = DWORD(node.GetChildInt("Port", 0));
    RegAddr = WORD(node.GetChildInt("RegAddr", 0));
    VarType = BYTE(node.GetChildInt("VarType", 0));
    DevAddr = BYTE(node.GetChildInt("DevAddr", 0));
    Crc = BYTE(node.GetChildInt("Crc", 0));

    m_bSaveData = Flag(node, "TagSaveData");
    m_bCycle = Flag(node, "TagCycleNumber");
    m_bWarning = Flag(node, "TagWarning");
    m_bWarningLowLow = Flag(node, "TagWarningLowLow");
    m_bWarningLow = Flag(node, "TagWarningLow");
    m_bWarningHigh = Flag(node, "TagWarningHigh");
    m_bWarningHighHigh = Flag(node, "TagWarningHighHigh");
    TCP = Flag(node, "TCP");
    RTU = Flag(node, "RTU");
    LinkToDB = Flag(node, "LinkToDB");
    ExpTag = Flag(node, "ExpTag");
    RecordEvent = Flag(node, "RecordEvent");
    AsScriptObj = Flag(node, "AsScriptObj");

    m_dInit = node.GetChildDouble("TagIniticalvalue", 0.0);
    m_dMin = node.GetChildDouble("TagMinimizevalue", 0.0);
    m_dMax = node.GetChildDouble("TagMaximizevalue", 0.0);
    m_dLowLowValue = node.GetChildDouble("TagLowLowValue", 0.0);
    m_dLowValue = node.GetChildDouble("TagLowValue", 0.0);
    m_dHighValue = node.GetChildDouble("TagHighValue", 0.0);
    m_dHighHighValue = node.GetChildDouble("TagHighHighValue", 0.0);
    dCurValue = node.GetChildDouble("TagCurrentValue", 0.0);
}

// ---------------------------------------------------------------------------------------------

void CUserObj::WriteXml(CYJXml& xml) const
{
    xml.AddChildElement("UserObj");
    xml.AddChildTextNode("TagName", m_strName);
    xml.AddChildTextNode("TagDescription", m_strDescription);
    xml.AddChildTextNode("TagOther", m_strTrueName);
    xml.AddChildTextNode("TagUniqueID", Int(m_nType));
    xml.AddChildTextNode("TagWarning", Int(m_bUserFlag));
    xml.AddChildTextNode("TagWarningLowLow", Int(m_bCanLogin));
    xml.AddChildTextNode("TagWarningLow", Int(m_bCanExit));
    xml.AddChildTextNode("strConnnectDB", m_strPassword);
    xml.AddChildTextNode("strDBTag", GetAreaText());
    xml.PopElement();
}

void CUserObj::ReadXml(CYJXmlNode& node)
{
    m_strName = node.GetChildText("TagName", "");
    m_strDescription = node.GetChildText("TagDescription", "");
    m_strTrueName = node.GetChildText("TagOther", "");
    m_strPassword = node.GetChildText("strConnnectDB", "");
    m_nType = node.GetChildInt("TagUniqueID", 0);
    m_bUserFlag = Flag(node, "TagWarning");
    m_bCanLogin = Flag(node, "TagWarningLowLow");
    m_bCanExit = Flag(node, "TagWarningLow");
    SetAreaText(node.GetChildText("strDBTag", ""));
}

// ---------------------------------------------------------------------------------------------

void CKeyObj::WriteXml(CYJXml& xml) const
{
    xml.AddChildElement("KeyObj");
    xml.AddChildTextNode("AltKey", Int(AltKey));
    xml.AddChildTextNode("ShiftKey", Int(ShiftKey));
    xml.AddChildTextNode("CtrlKey", Int(CtrlKey));
    xml.AddChildTextNode("KeyPressed", Int(KeyPressed));
    xml.AddChildTextNode("KeyEventType", Int(KeyEventType));
    xml.AddChildTextNode("KeyScript", KeyScript);
    xml.AddChildTextNode("KeyExpression", KeyExpression);
    xml.PopElement();
}

void CKeyObj::ReadXml(CYJXmlNode& node)
{
    AltKey = Flag(node, "AltKey");
    ShiftKey = Flag(node, "ShiftKey");
    CtrlKey = Flag(node, "CtrlKey");
    KeyPressed = node.GetChildInt("KeyPressed", 0);
    KeyEventType = node.GetChildInt("KeyEventType", 0);
    KeyScript = node.GetChildText("KeyScript", "");
    KeyExpression = node.GetChildText("KeyExpression", "");
}

// ---------------------------------------------------------------------------------------------

void CConditionObj::WriteXml(CYJXml& xml) const
{
    xml.AddChildElement("ConditionObj");
    xml.AddChildTextNode("ConditionSaveType", Int(ConditionSaveType));
    xml.AddChildTextNode("ConditionType", Int(ConditionType));
    xml.AddChildTextNode("ConditionExpressionValue", ConditionExpressionValue);
    xml.AddChildTextNode("KeyScript", KeyScript);
    xml.AddChildTextNode("ConditionDescription", ConditionDescription);
    xml.PopElement();
}

void CConditionObj::ReadXml(CYJXmlNode& node)
{
    ConditionSaveType = node.GetChildInt("ConditionSaveType", 0);
    ConditionType = node.GetChildInt("ConditionType", 0);
    ConditionExpressionValue = node.GetChildText("ConditionExpressionValue", "");
    KeyScript = node.GetChildText("KeyScript", "");
    ConditionDescription = node.GetChildText("ConditionDescription", "");
}

// ---------------------------------------------------------------------------------------------

void CRecipeObj::WriteXml(CYJXml& xml) const
{
    xml.AddChildElement("RecipeObj");
    xml.AddChildTextNode("RecipeExpressionValue", RecipeExpressionValue);
    xml.AddChildTextNode("RecipeName", RecipeName);
    xml.AddChildTextNode("RecipeDescription", RecipeDescription);
    xml.PopElement();
}

void CRecipeObj::ReadXml(CYJXmlNode& node)
{
    RecipeExpressionValue = node.GetChildText("RecipeExpressionValue", "");
    RecipeName = node.GetChildText("RecipeName", "");
    RecipeDescription = node.GetChildText("RecipeDescription", "");
}

// ---------------------------------------------------------------------------------------------

void CScriptFileObj::WriteXml(CYJXml& xml) const
{
    xml.AddChildElement("ScriptFileObj");
    xml.AddChildTextNode("strFileName", strFileName);
    xml.AddChildTextNode("nFileType", Int(int(nFileType)));
    xml.AddChildTextNode("rcWndPosL", Int(rcWndPos.left));
    xml.AddChildTextNode("rcWndPosT", Int(rcWndPos.top));
    xml.AddChildTextNode("rcWndPosR", Int(rcWndPos.right));
    xml.AddChildTextNode("rcWndPosB", Int(rcWndPos.bottom));
    xml.AddChildTextNode("strCaption", strCaption);
    xml.PopElement();
}

void CScriptFileObj::ReadXml(CYJXmlNode& node)
{
    strFileName = node.GetChildText("strFileName", "");
    nFileType = DWORD(node.GetChildInt("nFileType", 0));
    rcWndPos.left = node.GetChildInt("rcWndPosL", 0);
    rcWndPos.top = node.GetChildInt("rcWndPosT", 0);
    rcWndPos.right = node.GetChildInt("rcWndPosR", 0);
    rcWndPos.bottom = node.GetChildInt("rcWndPosB", 0);
    strCaption = node.GetChildText("strCaption", "");
}
