// Addresses, documents and programs leave the player only through the desktop: well-formed
// absolute addresses of the web, mail and files; programs only after the operator said Yes.
#include "MouseTestSupport.h"

#include "korvane/QZRectShape.h"

#include <QFile>

#include <cstring>

using namespace mouse_test;

namespace {

// Checks what reaches the desktop when the view opens addresses, files and shell commands, using
// the recording sink in place of real launches. The fixture's message-box recorder answers each
// question with nAnswer and keeps its text in questions, so a test sets the answer before the call
// and counts the questions after it. Launches pile up in the sink during a test, which is why the
// loops compare against the count taken before each call. The last test needs no page and covers
// the text helpers alone.
class LaunchTest : public MouseFixture {
protected:
    void SetUp() override
    {
        MouseFixture::SetUp();
        AddShape<CQZRectShape>(m, "r", QZPRect(10, 10, 50, 50));
        v = OpenPage(m);
        ASSERT_NE(v, nullptr);
    }
    // Creates a file below the test's folder, with any missing parent folders, and returns its
    // full path. It reports a failed open with EXPECT because the ASSERT macros cannot be used in
    // a function that returns a value.
    QString Write(const char* rel, const char* text, bool exec)
    {
        const QString path = QDir(dir.path()).filePath(rel);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        f.close();
        if (exec)
            f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        return path;
    }
    CExtDataModel m;
    CQuillmarkView* v = nullptr;
};

struct UrlCase {
    const char* address;
    const char* opened;  // the address the desktop gets, null when refused
};

TEST_F(LaunchTest, AddressesOpenOnlyWhenWellFormedWebMailOrFile)
{
    const UrlCase cases[] = {
        {"MAILTO:ops@plant.example", "mailto:ops@plant.example"},
        {"  http://plant.example/help?page=2  ", "http://plant.example/help?page=2"},
        {"https://plant.example", "https://plant.example"},
        {"www.plant.example/x", "http://www.plant.example/x"},
        {"file:///tmp/report.html", "file:///tmp/report.html"},
        {"javascript:alert(1)", nullptr},
        {"ftp://plant.example/f", nullptr},
        {"smb://server/share", nullptr},
        {"http://", nullptr},
        {"http://plant example/", nullptr},
        {"mailto:", nullptr},
        {"calc.exe", nullptr},
        {"C:\\Windows\\notepad.exe", nullptr},
        {"", nullptr},
    };
    for (const UrlCase& c : cases) {
        SCOPED_TRACE(c.address);
        const size_t before = sink.Launches().size();
        EXPECT_EQ(v->OpenUrl(c.address, SW_SHOW), c.opened ? TRUE : FALSE);
        const auto launches = sink.Launches();
        ASSERT_EQ(launches.size(), before + (c.opened ? 1 : 0));
        if (c.opened) {
            // An address must be handed over as a URL, never as a program to start.
            EXPECT_TRUE(launches.back().program.isEmpty());
            EXPECT_EQ(launches.back().url.toString().toStdString(), c.opened);
        }
    }
    EXPECT_TRUE(questions.empty());
}

TEST_F(LaunchTest, ProgramFilesAskFirstAndStartOnlyOnYes)
{
    // The script counts as a program through its execute permission. The desktop entry has none
    // and must still cause a question; after Yes it is opened as a file, not started as a program.
    const QString tool = Write("tools/reset.sh", "#!/bin/sh\n", true);
    const QString entry = Write("tools/panel.desktop", "[Desktop Entry]\n", false);
    const QString doc = Write("MediaFiles/Notes.txt", "notes", false);
    struct Case {
        CString path;
        int answer;
        bool asks;
        const char* program;  // started program, or null
        QString opened;       // opened file, or empty
    } cases[] = {
        {FromNativePath(tool), IDNO, true, nullptr, {}},
        {FromNativePath(tool), IDYES, true, "reset.sh", {}},
        {FromNativePath(entry), IDNO, true, nullptr, {}},
        {FromNativePath(entry), IDYES, true, nullptr, entry},
        // a project path with "\" and another letter case, relative to the program folder
        {"mediafiles\\NOTES.TXT", IDNO, false, nullptr, doc},
        {"MediaFiles\\missing.txt", IDYES, false, nullptr, {}},
    };
    // Each case sets its own answer. The notes file opens although the answer is IDNO, because
    // nothing is asked, and the missing file stays closed although it is IDYES.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.GetString());
        questions.clear();
        nAnswer = c.answer;
        const size_t before = sink.Launches().size();
        v->ShellOpenFile(c.path);
        EXPECT_EQ(questions.size(), c.asks ? 1u : 0u);
        const auto launches = sink.Launches();
        // A case expects one launch if it names either a program or an opened file, and none if
        // both are empty.
        const bool launched = c.program || !c.opened.isEmpty();
        ASSERT_EQ(launches.size(), before + (launched ? 1 : 0));
        if (c.program) {
            EXPECT_EQ(QFileInfo(launches.back().program).fileName().toStdString(), c.program);
            EXPECT_TRUE(launches.back().args.isEmpty());
        }
        if (!c.opened.isEmpty())
            EXPECT_EQ(launches.back().url, QUrl::fromLocalFile(c.opened));
    }
    // a file address of a program asks as well
    questions.clear();
    nAnswer = IDNO;
    const size_t before = sink.Launches().size();
    // Takes the same script through OpenUrl, so a file address is no way round the question: No
    // gives FALSE and leaves the sink as it was.
    EXPECT_FALSE(v->OpenUrl(QUrl::fromLocalFile(tool).toString().toLatin1().constData(), SW_SHOW));
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_EQ(sink.Launches().size(), before);
}

TEST_F(LaunchTest, PathExistsForFilesAndFoldersOnly)
{
    Write("MediaFiles/a.txt", "a", false);
    EXPECT_TRUE(CQuillmarkView::PathExists("MediaFiles\\a.txt"));
    EXPECT_TRUE(CQuillmarkView::PathExists(FromNativePath(dir.path()) + "/MediaFiles"));
    EXPECT_FALSE(CQuillmarkView::PathExists("MediaFiles\\b.txt"));
    // An empty path must not be taken for the program folder that relative paths start from.
    EXPECT_FALSE(CQuillmarkView::PathExists(""));
}

TEST_F(LaunchTest, ShellCommandShowsItsFailure)
{
    v->OpenWithShell("MediaFiles\\none.doc");
    ASSERT_EQ(questions.size(), 1u);
    // The message quotes the path as it was passed in, with its backslash, not the resolved one.
    EXPECT_EQ(questions[0], "Failed to run the command: 'MediaFiles\\none.doc',\nError:2");
    EXPECT_TRUE(sink.Launches().empty());

    questions.clear();
    Write("MediaFiles/plan.pdf", "%PDF", false);
    v->RunShellCommand("MediaFiles\\plan.pdf", "");
    EXPECT_TRUE(questions.empty());
    ASSERT_EQ(sink.Launches().size(), 1u);

    // The same existing file that just opened with an empty verb now fails with "print", so the
    // error belongs to the verb and not to the path.
    v->RunShellCommand("MediaFiles\\plan.pdf", "print");
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_NE(questions[0].find("Error:31"), std::string::npos);
}

TEST(NoCaseText, FindAndRemove)
{
    const char* text = "\"C:\\Program Files\\IEXPLORE.EXE\" -NoHome";
    // The result points into the original text: the opening quote is at 0, the "I" of IEXPLORE at
    // 18 and the dash of -NoHome at 32.
    EXPECT_EQ(FindNoCase(text, "iexplore"), text + 18);
    EXPECT_EQ(FindNoCase(text, "-nohome"), text + 32);
    EXPECT_EQ(FindNoCase(text, "netscape"), nullptr);
    EXPECT_EQ(FindNoCase(nullptr, "x"), nullptr);

    // Removal takes out the pattern alone, so the blanks on both sides stay and "a -nohome b"
    // keeps two in a row. In "--nohomee" the match starts at the second dash, leaving "-" and "e".
    // An empty pattern matches nothing and returns FALSE.
    struct Case {
        const char* before;
        const char* pattern;
        const char* after;
        BOOL removed;
    } cases[] = {
        {"a -nohome b -NOHOME c", "-nohome", "a  b  c", TRUE},
        {"-nohome-nohome", "-NoHome", "", TRUE},
        {"--nohomee", "-nohome", "-e", TRUE},
        {"plain", "-nohome", "plain", FALSE},
        {"plain", "", "plain", FALSE},
    };
    for (const Case& c : cases) {
        char buf[64];
        // The helper edits the text in place, so each literal is copied into a writable buffer
        // first; a new case must fit 64 bytes with its terminator.
        std::strcpy(buf, c.before);
        EXPECT_EQ(RemoveAllNoCase(buf, c.pattern), c.removed) << c.before;
        EXPECT_STREQ(buf, c.after) << c.before;
    }
}

} // namespace
