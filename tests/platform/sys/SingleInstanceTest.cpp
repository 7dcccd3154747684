#include "QtTestApp.h"

#include "platform/sys/SingleInstance.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QProcess>
#include <QUuid>

#include <cstdlib>

namespace {

bool WaitFor(const std::function<bool()>& cond, int ms = 3000)
{
    QElapsedTimer t;
    t.start();
    while (!cond() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    return cond();
}

QString TempName() { return "Quillmark Test " + QUuid::createUuid().toString(QUuid::WithoutBraces); }

TEST(SingleInstance, SecondGuardAsksTheFirstAndEnds)
{
    qmtest::EnsureQtApp();
    const QString name = TempName();
    SingleInstanceGuard first(name);
    int activations = 0;
    first.SetActivateHandler([&] { ++activations; });
    ASSERT_TRUE(first.Acquire());
    EXPECT_TRUE(first.IsHeld());
    EXPECT_TRUE(first.Acquire()); // asking again changes nothing

    SingleInstanceGuard second(name);
    EXPECT_FALSE(second.Acquire());
    EXPECT_FALSE(second.IsHeld());
    EXPECT_TRUE(WaitFor([&] { return activations == 1; }));

    first.Release();
    SingleInstanceGuard third(name);
    EXPECT_TRUE(third.Acquire()); // free again once the first has gone
}

TEST(SingleInstance, NamesAreSafeAndPerUser)
{
    QString n = SingleInstanceGuard::ServerNameFor("Quillmark Class");
    EXPECT_TRUE(n.startsWith("Quillmark_Class-"));
    EXPECT_FALSE(SingleInstanceGuard::ServerNameFor("../x/y").contains('/'));
}

TEST(SingleInstance, TakesOverTheNameOfAnInstanceThatDied)
{
    qmtest::EnsureQtApp();
    const QString name = TempName();
    // A listening server that never answers stands for a socket file left by a crash
    {
        QLocalServer stale;
        ASSERT_TRUE(stale.listen(SingleInstanceGuard::ServerNameFor(name)));
        stale.close();
    }
    SingleInstanceGuard guard(name);
    EXPECT_TRUE(guard.Acquire());
}

// Runs only as the child process of the test below
TEST(SingleInstanceChild, TriesToStart)
{
    const char* name = std::getenv("QM_SINGLE_INSTANCE_NAME");
    if (!name)
        GTEST_SKIP() << "child process only";
    qmtest::EnsureQtApp();
    SingleInstanceGuard guard(QString::fromUtf8(name));
    const bool ran = guard.Acquire();
    // exit() destroys no local, so the guard lets its socket file go first
    guard.Release();
    std::exit(ran ? 10 : 20);
}

TEST(SingleInstance, TwoProcesses)
{
    qmtest::EnsureQtApp();
    const QString name = TempName();
    SingleInstanceGuard first(name);
    int activations = 0;
    first.SetActivateHandler([&] { ++activations; });
    ASSERT_TRUE(first.Acquire());

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QM_SINGLE_INSTANCE_NAME", name);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=SingleInstanceChild.*"});
    ASSERT_TRUE(child.waitForStarted(5000));
    // The child asks us to come forward; our event loop must run for that
    ASSERT_TRUE(WaitFor([&] { return child.state() == QProcess::NotRunning; }, 10000));
    EXPECT_EQ(child.exitCode(), 20); // the second instance ends
    EXPECT_TRUE(WaitFor([&] { return activations == 1; }));

    first.Release();
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=SingleInstanceChild.*"});
    ASSERT_TRUE(child.waitForFinished(10000));
    EXPECT_EQ(child.exitCode(), 10); // alone, it runs
    // and, having ended, leaves no socket file behind
    EXPECT_FALSE(QFileInfo::exists(QDir::tempPath() + "/" + SingleInstanceGuard::ServerNameFor(name)));
}

} // namespace
