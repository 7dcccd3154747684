#pragma once
// CQuillmarkApp: the one application object. Every other part of the player reaches the
// loaded project, the current user, the database, the expression parsers and the shared
// services through it.
//
// Where the operations live:
//   Quillmark.cpp        construction, small services (scaling, function keys, warnings)
//   Startup.cpp          InitInstance and the signal-driven shut-down request
//   Shutdown.cpp         ExitInstance and the application's commands
//   DataEngine.cpp       variable lists, scan tick, generated values, refresh pass, reads
//   Alarms.cpp           alarm check and alarm records
//   History.cpp          events, history samples, queries and playback
//   DatabaseWriter.cpp   the project database, the rows that wait for it, its reconnection
//   Evaluation.cpp       parser pool and the evaluation service
//   AssignmentScript.cpp assignment statements and the condition pass
//   Users.cpp            current user, rights, login and signature
//   Paths.cpp            folders, project text files, file services and outside actions
//   ScreenServices.cpp   screens and observers
//
// Threads and the engine lock: the scan tick and the history flush run on worker threads
// (CThreadTimer), OPC callbacks on threads of their own, everything else on the user-interface
// thread. One engine lock (m_varLock, re-entrant) guards every write of a variable's values and
// of the alarm, event and history arrays, whichever thread writes; the database has its own
// lock. Shut-down stops and joins both timers before it touches anything they use.
#include "app/AlarmRecord.h"
#include "app/BoundExpression.h"
#include "app/HMINameValue.h"
#include "app/HMIRandom.h"
#include "app/ScreenHost.h"
#include "app/ThreadTimer.h"
#include "app/WorkSpaceObj.h"
#include "app/AppDatabase.h"
#include "expr/HMICalcParser.h"
#include "platform/base/COleDateTime.h"
#include "platform/base/CString.h"
#include "platform/gdiplus/GdiObjects.h"
#include "platform/sys/SingleInstance.h"
#include "platform/win/CWinApp.h"
#include "platform/win/ImageList.h"

#include <QVariant>
#include <QString>

#include <atomic>
#include <chrono>
#include <deque>
#include <map>
#include <set>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

class CQZObserver;
class CObject;
class CFile;

// Notification sent to observers after every refresh of variable values.
constexpr long QM_NOTIFY_DATA_CHANGED = 3011;
// The application's commands
constexpr UINT QM_ID_APP_ABOUT = 57664, QM_ID_OPEN_WINDOW = 32795, QM_ID_CLOSE_WINDOW = 32796,
               QM_ID_APP_EXIT = 57665, QM_ID_LOGIN = 32799, QM_ID_FILE_NEW = 57600, QM_ID_FILE_OPEN = 57601,
               QM_ID_FILE_PRINT_SETUP = 57606;
// The exit status of a run that could not start: the program folder, main.dat, the project
// file or the project database
constexpr int QM_EXIT_START_FAILED = 1;
// Event types the player writes
constexpr UINT QM_EVENT_OPERATOR = 1001;
constexpr UINT QM_EVENT_SIGNATURE = 1003;

// Entry points of the data plug-in (HMIDataDll.so in the program folder), C linkage:
//   void HMIDataInit(void);
//   void HMIGenData(const char* name, const int* id, const int* sameId, double* out);
// name is the variable's (lower-cased) name, both ids point at its unique id, out is preset
// to 0.0.
extern "C" {
typedef void (*HMIDataInitProc)(void);
typedef void (*HMIGenDataProc)(const char* name, const int* id, const int* sameId, double* out);
}
constexpr const char* kDataPluginName = "HMIDataDll.so";

// A row waiting for the database, in the order it was made, as its values (formatted by the
// writer, not by the refresh pass or the alarm check)
struct CPendingRow {
    hmidb::RecordRow row;
    unsigned long long nSeq = 0;
};

struct CDriverRecord {
    int nFirst = 0;
    int nSecond = 0;
    CString strMaker;
    CString strDriver;
};

// The warning bar as the application reaches it: the report lists make the bar (the player
// opens none), the alarm check hands it each warning.
class CHMIWarningBarTarget {
public:
    virtual ~CHMIWarningBarTarget() = default;
    virtual void ShowWarningText(const CString& text, const COLORREF& back, const COLORREF& textColour) = 0;
};

class CQuillmarkApp : public CWinApp {
public:
    CQuillmarkApp();
    ~CQuillmarkApp() override;
    CQuillmarkApp(const CQuillmarkApp&) = delete;
    CQuillmarkApp& operator=(const CQuillmarkApp&) = delete;

    // ---- start-up and shut-down (Startup.cpp, Shutdown.cpp) ----
    BOOL InitInstance() override;
    int ExitInstance() override;
    BOOL PreTranslateMessage(MSG* pMsg) override { return CWinApp::PreTranslateMessage(pMsg); }
    // Installs handlers so that SIGTERM and SIGINT end the run as the Exit command does,
    // without asking; they take effect once the message loop runs.
    static void InstallShutdownSignals();
    // The signal's work on the user-interface thread: the exit event, then the end of the run.
    void OnShutdownSignal() override;
    // The run ends through the framework (message loop left, ExitInstance follows).
    void RequestQuit();
    // One player per program folder. The first holds a lock file (which a crashed player
    // cannot leave behind) and, with a Qt application object, listens under the folder's
    // instance name; a later one asks it to come forward (the host's ActivateMainFrame) and
    // gets FALSE. Called first by InitInstance; ExitInstance releases both.
    BOOL CheckSingleInstance();
    void ReleaseSingleInstance();
    BOOL HoldsSingleInstance() const { return m_nInstanceLock >= 0; }
    // The instance name of the current program folder (the lock file's and the guard's).
    static QString InstanceName();
    // Before anything is made or shown: the program folder exists, its main.dat names a
    // project, and that project is a readable regular file inside the folder (its path taken
    // with links followed). Reads the project's name into m_strProjectFile; FALSE with one line
    // naming the path in error otherwise.
    BOOL CheckStartupFiles(QString& error);  // the error as the log shows it: names as on disk
    // With a display and a program folder no site named: the reason in a message box, and a
    // folder to choose, kept as the setting player/home. TRUE when one was chosen.
    BOOL OfferProgramFolder(const QString& error);
    // The project database at start. A database that cannot be reached now (a server that is
    // down, a file that cannot be made yet) is away: the start goes on and the writer tries
    // again. FALSE (the reason logged, what this start made removed) for one that is there but
    // not a database, a file in the database's place that leads outside the program folder or
    // is not a regular file, or a data source that cannot be used at all.
    BOOL OpenStartupDatabase();
    // The project database file as the project file is checked: its name, links followed, leads
    // into the program folder, and what is there is a regular file; FALSE with the reason
    BOOL CheckDatabaseFile(QString& error) const;
    BOOL IsQuitRequested() const { return m_bQuitRequested; }
    // A shutdown signal arrived (in this run)
    static BOOL ShutdownSignalled();
    // Returns once the signals sent so far have stopped the scripts, so that the shut-down
    // lets the close and exit scripts run after that stop, not before it
    static void WaitForSignalWatcher();
    // After a shutdown signal the player ends within its grace (the player setting
    // shutdown/grace_ms), whatever a script or a call is doing: the close and exit scripts may
    // run until ShutdownScriptDeadline; if the run has not ended a little before the grace is
    // over, the signal watcher writes the rows that wait and ends the process (128 + signal),
    // naming what would not stop and the shut-down step it was in (SetShutdownStep; nullptr
    // once the last rows are written and the database closed).
    static std::chrono::steady_clock::time_point ShutdownScriptDeadline();
    static void SetShutdownStep(const char* step);

    // ---- commands (Shutdown.cpp, Users.cpp) ----
    void OnAppExit();
    void ExitApplication() { OnAppExit(); }
    // The operator said Yes to the exit question (from the Exit command, the close box or
    // Alt+F4): the exit event is logged for the current user, once per run.
    void OnExitConfirmed();
    void OnAppAbout();
    void OnOpenWindow();
    void OnCloseWindow();
    void OnLogin();

    // ---- small services (Quillmark.cpp) ----
    RECT& ScaleRect(RECT& out, const RECT& in, const BOOL& aboutCentre) const;
    static int FunctionKeyIndex(char key);
    BOOL IsNewWarningValue(const int& tagId, double value);
    // Every variable's last reported value forgotten: each alarm is reported again.
    void ForgetWarnedValues();
    void ShowWarning(const CString& text, const COLORREF& back, const COLORREF& textColour);
    void ShowWarningBar(BOOL show) {}
    void RegisterDeviceType(int first, int second, const CString& maker, const CString& driver);
    int MessageBox(const CString& text, UINT type);

    // ---- host and outside actions ----
    // Not owned; null restores the headless host.
    void SetScreenHost(CScreenHost* host) { m_pHost = host ? host : &m_headlessHost; }
    CScreenHost& GetScreenHost() { return *m_pHost; }
    void SetOutsideActions(COutsideActions* sink) { m_pOutside = sink ? sink : &m_defaultOutside; }
    COutsideActions& GetOutsideActions() { return *m_pOutside; }

    // ---- run-time data engine (DataEngine.cpp) ----
    void PrepareVariableLists();
    void UpdateTagValues();
    void ScanTimerTick();
    void StartScanTimer(int timerId, int periodMs);
    void StartFlushTimer(int timerId, int periodMs);
    void GenerateTagData(CString& name, int& id, QZ_VALUE& value, CParamObj* param);
    BOOL GetVariableValue(const CString& name, double* out);
    BOOL GetTextVariableValue(const CString& text, CString& out);
    CParamObj* FindParam(const CString& text) const;
    void GetSavedVariables(std::vector<CParamObj*>& out) const;
    // The main frame's polling step: the channel manager's polling step, one pass over the
    // variables (device values or generated values, alarm checks, history samples, the
    // built-in system variables), then the data-changed notification to the observers.
    void RefreshPass();
    // The pass over the variables alone (the script refresh of the system variables too).
    void UpdateSystemVars(BOOL withPlaybackTest = TRUE);
    // A device-bound variable's value from its data block.
    static void UpdateFromDevice(CParamObj* param, const CHMIChannelManager* manager);
    BOOL LoadDataPlugin();
    void UnloadDataPlugin();
    BOOL IsDataPluginLoaded() const { return m_hDataPlugin != nullptr; }

    // ---- alarms (Alarms.cpp) ----
    void CheckAlarms(CParamObj* param);
    void LogAlarm(const CString& tagName, const COleDateTime& time, const UINT& id, const CString& description,
                  const double& value, const double& limit, const int& confirm, const int& group, const int& zone,
                  const CString& operatorName);
    // A copy of the alarm array, taken under the engine lock.
    CHMIAlarmArray GetAlarmsCopy() const;
    // The alarms raised after the one numbered `after`, oldest first, for a list that shows
    // `limit` rows at most: every one of them, or, when more were raised than the list keeps,
    // its newest `limit` and in `skipped` the count of the older ones it never gets. The
    // application keeps the newest records of the run for this, as many as an alarm table
    // keeps rows (AlarmRowLimit), whatever its alarm array has trimmed meanwhile.
    CHMIAlarmArray GetAlarmsSince(unsigned long long after, size_t limit, unsigned long long& skipped) const;
    // The rows an alarm table keeps (the player setting lists/alarm_rows)
    static size_t AlarmRowLimit();
    // Acknowledges the alarm of that sequence number once for every list that shows it: its
    // record's confirm becomes 1 and one "Ack Alarm" event (type 1001, "Ack alarm" followed by
    // the tag and the description) is logged. A repeat changes nothing and logs nothing:
    // FALSE then. The Alarm table's row is left as it was written (Confirm 0); the event is
    // the record of the acknowledgement. Records trimmed from the array are acknowledged by
    // their number all the same.
    BOOL AcknowledgeAlarm(unsigned long long sequence, const CString& tagName, const CString& description);
    BOOL IsAlarmAcknowledged(unsigned long long sequence) const;
    // Moves at every acknowledgement, so that lists know when to look again
    unsigned long long GetAcknowledgementCount() const;
    // The alarm check's off switch; nothing in the player turns it on
    void SetAlarmCheckOff() { m_bAlarmCheckOff = TRUE; }
    void ClearAlarmCheckOff() { m_bAlarmCheckOff = FALSE; }
    CHMIEventArray GetEventsCopy() const;

    // ---- database, events, history (History.cpp) ----
    // Opens the project's database (the station's own, or the file named after the project,
    // made with its tables when it is missing) and the history recordset on it
    BOOL OpenProjectDatabase();
    void LogEvent(const CString& name, const COleDateTime& time, const UINT& typeId, const CString& description);
    void DeleteEvents(UINT typeId, const COleDateTime& from, const COleDateTime& to);
    // quality: 1 for a current value, 0 for one kept while its device does not answer
    void AddHistorySample(const COleDateTime& time, const CString& name, const UINT& id, const double& value,
                          int quality = 1);
    void FlushHistory();
    CHMIHistoryPointArray QueryHistory(const CString& sql);
    CHMIHistoryPointArray QueryHistoryByTag(const CString& name, const COleDateTime& from, const COleDateTime& to);
    BOOL OpenHistoryRecordset(const CString& sql);
    BOOL RunDatabaseQuery(const CString& sql);
    void SetPlaybackMode() { m_bPlayback = 1; }
    void ClearPlaybackMode() { m_bPlayback = 0; }
    int IsPlaybackMode() const { return m_bPlayback; }
    void ShowHistoryAt(const COleDateTime& time);
    int GetQueryRowCount();
    void QueryMoveFirst();
    void QueryGotoRecord(const int& row);
    void QueryMovePrev();
    void QueryMoveNext();
    void QueryMoveLast();
    // Rows (alarms, events, samples) that wait for the database, and the bound on them.
    size_t GetPendingRowCount() const;
    void SetPendingRowLimit(size_t limit) { m_nPendingLimit = limit; }
    size_t GetDroppedRowCount() const { return m_nDroppedRows; }
    // Writes the rows that wait, oldest first, while the database takes them; a database
    // that failed is opened again once its wait is over.
    void WritePendingRows();
    // The same at the end of the run: a database that is away gets one more try at once
    void WriteLastPendingRows();
    // A write failed and the database has not taken every waiting row since
    BOOL IsDatabaseAway() const;
    // The history-flush timer's period: the project's history period, or the settings' write
    // interval when that is shorter
    int PendingWritePeriodMs(int historyMinutes) const;

    // ---- evaluation (Evaluation.cpp) ----
    BOOL InitParser(HMICalcParser& parser);
    void BindVariables(HMICalcParser& parser);
    void BindVariablesInAllParsers();
    HMICalcParser* GetFreeParser();
    // The same, trying the member parser of that index first
    HMICalcParser* GetFreeParser(size_t preferred);
    BOOL EvaluateExpression(const CString& text, double* out);
    BOOL Evaluate(CString text, double* out);
    // What EvaluateExpression answers for the expression's text, from the program the
    // expression keeps (made again when it is out of date, see BoundExpression.h).
    BOOL EvaluateBound(CBoundExpression& expr, double* out);
    // What GetTextVariableValue answers for the expression's text.
    BOOL GetBoundText(CBoundExpression& expr, CString& out);
    // Names that could not be bound at the last binding (logged once each).
    const std::vector<CString>& GetBindFailures() const { return m_bindFailures; }
    size_t GetExtraParserCount() const;

    // ---- assignment and condition scripts (AssignmentScript.cpp) ----
    static void ParseAssignmentScript(CString script, CHMINameValueArray& out);
    void RunAssignmentScript(const CString& script);
    static BOOL IsQuoted(CString& text);
    virtual BOOL RunEventScripts();

    // ---- users (Users.cpp) ----
    BOOL CheckPageAccess(const CString& page);
    BOOL CurrentUserHasArea(const int& area) const;
    BOOL CheckShapeAccessText(const CString& accessList) const;
    BOOL CanOperateVariable(CParamObj* param) const;
    BOOL UserExists(const CString& name) const;
    BOOL VerifyUser(const CString& name, const CString& password) const;
    BOOL CheckSignature();
    BOOL LoginAtStart();
    CUserObj* GetCurrentUser() const { return m_pCurrentUser; }
    CString GetCurrentUserName() const;
    BOOL IsBuiltInUser(const CUserObj* user) const { return user && user == m_pBuiltInUser; }
    // Wrong-password counts per user for the whole run, shared by every password check:
    // RecordFailedLogin counts one more and answers the new count; a user whose count has
    // reached the user's attempt limit is locked out until the program restarts.
    int RecordFailedLogin(const CString& name);
    int GetFailedLogins(const CString& name) const;
    BOOL IsLoginLocked(const CString& name) const;
    // A password typed for a user, whichever entry asks (the login and signature dialogs, the
    // script logins, CheckPassword, ChangeUserPassEx): a locked user is refused before the
    // password is looked at, a wrong one counts toward the user's lockout, and a refusal is an
    // event (eventName and eventType, failedText with " (locked)" or " (now locked)" added).
    // A match writes no event: the caller writes its own.
    enum class PasswordCheck { Accepted, NoSuchUser, Locked, Refused };
    PasswordCheck CheckUserPassword(CUserObj* user, const CString& password, const char* eventName,
                                    const CString& failedText, UINT eventType = QM_EVENT_OPERATOR);
    // The project user of exactly this name (the login checks compare names exactly)
    CUserObj* FindUserExact(const CString& name) const;
    // What a locked user is told
    static constexpr const char* kLockedOutText = "You had tried too many times, please change a new user for testing!";
    // The setting for the built-in user's name (QUILLMARK_BUILTIN_USER, default VANTOR).
    static CString BuiltInUserName();
    void SetCurrentUser(CUserObj* user);

    // ---- paths and outside actions (Paths.cpp) ----
    // The folders in the path layer's one style: "/" throughout, with a trailing "/"
    CString GetAppDirectory() const;
    CString GetScreenFolder() const { return GetAppDirectory() + "YjgFiles/"; }
    CString GetYjgFolder() const { return GetScreenFolder(); }
    CString GetScriptPath() const { return GetAppDirectory() + "ScriptFiles/"; }
    CString GetMediaPath() const { return GetAppDirectory() + "MediaFiles/"; }
    // main.dat names the project on its last non-empty line. It is read up to its first
    // megabyte (kMaxMainDat); a longer file names nothing (EFBIG). FALSE with *error when it
    // cannot be read; m_strProjectFile is left as it was then.
    static constexpr size_t kMaxMainDat = 1024 * 1024;
    BOOL LoadProjectNameFromMainDat(int* error = nullptr);
    CString ReadSystemScript(const CString& fileName);
    static CString GetFileName(const CString& path);
    static CString GetFileExtension(const CString& path);
    static CString GetFileBaseName(const CString& path);
    static CString GetFileFolder(const CString& path, BOOL withDrive);
    static BOOL IsSingleByteText(const CString& text);
    BOOL FileExists(const CString& path) const;
    BOOL DirectoryExists(const CString& path) const;
    BOOL MakeDirectory(const CString& path);
    void EnsureFolder(const CString& path);
    BOOL RemoveFile(const CString& path);
    BOOL FileCopy(const CString& source, const CString& target, int chunkSize);
    // A path from a project or script for a file operation: relative paths are taken from the
    // program folder, and the result must lie inside it; FALSE (with the reason logged) else.
    BOOL ResolveInsideProgramFolder(const CString& path, std::string& native) const;
    void RunCommand(const CString& file, const CString& verb);
    void OpenWithShell(const CString& path) { RunCommand(path, "Open"); }
    BOOL RegisterControl(const CString& path);
    void PlaySoundAsync(const CString& file);
    BOOL CanPlaySound() const;
    void SendMapiMail(const CString& subject, const CString& note, const CString& address);
    // Automatic start at log-in belongs to the desktop session here, not to the player: both
    // report FALSE with a log line and change nothing.
    BOOL SetAutoStart();
    BOOL RemoveAutoStart();
    CString GetProgramName() const;

    // ---- screens and observers (ScreenServices.cpp) ----
    BOOL IsScreenFile(const CString& name);
    BOOL ShowScreen(const CString& path);
    void CloseScreen(const CString& name);
    void CloseScreensBeforeOpen(const CString& path);
    void GetOpenScreenNames(std::vector<CString>& names);
    void* FindScreenView(const CString& baseName);
    int ReusesOpenScreens() const { return m_pWorkSpace ? m_pWorkSpace->m_bReuseOpenScreen : 0; }
    virtual void AttachObserver(CQZObserver* observer);
    virtual void DetachObserver(CQZObserver* observer);
    virtual void NotifyObservers(long code, CObject* hint);
    size_t GetObserverCount() const { return m_observers.size(); }

    // ---- OPC value bridge (OpcBridge.cpp) ----
    // An item value by the client handle the OPC client gave the variable's item: stored with
    // its time stamp under the engine lock, then the variable's alarms are checked (not during
    // history playback). Any thread; an unknown handle (or 0, which no item gets) is dropped.
    void UpdateVariableFromOpc(int clientHandle, const FILETIME* timeStamp, QVariant value);
    // An item value by variable name, stored the same way without an alarm check; with
    // writeBack the stored value then goes to the variable's OPC item, outside the lock.
    void UpdateVariableFromOpcByName(const CString& itemName, QVariant value, const FILETIME* timeStamp,
                                     BOOL writeBack);
    // Writes dCurValue to the variable's synchronous-write item as a 4-byte float through a
    // group of its own; TRUE when the server accepted the write.
    BOOL WriteOpcValue(CParamObj* param);
    // The same write on a thread of its own, from a copy taken now.
    void WriteOpcValueAsync(CParamObj* param);
    // "%.Nf" for 0..6 decimals, else empty.
    static CString FormatFloat(float value, int& decimals);

    // The engine lock (the variable lock).
    CHMICriticalSection& GetVarLock() { return m_varLock; }

    // ---- members ----
    CWorkSpaceObj* m_pWorkSpace = nullptr;
    int m_bEventScriptsRunning = 0;
    int m_bBusBar = 1;
    CHMICriticalSection m_varLock;
    CHMIWarningBarTarget* m_pWarningBar = nullptr;
    BOOL m_bAlarmCheckOff = FALSE;
    HMICalcParser m_parsers[10];
    CQZPODBCDataSource m_queryDataSource;
    int m_nQueryRow = 0;
    int m_nQueryReserved = 0;
    std::vector<CString> m_arrDataFormatNames;
    CHMIRandom m_random;
    CThreadTimer m_scanTimer;
    CThreadTimer m_flushTimer;
    std::unordered_map<int, double> m_mapLastWarned;
    CString m_strProjectFile;
    CString m_strCurrentScreen;
    CString m_strPendingGlobalScript;
    std::vector<std::unique_ptr<HMICalcParser>> m_extraParsers;
    std::atomic<int> m_bPlayback{0};
    CString m_strSystemScript;
    double m_dScreenWidth = 0.0;
    double m_dScreenHeight = 0.0;
    std::vector<CDriverRecord> m_drivers;
    CODBCDatabase m_database;
    // Reads of the project database for the report dialogs, lists and exports, on connections
    // of its own: the user-interface thread never waits for the database or its writer
    CDatabaseReader m_databaseReader{[this] { return m_database.GetConnectText(); }};
    std::unique_ptr<CODBCRecordset> m_pHistoryRecordset;
    double app_step = 1.0;
    int m_bScaleResolution = 0;
    double m_dScaleX = 1.0;
    double m_dScaleY = 1.0;
    std::vector<CParamObj*> m_simulatedParams;
    std::vector<CParamObj*> m_deviceParams;
    std::vector<CParamObj*> m_bitParams;
    std::vector<CParamObj*> m_opcParams;
    CHMIAlarmArray m_alarms;
    CHMIEventArray m_events;
    CUserObj* m_pCurrentUser = nullptr;
    std::vector<CQZObserver*> m_observers;
    // Made at start-up, released at the end of the run: the dialogs give their controls the
    // default font; the report lists take their row images (16 pixels) and the dialogs their
    // larger ones (20 pixels) from the two image lists.
    CFont m_fontDefault;
    CFont m_fontSmall;
    CImageList m_imageListSmall;
    CImageList m_imageListLarge;

private:
    friend void ScanTimerProc(void* user, int id);
    void MapApplicationCommands();
    // InitInstance's steps
    BOOL StartUp();
    void CreateFontsAndImageLists();
    void ResetSampleCounters();
    // The same operations for a caller that holds the engine lock already
    void CheckAlarmsLocked(CParamObj* param);
    BOOL IsNewWarningValueLocked(int tagId, double value);
    static BOOL IsNewWarningValueOf(CParamObj* param, double value);
    // Resolves every variable's device binding again when the channels or the variables have
    // changed since the bindings were resolved (engine lock held).
    void ResolveDeviceBindingsIfStale(const CHMIChannelManager* manager);
    static void ResolveDeviceBinding(CParamObj* param, const CHMIChannelManager* manager);
    // UpdateFromDevice over the binding resolved already
    static void ReadDeviceBinding(CParamObj* param);
    void GenerateTagDataLocked(CParamObj* param);
    void QueueRow(hmidb::RecordRow&& row);
    void QueueRow(CPendingRow&& row);
    // Writes the run of rows of one table that starts at batch[from] and ends before to; next
    // is the row after those written. FALSE when the database did not take them.
    BOOL WriteRows(const std::vector<CPendingRow>& batch, size_t from, size_t to, size_t& next);
    // Rows [from, to) in one transaction, as runs or each on its own; FALSE with failedAt the
    // first row not taken (to when the commit failed). committedEach: there was no transaction,
    // so the rows before failedAt are in.
    BOOL WriteRange(const std::vector<CPendingRow>& batch, size_t from, size_t to, bool each, size_t& failedAt,
                    bool& committedEach);
    // A row the database refused for good: into the refused-rows file and the log. FALSE (the
    // reason extended) when it cannot be kept there.
    BOOL KeepRefusedRow(const hmidb::RecordRow& row, CString& reason);
    CString DatabaseReason() const;
    // Where the records go: m_strDatabaseConnect, or m_strDatabaseFile with its data source
    BOOL ChooseProjectDatabase();
    // Opens that database, making the file and the missing tables
    BOOL ConnectProjectDatabase();
    // The writer's try to open it again; a file that is gone is made again
    BOOL ReopenProjectDatabase();
    // Gets the waiting rows written soon: by the flush timer's worker when it runs, else here
    // when no other writer is busy
    void RequestPendingWrite();
    // Whether a writer that finds the database closed may open it again
    enum class Reopen { Never, WhenDue, Now };
    void WritePendingRowsHeld(Reopen reopen);
    // Rows of the batch done with from the front (committed, or refused and kept); reason says
    // why not all
    size_t WriteBatch(const std::vector<CPendingRow>& batch, CString& reason);
    void DatabaseFailed(const CString& reason);
    BOOL ReopenDatabase(Reopen reopen);
    void AnnounceDatabaseBack();
    void ReadDatabaseSettings();
    void UpdateSystemVariable(CParamObj* param, const COleDateTime& now);
    void OpenOrReactivateScreen(const CString& path);
    // Binds the screen size, the step and every expression variable into each parser; names a
    // parser refuses go to failures (and the log) when failures is given
    void BindVariablesInto(std::span<HMICalcParser> parsers, std::vector<CString>* failures);

    CScreenHost m_headlessHost;
    CScreenHost* m_pHost = &m_headlessHost;
    COutsideActions m_defaultOutside;
    COutsideActions* m_pOutside = &m_defaultOutside;

    CUserObj* m_pBuiltInUser = nullptr;
    std::map<CString, int> m_loginFailures;

    unsigned long long m_nNextAlarmSequence = 1;
    // The newest records of the run for the alarm lists, oldest first, AlarmRowLimit at most
    std::deque<CHMIAlarmRecord> m_alarmFeed;
    std::set<unsigned long long> m_acknowledgedAlarms;

    // History: samples and other rows that wait for the database, bounded
    std::deque<CPendingRow> m_pending;
    size_t m_nPendingLimit = 100000;
    size_t m_nDroppedRows = 0;
    unsigned long long m_nNextSeq = 0;
    unsigned long long m_nWritingUpTo = 0;  // the writer has the rows up to this one in hand
    std::mutex m_flushMutex;  // one writer of the pending rows at a time; guards what follows
    // The database while it is away: closed after a failed write, opened again after a wait
    // that starts at m_reopenFirst and doubles up to m_reopenMost
    bool m_bDatabaseAway = false;
    std::chrono::steady_clock::time_point m_nextReopen;
    std::chrono::milliseconds m_reopenDelay{1000};
    std::chrono::milliseconds m_reopenFirst{1000};
    std::chrono::milliseconds m_reopenMost{30000};
    std::chrono::milliseconds m_writeInterval{1000};
    size_t m_nWrittenSinceAway = 0;
    size_t m_nDroppedAtAway = 0;
    size_t m_nRefusedRows = 0;
    std::vector<odbc::SqlLiteral> m_rowValues;  // the writer's values of one run
    // The station's own database (its connection text), or the project's own SQLite file and
    // its data source
    CString m_strDatabaseConnect;
    std::string m_strDatabaseFile;
    CString m_strDatabaseSource;
    // The file is gone and its name leads out of the program folder (said once)
    bool m_bDatabaseFileRefused = false;
    bool m_bDatabaseOpened = false;  // in this run, at least once
    // One sample counter per variable (index in the project's list), so every variable that
    // saves data gets one sample per 11 of its own visits
    std::vector<unsigned char> m_sampleCounters;
    // What the device bindings were resolved under: the manager, its block map's version and
    // the variable list's version (0: resolve at the next pass).
    const CHMIChannelManager* m_pBoundManager = nullptr;
    std::uint64_t m_nBoundBlocks = 0;
    std::uint64_t m_nBoundParams = 0;

    std::vector<CString> m_bindFailures;
    // Moves at every binding of the variables; unique across application objects.
    std::uint64_t m_nBinding;
    bool IsCurrent(const CBoundExpression& expr) const
    {
        return expr.m_nBinding == m_nBinding && expr.m_nParams == (m_pWorkSpace ? m_pWorkSpace->GetParamVersion() : 0);
    }
    void MakeBound(CBoundExpression& expr);
    // The variables a bare name stands for: its value in an expression (Evaluate's rule), and
    // the variable GetTextVariableValue reads (a trimmed, lower-cased name); null for none.
    CParamObj* FindValueVariable(const CString& text) const;
    CParamObj* FindTextVariable(const CString& name) const;
    mutable std::mutex m_parserPoolLock;
    std::unordered_map<CString, size_t> m_parserOfText;  // text -> member parser that compiled it
    size_t m_nNextParser = 0;

    void* m_hDataPlugin = nullptr;
    HMIGenDataProc m_pfnGenData = nullptr;

    std::atomic<bool> m_bQuitRequested{false};
    bool m_bExitLogged = false;
    int m_nInstanceLock = -1;
    std::unique_ptr<SingleInstanceGuard> m_pInstanceGuard;
    std::atomic<bool> m_bSoundPlaying{false};
    CString m_strSoundFile;
    std::mutex m_soundLock;
    BOOL m_bExited = FALSE;
};

// The application object of the running program (null before construction).
CQuillmarkApp* GetQuillmarkApp();

// The standard text-to-double conversion (non-numeric text gives 0.0).
double StringToDouble(const char* text);
// Truncation toward zero that stays defined outside the int range (the nearest end) and for NaN (0).
int TruncToIntRange(double v);
// Copies the first count bytes of path into destination (which has room for count bytes), never
// past the end of path and never half of a double-byte character; the bytes after the copied
// ones up to count are zero. The caller terminates the text at count. Answers the bytes copied.
int CopyPathPrefix(char* destination, const char* path, int count);
// Closes the file, showing the wait cursor meanwhile; a file error of the close is swallowed.
void SafeCloseFile(CFile* file);
// TRUE when a running process has this executable file name, compared without regard to case.
BOOL FindProcess(const char* executableName);
// FALSE when the text holds any of # + - * / ( ) , ^ % ; ? = . or a blank or tab.
BOOL IsBareVariableName(const char* text);
