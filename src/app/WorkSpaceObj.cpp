// The project workspace and its project file.
//
// Project file: one archive stream (little-endian). int/flag = int32, colour = uint32,
// text = archive string, count = archive count (uint16, or 0xFFFF + uint32), object = archive
// object record (class reference + the object's own record, see YjgFileObj.cpp). "vN" is the
// first file version holding the field; an older file leaves the field at its reset value.
//
//   v1  version int (written 31), strPassword, strProjectName, strMainApp texts,
//       m_bWithShadow int, m_strName, m_strDemo, m_strCopy texts, crAppBackColor, crPageBk,
//       m_strAuthor, m_strDepartment, m_strEMail, m_strURL, m_strCompany, m_strCopyright texts,
//       m_lstOpenFiles (count + texts), m_nDefScreenWidth, m_nDefScreenHeight, m_bRulerVisible
//   v2  m_bCloseButton, m_bMinButton, m_bMaxButton, m_bHelpButton, m_bHasIcon, m_bTitleBar,
//       m_b3DBorder, m_nWindowWidth, m_nWindowHeight
//   v3  m_bWithFullScreen (older files: 0) | v4 m_bAlwaysOnTop | v5 m_bWithBasic | v6 m_bWithMenu
//   v1  variables: count + CParamObj objects
//   v7  hot keys: count + CKeyObj objects
//   v10 conditions: count + CConditionObj objects      (before the v8 fields)
//   v8  m_startUpScript, m_timerScript texts, m_nTimer int, m_exitScript text
//   v9  m_bCenterWindow, m_nWindowLeft, m_nWindowTop
//   v11 m_nLoop | v12 m_nTimerRefresh | v13 m_bWarnBar | v14 strExpOpen, strExpTimer1, strExpClose
//   v15 m_nBlink | v16 m_bSaveAlarm, m_bSaveData | v17 m_nBlinkSlow, m_nBlinkQuick
//   v18 m_bReuseOpenScreen
//       (the variable maps are rebuilt here; variables stored with id 0 get ids from 1000)
//   v19 users: count + CUserObj objects
//   v20 m_nHistoryPeriod | v21 WithScrollBar
//   v22 ZoneNames: int32 count + texts  (no names after this point: the 31 defaults)
//   v23 the diagram library's global integer (QZGlobalStreamValue)
//   v24 the Modbus master's record (no class reference)
//   v25 m_nModbusDataOrder | v26 m_strHostAddress text, m_nHostValue int
//   v28 m_nDesignScreenWidth, m_nDesignScreenHeight | v29 m_bWithPort | v31 m_bLoginAtStart
//   v27 the channel manager's record: int32 channel count + channel objects
//   v30 recipes: count + CRecipeObj objects
//
// Script-file entries, m_strDirectory, strPasswordOpen, bModified and the maps are not in
// the file. A reader never trusts a count: it must fit in the bytes that are left.
#include "app/WorkSpaceObj.h"
#include "platform/codepage/CodePage.h"
#include "platform/sys/PlayerSettings.h"

#include "devices/core/CHMIChannelManager.h"
#include "platform/archive/CFile.h"

#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <unordered_set>

IMPLEMENT_SERIAL(CWorkSpaceObj, CObject, 0)

CString GetDefaultProjectPassword()
{
    const QString site = playersettings::Text("project/default_password");
    return site.isEmpty() ? CString("qoyl") : FromQString(site);
}

int& QZGlobalStreamValue()
{
    static int value = 0;
    return value;
}

namespace {

CString LowerName(CString name)
{
    name.MakeLower();
    return name;
}

template <class T>
void DeleteAll(std::vector<T*>& list)
{
    std::vector<T*> doomed;
    doomed.swap(list);
    for (T* p : doomed)
        delete p;
}

template <class T>
BOOL EraseAndDelete(std::vector<T*>& list, T* item)
{
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end())
        return FALSE;
    list.erase(it);
    delete item;
    return TRUE;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Construction

CWorkSpaceObj::CWorkSpaceObj()
    : strPassword(GetDefaultProjectPassword()),
      strPasswordOpen(GetDefaultProjectPassword()),
      m_pChannelManager(new CHMIChannelManager)
{
}

CWorkSpaceObj::~CWorkSpaceObj()
{
    ClearContents();
    ZoneNames.clear();
    delete m_pChannelManager;
    m_pChannelManager = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Variables

std::uint64_t CWorkSpaceObj::NextParamVersion()
{
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

CParamObj* CWorkSpaceObj::FindParam(CString name) const
{
    auto it = m_mapNameToParam.find(LowerName(name));
    return it == m_mapNameToParam.end() ? nullptr : it->second;
}

CParamObj* CWorkSpaceObj::FindParamByID(const int& id) const
{
    for (CParamObj* p : m_objects)
        if (p->m_nUniqueID == id)
            return p;
    return nullptr;
}

CParamObj* CWorkSpaceObj::GetParamAt(const int& index) const
{
    if (index < 0 || size_t(index) >= m_objects.size())
        return nullptr;
    return m_objects[size_t(index)];
}

void CWorkSpaceObj::AddParam(CParamObj* param)
{
    if (!param)
        return;
    if (param->m_nUniqueID == 0)
        param->m_nUniqueID = NextFreeParamId();
    m_mapNameToParam[LowerName(param->strName)] = param;
    m_mapIdToParam[param->m_nUniqueID] = param;
    m_objects.push_back(param);
    m_nParamVersion = NextParamVersion();
    bModified = 1;
}

void CWorkSpaceObj::RemoveParam(CParamObj* param)
{
    auto it = std::find(m_objects.begin(), m_objects.end(), param);
    if (it == m_objects.end())
        return;
    m_objects.erase(it);
    // Only drop map entries that still point at this variable: a later duplicate may own them.
    auto byName = m_mapNameToParam.find(LowerName(param->strName));
    if (byName != m_mapNameToParam.end() && byName->second == param)
        m_mapNameToParam.erase(byName);
    auto byId = m_mapIdToParam.find(param->m_nUniqueID);
    if (byId != m_mapIdToParam.end() && byId->second == param)
        m_mapIdToParam.erase(byId);
    m_nParamVersion = NextParamVersion();
    delete param;
}

void CWorkSpaceObj::BuildParamMaps()
{
    m_mapNameToParam.clear();
    m_mapIdToParam.clear();
    m_mapNameToParam.reserve(m_objects.size());
    m_mapIdToParam.reserve(m_objects.size());
    for (CParamObj* p : m_objects) {
        if (p->m_nUniqueID == 0)
            p->m_nUniqueID = NextFreeParamId();
        m_mapNameToParam[LowerName(p->strName)] = p;
        m_mapIdToParam[p->m_nUniqueID] = p;
    }
    m_nParamVersion = NextParamVersion();
}

BOOL CWorkSpaceObj::IsParamIdUsed(int id) const { return m_mapIdToParam.count(id) != 0; }

int CParamIdMap::NextFree() const
{
    int id = m_nFloor;
    while (m_map.count(id))
        ++id;
    m_nFloor = id;
    return id;
}

int CWorkSpaceObj::NextFreeParamId() const { return m_mapIdToParam.NextFree(); }

void CWorkSpaceObj::ClearParams()
{
    m_mapNameToParam.clear();
    m_mapIdToParam.clear();
    DeleteAll(m_objects);
    m_nParamVersion = NextParamVersion();
}

// ---------------------------------------------------------------------------------------------
// Users

void CWorkSpaceObj::AddUser(CUserObj* user)
{
    if (!user)
        return;
    m_Users.push_back(user);
    bModified = 1;
}

void CWorkSpaceObj::DeleteUser(CUserObj* user) { EraseAndDelete(m_Users, user); }

CUserObj* CWorkSpaceObj::FindUser(CString name) const
{
    name.Trim();
    if (name.IsEmpty())
        return nullptr;
    name.MakeUpper();
    for (CUserObj* u : m_Users) {
        CString candidate = u->m_strName;
        candidate.MakeUpper();
        if (ProjectTextEq(candidate, name))
            return u;
    }
    return nullptr;
}

CUserObj* CWorkSpaceObj::FindUserByType(const int& type) const
{
    for (CUserObj* u : m_Users)
        if (u->m_nType == type)
            return u;
    return nullptr;
}

CString CWorkSpaceObj::GetAllUserNames() const
{
    CString names;
    for (size_t i = 0; i < m_Users.size(); ++i) {
        if (i)
            names += "\r\n";
        names += m_Users[i]->m_strName;
    }
    return names;
}

void CWorkSpaceObj::ClearUsers() { DeleteAll(m_Users); }

// ---------------------------------------------------------------------------------------------
// Hot keys, conditions, script files, recipes

void CWorkSpaceObj::AddKey(CKeyObj* key)
{
    if (!key)
        return;
    m_Keys.push_back(key);
    bModified = 1;
}

void CWorkSpaceObj::AddCondition(CConditionObj* condition)
{
    if (!condition)
        return;
    m_Conditions.push_back(condition);
    bModified = 1;
}

void CWorkSpaceObj::AddScriptFile(CScriptFileObj* file)
{
    if (!file)
        return;
    m_ScriptFiles.push_back(file);
    bModified = 1;
}

void CWorkSpaceObj::DeleteKey(CKeyObj* key) { EraseAndDelete(m_Keys, key); }
void CWorkSpaceObj::DeleteCondition(CConditionObj* condition) { EraseAndDelete(m_Conditions, condition); }
void CWorkSpaceObj::DeleteScriptFile(CScriptFileObj* file) { EraseAndDelete(m_ScriptFiles, file); }

CKeyObj* CWorkSpaceObj::FindKeyByCode(int code) const
{
    for (CKeyObj* k : m_Keys)
        if (k->KeyPressed == code)
            return k;
    return nullptr;
}

CConditionObj* CWorkSpaceObj::FindConditionByType(int type) const
{
    for (CConditionObj* c : m_Conditions)
        if (c->ConditionType == type)
            return c;
    return nullptr;
}

CScriptFileObj* CWorkSpaceObj::FindScriptFile(CString name) const
{
    name.MakeLower();
    for (CScriptFileObj* f : m_ScriptFiles)
        if (ProjectTextEq(LowerName(f->strFileName), name))
            return f;
    return nullptr;
}

void CWorkSpaceObj::ClearKeys() { DeleteAll(m_Keys); }
void CWorkSpaceObj::ClearConditions() { DeleteAll(m_Conditions); }
void CWorkSpaceObj::ClearScriptFiles() { DeleteAll(m_ScriptFiles); }

void CWorkSpaceObj::AddRecipe(CRecipeObj* recipe)
{
    if (!recipe)
        return;
    m_Recipes.push_back(recipe);
    bModified = 1;
}

void CWorkSpaceObj::RemoveRecipe(CRecipeObj* recipe) { EraseAndDelete(m_Recipes, recipe); }

CRecipeObj* CWorkSpaceObj::FindRecipe(const CString& name) const
{
    for (CRecipeObj* r : m_Recipes)
        if (ProjectTextEq(r->RecipeName, name))
            return r;
    return nullptr;
}

void CWorkSpaceObj::ClearRecipes() { DeleteAll(m_Recipes); }

// ---------------------------------------------------------------------------------------------
// Zones, settings

void CWorkSpaceObj::SetDefaultZoneNames()
{
    ZoneNames.assign(31, CString("Zone"));
}

void CWorkSpaceObj::SetZoneName(const int& index, const CString& name)
{
    if (index >= 0 && size_t(index) < ZoneNames.size())
        ZoneNames[size_t(index)] = name;
}

void CWorkSpaceObj::ResetSettings()
{
    bModified = 0;
    m_strName.Empty();
    m_strDemo.Empty();
    m_strCopy.Empty();
    strPassword = GetDefaultProjectPassword();
    strPasswordOpen = GetDefaultProjectPassword();
    crAppBackColor = 0xD9D9D9;
    m_strAuthor = "Your Name";
    m_strDepartment.Empty();
    m_strEMail.Empty();
    m_strURL.Empty();
    m_strCompany = "You Company";
    m_strCopyright = "Copyright ?2000.";
    m_nDefScreenWidth = 800;
    m_nDefScreenHeight = 500;
    m_bRulerVisible = 1;
    m_bWithShadow = 0;
    crPageBk = kDefaultPageColor;
    m_bWithBasic = 1;
    m_bWarnBar = 1;
    m_nLoop = 50;
    m_bCloseButton = 0;
    m_bMinButton = 0;
    m_bMaxButton = 0;
    m_bHelpButton = 0;
    m_bHasIcon = 1;
    m_bTitleBar = 0;
    m_b3DBorder = 1;
    m_nWindowWidth = 800;
    m_nWindowHeight = 500;
    m_bWithMenu = 1;
    m_bWithFullScreen = 0;
    m_bAlwaysOnTop = 0;
    m_nTimerRefresh = 1000;
    m_startUpScript.Empty();
    m_timerScript.Empty();
    m_nTimer = 1000;
    m_exitScript.Empty();
    m_bCenterWindow = 0;
    m_nWindowLeft = 0;
    m_nWindowTop = 0;
    strExpOpen.Empty();
    strExpTimer1.Empty();
    strExpClose.Empty();
    m_nBlink = 500;
    m_nBlinkSlow = 1000;
    m_nBlinkQuick = 200;
    m_bSaveAlarm = 1;
    m_bSaveData = 1;
    m_bReuseOpenScreen = 1;
    m_nHistoryPeriod = 1;
    WithScrollBar = 0;
    m_nModbusDataOrder = 0;
    m_strHostAddress = "127.0.0.1";
    m_nHostValue = 2006;
    ClearRecipes();
}

void CWorkSpaceObj::ClearContents()
{
    ClearParams();
    ClearScriptFiles();
    ClearKeys();
    ClearConditions();
    ResetSettings();
    ClearUsers();
}

void CWorkSpaceObj::PollDevices()
{
    if (m_pChannelManager)
        m_pChannelManager->PollAll();
    // The variables' device read comes with the run-time data engine.
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    m_nLastPollMinute = local.tm_hour * 60 + local.tm_min;
}

CParamObj* CWorkSpaceObj::FindOpcParamByName(const CParamList& opcParams, const CString& name)
{
    for (CParamObj* p : opcParams)
        if (p->strName.CompareNoCase(name) == 0)
            return p;
    return nullptr;
}

CParamObj* CWorkSpaceObj::FindOpcParamByHandle(const CParamList& opcParams, int handle)
{
    for (CParamObj* p : opcParams)
        if (p->m_hOpcClient == DWORD(handle))
            return p;
    return nullptr;
}

CString CWorkSpaceObj::GetTagCsvPath(const CString& projectPath) const
{
    int cut = std::max(projectPath.ReverseFind('\\'), projectPath.ReverseFind('/'));
    CString folder = cut >= 0 ? projectPath.Left(cut + 1) : CString();
    CString stem = strProjectName.GetLength() > 4 ? strProjectName.Left(strProjectName.GetLength() - 4) : CString();
    return folder + stem + "tag.csv";
}

// ---------------------------------------------------------------------------------------------
// Project file

namespace {

// Objects read by one load: a back reference inside an owning list would hand one object to
// the list twice.
using SeenObjects = std::unordered_set<const CObject*>;

// The smallest stored size of one element, for checking a count against the bytes left.
constexpr ULONGLONG kMinObjectRecord = 2;  // a class or object tag
constexpr ULONGLONG kMinText = 1;          // a length byte

void CheckCount(CArchive& ar, ULONGLONG at, ULONGLONG count, ULONGLONG minSize, const char* what)
{
    if (count > ar.GetRemaining() / minSize) {
        std::string detail = "a count of " + std::to_string(count) + " " + what +
                             " that fits in the " + std::to_string(ar.GetRemaining()) +
                             " bytes left";
        ar.ThrowError(CArchiveException::endOfFile, at, detail);
    }
}

template <class T>
void ReadObjectList(CArchive& ar, std::vector<T*>& list, const CRuntimeClass* cls, SeenObjects& seen,
                    const char* what)
{
    const ULONGLONG at = ar.GetPosition();
    const DWORD_PTR count = ar.ReadCount();
    CheckCount(ar, at, count, kMinObjectRecord, what);
    seen.reserve(seen.size() + std::min<size_t>(count, 1 << 16));
    for (DWORD_PTR i = 0; i < count; ++i) {
        const ULONGLONG objectAt = ar.GetPosition();
        CObject* object = ar.ReadObject(cls);
        if (!object)
            ar.ThrowError(CArchiveException::badIndex, objectAt,
                          std::string("a ") + cls->m_lpszClassName + " object, found a null reference");
        if (!object->IsKindOf(cls))
            ar.ThrowError(CArchiveException::badClass, objectAt,
                          std::string("a ") + cls->m_lpszClassName + " object, found a " +
                              object->GetRuntimeClass()->m_lpszClassName);
        if (!seen.insert(object).second)
            ar.ThrowError(CArchiveException::badIndex, objectAt,
                          std::string("a new ") + cls->m_lpszClassName +
                              " object, found a reference to one read before");
        list.push_back(static_cast<T*>(object));
    }
}

template <class T>
void WriteObjectList(CArchive& ar, const std::vector<T*>& list)
{
    ar.WriteCount(list.size());
    for (const T* p : list)
        ar.WriteObject(p);
}

}  // namespace

void CWorkSpaceObj::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        SerializeStore(ar);
    else
        SerializeLoad(ar);
}

void CWorkSpaceObj::SerializeStore(CArchive& ar)
{
    ar << int(kFileVersion);
    ar << strPassword << strProjectName << strMainApp;
    ar << m_bWithShadow;
    ar << m_strName << m_strDemo << m_strCopy;
    ar << crAppBackColor << crPageBk;
    ar << m_strAuthor << m_strDepartment << m_strEMail << m_strURL << m_strCompany << m_strCopyright;
    ar.WriteCount(m_lstOpenFiles.size());
    for (const CString& s : m_lstOpenFiles)
        ar << s;
    ar << m_nDefScreenWidth << m_nDefScreenHeight << m_bRulerVisible;
    ar << m_bCloseButton << m_bMinButton << m_bMaxButton << m_bHelpButton << m_bHasIcon
       << m_bTitleBar << m_b3DBorder << m_nWindowWidth << m_nWindowHeight;
    ar << m_bWithFullScreen;
    ar << m_bAlwaysOnTop;
    ar << m_bWithBasic;
    ar << m_bWithMenu;
    WriteObjectList(ar, m_objects);
    WriteObjectList(ar, m_Keys);
    WriteObjectList(ar, m_Conditions);
    ar << m_startUpScript << m_timerScript;
    ar << m_nTimer;
    ar << m_exitScript;
    ar << m_bCenterWindow << m_nWindowLeft << m_nWindowTop;
    ar << m_nLoop;
    ar << m_nTimerRefresh;
    ar << m_bWarnBar;
    ar << strExpOpen << strExpTimer1 << strExpClose;
    ar << m_nBlink;
    ar << m_bSaveAlarm << m_bSaveData;
    ar << m_nBlinkSlow << m_nBlinkQuick;
    ar << m_bReuseOpenScreen;
    WriteObjectList(ar, m_Users);
    ar << m_nHistoryPeriod;
    ar << WithScrollBar;
    ar << int(ZoneNames.size());
    for (const CString& s : ZoneNames)
        ar << s;
    ar << QZGlobalStreamValue();
    m_LocalModbus.Serialize(ar);
    ar << m_nModbusDataOrder;
    ar << m_strHostAddress << m_nHostValue;
    ar << m_nDesignScreenWidth << m_nDesignScreenHeight;
    ar << m_bWithPort;
    ar << m_bLoginAtStart;
    m_pChannelManager->Serialize(ar);
    WriteObjectList(ar, m_Recipes);
}

void CWorkSpaceObj::SerializeLoad(CArchive& ar)
{
    ClearContents();
    // Reading appends to nothing: a reload must not add the open files a second time.
    m_lstOpenFiles.clear();
    SeenObjects seen;

    const ULONGLONG versionAt = ar.GetPosition();
    int v = 0;
    ar >> v;
    if (v < 1)
        ar.ThrowError(CArchiveException::badSchema, versionAt,
                      "a project file version of 1 or more, found " + std::to_string(v));
    m_nLoadedVersion = v;

    ar >> strPassword >> strProjectName >> strMainApp;
    ar >> m_bWithShadow;
    ar >> m_strName >> m_strDemo >> m_strCopy;
    ar >> crAppBackColor >> crPageBk;
    ar >> m_strAuthor >> m_strDepartment >> m_strEMail >> m_strURL >> m_strCompany >> m_strCopyright;
    {
        const ULONGLONG at = ar.GetPosition();
        const DWORD_PTR count = ar.ReadCount();
        CheckCount(ar, at, count, kMinText, "open-file names");
        for (DWORD_PTR i = 0; i < count; ++i) {
            CString s;
            ar >> s;
            m_lstOpenFiles.push_back(s);
        }
    }
    ar >> m_nDefScreenWidth >> m_nDefScreenHeight >> m_bRulerVisible;
    if (v >= 2)
        ar >> m_bCloseButton >> m_bMinButton >> m_bMaxButton >> m_bHelpButton >> m_bHasIcon >>
            m_bTitleBar >> m_b3DBorder >> m_nWindowWidth >> m_nWindowHeight;
    if (v >= 3)
        ar >> m_bWithFullScreen;
    else
        m_bWithFullScreen = 0;
    if (v >= 4)
        ar >> m_bAlwaysOnTop;
    if (v >= 5)
        ar >> m_bWithBasic;
    if (v >= 6)
        ar >> m_bWithMenu;
    ReadObjectList(ar, m_objects, RUNTIME_CLASS(CParamObj), seen, "variables");
    if (v >= 7)
        ReadObjectList(ar, m_Keys, RUNTIME_CLASS(CKeyObj), seen, "hot keys");
    if (v >= 10)
        ReadObjectList(ar, m_Conditions, RUNTIME_CLASS(CConditionObj), seen, "conditions");
    if (v >= 8) {
        ar >> m_startUpScript >> m_timerScript;
        ar >> m_nTimer;
        ar >> m_exitScript;
    }
    if (v >= 9)
        ar >> m_bCenterWindow >> m_nWindowLeft >> m_nWindowTop;
    if (v >= 11)
        ar >> m_nLoop;
    if (v >= 12)
        ar >> m_nTimerRefresh;
    if (v >= 13)
        ar >> m_bWarnBar;
    if (v >= 14)
        ar >> strExpOpen >> strExpTimer1 >> strExpClose;
    if (v >= 15)
        ar >> m_nBlink;
    if (v >= 16)
        ar >> m_bSaveAlarm >> m_bSaveData;
    if (v >= 17)
        ar >> m_nBlinkSlow >> m_nBlinkQuick;
    if (v >= 18)
        ar >> m_bReuseOpenScreen;
    BuildParamMaps();
    if (v >= 19)
        ReadObjectList(ar, m_Users, RUNTIME_CLASS(CUserObj), seen, "users");
    if (v >= 20)
        ar >> m_nHistoryPeriod;
    if (v >= 21)
        ar >> WithScrollBar;
    if (v >= 22) {
        ZoneNames.clear();
        const ULONGLONG at = ar.GetPosition();
        int count = 0;
        ar >> count;
        if (count < 0)
            ar.ThrowError(CArchiveException::badIndex, at,
                          "a zone-name count of 0 or more, found " + std::to_string(count));
        CheckCount(ar, at, ULONGLONG(count), kMinText, "zone names");
        for (int i = 0; i < count; ++i) {
            CString s;
            ar >> s;
            ZoneNames.push_back(s);
        }
    }
    if (ZoneNames.empty())
        SetDefaultZoneNames();
    if (v >= 23)
        ar >> m_nStreamValue;
    if (v >= 24)
        m_LocalModbus.Serialize(ar);
    if (v >= 25)
        ar >> m_nModbusDataOrder;
    if (v >= 26)
        ar >> m_strHostAddress >> m_nHostValue;
    if (v >= 28)
        ar >> m_nDesignScreenWidth >> m_nDesignScreenHeight;
    if (v >= 29)
        ar >> m_bWithPort;
    if (v >= 31)
        ar >> m_bLoginAtStart;
    if (v >= 27)
        m_pChannelManager->Serialize(ar);
    if (v >= 30)
        ReadObjectList(ar, m_Recipes, RUNTIME_CLASS(CRecipeObj), seen, "recipes");
    // Serialize itself loads in place, as the framework's callers expect; applying the
    // library's global is left to the loads that succeed (LoadFromArchive).
}

void CWorkSpaceObj::TakeContentFrom(CWorkSpaceObj& other)
{
    const int v = other.m_nLoadedVersion;
    // Everything the clearing sequence empties or resets, and every field the file carried.
    std::swap(m_mapNameToParam, other.m_mapNameToParam);
    std::swap(m_mapIdToParam, other.m_mapIdToParam);
    std::swap(m_objects, other.m_objects);
    std::swap(ZoneNames, other.ZoneNames);
    std::swap(m_Users, other.m_Users);
    std::swap(m_Keys, other.m_Keys);
    std::swap(m_Conditions, other.m_Conditions);
    std::swap(m_ScriptFiles, other.m_ScriptFiles);
    std::swap(m_Recipes, other.m_Recipes);
    std::swap(m_lstOpenFiles, other.m_lstOpenFiles);
    bModified = other.bModified;
    strProjectName = other.strProjectName;
    strMainApp = other.strMainApp;
    m_strName = other.m_strName;
    m_strDemo = other.m_strDemo;
    m_strCopy = other.m_strCopy;
    strPassword = other.strPassword;
    strPasswordOpen = other.strPasswordOpen;
    crAppBackColor = other.crAppBackColor;
    m_strAuthor = other.m_strAuthor;
    m_strDepartment = other.m_strDepartment;
    m_strEMail = other.m_strEMail;
    m_strURL = other.m_strURL;
    m_strCompany = other.m_strCompany;
    m_strCopyright = other.m_strCopyright;
    m_nDefScreenWidth = other.m_nDefScreenWidth;
    m_nDefScreenHeight = other.m_nDefScreenHeight;
    m_bRulerVisible = other.m_bRulerVisible;
    m_bWithShadow = other.m_bWithShadow;
    crPageBk = other.crPageBk;
    m_bWithBasic = other.m_bWithBasic;
    m_bWarnBar = other.m_bWarnBar;
    m_nLoop = other.m_nLoop;
    m_bCloseButton = other.m_bCloseButton;
    m_bMinButton = other.m_bMinButton;
    m_bMaxButton = other.m_bMaxButton;
    m_bHelpButton = other.m_bHelpButton;
    m_bHasIcon = other.m_bHasIcon;
    m_bTitleBar = other.m_bTitleBar;
    m_b3DBorder = other.m_b3DBorder;
    m_nWindowWidth = other.m_nWindowWidth;
    m_nWindowHeight = other.m_nWindowHeight;
    m_bWithMenu = other.m_bWithMenu;
    m_bWithFullScreen = other.m_bWithFullScreen;
    m_bAlwaysOnTop = other.m_bAlwaysOnTop;
    m_nTimerRefresh = other.m_nTimerRefresh;
    m_startUpScript = other.m_startUpScript;
    m_timerScript = other.m_timerScript;
    m_nTimer = other.m_nTimer;
    m_exitScript = other.m_exitScript;
    m_bCenterWindow = other.m_bCenterWindow;
    m_nWindowLeft = other.m_nWindowLeft;
    m_nWindowTop = other.m_nWindowTop;
    strExpOpen = other.strExpOpen;
    strExpTimer1 = other.strExpTimer1;
    strExpClose = other.strExpClose;
    m_nBlink = other.m_nBlink;
    m_nBlinkSlow = other.m_nBlinkSlow;
    m_nBlinkQuick = other.m_nBlinkQuick;
    m_bSaveAlarm = other.m_bSaveAlarm;
    m_bSaveData = other.m_bSaveData;
    m_bReuseOpenScreen = other.m_bReuseOpenScreen;
    m_nHistoryPeriod = other.m_nHistoryPeriod;
    WithScrollBar = other.WithScrollBar;
    m_nModbusDataOrder = other.m_nModbusDataOrder;
    m_strHostAddress = other.m_strHostAddress;
    m_nHostValue = other.m_nHostValue;
    // Members outside the reset that only newer files carry keep their values otherwise.
    if (v >= 23)
        QZGlobalStreamValue() = other.m_nStreamValue;
    if (v >= 24) {
        // The master holds a port and a lock; its settings travel through its own record.
        CMemFile buffer;
        {
            CArchive out(&buffer, CArchive::store);
            other.m_LocalModbus.Serialize(out);
            out.Close();
        }
        buffer.SeekToBegin();
        CArchive in(&buffer, CArchive::load);
        m_LocalModbus.Serialize(in);
        in.Close();
    }
    if (v >= 27)
        std::swap(m_pChannelManager, other.m_pChannelManager);
    if (v >= 28) {
        m_nDesignScreenWidth = other.m_nDesignScreenWidth;
        m_nDesignScreenHeight = other.m_nDesignScreenHeight;
    }
    if (v >= 29)
        m_bWithPort = other.m_bWithPort;
    if (v >= 31)
        m_bLoginAtStart = other.m_bLoginAtStart;
    m_nLoadedVersion = v;
}

BOOL CWorkSpaceObj::LoadFromArchive(CArchive& ar, const CString& name)
{
    m_strLastFileError.Empty();
    try {
        auto fresh = std::make_unique<CWorkSpaceObj>();
        fresh->Serialize(ar);
        ar.Close();
        TakeContentFrom(*fresh);
    } catch (const CException& e) {
        ar.Abort();
        m_strLastFileError = e.what();
        if (m_strLastFileError.Find(name.GetString()) < 0)
            m_strLastFileError = name + ": " + m_strLastFileError;
        return FALSE;
    } catch (const std::bad_alloc&) {
        ar.Abort();
        m_strLastFileError = name + ": out of memory while loading";
        return FALSE;
    } catch (const std::exception& e) {
        ar.Abort();
        m_strLastFileError = name + ": " + e.what();
        return FALSE;
    }
    if (m_pChannelManager)
        m_pChannelManager->ResetAllDevices();
    return TRUE;
}

BOOL CWorkSpaceObj::OpenDocument(const CString& path)
{
    m_strLastFileError.Empty();
    CFile file;
    CFileException error;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite, &error)) {
        m_strLastFileError = error.what();
        return FALSE;
    }
    try {
        if (file.GetLength() == 0) {
            m_strLastFileError = path + ": offset 0: the file is empty, expected a project file";
            return FALSE;
        }
        CArchive ar(&file, CArchive::load, 4096);
        ar.m_strFileName = path;
        return LoadFromArchive(ar, path);
    } catch (const std::exception& e) {
        m_strLastFileError = e.what();
        return FALSE;
    }
}

BOOL CWorkSpaceObj::OpenFromMemory(const BYTE* data, size_t size, const CString& name)
{
    m_strLastFileError.Empty();
    if (size == 0) {
        m_strLastFileError = name + ": offset 0: no bytes, expected a project file";
        return FALSE;
    }
    if (size > 0xFFFFFFFFu) {
        m_strLastFileError = name + ": too large for a project file";
        return FALSE;
    }
    CMemFile file(data, UINT(size));
    CArchive ar(&file, CArchive::load, 4096);
    ar.m_strFileName = name;
    return LoadFromArchive(ar, name);
}

std::vector<BYTE> CWorkSpaceObj::SaveToMemory()
{
    CMemFile file(64 * 1024);
    CArchive ar(&file, CArchive::store, 64 * 1024);
    Serialize(ar);
    ar.Close();
    return file.Detach();
}

BOOL CWorkSpaceObj::SaveDocument(const CString& path)
{
    m_strLastFileError.Empty();
    // The tag table is written beside the project under a temporary name while the project
    // file is made, and takes its place only when the project file was saved: a large
    // project's table costs as much as the archive, and a failed save leaves both old files.
    // Both writers only read the workspace.
    const CString csvPath = GetTagCsvPath(path);
    static std::atomic<unsigned> s_nSaveCount{0};
    CString csvTemp;
    csvTemp.Format("%s.~%ld-%u", csvPath.GetString(), long(::getpid()), s_nSaveCount.fetch_add(1));
    BOOL csvWritten = FALSE;
    auto writeCsv = [this, &csvTemp, &csvWritten] {
        try {
            csvWritten = WriteTagCsv(csvTemp);
        } catch (...) {
            csvWritten = FALSE;
        }
    };
    std::thread csvWriter;
    try {
        csvWriter = std::thread(writeCsv);
    } catch (const std::system_error&) {
        // No thread to be had: the table is written after the project instead.
    }
    auto finishCsv = [&] {
        if (csvWriter.joinable())
            csvWriter.join();
        else
            writeCsv();
    };
    auto discardCsv = [&] {
        if (csvWriter.joinable())
            csvWriter.join();
        std::remove(csvTemp.GetString());
    };

    std::vector<BYTE> bytes;
    try {
        bytes = SaveToMemory();
    } catch (const std::exception& e) {
        discardCsv();
        m_strLastFileError = path + ": " + e.what();
        return FALSE;
    }
    CMirrorFile file;
    CFileException error;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive, &error)) {
        discardCsv();
        m_strLastFileError = error.what();
        return FALSE;
    }
    try {
        size_t done = 0;
        while (done < bytes.size()) {
            const UINT chunk = UINT(std::min<size_t>(bytes.size() - done, 1u << 30));
            file.Write(bytes.data() + done, chunk);
            done += chunk;
        }
        file.Close();
    } catch (const std::exception& e) {
        file.Abort();
        discardCsv();
        m_strLastFileError = e.what();
        return FALSE;
    }
    // The table's result does not change the save's.
    finishCsv();
    if (!csvWritten || std::rename(csvTemp.GetString(), csvPath.GetString()) != 0)
        std::remove(csvTemp.GetString());
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Files and failure reports

CFile* CWorkSpaceObj::GetFile(const CString& path, UINT nOpenFlags, CFileException* pError)
{
    auto file = std::make_unique<CMirrorFile>();
    CFileException local;
    if (!file->Open(path, nOpenFlags, pError ? pError : &local))
        return nullptr;
    return file.release();
}

void CWorkSpaceObj::ReleaseFile(CFile* pFile, BOOL bAbort)
{
    if (!pFile)
        return;
    if (bAbort) {
        pFile->Abort();
    } else {
        try {
            pFile->Close();
        } catch (...) {
            pFile->Abort();
            delete pFile;
            throw;
        }
    }
    delete pFile;
}

namespace {

void StandardErrorSink(const CString& text) { qWarning("%s", text.GetString()); }

std::atomic<void (*)(const CString&)> g_reportSink{StandardErrorSink};

}  // namespace

const char* SaveLoadPromptText(UINT nIDP)
{
    switch (nIDP) {
    case QM_IDP_FAILED_TO_OPEN_DOC: return "Failed to open the document %1.";
    case QM_IDP_FAILED_TO_SAVE_DOC: return "Failed to save the document %1.";
    case QM_IDP_FAILED_INVALID_FORMAT: return "%1\nThe file is not in the expected format.";
    case QM_IDP_FAILED_INVALID_PATH: return "%1\nThe file cannot be found.\nCheck the path and the file name.";
    case QM_IDP_FAILED_ACCESS_READ: return "%1 cannot be read: access is denied or another program holds it.";
    case QM_IDP_FAILED_ACCESS_WRITE: return "%1 cannot be written: it is read-only or another program holds it.";
    case QM_IDP_FAILED_DISK_FULL: return "%1 cannot be written: the disk is full.";
    default: return "%1";
    }
}

CString SaveLoadExceptionText(const CString& path, const CException* e, BOOL bSaving, UINT nIDPDefault)
{
    if (dynamic_cast<const CUserException*>(e))
        return CString();
    UINT nIDP = nIDPDefault;
    CString text;
    if (const auto* ae = dynamic_cast<const CArchiveException*>(e)) {
        switch (ae->m_cause) {
        case CArchiveException::endOfFile:
        case CArchiveException::badIndex:
        case CArchiveException::badClass:
        case CArchiveException::badSchema:
            nIDP = QM_IDP_FAILED_INVALID_FORMAT;
            break;
        default:
            break;
        }
    } else if (const auto* fe = dynamic_cast<const CFileException*>(e)) {
        if (!fe->GetErrorMessage(text)) {
            switch (fe->m_cause) {
            case CFileException::fileNotFound:
            case CFileException::badPath:
                nIDP = QM_IDP_FAILED_INVALID_PATH;
                break;
            case CFileException::accessDenied:
                nIDP = bSaving ? QM_IDP_FAILED_ACCESS_WRITE : QM_IDP_FAILED_ACCESS_READ;
                break;
            case CFileException::diskFull:
                nIDP = QM_IDP_FAILED_DISK_FULL;
                break;
            default:
                break;
            }
        } else {
            const CString file = fe->m_strFileName.IsEmpty() ? path : fe->m_strFileName;
            text = file + ": " + text;
        }
    }
    if (text.IsEmpty()) {
        text = SaveLoadPromptText(nIDP);
        text.Replace("%1", path.Left(259).GetString());
    }
    return text;
}

void SetSaveLoadReportSink(void (*sink)(const CString& text))
{
    g_reportSink.store(sink ? sink : StandardErrorSink);
}

void CWorkSpaceObj::ReportSaveLoadException(const CString& path, const CException* e, BOOL bSaving,
                                            UINT nIDPDefault)
{
    const CString text = SaveLoadExceptionText(path, e, bSaving, nIDPDefault);
    if (text.IsEmpty())
        return;
    long osError = 0;
    if (const auto* fe = dynamic_cast<const CFileException*>(e))
        osError = fe->m_lOsError;
    qWarning("Reporting file I/O exception on Save/Load with lOsError = $%lX.", osError);
    g_reportSink.load()(text);
}
