/*
 * Checks how sounds, program starts, documents and mail are handed to the desktop. SinkTest puts
 * recording sinks in place of the real outputs and a temporary directory in place of the program
 * folder, so relative names resolve there and the tests read back what would have been played or
 * launched. SetResult(false) makes a sink report failure, to reach the caller's error path. The
 * command line splitter is tested by itself, and the last test goes without a recording sink.
 */
#include "platform/sys/Paths.h"
#include "platform/sys/Shell.h"
#include "platform/sys/Sound.h"
#include "platform/sys/Threads.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrlQuery>

namespace {

class SinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The program folder is global state, so it is saved for TearDown to restore.
        oldHome = ProgramFolder();
        SetProgramFolder(dir.path());
        QDir(dir.path()).mkpath("MediaFiles");
        // An empty file is enough: the name must resolve on disk, but the recording sink does not
        // decode it.
        QFile f(dir.filePath("MediaFiles/Alarm.wav"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        SetSoundSink(&sounds);
        SetShellSink(&shell);
    }
    void TearDown() override
    {
        // The sinks are members of the fixture and were registered by address, so they must be
        // detached before the fixture is destroyed.
        SetSoundSink(nullptr);
        SetShellSink(nullptr);
        SetProgramFolder(oldHome);
    }
    QTemporaryDir dir;
    QString oldHome;
    RecordingSoundSink sounds;
    RecordingShellSink shell;
};

TEST_F(SinkTest, SoundsAreRecordedWithTheirResolvedPath)
{
    // 0x20000, 0x10000, 0x2000 and 0x2 in this order; the sink must receive the sum unchanged.
    const DWORD flags = SND_FILENAME | SND_ALIAS | SND_NOWAIT | SND_NODEFAULT; // 0x32002
    ASSERT_EQ(flags, 0x32002u);
    EXPECT_TRUE(PlaySound("MediaFiles\\ALARM.wav", nullptr, flags));
    EXPECT_TRUE(PlaySound(nullptr, nullptr, SND_PURGE));
    EXPECT_TRUE(PlaySound("", nullptr, 0));
    auto played = sounds.Played();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].path, dir.filePath("MediaFiles/Alarm.wav")); // the letter case on disk
    EXPECT_EQ(played[0].flags, flags);
    // The null and the empty name each count as a stop, and neither appears among the played
    // sounds.
    EXPECT_EQ(sounds.Stops(), 2);
    sounds.SetResult(false);
    EXPECT_FALSE(PlaySound("MediaFiles\\Alarm.wav", nullptr, SND_SYNC));
    EXPECT_FALSE(PlaySound("x", nullptr, SND_MEMORY)); // only files
}

TEST_F(SinkTest, SoundFromAWorkerThread)
{
    // The recorded sound lasts 30 ms, so the worker is still busy when IsRunning is asked.
    sounds.SetPlayMs(30);
    CWorkerThread t;
    ASSERT_TRUE(t.Start([] { return UINT(PlaySound("MediaFiles\\Alarm.wav", nullptr, SND_SYNC)); }));
    EXPECT_TRUE(t.IsRunning());
    EXPECT_EQ(t.Wait(5000), WAIT_OBJECT_0);
    // The worker returns the result of PlaySound as its exit code, so 1 means that it played.
    EXPECT_EQ(t.GetExitCode(), 1u);
    EXPECT_EQ(sounds.Played().size(), 1u);
}

TEST_F(SinkTest, ShellExecuteOpensAddressesAndDocumentsStartsPrograms)
{
    QFile doc(dir.filePath("Report.PDF"));
    ASSERT_TRUE(doc.open(QIODevice::WriteOnly));
    doc.close();
    QFile prog(dir.filePath("tool.sh"));
    ASSERT_TRUE(prog.open(QIODevice::WriteOnly));
    prog.write("#!/bin/sh\n");
    prog.close();
    // With the execute bit the file is started as a program; the PDF is opened as a local file
    // address instead.
    prog.setPermissions(prog.permissions() | QFileDevice::ExeOwner);

    // ShellExecute reports success by a value above 32; smaller values are error codes.
    EXPECT_GT(ShellExecute(nullptr, "open", "http://example.com/a b", nullptr, nullptr, 5), 32);
    EXPECT_GT(ShellExecute(nullptr, "", "report.pdf", nullptr, nullptr, 5), 32);
    // Parameters become an argument list: nothing reaches a shell
    EXPECT_GT(ShellExecute(nullptr, "Open", "tool.sh", "-x \"two words\" ;rm -rf / $(id)", nullptr, 5), 32);
    auto l = shell.Launches();
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[0].url.scheme(), "http");
    EXPECT_EQ(l[0].url.host(), "example.com");
    EXPECT_EQ(l[1].url, QUrl::fromLocalFile(dir.filePath("Report.PDF")));
    EXPECT_EQ(l[2].program, dir.filePath("tool.sh"));
    // Quotes group words, but ";" and "$(id)" stay plain text within the arguments.
    EXPECT_EQ(l[2].args, (QStringList{"-x", "two words", ";rm", "-rf", "/", "$(id)"}));
}

TEST_F(SinkTest, ShellExecuteFailures)
{
    struct Case {
        const char* verb;
        const char* file;
        INT_PTR result;
    };
    const Case cases[] = {
        {"open", "Missing.doc", SE_ERR_FNF},
        {"open", "", SE_ERR_FNF},
        {"print", "MediaFiles\\Alarm.wav", SE_ERR_NOASSOC},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(ShellExecute(nullptr, c.verb, c.file, nullptr, nullptr, 5), c.result);
        // The same code must be available from both the return value and GetLastError.
        EXPECT_EQ(GetLastError(), DWORD(c.result));
    }
    // These failures are detected before the sink is reached, unlike the next one, which the sink
    // itself reports.
    EXPECT_TRUE(shell.Launches().empty());
    shell.SetResult(false);
    EXPECT_EQ(ShellExecute(nullptr, "open", "MediaFiles\\Alarm.wav", nullptr, nullptr, 5), SE_ERR_NOASSOC);
}

TEST_F(SinkTest, MailGoesToTheDesktopAsAMailtoAddress)
{
    // "&" separates fields in a mailto query; unescaped, it would cut the subject to "Pump 3 ".
    EXPECT_TRUE(OpenMailTo("ops@example.com", "Pump 3 & 4", "High level\nat tank"));
    EXPECT_TRUE(OpenMailTo("mailto:x@example.com"));
    // A blank address is refused and launches nothing, so two launches remain.
    EXPECT_FALSE(OpenMailTo("  "));
    auto l = shell.Launches();
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].url.scheme(), "mailto");
    EXPECT_EQ(l[0].url.path(), "ops@example.com");
    QUrlQuery q(l[0].url);
    EXPECT_EQ(q.queryItemValue("subject", QUrl::FullyDecoded), "Pump 3 & 4");
    EXPECT_EQ(q.queryItemValue("body", QUrl::FullyDecoded), "High level\nat tank");
    EXPECT_EQ(l[1].url.toString(), "mailto:x@example.com");
}

TEST(SplitCommandLine, WindowsRules)
{
    struct Case {
        const char* in;
        QStringList out;
    };
    // A backslash is special only before a quote: two give one backslash and leave the quote its
    // grouping role, one makes the quote literal. A doubled quote inside quotes gives one quote. A
    // pair of quotes alone is one empty argument, while empty input gives none.
    const Case cases[] = {
        {"", {}},
        {"a b  c", {"a", "b", "c"}},
        {"\"a b\" c", {"a b", "c"}},
        {"\"\"", {""}},
        {"a\\\\\"b c\"", {"a\\b c"}},
        {"a\\\"b", {"a\"b"}},
        {"a\\b", {"a\\b"}},
        {"\"x\"\"y\"", {"x\"y"}},
        {"C:\\Program Files\\x.exe", {"C:\\Program", "Files\\x.exe"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(SplitCommandLine(c.in), c.out);
    }
}

TEST_F(SinkTest, StartProgramUsesTheSink)
{
    EXPECT_TRUE(StartProgram("/bin/true", {"a"}, "/tmp"));
    // An empty program name fails without reaching the sink, so only the first start is recorded.
    EXPECT_FALSE(StartProgram("", {}));
    auto l = shell.Launches();
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].workDir, "/tmp");
}

} // namespace

#include "QtTestApp.h"

#include <QElapsedTimer>

namespace {

TEST(PlayerSoundSink, AFileThatIsNoSoundFailsWithoutHanging)
{
    qmtest::EnsureQtApp();
    QTemporaryDir dir;
    QFile f(dir.filePath("broken.wav"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a wave file");
    f.close();
    SetSoundSink(nullptr);
    QElapsedTimer t;
    t.start();
    // Captured so that messages about the bad file do not clutter the test output.
    testing::internal::CaptureStderr();
    BOOL ok = PlaySound(dir.filePath("broken.wav").toLocal8Bit().constData(), nullptr, SND_SYNC | SND_FILENAME);
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(ok);
    // SND_SYNC waits for the end of the sound, which a broken file may never signal; the limit
    // shows that the wait is bounded.
    EXPECT_LT(t.elapsed(), 8000);
    EXPECT_FALSE(PlaySound(dir.filePath("missing.wav").toLocal8Bit().constData(), nullptr, SND_SYNC));
}

} // namespace
