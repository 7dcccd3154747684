/*
 * Checks the file dialog without opening one: a ScopedAnswer of "default" makes DoModal answer by
 * itself and report the dialog on stderr, which the tests capture. The rest covers splitting the
 * chosen path and translating filter strings for Qt.
 */
#include "WinTestSupport.h"

#include "platform/win/FileDialog.h"

#include <gtest/gtest.h>

namespace {

TEST(FileDialog, DefaultAnswerTakesTheGivenNameOrCancels)
{
    ScopedAnswer answer("default");
    struct Case {
        const char* name;
        const char* dir;
        int result;
        const char* path;
    };
    // Without a name the default answer cancels. The initial directory is put before a relative
    // name, while an absolute one such as "/data/x.csv" ignores it.
    const Case cases[] = {
        {nullptr, nullptr, IDCANCEL, ""},
        {"Pump.html", nullptr, IDOK, "Pump.html"},
        {"Pump.html", "/tmp/out", IDOK, "/tmp/out/Pump.html"},
        {"/data/x.csv", "/tmp/out", IDOK, "/data/x.csv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name ? c.name : "(none)");
        CFileDialog dlg(FALSE, "html", c.name);
        if (c.dir)
            dlg.m_strInitialDir = c.dir;
        testing::internal::CaptureStderr();
        EXPECT_EQ(dlg.DoModal(), c.result);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("save file dialog"), std::string::npos);
        EXPECT_EQ(dlg.GetPathName(), c.path);
    }
}

TEST(FileDialog, PartsOfTheChosenPath)
{
    ScopedAnswer answer("default");
    // Backslashes separate folders here too, and only the last dot starts the extension, so the
    // title keeps "Main.page".
    CFileDialog dlg(TRUE, nullptr, "C:\\screens\\Main.page.yjg");
    testing::internal::CaptureStderr();
    ASSERT_EQ(dlg.DoModal(), IDOK);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(dlg.GetFileName(), "Main.page.yjg");
    EXPECT_EQ(dlg.GetFileExt(), "yjg");
    EXPECT_EQ(dlg.GetFileTitle(), "Main.page");
    EXPECT_EQ(dlg.GetFolderPath(), "C:\\screens");
}

TEST(FileDialog, FilterInTheFrameworkFormBecomesQtFilters)
{
    struct Case {
        const char* in;
        const char* out;
    };
    // Descriptions and patterns alternate between bars. Semicolons inside a pattern become spaces,
    // pairs are joined by ";;", and a missing closing "||" is tolerated.
    const Case cases[] = {
        {"", ""},
        {"Web Page|*.html||", "Web Page (*.html)"},
        {"Images|*.bmp;*.png|All Files|*.*||", "Images (*.bmp *.png);;All Files (*.*)"},
        {"No end|*.txt", "No end (*.txt)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(CFileDialog::FilterToQt(c.in), c.out);
    }
}

} // namespace
