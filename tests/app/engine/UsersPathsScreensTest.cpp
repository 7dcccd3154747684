// Users and rights, paths and project text files, outside actions, screen services and the
// application's commands.
#include "EngineSupport.h"

#include <gtest/gtest.h>

using namespace engine_test;

namespace {

class AppServices : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = NewProgramFolder("svc");
        app.SetScreenHost(&host);
        app.SetOutsideActions(&outside);
        auto* u = new CUserObj;
        u->m_strName = "Anna";
        u->m_strPassword = "Secret1";
        // Anna holds areas 2 and 5. The access checks below count on these two numbers and on 7, 1
        // and 3 not being hers.
        u->SetAreaText("2,5");
        // The third recorded failure locks her out, which LoginRightsAndCounts steps through.
        u->m_nMaxLoginTries = 3;
        app.m_pWorkSpace->AddUser(u);
        anna = u;
        auto* twin = new CUserObj;
        // A project user with the same name as the built-in one but only area 9. It lets the tests
        // tell a check by identity from a check by name.
        twin->m_strName = CQuillmarkApp::BuiltInUserName();
        twin->SetAreaText("9");
        app.m_pWorkSpace->AddUser(twin);
        vantorUser = twin;
    }
    std::string dir;
    RecordingHost host;
    RecordingOutside outside;
    CQuillmarkApp app;
    CUserObj* anna = nullptr;
    CUserObj* vantorUser = nullptr;
};

} // namespace

TEST_F(AppServices, WithoutLoginTheBuiltInUserPassesEveryCheck)
{
    app.m_pWorkSpace->m_bLoginAtStart = 0;
    ASSERT_TRUE(app.LoginAtStart());
    ASSERT_NE(app.GetCurrentUser(), nullptr);
    EXPECT_TRUE(app.IsBuiltInUser(app.GetCurrentUser()));
    EXPECT_NE(app.GetCurrentUser(), vantorUser) << "recognised by identity, not by name";
    // The same empty list is refused for Anna in the next test, so it passes here only because of
    // who is logged in.
    EXPECT_TRUE(app.CheckShapeAccessText(""));
    EXPECT_TRUE(app.CheckPageAccess("any.yjg"));
    // ASSERT rather than EXPECT, because the next lines read entry 0 and must not run on an empty
    // list.
    ASSERT_EQ(app.GetEventsCopy().GetSize(), 1);
    EXPECT_EQ(app.GetEventsCopy().GetAt(0).m_strDescription, "Login with" + CQuillmarkApp::BuiltInUserName());
    EXPECT_EQ(app.GetEventsCopy().GetAt(0).m_nTypeID, 1001u);
}

TEST_F(AppServices, LoginRightsAndCounts)
{
    app.m_pWorkSpace->m_bLoginAtStart = 1;
    // The host has not been given a login name yet, and this counts as a cancel: LoginAtStart
    // returns FALSE and adds no event.
    EXPECT_FALSE(app.LoginAtStart()) << "a cancelled login ends the start";
    EXPECT_EQ(app.GetEventsCopy().GetSize(), 0);
    host.loginName = "anna";  // the workspace's lookup after OK ignores case
    ASSERT_TRUE(app.LoginAtStart());
    EXPECT_EQ(app.GetCurrentUser(), anna);

    struct Case {
        const char* list;
        BOOL ok;
    };
    // One matching entry is enough: "7,5" passes on the 5 alone, while "1,x" holds neither 2 nor
    // 5. "3,-1" passes although 3 is not hers, so the -1 admits her. ",," has only empty entries
    // and is refused just like "".
    for (const Case& c : {Case{"", FALSE}, Case{"2,5", TRUE}, Case{"7,5", TRUE}, Case{"1,x", FALSE},
                          Case{"3,-1", TRUE}, Case{",,", FALSE}})
        EXPECT_EQ(app.CheckShapeAccessText(c.list), c.ok) << c.list;

    EXPECT_TRUE(app.UserExists("Anna"));
    EXPECT_FALSE(app.UserExists("anna")) << "the login checks compare exactly";
    EXPECT_TRUE(app.VerifyUser("Anna", "Secret1"));
    EXPECT_FALSE(app.VerifyUser("Anna", "secret1"));

    // Wrong passwords count per user for the whole run, whatever name is typed in between
    EXPECT_EQ(app.RecordFailedLogin("Anna"), 1);
    // Bob is no user of this workspace, yet he gets his own count starting at 1. Anna's count goes
    // on from 1 to 2 afterwards.
    EXPECT_EQ(app.RecordFailedLogin("Bob"), 1);
    EXPECT_EQ(app.RecordFailedLogin("Anna"), 2);
    // Two failures are still below her limit of 3; the lock sets in when the count reaches the
    // limit, not when it passes it.
    EXPECT_FALSE(app.IsLoginLocked("Anna"));
    EXPECT_EQ(app.RecordFailedLogin("Anna"), 3);
    EXPECT_TRUE(app.IsLoginLocked("Anna"));
    EXPECT_FALSE(app.VerifyUser("Anna", "Secret1")) << "a locked-out user is refused even with the right password";

    host.loginName = "Anna";
    EXPECT_TRUE(app.CheckSignature());
    // The logins above have added events of their own, so the signature's event is looked up at
    // the end of the list. Its type 1003 sets it apart from the 1001 of a login.
    EXPECT_EQ(app.GetEventsCopy().GetAt(app.GetEventsCopy().GetSize() - 1).m_nTypeID, 1003u);
}

TEST_F(AppServices, ExitIsLoggedOnlyAfterTheOperatorConfirms)
{
    app.m_pWorkSpace->m_bLoginAtStart = 0;
    app.LoginAtStart();
    host.confirmExit = FALSE;
    app.OnAppExit();
    // The single event is the login made by LoginAtStart.
    EXPECT_EQ(app.GetEventsCopy().GetSize(), 1) << "answered No: nothing logged";
    EXPECT_FALSE(app.IsQuitRequested());
    host.confirmExit = TRUE;
    app.OnAppExit();
    EXPECT_TRUE(app.IsQuitRequested());
    ASSERT_EQ(app.GetEventsCopy().GetSize(), 2);
    EXPECT_EQ(app.GetEventsCopy().GetAt(1).m_strName, "Exit Application");

    // A second application with its own host, so the count of exit questions starts fresh and the
    // quit request made above cannot show through.
    CQuillmarkApp other;
    RecordingHost h2;
    other.SetScreenHost(&h2);
    auto* noExit = new CUserObj;
    noExit->m_strName = "Guest";
    noExit->m_bCanExit = 0;
    other.m_pWorkSpace->AddUser(noExit);
    other.SetCurrentUser(noExit);
    other.OnAppExit();
    EXPECT_FALSE(other.IsQuitRequested());
    // The right is checked before the question: with m_bCanExit at 0 the operator is not even
    // asked.
    EXPECT_EQ(h2.exitQuestions, 0);
}

TEST_F(AppServices, MainDatScriptsAndPathTexts)
{
    // The last line that is not blank wins: First.qmp is replaced by Second.qmp, and the empty
    // lines around it do not clear the name. The text mixes both kinds of line end, and neither
    // may stay on the name.
    WriteFile(dir + "/main.dat", "First.qmp\r\n\r\nSecond.qmp\n\n");
    app.LoadProjectNameFromMainDat();
    EXPECT_EQ(app.m_strProjectFile, "Second.qmp");
    WriteFile(dir + "/ScriptFiles/system.scp", "var x = 1;");
    // The extension counts in capitals too.
    WriteFile(dir + "/ScriptFiles/UPPER.SCP", "up");
    WriteFile(dir + "/ScriptFiles/other.txt", "no");
    EXPECT_EQ(app.ReadSystemScript("system.scp"), "var x = 1;");
    EXPECT_EQ(app.ReadSystemScript("UPPER.SCP"), "up");
    // This file exists but has the wrong extension. The caller gets an empty text, the same answer
    // as for a missing script.
    EXPECT_EQ(app.ReadSystemScript("other.txt"), "");
    EXPECT_EQ(app.ReadSystemScript("scp"), "");
    EXPECT_EQ(app.ReadSystemScript("missing.scp"), "");

    EXPECT_EQ(CQuillmarkApp::GetFileName("C:\\x\\y.yjg"), "y.yjg");
    EXPECT_EQ(CQuillmarkApp::GetFileName("C:/x/y.yjg"), "y.yjg");
    // Only the part after the last dot is cut off, so the dot inside the name stays.
    EXPECT_EQ(CQuillmarkApp::GetFileBaseName("C:\\x\\y.z.yjg"), "y.z");
    EXPECT_EQ(CQuillmarkApp::GetFileExtension("C:\\x\\y."), "");
    // The flag decides whether the drive is kept. The closing backslash stays in both forms, so a
    // file name can be appended directly.
    EXPECT_EQ(CQuillmarkApp::GetFileFolder("C:\\x\\y.yjg", TRUE), "C:\\x\\");
    EXPECT_EQ(CQuillmarkApp::GetFileFolder("C:\\x\\y.yjg", FALSE), "\\x\\");
    // Only a high byte at the start with another byte after it gives FALSE; in second place, or
    // alone, it does not. The literals are split because a, b and c are hex digits and would
    // otherwise be read as part of the \x escape.
    EXPECT_FALSE(CQuillmarkApp::IsSingleByteText("\xB0" "abc"));
    EXPECT_TRUE(CQuillmarkApp::IsSingleByteText("a\xB0" "bc"));
    EXPECT_TRUE(CQuillmarkApp::IsSingleByteText("\xB0"));
    // Key codes 0x70 to 0x7B map to 0 to 11, as 0x7B - 0x70 = 11. The codes just outside both
    // ends, 0x6F and 0x7C, give -1.
    EXPECT_EQ(CQuillmarkApp::FunctionKeyIndex(char(0x70)), 0);
    EXPECT_EQ(CQuillmarkApp::FunctionKeyIndex(char(0x7B)), 11);
    EXPECT_EQ(CQuillmarkApp::FunctionKeyIndex(char(0x6F)), -1);
    EXPECT_EQ(CQuillmarkApp::FunctionKeyIndex(char(0x7C)), -1);
}

TEST_F(AppServices, FileOperationsStayInsideTheProgramFolder)
{
    WriteFile(dir + "/data/a.txt", "alpha");
    WriteFile(dir + "/data/b.txt", "keep");
    // Relative paths with backslashes are taken from the program folder. The last argument, 2, is
    // smaller than the five bytes of "alpha", and the whole text must still arrive.
    EXPECT_TRUE(app.FileCopy("data\\a.txt", "data\\c.txt", 2));
    std::ifstream in(dir + "/data/c.txt");
    std::string copied((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(copied, "alpha");
    EXPECT_FALSE(app.FileCopy("data\\a.txt", "data\\b.txt", 10240)) << "an existing target is never overwritten";
    EXPECT_FALSE(app.FileCopy("data\\a.txt", "..\\escaped.txt", 10240));
    // Looks in the parent folder as well, since a FALSE result alone would not prove that nothing
    // was written there.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(dir).parent_path() / "escaped.txt"));
    EXPECT_FALSE(app.RemoveFile("/etc/hostname"));
    EXPECT_TRUE(app.RemoveFile("data\\c.txt"));
    EXPECT_FALSE(std::filesystem::exists(dir + "/data/c.txt"));
    // Creates the missing parents out and out/x on the way.
    EXPECT_TRUE(app.MakeDirectory("out\\x\\y"));
    EXPECT_TRUE(std::filesystem::is_directory(dir + "/out/x/y"));
    // The first ".." only cancels "out"; the second one climbs above the program folder, so the
    // path as a whole is refused.
    EXPECT_FALSE(app.MakeDirectory("out\\..\\..\\up"));
    EXPECT_FALSE(app.RegisterControl("ctl.ocx"));
}

TEST_F(AppServices, OutsideActionsGoThroughTheSink)
{
    WriteFile(dir + "/report.pdf", "%PDF");
    app.OpenWithShell(CString(dir.c_str()) + "/report.pdf");
    ASSERT_EQ(outside.opened.size(), 1u);
    EXPECT_EQ(outside.opened[0], dir + "/report.pdf");
    WriteFile(dir + "/tool.sh", "#!/bin/sh\n");
    // A freshly written file has no execute permission; this gives it to the owner so that the
    // script can count as a program.
    std::filesystem::permissions(dir + "/tool.sh", std::filesystem::perms::owner_all);
    app.RunCommand(CString(dir.c_str()) + "/tool.sh", "");
    ASSERT_EQ(outside.started.size(), 1u);
    EXPECT_TRUE(outside.startedArgs.empty()) << "programs start with an argument list";
    app.PlaySoundAsync("ding.wav");
    // The sound plays in the background, so the test polls for up to 200 * 5 ms = 1 second. The
    // list of sounds is read only after this wait.
    for (int i = 0; i < 200 && !app.CanPlaySound(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(app.CanPlaySound());
    ASSERT_EQ(outside.sounds.size(), 1u);
}

TEST_F(AppServices, ScreensAndTheReuseSwitch)
{
    WriteFile(dir + "/YjgFiles/main.yjg", "x");
    WriteFile(dir + "/YjgFiles/Trend.YJG", "x");
    app.m_strProjectFile = "Plant.qmp";
    app.m_pWorkSpace->strMainApp = "main.yjg";
    EXPECT_TRUE(app.IsScreenFile("Trend.YJG"));
    EXPECT_TRUE(app.IsScreenFile("main.yjg"));
    EXPECT_FALSE(app.IsScreenFile("yjg"));
    EXPECT_FALSE(app.IsScreenFile("missing.yjg"));

    // With the switch on, closing a screen only hides its page and keeps the document, so showing
    // it again needs no new open. With it off, the document itself is closed.
    app.m_pWorkSpace->m_bReuseOpenScreen = 1;
    const CString path = app.GetScreenFolder() + "main.yjg";
    app.ShowScreen(path);
    app.ShowScreen(path);
    EXPECT_EQ(host.opened.size(), 1u) << "a visible screen is not opened again";
    EXPECT_EQ(app.m_strCurrentScreen, "main.yjg");
    // Open screens are found by name without regard to case.
    app.CloseScreen("MAIN.yjg");
    EXPECT_EQ(host.closedPages.size(), 1u);
    std::vector<CString> names;
    app.GetOpenScreenNames(names);
    EXPECT_TRUE(names.empty()) << "a hidden page is not counted";
    app.ShowScreen(path);
    EXPECT_EQ(host.opened.size(), 1u);
    EXPECT_EQ(host.reactivated.size(), 1u) << "the same document comes back";

    app.m_pWorkSpace->m_bReuseOpenScreen = 0;
    app.CloseScreen("main.yjg");
    EXPECT_EQ(host.closedDocs.size(), 1u);
    app.ShowScreen(app.GetScreenFolder() + "Trend.YJG");
    // main.yjg was closed just above, so Trend.YJG is the only screen and has index 0.
    host.screens[0].bGivesWay = FALSE;
    app.ShowScreen(path);
    host.keepOthers = 1;
    app.CloseScreensBeforeOpen(path);
    EXPECT_EQ(host.screens.size(), 2u) << "property 2153 = 1 keeps every screen open";
    host.keepOthers = 0;
    // path names main.yjg, which is itself open and is closed here too; only the screen that does
    // not give way is left.
    app.CloseScreensBeforeOpen(path);
    ASSERT_EQ(host.screens.size(), 1u) << "a screen with 2147 FALSE stays";
    EXPECT_EQ(app.GetFileName(host.screens[0].strPath), "Trend.YJG");

    auto* limited = new CUserObj;
    limited->m_strName = "L";
    limited->m_bLimitPages = 1;
    // The page list names only Trend.YJG, so main.yjg is barred for this user.
    limited->m_strPages = "Trend.YJG";
    app.m_pWorkSpace->AddUser(limited);
    app.SetCurrentUser(limited);
    const size_t before = host.opened.size();
    app.ShowScreen(path);
    EXPECT_EQ(host.opened.size(), before);
    ASSERT_FALSE(host.messages.empty());
    EXPECT_EQ(host.messages.back(), "You do not have the right to open this page.");
}

TEST_F(AppServices, ScalingAboutTheCentreKeepsTheCentre)
{
    // The rectangle is 200 wide and 100 high with its centre at (200, 150).
    RECT in{100, 100, 300, 200}, out{};
    app.ScaleRect(out, in, TRUE);
    // Until m_bScaleResolution is set the rectangle comes back unchanged.
    EXPECT_EQ(out.left, 100);
    app.m_bScaleResolution = 1;
    app.m_dScaleX = 2.0;
    app.m_dScaleY = 0.5;
    app.ScaleRect(out, in, TRUE);
    EXPECT_EQ((out.left + out.right) / 2, 200);
    EXPECT_EQ((out.top + out.bottom) / 2, 150);
    // Width 200 * 2.0 = 400 around centre 200 gives 0 to 400; height 100 * 0.5 = 50 around 150
    // gives 125 to 175.
    EXPECT_EQ(out.right - out.left, 400);
    app.ScaleRect(out, in, FALSE);
    // Without the centre rule the coordinates themselves are multiplied: left 100 * 2.0 = 200, top
    // 100 * 0.5 = 50.
    EXPECT_EQ(out.left, 200);
    EXPECT_EQ(out.top, 50);
}

TEST_F(AppServices, LoginCommandReplacesTheBuiltInUser)
{
    app.m_pWorkSpace->m_bLoginAtStart = 0;
    app.LoginAtStart();
    // An empty name is how the recording host plays a cancelled login.
    host.loginName = "";
    app.OnLogin();
    EXPECT_TRUE(app.IsBuiltInUser(app.GetCurrentUser())) << "cancel changes nothing";
    host.loginName = "Anna";
    app.OnLogin();
    EXPECT_EQ(app.GetCurrentUser(), anna);
    EXPECT_FALSE(app.IsBuiltInUser(app.GetCurrentUser()));
    // Entry 0 is the login at start. Anna's is entry 1, which also shows that the cancelled
    // attempt logged nothing.
    EXPECT_EQ(app.GetEventsCopy().GetAt(1).m_strDescription, "Login withAnna");
    host.loginName = "vantor";
    app.OnLogin();
    EXPECT_EQ(app.GetCurrentUser(), vantorUser) << "a project user of that name has only its own rights";
    // This user holds area 9 only, whereas the built-in user would pass here.
    EXPECT_FALSE(app.CheckShapeAccessText("2"));
    EXPECT_EQ(app.m_pWorkSpace->m_Users.size(), 2u) << "no project user is deleted";
}

TEST_F(AppServices, OpenAndCloseWindowCommands)
{
    WriteFile(dir + "/YjgFiles/main.yjg", "x");
    WriteFile(dir + "/YjgFiles/notes.txt", "x");
    app.m_strProjectFile = "Plant.qmp";
    app.m_pWorkSpace->m_bReuseOpenScreen = 0;
    host.chosen = "notes.txt";
    app.OnOpenWindow();
    EXPECT_TRUE(host.opened.empty()) << "not a screen file";
    host.chosen = "main.yjg";
    app.OnOpenWindow();
    ASSERT_EQ(host.opened.size(), 1u);
    app.OnCloseWindow();
    ASSERT_EQ(host.offeredToClose.size(), 1u);
    // The offer lists bare file names, not full paths. host.chosen still holds main.yjg, so that
    // screen is the one closed.
    EXPECT_EQ(host.offeredToClose[0], "main.yjg");
    EXPECT_EQ(host.closedDocs.size(), 1u);
}
