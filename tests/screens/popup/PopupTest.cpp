// Popup screens: real screen files shown in the modal popup dialog offscreen, with the view's
// real script engines (JScript and VBScript), real key events and a render that is looked at.
#include "app/Quillmark.h"
#include "korvane/QZLabelShape.h"
#include "korvane/QZRectShape.h"
#include "platform/sys/Paths.h"
#include "platform/sys/Shell.h"
#include "platform/win/CMenu.h"
#include "platform/win/ModalLoop.h"
#include "platform/win/WinDefs.h"
#include "screens/ExtDataModel.h"
#include "screens/FrameScreenHost.h"
#include "screens/Frames.h"
#include "screens/HMIChildDlg.h"
#include "screens/PropIds.h"
#include "screens/QuillmarkDoc.h"
#include "screens/QuillmarkView.h"
#include "screens/YJVView.h"
#include "screens/scripts/ViewScripts.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

using namespace screen_props;

namespace {

// Shows screen files in the modal popup dialog and checks its placement, painting, closing,
// scripts and timers. PopupProject holds the project folder, the application and the frame host;
// the fixtures call Start before a test and Stop after it. Screen writes a file, and Popup opens
// it and runs a callback while the dialog is up. Script runs are recorded and then passed to the
// view's own engine, so a test can count runs by event and also read their effect in project
// variables. Message texts are kept in a list and no box is opened.
class RecordingHost : public CFrameScreenHost {
public:
    int MessageBox(const CString& text, UINT type) override
    {
        // Answering at once keeps a message from blocking the run. The script tests later turn
        // each kept text into a failure.
        messages.push_back(text);
        return IDOK;
    }
    std::vector<CString> messages;
};

// The engine of shape click scripts
constexpr int kClickEvent = 1009;

// The view pointer serves only for comparison. A popup's view is gone by the time its runs are
// counted, so it must not be dereferenced.
struct Run {
    CQuillmarkView* view;
    int eventId;
};

// A project, the frame host, and screens written through the model's own save. Every script
// goes through the view's real engines; the runs are recorded on the way.
class PopupProject {
protected:
    // Called from SetUp: a failed ASSERT returns from here, and gtest then skips the test body but
    // still calls TearDown.
    void Start(BOOL vb)
    {
        ASSERT_TRUE(dir.isValid());
        SetProgramFolder(dir.path());
        QDir(dir.path()).mkpath("YjgFiles");
        // The centred rectangles in kPlacements are worked out for this screen size, so it must
        // not depend on the machine.
        QmSetScreenSizeForTesting(1024, 768);
        CWorkSpaceObj* ws = app.m_pWorkSpace;
        ws->m_bWithFullScreen = 0;
        ws->m_bTitleBar = 1;
        ws->m_bWithMenu = 1;
        ws->m_nTimer = 100000; // the tests drive the refresh passes themselves
        // Selects the script language of the project: TRUE for VBScript, FALSE for JScript.
        ws->m_bWithBasic = vb;
        // The project file name and the start screen set below must both be filled, or a popup
        // shows an empty page; the PopupEmpty rows clear one of them at a time.
        app.m_strProjectFile = "Test.qmp";
        ws->strMainApp = "main.yjg";
        // The runner captures this object, so Stop has to remove it before the fixture is
        // destroyed.
        SetScreenScriptRunner([this](const CScreenScriptRun& run) {
            // Recorded before the script runs, so nested runs are listed in the order they
            // started. A run without a view is recorded but not executed.
            runs.push_back({run.pView, run.nEventId});
            if (!run.pView)
                return;
            CViewScripts::Of(run.pView);
            // A script may close the popup and so destroy the view it runs in. This shared pointer
            // keeps the engine object alive until the call has returned.
            const std::shared_ptr<void> keep = run.pView->m_pScriptSide;
            static_cast<CViewScripts*>(keep.get())->RunShapeScript(run.nEventId, run.strKey, run.pShape,
                                                                   run.strScript);
        });
        ASSERT_TRUE(host.CreateMainFrame(app));
        app.SetScreenHost(&host);
    }
    void Stop()
    {
        // Waiting callbacks refer to locals of the test that queued them, so they are dropped
        // first. The frame goes before the host and the runner are taken away, so that whatever
        // its pages still run on closing finds both. The events processed at the end let pending
        // deletions happen before the next test.
        win::ClearModalCallbacks();
        host.DestroyMainFrame();
        app.SetScreenHost(nullptr);
        SetScreenScriptRunner(nullptr);
        QmSetScreenSizeForTesting(0, 0);
        QCoreApplication::processEvents();
    }

    // Returns an existing variable unchanged, in which case the value argument is ignored.
    // Otherwise it adds one with limits of plus and minus 1e9, open to scripts as name.Value.
    CParamObj* Var(const char* name, double value = 0.0)
    {
        if (CParamObj* p = app.m_pWorkSpace->FindParam(name))
            return p;
        auto* p = new CParamObj;
        p->strName = name;
        p->m_varType = 101;
        // The value is held in two fields, and both are set together here and wherever a test
        // changes a variable later.
        p->m_value = QZ_VALUE(value);
        p->dCurValue = value;
        p->m_dMax = 1e9;
        p->m_dMin = -1e9;
        p->AsScriptObj = TRUE;
        app.m_pWorkSpace->AddParam(p);
        // Repeated after each addition, since page sizes such as w * 2 are worked out from these
        // variables.
        app.BindVariablesInAllParsers();
        return p;
    }
    // An unknown name is created with 0, so a misspelt one reads as 0 and raises no error.
    double Value(const char* name) { return Var(name)->dCurValue; }

    CString ScreenPath(const char* name) const
    {
        return FromNativePath(QDir(dir.path()).filePath(QString("YjgFiles/") + name));
    }
    // A 300 x 150 page with a blue box; setup adds what a test needs
    CString Screen(const char* name, const std::function<void(CExtDataModel&)>& setup = {})
    {
        CExtDataModel m;
        m.SetCanvasSize(CSize(300, 150));
        m.SetPagePosition(QZPRect(0, 0, 300, 150));
        auto* box = new CQZRectShape;
        box->Create(QZPRect(20, 20, 120, 80), "box");
        box->SetKeyId1("box");
        box->SetBkColor(RGB(0, 0, 255));
        box->SetLineColor(RGB(0, 0, 0));
        m.InsertShape(box);
        // Runs after the box is in the model, so that setup can find it by its key and change it.
        if (setup)
            setup(m);
        const CString path = ScreenPath(name);
        // An ASSERT cannot be used in a function that returns a value, so a failed save is
        // reported here and the path is returned all the same.
        EXPECT_TRUE(m.SaveDocument(path)) << m.GetLastError().GetString();
        return path;
    }
    // A main page, opened and painted once as its first paint opens it
    CQuillmarkView* OpenPage(const CString& path)
    {
        if (!host.OpenScreen(path) || host.GetDocuments().empty())
            return nullptr;
        CQuillmarkView* v = host.GetDocuments().back()->GetRuntimeView();
        // The page's opening steps wait for the first paint. Rendering once performs them now,
        // without depending on a paint event. Null means that the screen did not open, so callers
        // check the result.
        if (v && v->IsPageOpenPending())
            v->RenderPage();
        return v;
    }

    // Shows the screen as a popup of the opener. inside runs while the popup is up; then the
    // popup is closed, unless the test closes it itself (closeAfter FALSE): a guard then ends a
    // popup that stayed open, so that a failure cannot hang the suite, and reports it.
    void Popup(CQuillmarkView& opener, const CString& path, const std::function<void(CHMIChildDlg&)>& inside,
               BOOL closeAfter = TRUE)
    {
        // The title and size passed here are expected to have no effect: the placement rows take
        // both from the screen, its file name or its canvas.
        Popup([&] { opener.ShowPopupScreen(path, "Test", CSize(800, 600)); }, inside, closeAfter);
    }
    void Popup(const std::function<void()>& open, const std::function<void(CHMIChildDlg&)>& inside,
               BOOL closeAfter = TRUE)
    {
        bool ran = false;
        CHMIChildDlg* current = nullptr;
        // Started only when the test closes the popup itself. It fires through the event loop,
        // which goes on running inside the modal dialog.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [&] {
            ADD_FAILURE() << "the popup stayed open";
            if (current)
                current->ClosePopup();
        });
        // The callback holds references to locals of this function. That works because open blocks
        // until the popup has ended, and a callback that never ran is cleared further down.
        win::OnNextModal([&](CWnd* w) {
            ran = true;
            current = dynamic_cast<CHMIChildDlg*>(w);
            ASSERT_NE(current, nullptr);
            if (inside)
                inside(*current);
            if (closeAfter)
                current->ClosePopup();
            else
                guard.start(10000);
        });
        open();
        guard.stop();
        // Reached without a run when the popup closes before it is shown. A callback left waiting
        // would fire for some later dialog with references to variables that no longer exist.
        if (!ran)
            win::ClearModalCallbacks();
        // Overwritten by each call, so a test must read it before it opens another popup.
        popupShown = ran;
    }

    // Members are destroyed in reverse order: the host goes before the application it was given,
    // and the folder is removed last.
    QTemporaryDir dir;
    CQuillmarkApp app;
    RecordingHost host;
    std::vector<Run> runs;
    bool popupShown = false;

    int Runs(int eventId, CQuillmarkView* view = nullptr) const
    {
        int n = 0;
        // The condition adds 1 or 0. A null view counts the event over all views.
        for (const Run& r : runs)
            n += r.eventId == eventId && (!view || r.view == view);
        return n;
    }
};

// ---------------------------------------------------------------------------------------------
// Size, place and title

struct Placement {
    const char* name;
    // Evaluated with w = 150 and h = 80: w * 2 gives 300 and h + 1 gives 81. An expression that
    // fails or yields 0 leaves that side at the canvas size, 300 by 150.
    const char* widthExpr;
    const char* heightExpr;
    BOOL centred;
    int left, top;
    // Without the title bar the 19 caption pixels fall away: the window is 100 + 6 - 4 = 102 high
    // and its top is (768 - 102) / 2 = 333.
    BOOL titleBar;
    const char* caption;
    CSize page;          // the page area worked out
    // For Centred the width is 200 + 2 * 3 - 4 = 202 and the height 100 + 2 * 3 + 19 - 4 = 121.
    // The left edge is (1024 - 202) / 2 = 411 and the top (768 - 121) / 2 = 323, rounded down,
    // which gives 613 and 444 for the far edges.
    CRect window;        // the dialog's outer rectangle on the 1024 x 768 screen
    // An empty caption falls back to the file name without its extension, so pop.yjg shows pop.
    const char* title;
};

// Classic metrics: a dialog frame of 3 pixels and a caption of 19; the outer rectangle's right
// and bottom edges are moved in by 4.
const Placement kPlacements[] = {
    {"Centred", "200", "100", TRUE, 0, 0, TRUE, "Pump station", CSize(200, 100), CRect(411, 323, 613, 444),
     "Pump station"},
    {"AtItsPlace", "200", "100", FALSE, 10, 20, TRUE, "Pump station", CSize(200, 100), CRect(10, 20, 212, 141),
     "Pump station"},
    {"SizeFromVariables", "w * 2", "h + 1", FALSE, 0, 0, TRUE, "", CSize(300, 81), CRect(0, 0, 302, 102), "pop"},
    {"FailingOrZeroSizeKeepsTheCanvas", "nosuch * 2", "0", TRUE, 0, 0, TRUE, "Tank", CSize(300, 150),
     CRect(361, 298, 663, 469), "Tank"},
    {"NoTitleBar", "200", "100", TRUE, 0, 0, FALSE, "Pump station", CSize(200, 100), CRect(411, 333, 613, 435),
     "Pump station"},
};

// gtest finds this overload by the argument's namespace and prints the row's name instead of its
// raw bytes.
void PrintTo(const Placement& c, std::ostream* os) { *os << c.name; }

class PopupPlacement : public PopupProject, public ::testing::TestWithParam<Placement> {
protected:
    void SetUp() override { Start(FALSE); }
    void TearDown() override { Stop(); }
};

TEST_P(PopupPlacement, SizePositionAndTitleComeFromTheScreen)
{
    const Placement& c = GetParam();
    // The variables must exist before the popup opens, because its size is worked out from them.
    Var("w", 150);
    Var("h", 80);
    const CString path = Screen("pop.yjg", [&](CExtDataModel& m) {
        m.PutPropStringValue(PID_PAGE_WIDTH_EXPR, c.widthExpr);
        m.PutPropStringValue(PID_PAGE_HEIGHT_EXPR, c.heightExpr);
        m.PutPropBoolValue(PID_PAGE_CENTRED, c.centred);
        m.PutPropIntValue(PID_PAGE_LEFT, c.left);
        m.PutPropIntValue(PID_PAGE_TOP, c.top);
        m.PutPropBoolValue(PID_PAGE_TITLEBAR, c.titleBar);
        m.PutPropStringValue(PID_PAGE_CAPTION, c.caption);
    });
    CQuillmarkView opener;
    Popup(opener, path, [&](CHMIChildDlg& dlg) {
        EXPECT_EQ(dlg.m_sizePage.cx, c.page.cx);
        EXPECT_EQ(dlg.m_sizePage.cy, c.page.cy);
        CRect rc;
        dlg.GetWindowRect(&rc);
        EXPECT_EQ(rc, c.window) << rc.left << "," << rc.top << "," << rc.right << "," << rc.bottom;
        CString title;
        dlg.GetWindowText(title);
        EXPECT_STREQ(title.GetString(), c.title); // whatever title the caller passed
        // WS_CAPTION consists of two style bits, so the masked style is compared with the whole
        // value; a plain test for non-zero would also accept a mere border.
        EXPECT_EQ((dlg.GetStyle() & WS_CAPTION) == WS_CAPTION, c.titleBar);
        EXPECT_TRUE(dlg.m_pView->IsInPopupDialog());
    });
    // The checks above sit in the callback, so without this line a popup that never appeared would
    // pass.
    EXPECT_TRUE(popupShown);
}

INSTANTIATE_TEST_SUITE_P(Screens, PopupPlacement, ::testing::ValuesIn(kPlacements),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// The dialog itself

class PopupDialog : public PopupProject, public ::testing::Test {
protected:
    void SetUp() override { Start(FALSE); }
    void TearDown() override { Stop(); }
};

// Counts the calls and passes them on, which shows whether a key reached OnOK or OnCancel even if
// the dialog stayed open.
class ProbeDlg : public CHMIChildDlg {
public:
    void OnOK() override
    {
        ++oks;
        CHMIChildDlg::OnOK();
    }
    void OnCancel() override
    {
        ++cancels;
        CHMIChildDlg::OnCancel();
    }
    int oks = 0, cancels = 0;
};

TEST_F(PopupDialog, EnterAndEscapeDoNotCloseItButTheCloseBoxDoes)
{
    // Without the main frame, which takes Escape for every window it owns
    host.DestroyMainFrame();
    // Declared before the dialog, which gets only a pointer to it, so the model is destroyed after
    // the dialog.
    CExtDataModel model;
    ProbeDlg dlg;
    dlg.m_strPath = Screen("pop.yjg");
    dlg.m_pModel = &model;
    bool ran = false;
    win::OnNextModal([&](CWnd*) {
        ran = true;
        // Keys on the page (where the focus is) and on the dialog itself
        for (QWidget* target : {dlg.m_pView->GetWidget(), dlg.GetWidget()})
            for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape})
                QTest::keyClick(target, key);
        // Lets messages posted by the six key presses arrive before the counters are read.
        QCoreApplication::processEvents();
        EXPECT_EQ(dlg.oks, 0);
        EXPECT_EQ(dlg.cancels, 0);
        EXPECT_TRUE(dlg.GetWidget()->isVisible());
        // The close box takes the cancel path: OnCancel runs once and DoModal returns IDCANCEL.
        dlg.SendMessage(WM_CLOSE);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(ran);
    EXPECT_EQ(dlg.cancels, 1);
    EXPECT_EQ(dlg.m_pView, nullptr); // the view went with the dialog's windows
}

struct Unloadable {
    const char* name;
    const char* file;      // the screen file named
    BOOL writeGarbage;     // the file holds bytes that are no screen
    BOOL withProject;
    BOOL withStartScreens;
};

const Unloadable kUnloadable[] = {
    {"MissingFile", "nosuch.yjg", FALSE, TRUE, TRUE},
    {"DamagedFile", "bad.yjg", TRUE, TRUE, TRUE},
    {"NoProjectLoaded", "pop.yjg", FALSE, FALSE, TRUE},
    {"NoStartScreens", "pop.yjg", FALSE, TRUE, FALSE},
};

void PrintTo(const Unloadable& c, std::ostream* os) { *os << c.name; }

class PopupEmpty : public PopupProject, public ::testing::TestWithParam<Unloadable> {
protected:
    void SetUp() override { Start(FALSE); }
    void TearDown() override { Stop(); }
};

TEST_P(PopupEmpty, ShowsAnEmptyPageOfTheEmptyModelsSize)
{
    const Unloadable& c = GetParam();
    // A good screen is written for every row, so the rows that name it come up empty only because
    // of the missing project or start screen.
    Screen("pop.yjg");
    if (c.writeGarbage) {
        QFile f(QDir(dir.path()).filePath(QString("YjgFiles/") + c.file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The length is given because the data contains zero bytes; without it QByteArray would
        // stop at the first one.
        f.write(QByteArray("\x05\x00\x00\x00not a screen at all", 23));
    }
    if (!c.withProject)
        app.m_strProjectFile.Empty();
    if (!c.withStartScreens)
        app.m_pWorkSpace->strMainApp.Empty();
    CQuillmarkView opener;
    Popup(opener, ScreenPath(c.file), [&](CHMIChildDlg& dlg) {
        ASSERT_NE(dlg.m_pView, nullptr);
        // The good file holds one box, so 0 shapes shows that it was not loaded.
        EXPECT_EQ(dlg.m_pModel->GetCompsCount(), 0);
        // Compared with a fresh model and not with fixed numbers, so the test follows a change of
        // the default canvas.
        const CSize empty = CExtDataModel().GetCanvasSize();
        EXPECT_EQ(dlg.m_sizePage.cx, empty.cx);
        EXPECT_EQ(dlg.m_sizePage.cy, empty.cy);
    });
    EXPECT_TRUE(popupShown);
}

INSTANTIATE_TEST_SUITE_P(Screens, PopupEmpty, ::testing::ValuesIn(kUnloadable),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PopupDialog, RendersThePageInItsClientArea)
{
    const CString path = Screen("pop.yjg", [](CExtDataModel& m) {
        m.PutPropStringValue(PID_PAGE_CAPTION, "Pump station");
        auto* label = new CQZPSimpleLabelShape;
        label->Create(QZPRect(140, 30, 290, 70), "label");
        label->SetKeyId1("label");
        label->SetObjectCaption("Pump 1 running");
        label->SetFontColor(RGB(0, 0, 0));
        m.InsertShape(label);
    });
    CQuillmarkView opener;
    Popup(opener, path, [&](CHMIChildDlg& dlg) {
        // grab paints the dialog into an image without needing a visible screen. The file saved
        // from it is for looking at; the test itself compares two pixels.
        const QImage img = dlg.GetWidget()->grab().toImage();
        const QString out = QString(QM_TEST_OUTPUT_DIR) + "/popup";
        QDir().mkpath(out);
        img.save(out + "/popup.png");
        // The view reaches 2 pixels past the dialog's client area on the left and top
        EXPECT_EQ(img.pixel(70 - 2, 50 - 2) & 0xFFFFFF, 0x0000FFu); // inside the box
        // The point 200, 120 lies below the label and to the right of the box, so only the page
        // shows there. The mask removes the alpha byte.
        EXPECT_EQ(img.pixel(200 - 2, 120 - 2) & 0xFFFFFF, 0xFFFFFFu); // the page background
    });
}

TEST_F(PopupDialog, AClickOpensThePopupAndAClickInItClosesIt)
{
    Var("closed");
    Screen("pop.yjg", [](CExtDataModel& m) {
        // Written as JScript, since this fixture calls Start with FALSE.
        m.PutPropStringValue(PID_PAGE_CLOSE_SCRIPT, "closed.Value = closed.Value + 1;");
        m.FindShapeWithKey("box")->SetEventType(17); // close this window
    });
    CQuillmarkView* page = OpenPage(Screen("main.yjg", [](CExtDataModel& m) {
        CQZDrawShape* box = m.FindShapeWithKey("box");
        box->SetEventType(8); // popup screen
        box->SetEventString("pop.yjg");
    }));
    ASSERT_NE(page, nullptr);
    // The click does not return until the popup has closed, because the modal loop runs inside its
    // handler.
    Popup(
        [&] { QTest::mouseClick(page->GetWidget(), Qt::LeftButton, {}, QPoint(70, 50)); },
        [&](CHMIChildDlg& dlg) {
            EXPECT_EQ(dlg.m_pModel->GetCompsCount(), 1);
            // The close script must not have run while the popup is still up; after Popup returns,
            // the same counter must be exactly 1.
            EXPECT_EQ(Value("closed"), 0.0);
            // The page starts at the view's corner, which the dialog's client area cuts by 2
            QTest::mouseClick(dlg.m_pView->GetWidget(), Qt::LeftButton, {}, QPoint(70, 50));
        },
        FALSE);
    EXPECT_TRUE(popupShown);
    EXPECT_EQ(Value("closed"), 1.0);
    EXPECT_EQ(host.GetDocuments().size(), 1u); // the opening page stays
}

TEST_F(PopupDialog, ExportToWebOfItsMenuWritesThePopupsScreen)
{
    // The main page's frame is the active screen; the popup's file menu must still export the
    // popup's own screen, as the operator chose it there
    const auto labelled = [](const char* text) {
        // The returned lambda keeps only the pointer to the text, which is enough because the
        // callers pass string literals.
        return [text](CExtDataModel& m) {
            auto* label = new CQZPSimpleLabelShape;
            label->Create(QZPRect(140, 30, 290, 70), "label");
            label->SetKeyId1("label");
            label->SetObjectCaption(text);
            m.InsertShape(label);
        };
    };
    CQuillmarkView* page = OpenPage(Screen("main.yjg", labelled("main page")));
    ASSERT_NE(page, nullptr);
    const CString pop = Screen("pop.yjg", labelled("popup page"));
    const QString chosen = QDir(dir.path()).filePath("exported.html");
    qputenv("QUILLMARK_ANSWER", "");
    RecordingShellSink shell;
    SetShellSink(&shell);
    // Takes the place of a user's choice in the menu: it picks item 32806 if the menu offers it,
    // and otherwise returns 0.
    SetPopupMenuChooser([](CMenu& menu) {
        for (const auto& item : menu.Items())
            if (item.id == 32806)
                return item.id;
        return 0u;
    });
    Popup(*page, pop, [&](CHMIChildDlg& dlg) {
        // Queued before the right click, because that click opens the file dialog in a nested
        // modal loop and returns only after it has closed.
        win::OnNextModal([chosen](CWnd*) {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) {
                    d->selectFile(chosen);
                    // accept is a protected slot of QFileDialog, so it is called by name; the
                    // direct connection runs it at once.
                    QMetaObject::invokeMethod(d, "accept", Qt::DirectConnection);
                }
        });
        // The point misses both the box and the label, so the menu is opened from the bare page.
        QTest::mouseClick(dlg.m_pView->GetWidget(), Qt::RightButton, {}, QPoint(250, 130));
    });
    // The hooks and the environment belong to the whole process, and the shell sink is a local
    // variable. They are put back before the first ASSERT that could leave the test early.
    SetPopupMenuChooser(nullptr);
    SetShellSink(nullptr);
    qputenv("QUILLMARK_ANSWER", "default");
    EXPECT_TRUE(popupShown);
    ASSERT_EQ(shell.Launches().size(), 1u);
    EXPECT_EQ(shell.Launches()[0].url, QUrl::fromLocalFile(chosen));
    QFile f(chosen);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray svg = f.readAll();
    // Both screens have a label of their own, so the two checks tell which page was written.
    EXPECT_TRUE(svg.contains("popup page"));
    EXPECT_FALSE(svg.contains("main page"));
}

// ---------------------------------------------------------------------------------------------
// Scripts and the page's lifecycle, in both languages

struct Lang {
    const char* name;
    BOOL vb;
};
void PrintTo(const Lang& c, std::ostream* os) { *os << c.name; }
const Lang kLanguages[] = {{"VBScript", TRUE}, {"JScript", FALSE}};

// Each test of this fixture runs twice, with the same steps in VBScript and in JScript; the
// helpers below write the statements for the language in use.
class PopupScripts : public PopupProject, public ::testing::TestWithParam<Lang> {
protected:
    void SetUp() override { Start(GetParam().vb); }
    void TearDown() override { Stop(); }

    // name = name + 1, in the project's language
    CString Incr(const char* name) const
    {
        CString s;
        // For closed this gives closed.Value = closed.Value + 1, with a semicolon in JScript.
        // Counting up, rather than setting 1, reveals a script that runs twice.
        s.Format(GetParam().vb ? "%s.Value = %s.Value + 1" : "%s.Value = %s.Value + 1;", name, name);
        return s;
    }
    // A call of an app method without a result, then a mark set
    CString CallThenMark(const char* call, const char* arg, const char* mark) const
    {
        // Each format takes three strings, so a call without an argument fills the middle one with
        // an empty text. In JScript, ShowYjgInDialog with pop.yjg and back becomes
        // ShowYjgInDialog("pop.yjg"); and then back.Value = 1; on a new line. The mark shows that
        // the script went on after the call.
        CString s;
        if (GetParam().vb)
            s.Format(arg ? "%s \"%s\"\r\n%s.Value = 1" : "%s%s\r\n%s.Value = 1", call, arg ? arg : "", mark);
        else
            s.Format(arg ? "%s(\"%s\");\r\n%s.Value = 1;" : "%s(%s);\r\n%s.Value = 1;", call, arg ? arg : "", mark);
        return s;
    }
    void ExpectNoScriptErrors()
    {
        // Script errors are expected among the messages the host has kept. Reporting them here
        // names the cause, where a variable check would show only a missing effect.
        for (const CString& m : host.messages)
            ADD_FAILURE() << m.GetString();
    }
};

TEST_P(PopupScripts, ProjectStartScriptRunsInTheFirstPopupAndNeverAgain)
{
    Var("started");
    app.m_pWorkSpace->m_startUpScript = Incr("started");
    const CString path = Screen("pop.yjg");
    CQuillmarkView opener; // no page of the run has opened yet
    // The count is already 1 while the popup is up, so the start script has run by the time the
    // page shows.
    Popup(opener, path, [&](CHMIChildDlg&) { EXPECT_EQ(Value("started"), 1.0); });
    EXPECT_EQ(Runs(QM_EVENT_POPUP_START_SCRIPT), 1);
    // The empty braces make an empty function, which Popup skips; the popup is only opened and
    // closed.
    Popup(opener, path, {});
    CQuillmarkView* page = OpenPage(Screen("main.yjg"));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Value("started"), 1.0);
    // The start script has one event for a popup and another for a main page. The main page opened
    // after the popups must add to neither.
    EXPECT_EQ(Runs(QM_EVENT_POPUP_START_SCRIPT), 1);
    EXPECT_EQ(Runs(QM_EVENT_START_SCRIPT), 0);
    ExpectNoScriptErrors();
}

TEST_P(PopupScripts, OpenAndCloseRunOnceAndTheExitScriptWithTheFirstViewDestroyed)
{
    for (const char* v : {"opened", "closed", "exited", "openAssigned", "closeAssigned"})
        Var(v);
    const CString path = Screen("pop.yjg", [&](CExtDataModel& m) {
        m.PutPropStringValue(PID_PAGE_OPEN_SCRIPT, Incr("opened"));
        // An assignment names the variable and the value, separated by a comma; this one sets
        // openAssigned to 5.
        m.PutPropStringValue(PID_PAGE_OPEN_ASSIGN, "openAssigned,5");
        m.PutPropStringValue(PID_PAGE_CLOSE_SCRIPT, Incr("closed"));
        m.PutPropStringValue(PID_PAGE_CLOSE_ASSIGN, "closeAssigned,9");
    });
    CQuillmarkView* page = OpenPage(Screen("main.yjg"));
    ASSERT_NE(page, nullptr);
    app.m_pWorkSpace->m_exitScript = Incr("exited");
    // Kept to count the runs of this view after it is gone; only the address is compared.
    YJVView* popupView = nullptr;
    Popup(*page, path, [&](CHMIChildDlg& dlg) {
        popupView = dlg.m_pView;
        EXPECT_EQ(Value("opened"), 1.0);
        EXPECT_EQ(Value("openAssigned"), 5.0);
        EXPECT_EQ(Value("closed"), 0.0);
        EXPECT_EQ(Value("exited"), 0.0);
    });
    EXPECT_EQ(Value("closed"), 1.0);
    EXPECT_EQ(Value("closeAssigned"), 9.0);
    // The popup's view is the first to be destroyed, so the exit script runs with it although the
    // main page is still open.
    EXPECT_EQ(Value("exited"), 1.0);
    EXPECT_EQ(Runs(QM_EVENT_POPUP_PAGE_OPEN, popupView), 1);
    EXPECT_EQ(Runs(QM_EVENT_PAGE_OPEN, popupView), 0);
    EXPECT_EQ(Runs(QM_EVENT_PAGE_CLOSE, popupView), 1);
    EXPECT_EQ(Runs(QM_EVENT_EXIT_SCRIPT, popupView), 1);
    // The opening page goes later: the exit script does not run again
    host.CloseDocument(host.GetDocuments().back());
    // Lets the closed page's view be deleted before the counter is checked again.
    QCoreApplication::processEvents();
    EXPECT_EQ(Value("exited"), 1.0);
    EXPECT_EQ(Runs(QM_EVENT_EXIT_SCRIPT), 1);
    ExpectNoScriptErrors();
}

TEST_P(PopupScripts, AScriptOpensThePopupAndAScriptInItClosesIt)
{
    for (const char* v : {"back", "after", "closed"})
        Var(v);
    Screen("pop.yjg", [&](CExtDataModel& m) {
        m.PutPropStringValue(PID_PAGE_CAPTION, "Valves");
        m.PutPropStringValue(PID_PAGE_CLOSE_SCRIPT, Incr("closed"));
    });
    CQuillmarkView* page = OpenPage(Screen("main.yjg"));
    ASSERT_NE(page, nullptr);
    // The opening script stays inside ShowYjgInDialog for as long as the popup is up, so back
    // changes only after the popup has ended.
    Popup(
        [&] { page->RunShapeScript(kClickEvent, "", nullptr, CallThenMark("ShowYjgInDialog", "pop.yjg", "back"), FALSE); },
        [&](CHMIChildDlg& dlg) {
            CString title;
            dlg.GetWindowText(title);
            EXPECT_STREQ(title.GetString(), "Valves");
            EXPECT_EQ(dlg.m_pModel->GetCompsCount(), 1); // the box of pop.yjg
            EXPECT_EQ(Value("back"), 0.0);               // the opening script waits
            // The script goes on after asking for the close; the dialog ends after it
            dlg.m_pView->RunShapeScript(kClickEvent, "", nullptr, CallThenMark("CloseThisDialog", nullptr, "after"),
                                        FALSE);
            EXPECT_EQ(Value("after"), 1.0);
            // The close is carried out only after the calling script has finished, so after is
            // already 1 while the close script has yet to run.
            EXPECT_EQ(Value("closed"), 0.0);
        },
        FALSE);
    EXPECT_TRUE(popupShown);
    EXPECT_EQ(Value("closed"), 1.0);
    EXPECT_EQ(Value("back"), 1.0);
    ExpectNoScriptErrors();
}

TEST_P(PopupScripts, TheOpenScriptMayCloseThePopupBeforeItShows)
{
    for (const char* v : {"after", "closed", "closedAgain"})
        Var(v);
    const CString path = Screen("pop.yjg", [&](CExtDataModel& m) {
        m.PutPropStringValue(PID_PAGE_OPEN_SCRIPT, CallThenMark("CloseThisDialog", nullptr, "after"));
        // Closing once more from the close script, while the windows go, changes nothing
        m.PutPropStringValue(PID_PAGE_CLOSE_SCRIPT,
                             Incr("closed") + "\r\n" + CallThenMark("CloseThisDialog", nullptr, "closedAgain"));
    });
    CQuillmarkView opener;
    // The dialog ends before its modal loop reaches the queued callback, so popupShown stays false
    // and Popup clears the callback.
    Popup(opener, path, {});
    EXPECT_FALSE(popupShown);
    EXPECT_EQ(Value("after"), 1.0);
    EXPECT_EQ(Value("closed"), 1.0);
    // The mark follows the second close request, so the close script ran through to its end.
    EXPECT_EQ(Value("closedAgain"), 1.0);
    ExpectNoScriptErrors();
}

TEST_P(PopupScripts, ThePopupRunsItsOwnTimersAndRefreshesUntilItCloses)
{
    Var("ticks");
    CParamObj* level = Var("level");
    const CString path = Screen("pop.yjg", [&](CExtDataModel& m) {
        m.PutPropStringValue(PID_PAGE_TIMER1_SCRIPT, Incr("ticks"));
        m.PutPropIntValue(PID_PAGE_TIMER1_PERIOD, 20);
        CQZDrawShape* box = m.FindShapeWithKey("box");
        // The box takes its value from the variable level, which lets the test see a refresh
        // through the shape's current value.
        box->PutPropBoolValue(PID_VALUE_BOUND, TRUE);
        box->PutPropStringValue(PID_FIRST_VALUE_EXPR, "level");
        box->SetKeyId3("level");
    });
    CQuillmarkView opener;
    Popup(opener, path, [&](CHMIChildDlg& dlg) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return Value("ticks") >= 2.0; }, 5000));
        CQZDrawShape* box = dlg.m_pModel->FindRuntimeShape("box");
        ASSERT_NE(box, nullptr);
        level->dCurValue = 7.0;
        level->m_value = QZ_VALUE(7.0);
        // Start set the project's refresh timer to a very long period, so the test sends the data
        // change itself.
        app.NotifyObservers(QM_NOTIFY_DATA_CHANGED, nullptr);
        EXPECT_EQ(box->GetCurrentValue(), 7.0);
    });
    // The popup's canvas left the observers with it
    app.NotifyObservers(QM_NOTIFY_DATA_CHANGED, nullptr);
    const double ticks = Value("ticks");
    // Leaves time for further ticks if the popup's timer were still running; the count must stay
    // where it was.
    QTest::qWait(60);
    EXPECT_EQ(Value("ticks"), ticks);
    ExpectNoScriptErrors();
}

TEST_P(PopupScripts, PagesKeepTheirTimersWhileAPopupShowsAndTheOpeningTimerWaits)
{
    for (const char* v : {"ticks1", "ticks2", "opens"})
        Var(v);
    CParamObj* wanted = Var("wanted", 1.0);
    const BOOL vb = GetParam().vb;
    Screen("pop.yjg", [&](CExtDataModel& m) {
        // A popup stacked over itself ends at once, so that a failure cannot hang the suite
        m.PutPropStringValue(PID_PAGE_OPEN_SCRIPT, Incr("opens") + (vb ? "\r\nIf opens.Value > 1 Then CloseThisDialog"
                                                                        : "\r\nif (opens.Value > 1) CloseThisDialog();"));
    });
    CQuillmarkView* page = OpenPage(Screen("main.yjg", [&](CExtDataModel& m) {
        // The count goes up before the popup opens, so a second entry into this script would show
        // in ticks1 even while the first one waits.
        m.PutPropStringValue(PID_PAGE_TIMER1_SCRIPT,
                             Incr("ticks1") + (vb ? "\r\nIf wanted.Value = 1 Then ShowYjgInDialog \"pop.yjg\""
                                                  : "\r\nif (wanted.Value == 1) ShowYjgInDialog(\"pop.yjg\");"));
        m.PutPropIntValue(PID_PAGE_TIMER1_PERIOD, 20);
        m.PutPropStringValue(PID_PAGE_TIMER2_SCRIPT, Incr("ticks2"));
        m.PutPropIntValue(PID_PAGE_TIMER2_PERIOD, 20);
    }));
    ASSERT_NE(page, nullptr);
    bool ran = false;
    // Queued directly, since here a page timer opens the popup and there is no opening call to
    // hand to Popup.
    win::OnNextModal([&](CWnd* w) {
        ran = true;
        const double from1 = Value("ticks1"), from2 = Value("ticks2");
        // The page's other timer goes on; the one whose script waits for the popup does not
        // tick into that script again, so the popup is not stacked over itself
        EXPECT_TRUE(QTest::qWaitFor([&] { return Value("ticks2") >= from2 + 3; }, 5000));
        EXPECT_EQ(Value("ticks1"), from1);
        EXPECT_EQ(win::ModalDepth(), 1);
        EXPECT_EQ(Value("opens"), 1.0);
        // Cleared before the popup closes. Otherwise the next tick of the first timer would open
        // another popup.
        wanted->dCurValue = 0.0;
        wanted->m_value = QZ_VALUE(0.0);
        static_cast<CHMIChildDlg*>(w)->ClosePopup();
    });
    // The timer fires while this wait handles events, so the popup opens and closes inside the
    // wait, and the flag is looked at after that.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ran; }, 5000));
    EXPECT_EQ(Value("opens"), 1.0);
    ExpectNoScriptErrors();
}

INSTANTIATE_TEST_SUITE_P(Languages, PopupScripts, ::testing::ValuesIn(kLanguages),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
