/*
 * Exercises frames together with what they carry: documents and views, window geometry, menus,
 * cursors, the clipboard and notifications from children. In the document tests a template creates
 * document, frame and view from their runtime classes, and the three test classes write to the
 * shared g_log, which shows the order of opening and deletion; the fixture clears it before each
 * test. Frames are created with new and delete themselves in DestroyWindow, so a test mustn't use
 * the pointer afterwards. Menu tests replace the user by a chooser function, which has to be
 * removed again.
 */
#include "WinTestSupport.h"

#include "platform/win/CMenu.h"
#include "platform/win/CWinApp.h"
#include "platform/win/Clipboard.h"
#include "platform/win/Controls.h"
#include "platform/win/Cursor.h"
#include "platform/win/DocView.h"
#include "platform/win/PaintDC.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <vector>

namespace {

// --- document / view -----------------------------------------------------------------------

std::vector<std::string> g_log;

// Opening succeeds exactly when the file exists, so a test makes it fail by naming a missing path.
// The content isn't read.
class TestDoc : public CDocument {
    // Lets the template create the object from RUNTIME_CLASS alone; IMPLEMENT_DYNCREATE below is
    // the other half.
    DECLARE_DYNCREATE(TestDoc)
public:
    ~TestDoc() override { g_log.push_back("doc deleted"); }
    BOOL OnOpenDocument(LPCTSTR path) override
    {
        g_log.push_back(std::string("open ") + path);
        return QFile::exists(QString::fromLocal8Bit(path));
    }
};
IMPLEMENT_DYNCREATE(TestDoc, CDocument)

class TestView : public CView {
    DECLARE_DYNCREATE(TestView)
public:
    ~TestView() override { g_log.push_back("view deleted"); }
    void OnInitialUpdate() override
    {
        g_log.push_back("initial update");
        CView::OnInitialUpdate();
    }
    void OnDraw(CDC* pDC) override
    {
        // Paints a 10 by 10 red square in the corner, which the test looks for in the pixels, and
        // counts the calls.
        CBrush red(RGB(255, 0, 0));
        CRect r(0, 0, 10, 10);
        pDC->FillRect(&r, &red);
        ++draws;
    }
    int draws = 0;
};
IMPLEMENT_DYNCREATE(TestView, CView)

class TestFrame : public CFrameWnd {
    DECLARE_DYNCREATE(TestFrame)
public:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override
    {
        // Position, size and style must be changed before the window is created from cs. The test
        // finds them again as the rectangle 20, 120, 420, 620.
        cs.x = 20, cs.y = 120, cs.cx = 400, cs.cy = 500;
        cs.style &= ~(WS_MAXIMIZEBOX | WS_MINIMIZEBOX | WS_THICKFRAME);
        return CFrameWnd::PreCreateWindow(cs);
    }
    ~TestFrame() override { g_log.push_back("frame deleted"); }
};
IMPLEMENT_DYNCREATE(TestFrame, CFrameWnd)

class DocViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_log.clear();
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("Main.yjg");
        // Creates an empty file, enough for TestDoc to accept the path.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QTemporaryDir dir;
    QString path;
    CMultiDocTemplate tmpl{129, RUNTIME_CLASS(TestDoc), RUNTIME_CLASS(TestFrame), RUNTIME_CLASS(TestView)};
};

TEST_F(DocViewTest, OpensOneDocumentFrameAndViewByPath)
{
    CDocument* doc = tmpl.OpenDocumentFile(path.toLocal8Bit().constData(), TRUE);
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(doc->IsKindOf(RUNTIME_CLASS(TestDoc)));
    EXPECT_EQ(doc->GetTitle(), "Main.yjg");
    POSITION pos = doc->GetFirstViewPosition();
    // GetNextView returns the view at pos and moves pos on, so it is null after the last one.
    CView* view = doc->GetNextView(pos);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(pos, nullptr); // one view per document
    EXPECT_EQ(view->GetDocument(), doc);
    CFrameWnd* frame = view->GetParentFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->IsKindOf(RUNTIME_CLASS(TestFrame)));
    EXPECT_TRUE(frame->IsWindowVisible());
    EXPECT_EQ(frame->GetActiveView(), view);
    EXPECT_EQ(frame->GetActiveDocument(), doc);
    EXPECT_FALSE(frame->GetStyle() & WS_THICKFRAME);
    CRect wr;
    frame->GetWindowRect(&wr);
    EXPECT_EQ(wr, CRect(20, 120, 420, 620));
    // The comparison is with the whole log: the document is opened before the view gets its
    // initial update, and nothing has been deleted so far.
    EXPECT_EQ(g_log, (std::vector<std::string>{"open " + path.toStdString(), "initial update"}));

    // The view paints through a CPaintDC on the window
    QImage shot = view->GetWidget()->grab().toImage();
    EXPECT_GE(static_cast<TestView*>(view)->draws, 1);
    // Pixel 5, 5 lies inside the square OnDraw fills; 15, 5 lies outside and shows the white
    // background.
    EXPECT_EQ(shot.pixelColor(5, 5), QColor(255, 0, 0));
    EXPECT_EQ(shot.pixelColor(15, 5), QColor(255, 255, 255));

    doc->OnCloseDocument();
    QCoreApplication::processEvents();
    EXPECT_EQ(tmpl.GetFirstDocPosition(), nullptr);
    // Two entries from opening and three deletions make five. Closing through the document deletes
    // the document last; view and frame are just looked for, in either order.
    ASSERT_GE(g_log.size(), 5u);
    EXPECT_EQ(g_log.back(), "doc deleted");
    EXPECT_NE(std::find(g_log.begin(), g_log.end(), "view deleted"), g_log.end());
    EXPECT_NE(std::find(g_log.begin(), g_log.end(), "frame deleted"), g_log.end());
}

TEST_F(DocViewTest, AFailedOpenLeavesNothingBehind)
{
    // The document refuses the missing file, and the document and frame created for the attempt
    // must be deleted again, leaving the template's list empty.
    CDocument* doc = tmpl.OpenDocumentFile(dir.filePath("Missing.yjg").toLocal8Bit().constData(), TRUE);
    EXPECT_EQ(doc, nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(tmpl.GetFirstDocPosition(), nullptr);
    EXPECT_NE(std::find(g_log.begin(), g_log.end(), "frame deleted"), g_log.end());
    EXPECT_NE(std::find(g_log.begin(), g_log.end(), "doc deleted"), g_log.end());
}

TEST_F(DocViewTest, DestroyingTheFrameDeletesViewAndDocument)
{
    // FALSE asks for a frame that isn't shown.
    CDocument* doc = tmpl.OpenDocumentFile(path.toLocal8Bit().constData(), FALSE);
    ASSERT_NE(doc, nullptr);
    POSITION pos = doc->GetFirstViewPosition();
    CFrameWnd* frame = doc->GetNextView(pos)->GetParentFrame();
    EXPECT_FALSE(frame->IsWindowVisible()); // not made visible
    frame->DestroyWindow();
    EXPECT_EQ(tmpl.GetFirstDocPosition(), nullptr);
    // the view goes with its window, the document with its last view, the frame last
    std::vector<std::string> tail(g_log.end() - 3, g_log.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"view deleted", "doc deleted", "frame deleted"}));
}

// --- frames and window geometry ------------------------------------------------------------

TEST(FrameWnd, LoadFrameTakesTheFirstLineOfItsStringAsTitle)
{
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->LoadFrame(128, WS_OVERLAPPEDWINDOW));
    CString title;
    frame->GetWindowText(title);
    EXPECT_EQ(title, "Quillmark");
    EXPECT_EQ(frame->m_nIDHelp, 128u);
    frame->DestroyWindow(); // deletes the frame
}

TEST(FrameWnd, AdjustWindowRectFollowsTheStyle)
{
    struct Case {
        DWORD style;
        BOOL menu;
        CRect out;
    };
    // A caption adds 19 pixels at the top: with a border of 3 that gives 22, with the sizing
    // border of 4 it gives 23. A menu adds another 19, so 23 becomes 42. The other sides grow by
    // the border alone.
    const Case cases[] = {
        {WS_POPUP, FALSE, CRect(0, 0, 800, 600)},
        {WS_POPUP | WS_BORDER, FALSE, CRect(-1, -1, 801, 601)},
        {WS_POPUP | WS_CAPTION, FALSE, CRect(-3, -22, 803, 603)},
        {WS_OVERLAPPEDWINDOW, FALSE, CRect(-4, -23, 804, 604)},
        {WS_OVERLAPPEDWINDOW, TRUE, CRect(-4, -42, 804, 604)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        CRect r(0, 0, 800, 600);
        AdjustWindowRect(&r, c.style, c.menu);
        EXPECT_EQ(r, c.out);
    }
}

TEST(FrameWnd, ClientSizeSurvivesAMoveToTheOuterRectangle)
{
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "page", WS_POPUP | WS_CAPTION | WS_SYSMENU));
    // Starts from the wanted client size of 804 by 604. Adjusting gives -3, -22, 807, 607, and the
    // offset moves that to 97, 90, 907, 719. The borders take 6 off the width of 810 and 25 off
    // the height of 629, which leaves the client size again.
    CRect r(0, 0, 800 + 4, 600 + 4);
    AdjustWindowRect(&r, frame->GetStyle(), FALSE);
    r.OffsetRect(100, 90 - r.top);
    frame->MoveWindow(&r);
    CRect client;
    frame->GetClientRect(&client);
    EXPECT_EQ(client.Size(), CSize(804, 604));
    CRect back;
    frame->GetWindowRect(&back);
    EXPECT_EQ(back, r);
    frame->ModifyStyle(WS_CAPTION, 0);
    // WS_CAPTION consists of two bits, so this is false only when both are gone.
    EXPECT_FALSE(frame->GetStyle() & WS_CAPTION);
    EXPECT_TRUE(frame->GetWidget()->windowFlags() & Qt::FramelessWindowHint);
    frame->DestroyWindow();
}

TEST(FrameWnd, ScreenSizeCanBeFixedForTests)
{
    QmSetScreenSizeForTesting(1024, 768);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
    // Zeros bring back the real screen size; without this the fixed size would carry over into
    // later tests.
    QmSetScreenSizeForTesting(0, 0);
    EXPECT_GT(GetSystemMetrics(SM_CXSCREEN), 0);
    EXPECT_EQ(GetSystemMetrics(SM_CYEDGE), 2);
}

// --- menus ---------------------------------------------------------------------------------

// A window list in the manner of a frame's: the update handler of the first id rewrites the
// run of list items at its position
class ListFrame : public CFrameWnd {
public:
    std::vector<CString> names;
    std::vector<UINT> commands;
    ListFrame()
    {
        // The update handler is mapped to the first id alone, because one call rewrites the whole
        // list, while the commands need the full range of 61115 to 61130.
        MapUpdateCommandUI(61115, [this](CCmdUI* ui) { UpdateList(ui); });
        MapCommandRange(61115, 61130, [this](UINT id) { commands.push_back(id); });
    }
    // Replaces the run of list items at the handler's position by one item per name. In the menu
    // test the placeholder at index 2 is deleted, the loop stops at 57665, and three items go in
    // at 2, 3 and 4.
    void UpdateList(CCmdUI* ui)
    {
        CMenu* m = ui->m_pMenu;
        // An update can also be asked for something that isn't a menu item; then there is no menu
        // to rewrite.
        if (!m)
            return;
        UINT n = m->GetMenuItemCount() - ui->m_nIndex;
        for (UINT i = 0; i < n; ++i) {
            // The index stays the same in each round, since a deletion moves the next item into
            // its place. n was taken before the deletions and limits the loop at the menu's end.
            UINT id = m->GetMenuItemID(int(ui->m_nIndex));
            if (id < 61115 || id > 61130)
                break;
            m->DeleteMenu(ui->m_nIndex, MF_BYPOSITION);
        }
        UINT id = 61115, pos = ui->m_nIndex;
        // At most 15 names are listed, so the ids end at 61129, inside the mapped range.
        for (size_t i = 0; i < names.size() && i < 15; ++i) {
            CString text;
            text.Format("&%d %s", int(i + 1), names[i].GetString());
            m->InsertMenu(pos++, MF_BYPOSITION | MF_STRING | (i == 1 ? MF_CHECKED : 0), id++, text);
        }
        // Tells the caller, which is still walking the menu, where to go on: with three names
        // m_nIndex becomes 4 and the new count 6, so the next item visited is "Exit" at 5. With no
        // names it becomes 1, and the walk continues at the item that moved up to 2.
        ui->m_nIndex = pos - 1;
        ui->m_nIndexMax = m->GetMenuItemCount();
        // Marks the enabled state as already dealt with, so that the inserted items aren't grayed
        // for want of a handler.
        ui->m_bEnableChanged = TRUE;
    }
};

TEST(Menu, UpdateHandlersMayRewriteItemsWhileTheMenuOpens)
{
    auto* frame = new ListFrame;
    ASSERT_TRUE(frame->Create(nullptr, "main"));
    frame->names = {"Main", "Pump", "Tank"};
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 32795, "Open &Window...");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, 61115, "placeholder");
    menu.AppendMenu(MF_STRING, 57665, "E&xit");
    std::vector<std::string> shown;
    // Stands in for the user: it gets the menu after the update handlers have run, and the id it
    // returns is the item picked, here "Tank".
    SetPopupMenuChooser([&](CMenu& m) {
        for (UINT i = 0; i < m.GetMenuItemCount(); ++i) {
            CString s;
            m.GetMenuString(i, s, MF_BYPOSITION);
            shown.push_back(s.str());
        }
        EXPECT_EQ(m.GetMenuState(61116, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
        // no handler for 32795 on this frame: grayed, as the framework does
        EXPECT_EQ(m.GetMenuState(32795, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
        return 61117u;
    });
    EXPECT_TRUE(menu.TrackPopupMenu(TPM_LEFTALIGN, 0, 0, frame));
    EXPECT_EQ(shown, (std::vector<std::string>{"Open &Window...", "", "&1 Main", "&2 Pump", "&3 Tank", "E&xit"}));
    EXPECT_EQ(frame->commands, (std::vector<UINT>{61117}));
    // With TPM_RETURNCMD the id comes back and no command is sent
    EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 0, 0, frame), 61117);
    EXPECT_EQ(frame->commands.size(), 1u);
    // The chooser refers to local variables of this test, so it must be removed before they go out
    // of scope.
    SetPopupMenuChooser(nullptr);
    {
        ScopedAnswer answer("default");
        testing::internal::CaptureStderr();
        // With no chooser set, the default answer picks nothing, and that is reported as 0.
        EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 0, 0, frame), 0);
        testing::internal::GetCapturedStderr();
    }
    frame->DestroyWindow();
}

TEST(Menu, PopupsAreCopiedAndFoundByCommand)
{
    CMenu bar, file;
    bar.CreateMenu();
    {
        CMenu sub;
        sub.CreatePopupMenu();
        sub.AppendMenu(MF_STRING, 57665, "E&xit");
        bar.AppendMenu(MF_POPUP, UINT_PTR(sub.m_hMenu), "&File");
        // Gives up the handle before sub goes out of scope, so its destructor has no menu to
        // destroy.
        sub.Detach();
    }
    ASSERT_NE(bar.GetSubMenu(0), nullptr);
    // An item that opens a popup has no command id, which is reported as -1.
    EXPECT_EQ(bar.GetMenuItemID(0), UINT(-1));
    EXPECT_EQ(bar.GetSubMenu(0)->GetMenuItemID(0), 57665u);
    // Returns the state before the change, 0 for unchecked. The command is found although it sits
    // in the submenu.
    EXPECT_EQ(bar.CheckMenuItem(57665, MF_CHECKED), 0u);
    EXPECT_EQ(bar.GetMenuState(57665, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
    EXPECT_TRUE(bar.DeleteMenu(57665, MF_BYCOMMAND));
    EXPECT_EQ(bar.GetSubMenu(0)->GetMenuItemCount(), 0u);
    // No item has the id 4, and -1 tells this from a previous state.
    EXPECT_EQ(bar.EnableMenuItem(4, MF_GRAYED), UINT(-1));
}

TEST(Menu, LoadMenuFromTheResources)
{
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(209));
    CMenu* file = menu.GetSubMenu(2);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->GetMenuItemID(0), 32795u);
    EXPECT_EQ(file->GetMenuItemID(4), UINT(-1)); // the "&Report" popup
    EXPECT_EQ(file->GetSubMenu(4)->GetMenuItemID(3), 32803u);
    CMenu* alarms = menu.GetSubMenu(0);
    EXPECT_TRUE(alarms->SetDefaultItem(33023));
    EXPECT_EQ(alarms->GetDefaultItem(0), 33023u);
    // With TRUE the answer is a position instead of an id: the default item stands first in its
    // menu.
    EXPECT_EQ(alarms->GetDefaultItem(0, TRUE), 0u);
    CMenu missing;
    EXPECT_FALSE(missing.LoadMenu(4));
}

// --- cursors and clipboard -----------------------------------------------------------------

TEST(Cursor, WaitCursorCountsLevels)
{
    EXPECT_EQ(AfxWaitCursorLevel(), 0);
    AfxEndWaitCursor(); // an end without a begin is ignored
    EXPECT_EQ(AfxWaitCursorLevel(), 0);
    {
        CWaitCursor outer;
        AfxBeginWaitCursor();
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        // Ends the inner level and goes from 2 to 1, so the wait cursor stays until outer is
        // destroyed at the end of the block.
        AfxEndWaitCursor();
        EXPECT_EQ(AfxWaitCursorLevel(), 1);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(AfxWaitCursorLevel(), 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    HCURSOR hand = LoadCursor(nullptr, IDC_HAND);
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(QmCursorShape(hand), Qt::PointingHandCursor);
    SetCursor(hand);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::PointingHandCursor);
    // A null cursor removes the override that SetCursor made, which would otherwise stay for later
    // tests.
    SetCursor(nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(LoadCursor(nullptr, MAKEINTRESOURCE(1)), nullptr);
}

TEST(Clipboard, TextRoundTripInTheCodePage)
{
    // The byte E9 on its own isn't valid UTF-8, so it comes back unchanged only if both directions
    // convert through the code page.
    if (!SetClipboardText("Tank \xE9"))
        GTEST_SKIP() << "no clipboard on this platform";
    EXPECT_TRUE(IsClipboardTextAvailable());
    EXPECT_EQ(GetClipboardText(), "Tank \xE9");
}

} // namespace

namespace {

// Records the messages its children report and the caption activations it is sent. TRUE from
// OnNcActivate lets the change of the caption go ahead.
class NotifiedFrame : public CFrameWnd {
public:
    std::vector<UINT> notes;
    std::vector<BOOL> ncActivations;
    void OnParentNotify(UINT message, LPARAM) override { notes.push_back(message); }
    BOOL OnNcActivate(BOOL bActive) override
    {
        ncActivations.push_back(bActive);
        return TRUE;
    }
};

TEST(FrameWnd, AClickInAChildNotifiesTheFrame)
{
    auto* frame = new NotifiedFrame;
    ASSERT_TRUE(frame->Create(nullptr, "screen", WS_POPUP | WS_CAPTION));
    CWnd child;
    ASSERT_TRUE(child.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), frame, 1));
    EXPECT_EQ(child.GetParentFrame(), frame);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // Sent straight to the child's widget, so the result doesn't depend on where the windows are
    // on the screen.
    QApplication::sendEvent(child.GetWidget(), &press);
    EXPECT_EQ(frame->notes, (std::vector<UINT>{WM_LBUTTONDOWN}));
    // A click into the edit part of a combo box counts for the combo box
    CComboBox combo;
    ASSERT_TRUE(combo.Create(CBS_DROPDOWN | WS_VISIBLE, CRect(0, 60, 100, 80), frame, 2));
    // The press goes to the line edit inside the combo box, a widget one level below the frame's
    // own child, and must still add exactly one notification.
    QWidget* edit = static_cast<QComboBox*>(combo.GetWidget())->lineEdit();
    QMouseEvent press2(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &press2);
    EXPECT_EQ(frame->notes.size(), 2u);
    // A click on the frame itself notifies nobody
    QMouseEvent press3(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frame->GetWidget(), &press3);
    EXPECT_EQ(frame->notes.size(), 2u);
    combo.DestroyWindow();
    // Sent by hand, as a frame deactivates the captions of its siblings
    frame->SendMessage(WM_NCACTIVATE, FALSE);
    // Looks at the last entry alone, since earlier activations of the window would have added
    // their own.
    EXPECT_EQ(frame->ncActivations.back(), FALSE);
    child.DestroyWindow();
    frame->DestroyWindow();
}

} // namespace
