// The free-standing path and process services of the application: copying a path's prefix,
// the quiet close, the process search, and the automatic start that this system leaves to the
// desktop session.
#include "EngineSupport.h"

#include "platform/archive/CFile.h"
#include "platform/codepage/CodePage.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <cstring>

using namespace engine_test;

namespace {

struct PrefixCase {
    const char* page;
    const char* path;
    int count;
    const char* expected;
};

class CodePageScope {
public:
    explicit CodePageScope(const char* page) : m_old(GetProjectCodePage()) { EXPECT_TRUE(SetProjectCodePage(page)); }
    ~CodePageScope() { SetProjectCodePage(m_old.GetString()); }

private:
    CString m_old;
};

} // namespace

TEST(CopyPathPrefix, CopiesAtMostCountBytesAndNeverHalfACharacter)
{
    const PrefixCase cases[] = {
        {"windows-1252", "C:\\a\\b\\c", 4, "C:\\a"},
        {"windows-1252", "C:\\a\\b\\c", 9, "C:\\a\\b\\c"},
        // a count past the end stops at the terminator instead of reading beyond it
        {"windows-1252", "C:\\a", 40, "C:\\a"},
        {"windows-1252", "C:\\a", 0, ""},
        // in a single-byte page a high byte is a character of its own
        {"windows-1252", "C:\\\xB0\xA1", 4, "C:\\\xB0"},
        // in a double-byte page the count falls inside the character: it is left out
        {"936", "C:\\\xB0\xA1\\x", 4, "C:\\"},
        {"936", "C:\\\xB0\xA1\\x", 5, "C:\\\xB0\xA1"},
        // a lead byte without its second byte at the end of the text is not copied
        {"936", "C:\\\xB0", 10, "C:\\"},
    };
    for (const PrefixCase& c : cases) {
        CodePageScope scope(c.page);
        char buffer[64];
        std::memset(buffer, 'Z', sizeof buffer);
        const int copied = CopyPathPrefix(buffer, c.path, c.count);
        EXPECT_EQ(copied, int(std::strlen(c.expected))) << c.page << " " << c.path << " " << c.count;
        buffer[c.count] = '\0';  // the caller's part
        EXPECT_STREQ(buffer, c.expected) << c.page << " " << c.path << " " << c.count;
        for (int i = copied; i < c.count; ++i)
            EXPECT_EQ(buffer[i], '\0') << "byte " << i << " of " << c.path;
        EXPECT_EQ(buffer[c.count + 1], 'Z') << "nothing is written past count";
    }
    EXPECT_EQ(CopyPathPrefix(nullptr, "x", 1), 0);
}

TEST(SafeCloseFile, ClosesAndSwallowsTheErrorOfAFailedClose)
{
    const std::string dir = NewProgramFolder("close");
    const std::string path = dir + "/out.bin";
    CFile file;
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite));
    file.Write("abc", 3);
    SafeCloseFile(&file);
    EXPECT_EQ(file.m_hFile, CFile::hFileNull);
    EXPECT_EQ(std::filesystem::file_size(path), 3u);
    SafeCloseFile(&file);  // a second close of a closed file
    SafeCloseFile(nullptr);

    // A close whose flush fails raises a file error, which the quiet close swallows
    class FailingClose : public CFile {
    public:
        void Close() override { throw CFileException(CFileException::diskFull, 28, "full.bin"); }
    } failing;
    EXPECT_NO_THROW(SafeCloseFile(&failing));
}

TEST(FindProcess, FindsARunningProgramByItsFileNameInAnyCase)
{
    QProcess child;
    child.start("sleep", {"5"});
    ASSERT_TRUE(child.waitForStarted());
    const struct {
        const char* name;
        BOOL found;
    } cases[] = {
        {"sleep", TRUE},
        {"SLEEP", TRUE},
        {"test_app_engine", TRUE},  // this test itself
        {"sle", FALSE},              // the whole file name, not a prefix
        {"/bin/sleep", FALSE},       // a file name, not a path
        {"no-such-program-qm", FALSE},
        {"", FALSE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindProcess(c.name), c.found) << c.name;
    EXPECT_FALSE(FindProcess(nullptr));
    child.kill();
    child.waitForFinished();
}

TEST(AutoStart, IsLeftToTheDesktopAndReportsFalse)
{
    NewProgramFolder("autostart");
    CQuillmarkApp app;
    EXPECT_FALSE(app.SetAutoStart());
    EXPECT_FALSE(app.RemoveAutoStart());
}
