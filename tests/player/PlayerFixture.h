#pragma once
// The real player program on a fixture project of the test's own: a program folder with
// main.dat, the project saved by the project's own code, screens saved by the screen model, the
// recording data plug-in, and the player started offscreen as a child with its own settings
// (environment), its standard error kept in the folder, and stopped by a signal.
#include "../database/DbTestEnv.h"

#include "app/WorkSpaceObj.h"
#include "platform/codepage/iconv/ProjectCodePage.h"
#include "screens/ExtDataModel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace player_test {

using namespace std::chrono_literals;

inline std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteAll(const std::string& path, const std::string& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// A variable fed by the data plug-in (no device binding)
inline CParamObj* AddPluginVariable(CWorkSpaceObj& ws, const char* name, int id)
{
    auto* p = new CParamObj;
    p->strName = name;
    p->m_nUniqueID = id;
    p->m_value = QZ_VALUE(0.0);
    p->m_dMax = 1e9;
    ws.AddParam(p);
    return p;
}

class Player {
public:
    // A fresh program folder under the test's private ODBC folder
    explicit Player(const std::string& tag)
    {
        static int n = 0;
        ++n;
        dir = qmtest::OdbcTestDir() + "/" + tag + "-" + std::to_string(n);
        // Players run side by side: each project (and so its data source) has a name of its own
        project = "Run" + std::to_string(n);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir + "/YjgFiles");
        env["QT_QPA_PLATFORM"] = "offscreen";
        env["QUILLMARK_ANSWER"] = "default";
        env["QUILLMARK_OFFSCREEN_SECONDS"] = "0";
        env["QM_PLUGIN_RECORD"] = RecordPath();
        // Players run side by side: each keeps its data source in an odbc.ini of its own (the
        // driver manager's writes of one file are not safe between processes)
        env["ODBCINI"] = dir + "/odbc.ini";
        // Its runtime and temporary folders (the single-instance lock and socket) are inside
        // the program folder too, so that what a killed player leaves goes with the folder
        std::filesystem::create_directories(RuntimeDir());
        std::filesystem::permissions(RuntimeDir(), std::filesystem::perms::owner_all);
        std::filesystem::create_directories(TempDir());
        env["XDG_RUNTIME_DIR"] = RuntimeDir();
        env["TMPDIR"] = TempDir();
    }
    ~Player()
    {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // The project: a workspace set up by the caller, saved as <project>.qmp with main.dat
    // naming it, and the recording plug-in beside it
    void WriteProject(const std::function<void(CWorkSpaceObj&)>& setUp)
    {
        CWorkSpaceObj ws;
        ws.m_bLoginAtStart = 0;
        ws.m_nTimer = 50;
        ws.m_nTimerRefresh = 100;
        ws.m_nDesignScreenWidth = 0;
        ws.m_nDesignScreenHeight = 0;
        ws.strMainApp = "";
        setUp(ws);
        // The folder's name is UTF-8 on disk, a CString path is in the project code page
        ASSERT_TRUE(ws.SaveDocument(FromFileSystemName(dir + "/" + project + ".qmp")))
            << ws.GetLastFileError().GetString();
        WriteAll(dir + "/main.dat", project + ".qmp\n");
        std::filesystem::copy_file(QM_RECORDING_PLUGIN, dir + "/HMIDataDll.so",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    // A screen in YjgFiles with page properties set by the caller
    void WriteScreen(const char* name, const std::function<void(CExtDataModel&)>& setUp)
    {
        CExtDataModel m;
        m.SetCanvasSize(CSize(200, 100));
        m.SetPagePosition(QZPRect(0, 0, 200, 100));
        setUp(m);
        ASSERT_TRUE(m.SaveDocument(FromFileSystemName(dir + "/YjgFiles/" + name))) << m.GetLastError().GetString();
    }

    // Starts the player; withoutOverride: as root, without the capabilities that let root
    // write what its permission bits refuse (so that a folder made unwritable is unwritable)
    bool Start(bool withoutOverride = false)
    {
        std::vector<std::string> args = {QM_PLAYER, "--home", dir};
        std::map<std::string, std::string> all;
        for (char** e = environ; *e; ++e) {
            const char* eq = std::strchr(*e, '=');
            if (eq)
                all[std::string(*e, size_t(eq - *e))] = eq + 1;
        }
        for (const auto& [k, v] : env)
            all[k] = v;
        for (const std::string& k : unset)
            all.erase(k);
        std::vector<std::string> envs;
        for (const auto& [k, v] : all)
            envs.push_back(k + "=" + v);
        std::vector<char*> argv, envp;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        for (auto& e : envs)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        const std::string err = ErrPath();
        started = std::chrono::steady_clock::now();
        pid = ::fork();
        if (pid < 0)
            return false;
        if (pid == 0) {
            const int fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd >= 0) {
                ::dup2(fd, 1);
                ::dup2(fd, 2);
            }
            if (withoutOverride)
                for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
                    ::prctl(PR_CAPBSET_DROP, cap, 0, 0, 0);
            ::execve(argv[0], argv.data(), envp.data());
            ::_exit(127);
        }
        return true;
    }
    // Sends the signal and waits for the end: the exit code (128 + signal when a signal ended
    // it), -1 when it did not end in time (it is then killed)
    int Stop(int sig = SIGTERM, std::chrono::milliseconds limit = 10s)
    {
        if (pid <= 0)
            return -1;
        ::kill(pid, sig);
        return Wait(limit);
    }
    int Wait(std::chrono::milliseconds limit)
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        int st = 0;
        while (std::chrono::steady_clock::now() < end) {
            if (::waitpid(pid, &st, WNOHANG) == pid) {
                pid = -1;
                stoppedAfter = std::chrono::steady_clock::now() - started;
                return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
            }
            std::this_thread::sleep_for(10ms);
        }
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        pid = -1;
        return -1;
    }
    bool Running() const { return pid > 0 && ::waitpid(pid, nullptr, WNOHANG) == 0; }

    std::string RuntimeDir() const { return dir + "/run"; }
    std::string TempDir() const { return dir + "/tmp"; }
    // What the player left in its runtime and temporary folders (nothing, after a normal end)
    std::vector<std::string> LeftBehind() const
    {
        std::vector<std::string> left;
        for (const std::string& d : {RuntimeDir(), TempDir()})
            for (const auto& e : std::filesystem::directory_iterator(d))
                left.push_back(e.path().string());
        return left;
    }

    // Values the plug-in handed out so far (lines of its record), of one variable or of all
    int Handed(const char* name = nullptr) const
    {
        std::ifstream in(RecordPath());
        std::string line;
        int n = 0;
        const std::string prefix = name ? std::string(name) + " " : std::string();
        while (std::getline(in, line))
            if (prefix.empty() || line.rfind(prefix, 0) == 0)
                ++n;
        return n;
    }
    // When the plug-in handed out each value of the variable, wall-clock milliseconds, in order
    std::vector<long long> HandedTimes(const char* name) const
    {
        std::ifstream in(RecordPath());
        std::string line;
        std::vector<long long> times;
        const std::string prefix = std::string(name) + " ";
        while (std::getline(in, line))
            if (line.rfind(prefix, 0) == 0 && line.find_last_of(' ') > prefix.size())
                times.push_back(std::atoll(line.c_str() + line.find_last_of(' ') + 1));
        return times;
    }
    // Waits until the plug-in handed out at least n values; false when it did not in time
    bool WaitHanded(int n, std::chrono::milliseconds limit = 10s) const
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (Handed() < n) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for(20ms);
        }
        return true;
    }
    std::string Err() const { return ReadAll(ErrPath()); }
    // Lines of standard error that hold the text
    int ErrLines(const std::string& text) const
    {
        std::istringstream in(Err());
        std::string line;
        int n = 0;
        while (std::getline(in, line))
            if (line.find(text) != std::string::npos)
                ++n;
        return n;
    }
    // The project's own database file
    std::string DatabasePath() const { return dir + "/" + project + ".mdb"; }
    std::string RecordPath() const { return dir + "/plugin-record.txt"; }
    std::string ErrPath() const { return dir + "/player.err"; }

    std::string dir;
    std::string project;
    std::map<std::string, std::string> env;
    // Variables of the test's own environment the player does not get
    std::set<std::string> unset;
    pid_t pid = -1;
    std::chrono::steady_clock::time_point started;
    std::chrono::steady_clock::duration stoppedAfter{};
};

} // namespace player_test
