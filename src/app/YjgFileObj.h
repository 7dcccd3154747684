#pragma once
// The project's record objects: variables (CParamObj), users (CUserObj), hot keys (CKeyObj),
// conditions (CConditionObj) and recipes (CRecipeObj). Each is a serializable class whose
// object record in the project file starts with the record's own version number; the
// records are laid out beside each Serialize in YjgFileObj.cpp. Their XML elements are
// written and read in YjgFileObjXml.cpp through the XML wrapper of YJXml.h.
#include "korvane/value/QZ_VALUE.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/CObject.h"
#include "platform/base/CString.h"
#include "platform/base/Types.h"

#include <cstdint>
#include <vector>

class CYJXml;
class CYJXmlNode;

// Kinds of variable (CParamObj::m_varType).
enum : int {
    PARAM_TYPE_DEVICE = 100,  // fed from a device, OPC, simulation or the data plug-in
    PARAM_TYPE_GLOBAL = 101,  // written by scripts
    PARAM_TYPE_SYSTEM = 102,  // date and time parts, screen size and the like
    PARAM_TYPE_HIDDEN = 103,  // left out of the query dialog's variable list
};

class CHMIDataBlock;

// What the refresh pass made of a variable's device fields (TCP, RTU, m_bOpc, DevName,
// DataType, DevAddr, scale and offset): the kind of reading, the block and byte it reads and
// the format's number, resolved once and again only when the channels or the variables change.
struct CDeviceBinding {
    enum Kind : std::uint8_t {
        Unresolved,
        Generated,   // neither bound to a block nor to OPC: the data plug-in's value
        External,    // values come from elsewhere (OPC callbacks), or no channels to read
        Bit,         // TCP: one bit of the referenced byte
        Word,        // RTU: the format's bytes from the referenced byte on, scaled
    };
    Kind kind = Unresolved;
    std::int8_t nFormat = -1;    // Word: the format's number; Bit: the bit number
    std::int32_t nIndex = 0;     // byte index into the block's image
    CHMIDataBlock* pBlock = nullptr;   // null: no such block, or an index or bit outside it
    // Word: the scale and offset as widened, and the singles they were widened from (a writer
    // that changes them has them widened again)
    float fScale = 1.0f;
    float fOffset = 0.0f;
    double dScale = 1.0;
    double dOffset = 0.0;
};

// ---------------------------------------------------------------------------------------------
// CParamObj: one project variable ("tag").
//
// The object never moves while the project is loaded: the expression parsers keep the address
// of dCurValue. Members keep the names of the project model and its declared order, except
// that what the refresh pass reads of every variable on every pass (the run-time binding,
// type, alarm limits, values) comes first, together: a pass over 100,000 variables then
// misses the cache about four times per variable instead of about seven.
class CParamObj : public CObject {
    DECLARE_SERIAL(CParamObj)
public:
    static constexpr int kRecordVersion = 19;

    CParamObj();
    ~CParamObj() override;

    // A new variable copying this one, except the id (0, so the workspace gives a new one
    // when it files the copy), the block binding (unresolved) and the run-time values
    // (raw bytes, previous value, OPC time stamp, last direct write).
    virtual CParamObj* Clone() const;

    void Serialize(CArchive& ar) override;

    void WriteXml(CYJXml& xml) const;
    void ReadXml(CYJXmlNode& node);

    // The double that expressions see, derived from a typed value: a bool gives 1.0 or 0.0,
    // a text is read with atof, int, float and double give their value, anything else 0.0.
    static double ValueToDouble(const QZ_VALUE& value);
    double GetValueAsDouble() const { return ValueToDouble(m_value); }

    BYTE* m_pBlockData = nullptr;
    BOOL m_bBlockResolved = 0;
    // Run-time: what the refresh pass made of the device fields (ResolveDeviceBinding in
    // DataEngine.cpp), and the value of the last alarm reported for the variable
    // (CQuillmarkApp::IsNewWarningValue).
    CDeviceBinding m_binding;
    BOOL m_bWarned = 0;
    double m_dLastWarned = 0.0;
    int m_varType = PARAM_TYPE_DEVICE;
    BOOL m_bWarning = 0;
    BOOL m_bWarningLowLow = 0;
    BOOL m_bWarningLow = 0;
    BOOL m_bWarningHigh = 0;
    BOOL m_bWarningHighHigh = 0;
    BOOL m_bSaveData = 0;
    double dCurValue = 0.0;
    double dPrevValue = 0.0;
    double m_dLowLowValue = 0.0;
    double m_dLowValue = 0.0;
    double m_dHighValue = 100.0;
    double m_dHighHighValue = 150.0;
    BYTE m_byRawData[4] = {};
    float m_fOffset = 0.0f;
    float m_fScale = 1.0f;
    // Run-time: 1 while the value is current, 0 for a device-bound variable whose last read
    // found no fresh data (its device has not answered, or has gone offline). The history keeps
    // it beside each sample, so that a value kept from before is not logged as a good one.
    int m_nQuality = 1;
    QZ_VALUE m_value;
    BOOL AsScriptObj = 0;
    CString strName;
    BOOL RecordEvent = 0;
    CString strDesc;
    CString strOther;
    int m_nUniqueID = 0;
    double m_dInit = 0.0;
    double m_dMin = 0.0;
    double m_dMax = 100.0;
    int m_bCycle = 0;
    int m_nEachCycle = 1;
    CString m_strConnnectDB = "localhost";
    int m_nSafetyZone = -1;
    int nCurZone = 0;
    GUID m_clsidOpcServer;
    CString m_strOpcNode;
    CString m_VarAddr;
    CString m_strOpcText1;
    CString m_strOpcItem;
    CString m_strOpcText2;
    DWORD m_hOpcClient = 0;
    FILETIME m_ftOpcTime;
    DWORD m_dwOpcUpdateRate = 0;
    CString DevName;
    double m_dWriteValue = 0.0;
    CString DataType;
    WORD RegAddr = 0;
    BYTE VarType = 0;
    BYTE DevAddr = 0;
    BOOL RTU = 0;
    CString m_strOpcSyncItem;
    BOOL m_bOpc = 0;
    BOOL TCP = 0;
    CString Ip;
    DWORD Port = 502;
    BYTE Crc = 0;
    CString TimeOut;
    BOOL LinkToDB = 0;
    int nAlarmGroup = 0;
    BOOL ExpTag = 1;
};

// ---------------------------------------------------------------------------------------------
// CUserObj: one operator account. The password is held and stored as plain text because the
// project file and the designer read it so; it is never logged or shown.
class CUserObj : public CObject {
    DECLARE_SERIAL(CUserObj)
public:
    static constexpr int kRecordVersion = 3;

    CUserObj();
    CUserObj(const CUserObj& other);
    CUserObj& operator=(const CUserObj& other);
    ~CUserObj() override;

    void Serialize(CArchive& ar) override;
    void WriteXml(CYJXml& xml) const;
    void ReadXml(CYJXmlNode& node);

    BOOL HasArea(int area) const;
    BOOL CanOpenPage(const CString& page) const;
    // The areas as "3,7,12" (empty for none).
    CString GetAreaText() const;
    // Replaces the areas by the numbers of a comma-separated text; empty pieces are skipped,
    // a piece that is not a number counts as area 0.
    void SetAreaText(const CString& text);

    CString m_strName;
    CString m_strTrueName;
    CString m_strPassword;
    CString m_strDescription;
    int m_nType = 0;
    BOOL m_bUserFlag = 1;
    BOOL m_bCanLogin = 1;
    BOOL m_bCanExit = 1;
    BOOL m_bLimitPages = 0;
    CString m_strPages;
    int m_nMaxLoginTries = 5;
    int m_nUserValue = 108000;
    std::vector<int> m_arrAreas;
};

// ---------------------------------------------------------------------------------------------
// CKeyObj: one hot key (F1..F12 with Alt, Shift and Ctrl), its assignment statements and an
// optional screen action.
class CKeyObj : public CObject {
    DECLARE_SERIAL(CKeyObj)
public:
    static constexpr int kRecordVersion = 7;

    CKeyObj();
    CKeyObj(const CKeyObj& other);
    CKeyObj& operator=(const CKeyObj& other);
    ~CKeyObj() override;

    void Serialize(CArchive& ar) override;
    void WriteXml(CYJXml& xml) const;
    void ReadXml(CYJXmlNode& node);

    BOOL AltKey = 0;
    BOOL ShiftKey = 0;
    BOOL CtrlKey = 0;
    int KeyPressed = 100;   // 0..11 for F1..F12; any other value never matches
    int KeyEventType = 1;   // screen action number + 1 (1: no action)
    CString KeyScript;      // the action's text argument
    CString KeyExpression;  // assignment statements run on the key
};

// ---------------------------------------------------------------------------------------------
// CConditionObj: an expression with the statements and the global script run while it holds.
class CConditionObj : public CObject {
    DECLARE_SERIAL(CConditionObj)
public:
    static constexpr int kRecordVersion = 1;

    CConditionObj();
    CConditionObj(const CConditionObj& other);
    CConditionObj& operator=(const CConditionObj& other);
    ~CConditionObj() override;

    virtual CConditionObj* Clone() const;
    void Serialize(CArchive& ar) override;
    void WriteXml(CYJXml& xml) const;
    void ReadXml(CYJXmlNode& node);

    int ConditionSaveType = -1;        // carried by the XML element only
    int ConditionType = 0;             // 0: holds at exactly 1.0; 1: at exactly 0.0
    CString ConditionExpressionValue;
    CString KeyScript;                 // global script handed to the screens
    CString ConditionDescription;      // assignment statements
};

// ---------------------------------------------------------------------------------------------
// CRecipeObj: a named set of assignment statements.
class CRecipeObj : public CObject {
    DECLARE_SERIAL(CRecipeObj)
public:
    static constexpr int kRecordVersion = 1;

    CRecipeObj();
    CRecipeObj(const CRecipeObj& other);
    CRecipeObj& operator=(const CRecipeObj& other);
    ~CRecipeObj() override;

    virtual CRecipeObj* Clone() const;
    void Serialize(CArchive& ar) override;
    void WriteXml(CYJXml& xml) const;
    void ReadXml(CYJXmlNode& node);

    CString RecipeName;
    CString RecipeExpressionValue;
    CString RecipeDescription;
};

// ---------------------------------------------------------------------------------------------
// Small text helpers of the project model. The model needs the diagram library's splitting
// and comparison helpers only in these forms, so it keeps its own instead of linking the
// drawing library.

// Splits at every occurrence of the separator; pieces are kept as they are (empty ones
// included), and an empty text gives no pieces.
std::vector<CString> SplitProjectText(const CString& text, const char* separator);
// Names of pages, recipes and script files compare byte for byte.
inline BOOL ProjectTextEq(const CString& a, const CString& b) { return a == b; }
