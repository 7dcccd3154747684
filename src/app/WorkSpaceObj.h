#pragma once
// CWorkSpaceObj: the loaded project. It owns the variables, users, hot keys, conditions,
// recipes, script-file entries, zone names, the device configuration and the embedded serial
// Modbus master, and keeps the run-time settings of the project. Its archive form (the
// project file) is laid out at the top of WorkSpaceObj.cpp.
//
// Where the operations live:
//   WorkSpaceObj.cpp   model operations, project file load and save
//   WorkSpaceXml.cpp   project and recipe XML (SaveXmlFile, LoadXmlFile, ExportRecipes,
//                      ImportRecipes, WriteXml, ReadXml, the ";" list helpers)
//   TagCsv.cpp         the tag table (WriteTagCsv, ReadTagCsv)
#include "app/ScriptFileObj.h"
#include "app/YjgFileObj.h"
#include "devices/modbus/CHMILocalModbus.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/CObject.h"
#include "platform/base/CString.h"
#include "platform/base/Types.h"

#include <cstdint>
#include <list>
#include <unordered_map>
#include <vector>

class CHMIChannelManager;
class CYJXml;
class CYJXmlNode;

using CParamList = std::vector<CParamObj*>;
using CUserList = std::vector<CUserObj*>;
using CKeyList = std::vector<CKeyObj*>;
using CConditionList = std::vector<CConditionObj*>;
using CScriptFileList = std::vector<CScriptFileObj*>;
using CRecipeList = std::vector<CRecipeObj*>;
using CStringList = std::vector<CString>;
using CStringArray = std::vector<CString>;

// The workspace's map from variable id to variable. Besides the map it keeps a floor below
// which every id from 1000 up is taken, so that giving fresh ids to n variables costs n
// look-ups, not n squared; erasing or clearing lowers the floor again.
class CParamIdMap {
public:
    using Map = std::unordered_map<int, CParamObj*>;
    using iterator = Map::iterator;
    using const_iterator = Map::const_iterator;

    CParamObj*& operator[](int id) { return m_map[id]; }
    CParamObj* const& at(int id) const { return m_map.at(id); }
    size_t count(int id) const { return m_map.count(id); }
    iterator find(int id) { return m_map.find(id); }
    const_iterator find(int id) const { return m_map.find(id); }
    iterator begin() { return m_map.begin(); }
    iterator end() { return m_map.end(); }
    const_iterator begin() const { return m_map.begin(); }
    const_iterator end() const { return m_map.end(); }
    size_t size() const { return m_map.size(); }
    bool empty() const { return m_map.empty(); }
    void reserve(size_t n) { m_map.reserve(n); }
    size_t erase(int id)
    {
        Lower(id);
        return m_map.erase(id);
    }
    iterator erase(const_iterator it)
    {
        Lower(it->first);
        return m_map.erase(it);
    }
    void clear()
    {
        m_map.clear();
        m_nFloor = kFirstId;
    }
    // The smallest id from 1000 upward that the map does not hold.
    int NextFree() const;

    static constexpr int kFirstId = 1000;

private:
    void Lower(int id)
    {
        if (id < m_nFloor)
            m_nFloor = id < kFirstId ? kFirstId : id;
    }
    Map m_map;
    mutable int m_nFloor = kFirstId;
};

// The password a new project carries in strPassword and strPasswordOpen. It is a setting:
// QUILLMARK_DEFAULT_PROJECT_PASSWORD in the environment overrides the built-in value.
// The player never uses it, logs it or shows it; the designer reads it from the file.
CString GetDefaultProjectPassword();

// The diagram library's global integer that the project file carries (row 38 of the layout):
// read into and written from here unchanged. The drawing library reads it from this place.
int& QZGlobalStreamValue();

// The prompts a failed load or save is reported with.
enum SaveLoadPrompt : UINT {
    QM_IDP_FAILED_TO_OPEN_DOC = 1,
    QM_IDP_FAILED_TO_SAVE_DOC,
    QM_IDP_FAILED_INVALID_FORMAT,
    QM_IDP_FAILED_INVALID_PATH,
    QM_IDP_FAILED_ACCESS_READ,
    QM_IDP_FAILED_ACCESS_WRITE,
    QM_IDP_FAILED_DISK_FULL,
};
// The text of a prompt; "%1" stands for the file's path.
const char* SaveLoadPromptText(UINT nIDP);
// The text ReportSaveLoadException shows for an exception; empty for one already reported.
CString SaveLoadExceptionText(const CString& path, const CException* e, BOOL bSaving, UINT nIDPDefault);
// Where ReportSaveLoadException's text goes (the message box, once the windows layer is
// there); standard error by default, null restores that.
void SetSaveLoadReportSink(void (*sink)(const CString& text));

class CWorkSpaceObj : public CObject {
    DECLARE_SERIAL(CWorkSpaceObj)
public:
    static constexpr int kFileVersion = 31;

    CWorkSpaceObj();
    ~CWorkSpaceObj() override;
    CWorkSpaceObj(const CWorkSpaceObj&) = delete;
    CWorkSpaceObj& operator=(const CWorkSpaceObj&) = delete;

    void Serialize(CArchive& ar) override;

    // Project file. A load reads into a fresh workspace and takes its content only when the
    // whole file was read, so a failed load leaves this project exactly as it was; the
    // reason is then in GetLastFileError() (file, byte offset, what was expected). A save
    // writes a temporary file beside the target and renames it over the target, then the
    // tag table; a failed save leaves the old file whole.
    virtual BOOL SaveDocument(const CString& path);
    virtual BOOL OpenDocument(const CString& path);
    // The file of a load or save (a mirror file, so that a save replaces the target only when
    // it is closed); null with the cause in pError when it cannot be opened.
    CFile* GetFile(const CString& path, UINT nOpenFlags, CFileException* pError);
    // Aborts (bAbort) or closes the file, then deletes it.
    virtual void ReleaseFile(CFile* pFile, BOOL bAbort);
    // Tells the user why a load or save failed (through SetSaveLoadReportSink); nothing for an
    // exception that was already reported. nIDPDefault is the prompt when the cause names none.
    virtual void ReportSaveLoadException(const CString& path, const CException* e, BOOL bSaving,
                                         UINT nIDPDefault);
    // The same load from bytes in memory; name is what errors call the source.
    BOOL OpenFromMemory(const BYTE* data, size_t size, const CString& name);
    // The project file's bytes (version 31).
    std::vector<BYTE> SaveToMemory();
    const CString& GetLastFileError() const { return m_strLastFileError; }
    // The version of the project file last read (kFileVersion for a new workspace).
    int GetLoadedVersion() const { return m_nLoadedVersion; }

    // Project and recipe XML (WorkSpaceXml.cpp).
    virtual BOOL SaveXmlFile(const CString& path);
    virtual BOOL LoadXmlFile(const CString& path);
    virtual BOOL ExportRecipes(const CString& path);
    virtual BOOL ImportRecipes(CRecipeList& target, const CString& path);
    void WriteXml(CYJXml& xml);
    void ReadXml(CYJXmlNode& node);

    // Tag table (TagCsv.cpp).
    BOOL WriteTagCsv(const CString& path);
    BOOL ReadTagCsv(const CString& path);
    // Folder of the project path + strProjectName without its last 4 characters + "tag.csv".
    CString GetTagCsvPath(const CString& projectPath) const;

    // Variables
    CParamObj* FindParam(CString name) const;
    CParamObj* FindParamByID(const int& id) const;
    CParamObj* GetParamAt(const int& index) const;
    void AddParam(CParamObj* param);
    void RemoveParam(CParamObj* param);
    void BuildParamMaps();
    BOOL IsParamIdUsed(int id) const;
    int NextFreeParamId() const;
    void ClearParams();
    // Moves whenever a variable is added, removed or found under a new name, so that a caller
    // may keep what it looked up by name until then. Unique across workspaces.
    std::uint64_t GetParamVersion() const { return m_nParamVersion; }
    CParamList& GetParamList() { return m_objects; }
    const CParamList& GetParamList() const { return m_objects; }

    // Users
    void AddUser(CUserObj* user);
    void DeleteUser(CUserObj* user);
    CUserObj* FindUser(CString name) const;
    CUserObj* FindUserByType(const int& type) const;
    CString GetAllUserNames() const;
    void ClearUsers();

    // Hot keys, conditions, script files
    void AddKey(CKeyObj* key);
    void AddCondition(CConditionObj* condition);
    void AddScriptFile(CScriptFileObj* file);
    void DeleteKey(CKeyObj* key);
    void DeleteCondition(CConditionObj* condition);
    void DeleteScriptFile(CScriptFileObj* file);
    CKeyObj* FindKeyByCode(int code) const;
    CConditionObj* FindConditionByType(int type) const;
    CScriptFileObj* FindScriptFile(CString name) const;
    void ClearKeys();
    void ClearConditions();
    void ClearScriptFiles();

    // Recipes (defined in WorkSpaceObj.cpp)
    void AddRecipe(CRecipeObj* recipe);
    void RemoveRecipe(CRecipeObj* recipe);
    CRecipeObj* FindRecipe(const CString& name) const;
    void ClearRecipes();

    // Zones
    void SetDefaultZoneNames();
    void SetZoneName(const int& index, const CString& name);

    // Settings and state
    void SetModified(BOOL modified) { bModified = modified; }
    BOOL IsModified() const { return bModified; }
    void ResetSettings();
    // The clearing sequence used before a load, by the XML import and by the destructor:
    // ClearParams, ClearScriptFiles, ClearKeys, ClearConditions, ResetSettings (recipes
    // too), ClearUsers.
    void ClearContents();
    void PollDevices();

    CHMIChannelManager* GetChannelManager() const { return m_pChannelManager; }
    CHMILocalModbus& GetLocalModbus() { return m_LocalModbus; }

    // OPC variable lookups over a list of OPC variables (the application's).
    static CParamObj* FindOpcParamByName(const CParamList& opcParams, const CString& name);
    static CParamObj* FindOpcParamByHandle(const CParamList& opcParams, int handle);
    static std::uint64_t NextParamVersion();

    // ---- members, in the model's declared order ----
    std::unordered_map<CString, CParamObj*> m_mapNameToParam;  // lower-cased name
    std::uint64_t m_nParamVersion = NextParamVersion();
    CParamIdMap m_mapIdToParam;
    CParamList m_objects;
    CStringArray ZoneNames;
    CUserList m_Users;
    CKeyList m_Keys;
    CConditionList m_Conditions;
    CScriptFileList m_ScriptFiles;
    CRecipeList m_Recipes;
    CString m_strDirectory;
    CStringList m_lstOpenFiles;
    BOOL bModified = 0;
    CString strProjectName = "New Project";
    CString strMainApp = "main.yjg";
    CString m_strName;
    CString m_strDemo;
    CString m_strCopy;
    CString strPassword;
    CString strPasswordOpen;
    COLORREF crAppBackColor = 0xD9D9D9;
    CString m_strAuthor = "Your Name";
    CString m_strDepartment;
    CString m_strEMail;
    CString m_strURL;
    CString m_strCompany = "You Company";
    CString m_strCopyright = "Copyright ?2000.";
    int m_nDefScreenWidth = 800;
    int m_nDefScreenHeight = 500;
    BOOL m_bRulerVisible = 1;
    BOOL m_bWithShadow = 0;
    COLORREF crPageBk = kDefaultPageColor;
    BOOL m_bWithBasic = 1;
    BOOL m_bWarnBar = 1;
    int m_nLoop = 50;
    BOOL m_bCloseButton = 0;
    BOOL m_bMinButton = 0;
    BOOL m_bMaxButton = 0;
    BOOL m_bHelpButton = 0;
    BOOL m_bHasIcon = 0;
    BOOL m_bTitleBar = 0;
    BOOL m_b3DBorder = 1;
    int m_nWindowWidth = 1600;
    int m_nWindowHeight = 900;
    BOOL m_bWithMenu = 1;
    BOOL m_bWithFullScreen = 1;
    BOOL m_bAlwaysOnTop = 1;
    int m_nTimerRefresh = 1000;
    CString m_startUpScript;
    CString m_timerScript;
    int m_nTimer = 1000;
    CString m_exitScript;
    BOOL m_bCenterWindow = 0;
    int m_nWindowLeft = 0;
    int m_nWindowTop = 0;
    CString strExpOpen;
    CString strExpTimer1;
    CString strExpClose;
    int m_nBlink = 500;
    int m_nBlinkSlow = 1000;
    int m_nBlinkQuick = 200;
    BOOL m_bSaveAlarm = 1;
    BOOL m_bSaveData = 1;
    BOOL m_bReuseOpenScreen = 1;
    int m_nHistoryPeriod = 1;
    BOOL WithScrollBar = 0;
    int m_nModbusDataOrder = 0;
    CString m_strHostAddress = "127.0.0.1";
    int m_nHostValue = 2016;
    int m_nDesignScreenWidth = 1600;
    int m_nDesignScreenHeight = 900;
    CHMILocalModbus m_LocalModbus;
    int m_nLastPollMinute = 0;
    BOOL m_bWithPort = 0;
    BOOL m_bLoginAtStart = 1;
    CHMIChannelManager* m_pChannelManager = nullptr;

    // The page colour a new project gets (the diagram library's default page colour).
    static constexpr COLORREF kDefaultPageColor = 0xFFFFFF;

private:
    BOOL LoadFromArchive(CArchive& ar, const CString& name);
    void TakeContentFrom(CWorkSpaceObj& other);
    void SerializeLoad(CArchive& ar);
    void SerializeStore(CArchive& ar);

    CString m_strLastFileError;
    int m_nStreamValue = 0;  // row 38 as read, applied to the global when a load succeeds
    int m_nLoadedVersion = kFileVersion;
};
