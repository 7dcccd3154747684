/*
 * Lets an engine test run the application without a user, a display or effects outside its folder.
 * A test first takes a program folder, which becomes the folder of the whole process, then either
 * builds the application in its own process with variables and a recording host, or writes files
 * and spawns the player on them. The hosts answer from fields the test sets beforehand and keep
 * what was asked in lists it checks afterwards. A spawned player must be collected with WaitExit,
 * or killed and waited for by the test.
 */
#pragma once
// Helpers of the engine tests: a private program folder and driver-manager set-up, variables
// built in code, and hosts that record what the application asks of the screens.
#include "../../database/DbTestEnv.h"

#include "app/Quillmark.h"
#include "korvane/QZObserver.h"
#include "platform/win/MessageBox.h"
#include "platform/sys/Paths.h"

#include <QDir>
#include <QString>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace engine_test {

// A fresh program folder per call, inside the test's private ODBC folder
inline std::string NewProgramFolder(const char* tag)
{
    // One counter serves all tags and, the function being inline, all source files of the program,
    // so two calls with the same tag still get different folders.
    static int n = 0;
    std::string d = qmtest::OdbcTestDir() + "/" + tag + std::to_string(++n);
    std::filesystem::create_directories(d);
    SetProgramFolder(QString::fromStdString(d));
    return d;
}

inline void WriteFile(const std::string& path, const std::string& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Starts the player program offscreen on a program folder, as a child of the test.
inline bool SpawnPlayer(const std::string& dir, pid_t& pid)
{
    // The pointers in argv lead into these strings, so the vector must stay unchanged until the
    // spawn is done.
    std::vector<std::string> args = {QM_PLAYER_EXE, "--home", dir};
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    // posix_spawn finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return ::posix_spawn(&pid, QM_PLAYER_EXE, nullptr, nullptr, argv.data(), environ) == 0;
}

// Waits for the child for up to limit; -1 when it is still running, else its exit code (128 +
// the signal for a child a signal ended), with the raw status in status when asked.
inline int WaitExit(pid_t pid, std::chrono::milliseconds limit, int* status = nullptr)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    int st = 0;
    // A limit of zero never asks about the child and gives -1.
    while (std::chrono::steady_clock::now() < end) {
        // Gives 0 while the child runs. Once a call has returned an exit code the child is
        // collected, and a further wait for the same pid would only run to its limit and return
        // -1.
        const pid_t r = ::waitpid(pid, &st, WNOHANG);
        if (r == pid) {
            if (status)
                *status = st;
            // A child ended by SIGTERM, signal 15, gives 128 + 15 = 143.
            return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
}

// The variable is handed to the workspace and not deleted here; the returned pointer lets a test
// set further fields and read values later.
inline CParamObj* AddVar(CQuillmarkApp& app, const char* name, int id, QZ_VALUE value, int kind = PARAM_TYPE_DEVICE)
{
    auto* p = new CParamObj;
    p->strName = name;
    p->m_nUniqueID = id;
    p->m_value = value;
    p->m_varType = kind;
    p->m_dMax = 1e9;
    app.m_pWorkSpace->AddParam(p);
    return p;
}

// Screens exist only as entries in a list, and dialogs are answered at once, so no test waits for
// a user.
class RecordingHost : public CScreenHost {
public:
    BOOL CanShowMessages() override { return TRUE; }
    int MessageBox(const CString& text, UINT type) override
    {
        messages.push_back(text);
        // Zero means no answer was set, and the default for the box's type is used.
        return answer ? answer : DefaultMessageBoxAnswer(type);
    }
    BOOL LoginDialog(CQuillmarkApp&, CString& name) override
    {
        ++logins;
        name = loginName;
        // An empty login name plays the user who cancels the dialog.
        return !loginName.IsEmpty();
    }
    BOOL SignatureDialog(CQuillmarkApp&, CString& name) override
    {
        name = loginName;
        return !loginName.IsEmpty();
    }
    BOOL ConfirmExit(CQuillmarkApp&) override
    {
        ++exitQuestions;
        return confirmExit;
    }
    std::vector<CScreenInfo> GetOpenScreens() override { return screens; }
    BOOL OpenScreen(const CString& path) override
    {
        opened.push_back(path);
        CScreenInfo s;
        // A number made into a pointer, used only for comparison and never followed; adding 1
        // keeps the first handle from being null.
        s.hDocument = reinterpret_cast<void*>(screens.size() + 1);
        s.strPath = path;
        screens.push_back(s);
        return TRUE;
    }
    void ReactivateScreen(void* h) override { reactivated.push_back(h); }
    // Hides the screen but keeps its entry, unlike CloseDocument, which removes it.
    void ClosePage(void* h) override
    {
        closedPages.push_back(h);
        for (auto& s : screens)
            if (s.hDocument == h)
                s.bVisible = FALSE;
    }
    void CloseDocument(void* h) override
    {
        closedDocs.push_back(h);
        std::erase_if(screens, [h](const CScreenInfo& s) { return s.hDocument == h; });
    }
    int ReadKeepOthersOpen(const CString& path) override { return keepOthers; }
    BOOL ChooseScreenToOpen(CQuillmarkApp&, CString& name) override
    {
        name = chosen;
        return !chosen.IsEmpty();
    }
    BOOL ChooseScreenToClose(CQuillmarkApp&, const std::vector<CString>& names, CString& name) override
    {
        offeredToClose = names;
        name = chosen;
        return !chosen.IsEmpty();
    }
    CString chosen;
    std::vector<CString> offeredToClose;
    void GetScreenSize(int& w, int& h) override
    {
        w = 1920;
        h = 1080;
    }

    std::vector<CString> messages;
    int answer = 0;
    int logins = 0;
    CString loginName;
    int exitQuestions = 0;
    BOOL confirmExit = TRUE;
    std::vector<CScreenInfo> screens;
    std::vector<CString> opened;
    std::vector<void*> reactivated, closedPages, closedDocs;
    int keepOthers = 0;
};

// Reports success without starting, opening or playing anything. The programs add up over the
// calls, while startedArgs holds the arguments of the last one only.
class RecordingOutside : public COutsideActions {
public:
    BOOL StartProgram(const std::string& program, const std::vector<std::string>& args) override
    {
        started.push_back(program);
        startedArgs = args;
        return TRUE;
    }
    BOOL OpenDocument(const std::string& path) override
    {
        opened.push_back(path);
        return TRUE;
    }
    void PlaySoundFile(const std::string& path) override { sounds.push_back(path); }
    std::vector<std::string> started, opened, sounds;
    std::vector<std::string> startedArgs;
};

} // namespace engine_test
