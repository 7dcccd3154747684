// The open-window and close-window dialogs over a temporary screen folder, chosen from with
// the mouse.
#include "DialogsTestSupport.h"
#include "screens/HMILoginDlgApp.h"
#include "screens/HMIYjgOpenCloseDlg.h"

#include <QDir>
#include <QFile>
#include <QListWidget>

#include <sys/stat.h>

using namespace dialogs_test;

namespace {

class WindowsDialog : public UsersFixture {
protected:
    void SetUp() override
    {
        UsersFixture::SetUp();
        project.SetProjectFile("Test.qmp");
        QDir root(dir.path());
        ASSERT_TRUE(root.mkpath("YjgFiles/Old"));
        ASSERT_TRUE(root.mkpath("YjgFiles/Archive.yjg")); // a folder that looks like a screen
        // The files stay empty, since these tests only look at names. Three of them belong in the
        // open list: Pump.yjg, Main.yjg and Boiler.YJG. They are created out of alphabetical
        // order, so the sorted lists expected below do not simply repeat the order of creation.
        for (const char* f : {"YjgFiles/Pump.yjg", "YjgFiles/Main.yjg", "YjgFiles/Old/Tank.yjg", "YjgFiles/notes.txt",
                              "YjgFiles/Main.yjg.bak", "YjgFiles/Boiler.YJG", "YjgFiles/Start.scp"}) {
            QFile file(root.filePath(f));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        // A named pipe that looks like a screen file: opening it would block
        ASSERT_EQ(mkfifo(root.filePath("YjgFiles/Pipe.yjg").toLocal8Bit().constData(), 0600), 0);
    }
    static std::vector<CString> Items(CHMIYjgWindowsDlg& dlg)
    {
        std::vector<CString> items;
        for (int i = 0; i < dlg.m_listWindows.GetCount(); ++i) {
            CString s;
            dlg.m_listWindows.GetText(i, s);
            items.push_back(s);
        }
        return items;
    }
    static QListWidget* List(CHMIYjgWindowsDlg& dlg) { return static_cast<QListWidget*>(dlg.m_listWindows.GetWidget()); }
    // The operator's double click: the first click selects, the second opens
    static void DoubleClick(CHMIYjgWindowsDlg& dlg, int row)
    {
        // Item rectangles are in viewport coordinates, so the clicks go to the viewport and not to
        // the list widget itself.
        QTest::mouseClick(List(dlg)->viewport(), Qt::LeftButton, {}, ItemCentre(dlg, row));
        QTest::mouseDClick(List(dlg)->viewport(), Qt::LeftButton, {}, ItemCentre(dlg, row));
    }
    static QPoint ItemCentre(CHMIYjgWindowsDlg& dlg, int row)
    {
        return List(dlg)->visualItemRect(List(dlg)->item(row)).center();
    }
    CString ScreenPath(const char* name) const
    {
        return FromNativePath(QDir(dir.path()).filePath(QString("YjgFiles/") + name));
    }
};

TEST_F(WindowsDialog, OpenListsTheScreenFilesOfTheFolderAndReturnsTheChosenOne)
{
    CHMIYjgOpenDlg dlg(nullptr, app);
    std::vector<CString> items;
    CString caption;
    // The steps are handed over before DoModal, which blocks until the dialog ends. They capture
    // locals by reference, which holds because DoModal runs in the same scope; the results are
    // compared after it returns.
    WhenOpen(dlg, [&] {
        items = Items(dlg);
        dlg.GetWindowText(caption);
        EXPECT_EQ(dlg.m_listWindows.GetCurSel(), -1);
        QTest::mouseClick(List(dlg)->viewport(), Qt::LeftButton, {}, ItemCentre(dlg, 2));
        QTest::mouseClick(dlg.GetDlgItem(IDOK)->GetWidget(), Qt::LeftButton);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // Sub-folders, folders, pipes and other extensions stay out; the pattern ignores case
    EXPECT_EQ(items, (std::vector<CString>{"Boiler.YJG", "Main.yjg", "Pump.yjg"}));
    EXPECT_EQ(caption, "Windows");
    EXPECT_EQ(dlg.m_strSelected, "Pump.yjg");
}

TEST_F(WindowsDialog, DoubleClickChoosesAtOnceAndTheLastChoiceIsPreselected)
{
    CHMIYjgOpenDlg dlg(nullptr, app);
    WhenOpen(dlg, [&] {
        DoubleClick(dlg, 1);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_strSelected, "Main.yjg");

    CHMIYjgOpenDlg again(nullptr, app);
    again.m_strSelected = "pump";
    // Starts at -2 because -1 already means no selection; a callback that never ran cannot pass
    // for either answer. The stored "pump" matches Pump.yjg, row 2 after Boiler.YJG and Main.yjg,
    // by its beginning and without regard to case.
    int sel = -2;
    WhenOpen(again, [&] {
        sel = again.m_listWindows.GetCurSel();
        again.OnOK();
    });
    EXPECT_EQ(again.DoModal(), IDOK);
    EXPECT_EQ(sel, 2) << "the first item that begins with the last choice";
    EXPECT_EQ(again.m_strSelected, "Pump.yjg");
}

TEST_F(WindowsDialog, NothingToChooseGivesOkWithTheNameUnchanged)
{
    struct Case {
        const char* what;
        const char* project;
        bool removeFolder;
    };
    // The cases share one temporary folder, so the one that deletes YjgFiles has to come last. The
    // first has three files to offer but clicks none, the other two have an empty list.
    for (const Case& c : {Case{"no selection", "Test.qmp", false}, Case{"no project", "", false},
                          Case{"no screen folder", "Test.qmp", true}}) {
        SCOPED_TRACE(c.what);
        project.SetProjectFile(c.project);
        if (c.removeFolder) {
            ASSERT_TRUE(QDir(dir.filePath("YjgFiles")).removeRecursively());
        }
        CHMIYjgOpenDlg dlg(nullptr, app);
        int count = -1;
        WhenOpen(dlg, [&] {
            count = dlg.m_listWindows.GetCount();
            QTest::mouseClick(dlg.GetDlgItem(IDOK)->GetWidget(), Qt::LeftButton);
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        // The condition groups as (project named and folder kept) ? 3 : 0, so the cases expect 3,
        // 0 and 0. The -1 set above would show that the callback never ran.
        EXPECT_EQ(count, *c.project && !c.removeFolder ? 3 : 0);
        EXPECT_TRUE(dlg.m_strSelected.IsEmpty());
    }
}

TEST_F(WindowsDialog, CloseListsOnlyTheOpenScreens)
{
    // A name must be both open and present as a file: Main.yjg and Boiler.YJG exist but are not
    // open, Gone.yjg is open but has no file, which leaves Pump.yjg.
    project.SetOpenScreens({ScreenPath("Pump.yjg"), ScreenPath("Gone.yjg")}); // Gone.yjg: no file any more
    CHMIYjgCloseDlg dlg(nullptr, app);
    std::vector<CString> items;
    CString caption;
    WhenOpen(dlg, [&] {
        items = Items(dlg);
        dlg.GetWindowText(caption);
        DoubleClick(dlg, 0);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(items, std::vector<CString>{"Pump.yjg"});
    EXPECT_EQ(caption, "Showing YJG Files");
    EXPECT_EQ(dlg.m_strSelected, "Pump.yjg");

    // Names the caller hands over, compared without regard to case
    CHMIYjgCloseDlg given(nullptr, app);
    // These names take the place of the host's answer: the host still reports Pump.yjg as open,
    // yet it is not listed. The list shows the files' own spelling in sorted order, not the
    // caller's.
    given.SetOpenNames({"main.YJG", "boiler.yjg"});
    WhenOpen(given, [&] {
        items = Items(given);
        given.OnCancel();
    });
    EXPECT_EQ(given.DoModal(), IDCANCEL);
    EXPECT_EQ(items, (std::vector<CString>{"Boiler.YJG", "Main.yjg"}));
}

TEST_F(WindowsDialog, ScriptFilesCanBeAddedToTheList)
{
    CHMIYjgOpenDlg dlg(nullptr, app);
    std::vector<CString> items;
    WhenOpen(dlg, [&] {
        // Added while the dialog is open, after the list has been filled. Start.scp also sorts
        // behind Pump.yjg, so the expected order does not tell appending from sorting.
        dlg.AddScriptFiles(project.ScreenFolder());
        items = Items(dlg);
        dlg.OnCancel();
    });
    dlg.DoModal();
    EXPECT_EQ(items, (std::vector<CString>{"Boiler.YJG", "Main.yjg", "Pump.yjg", "Start.scp"}));
}

// The host's entry points: a name only when one was chosen
TEST_F(WindowsDialog, TheHostsChoosersAnswerTheChosenName)
{
    // Arms the steps for the next modal dialog, so it has to be called before each chooser. A row
    // of -1 presses OK without choosing.
    auto operate = [&](int row) {
        // Captures by value because the steps run after operate has returned, when its parameter
        // row no longer exists.
        win::OnNextModal([=](CWnd* w) {
            auto* dlg = dynamic_cast<CHMIYjgWindowsDlg*>(w);
            ASSERT_NE(dlg, nullptr);
            if (row >= 0)
                DoubleClick(*dlg, row);
            else
                QTest::mouseClick(dlg->GetDlgItem(IDOK)->GetWidget(), Qt::LeftButton);
            // If the clicks did not end the dialog, this does, so that the chooser returns and the
            // test fails on its answer instead of hanging.
            if (!dlg->HasEnded())
                dlg->EndDialog(IDABORT);
        });
    };
    CString name = "unchanged";
    operate(-1);
    EXPECT_FALSE(QmChooseScreenToOpen(*app, name)) << "OK without a choice";
    EXPECT_EQ(name, "unchanged");
    operate(0);
    EXPECT_TRUE(QmChooseScreenToOpen(*app, name));
    EXPECT_EQ(name, "Boiler.YJG");
    operate(0);
    // The name still holds Boiler.YJG from the call before, so a chooser that left it alone would
    // fail. The answer has the file's spelling, Pump.yjg, not the caller's.
    EXPECT_TRUE(QmChooseScreenToClose(*app, {"pump.yjg"}, name));
    EXPECT_EQ(name, "Pump.yjg");
}

} // namespace
