// One player per program folder: a second start, in this process or in a player of its own,
// ends at once and brings the first forward; a player that has ended frees the folder.
#include "EngineSupport.h"

#include "platform/sys/SingleInstance.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <chrono>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

using namespace engine_test;

namespace {

class ActivationHost : public RecordingHost {
public:
    void ActivateMainFrame() override { ++activations; }
    int activations = 0;
};

void SaveEmptyProject(const std::string& dir)
{
    CWorkSpaceObj ws;
    ws.m_bLoginAtStart = 0;
    ASSERT_TRUE(ws.SaveDocument(CString(dir.c_str()) + "/Site.qmp"));
    WriteFile(dir + "/main.dat", "Site.qmp\n");
}

// Runs the event loop until the host has been asked to come forward, or the limit passes
bool WaitForActivation(const ActivationHost& host, int count, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (host.activations < count && std::chrono::steady_clock::now() < end) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return host.activations >= count;
}

} // namespace

TEST(SingleInstance, ASecondStartInThisProcessBringsTheFirstForwardAndEnds)
{
    const std::string dir = NewProgramFolder("single");
    SaveEmptyProject(dir);
    ActivationHost host1, host2;
    CQuillmarkApp first;
    first.SetScreenHost(&host1);
    ASSERT_TRUE(first.InitInstance());
    EXPECT_TRUE(first.HoldsSingleInstance());
    // The lock lives in the runtime folder while the player runs, and goes with it
    const QString lock = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + "/" +
                         SingleInstanceGuard::ServerNameFor(CQuillmarkApp::InstanceName()) + ".lock";
    EXPECT_TRUE(QFileInfo::exists(lock)) << lock.toStdString();

    for (int round = 1; round <= 2; ++round) {
        CQuillmarkApp second;
        second.SetScreenHost(&host2);
        EXPECT_FALSE(second.InitInstance()) << round;
        EXPECT_FALSE(second.HoldsSingleInstance());
        EXPECT_TRUE(host2.opened.empty());
        EXPECT_TRUE(WaitForActivation(host1, round, std::chrono::milliseconds(3000))) << round;
        EXPECT_EQ(host2.activations, 0);
        second.ExitInstance();
    }

    // Another program folder is another player
    const std::string other = NewProgramFolder("single-other");
    SaveEmptyProject(other);
    {
        ActivationHost host3;
        CQuillmarkApp third;
        third.SetScreenHost(&host3);
        EXPECT_TRUE(third.InitInstance());
        third.ExitInstance();
    }

    // The end of the run frees the folder for the next player
    SetProgramFolder(QString::fromStdString(dir));
    first.ExitInstance();
    EXPECT_FALSE(first.HoldsSingleInstance());
    EXPECT_FALSE(QFileInfo::exists(lock)) << "no lock file is left behind";
    ActivationHost host4;
    CQuillmarkApp next;
    next.SetScreenHost(&host4);
    EXPECT_TRUE(next.InitInstance());
    next.ExitInstance();
    EXPECT_EQ(host1.activations, 2);
}

TEST(SingleInstance, ASecondPlayerProgramCallsTheFirstAndEnds)
{
    const std::string dir = NewProgramFolder("single-exe");
    SaveEmptyProject(dir);
    ActivationHost host;
    CQuillmarkApp first;
    first.SetScreenHost(&host);
    ASSERT_TRUE(first.InitInstance());

    pid_t pid = 0;
    ASSERT_TRUE(SpawnPlayer(dir, pid));
    EXPECT_TRUE(WaitForActivation(host, 1, std::chrono::milliseconds(10000)));
    int status = 0;
    if (WaitExit(pid, std::chrono::seconds(10), &status) == -1) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        FAIL() << "the second player did not end";
    }
    EXPECT_TRUE(WIFEXITED(status));
    first.ExitInstance();
}
