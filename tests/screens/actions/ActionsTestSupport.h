#pragma once
// A running player for the click road: the application object with a project of typed
// variables, the frame host with its main frame, the view's real script engines, and one
// screen with a button "btn" (20,20)-(120,70) and a lamp "lamp" (150,20)-(200,70), opened and
// painted. Clicks are real mouse events on the view's window; message boxes are recorded and
// answered; modal dialogs are answered from inside their loops.
#include "app/Quillmark.h"
#include "korvane/QZRectShape.h"
#include "platform/sys/Paths.h"
#include "platform/win/MessageBox.h"
#include "platform/win/ModalLoop.h"
#include "screens/ExtDataModel.h"
#include "screens/FrameScreenHost.h"
#include "screens/HMILoginDlg.h"
#include "screens/PropIds.h"
#include "screens/QuillmarkDoc.h"
#include "screens/QuillmarkView.h"
#include "screens/scripts/ViewScripts.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace actions_test {

using namespace screen_props;

struct Box {
    CString text;
    UINT type;
};

// Script errors go to the host's message box; they are recorded so a test can show them
class RecordingHost : public CFrameScreenHost {
public:
    int MessageBox(const CString& text, UINT type) override
    {
        messages.push_back(text);
        (void)type;
        return IDOK;
    }
    std::vector<CString> messages;
};

// Answers the next modal dialog of type D through fn; a dialog fn left open is cancelled so a
// failing test cannot hang
template <class D>
void AnswerNext(std::function<void(D&)> fn)
{
    win::OnNextModal([fn = std::move(fn)](CWnd* w) {
        auto* dlg = dynamic_cast<D*>(w);
        if (!dlg) {
            ADD_FAILURE() << "another dialog came up";
            if (w)
                w->SendMessage(WM_COMMAND, IDCANCEL);
            return;
        }
        fn(*dlg);
        if (!dlg->HasEnded())
            dlg->EndDialog(IDCANCEL);
    });
}

inline void ClickControl(CWnd& dlg, UINT id)
{
    CWnd* c = dlg.GetDlgItem(int(id));
    ASSERT_NE(c, nullptr) << "control " << id;
    QTest::mouseClick(c->GetWidget(), Qt::LeftButton);
}

// The signature dialog, signed by name and password, or cancelled when name is null
inline void AnswerSignature(const char* name, const char* password)
{
    AnswerNext<CHMIUserCheckDlg>([name, password](CHMIUserCheckDlg& dlg) {
        if (!name) {
            ClickControl(dlg, IDCANCEL);
            return;
        }
        QLineEdit* user = static_cast<QComboBox*>(dlg.m_cbUser.GetWidget())->lineEdit();
        user->setFocus();
        user->selectAll();
        QTest::keyClick(user, Qt::Key_Backspace);
        QTest::keyClicks(user, QString::fromUtf8(name));
        auto* pw = static_cast<QLineEdit*>(dlg.GetDlgItem(CHMIUserCheckDlg::kIdPassword)->GetWidget());
        pw->setFocus();
        QTest::keyClicks(pw, QString::fromUtf8(password));
        ClickControl(dlg, IDOK);
    });
}

class ActionsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        SetProgramFolder(dir.path());
        QDir(dir.path()).mkpath("YjgFiles");
        CWorkSpaceObj* ws = app.m_pWorkSpace;
        ws->m_bWithFullScreen = 0;
        ws->m_bTitleBar = 1;
        ws->m_bWithMenu = 1;
        ws->m_nTimer = 100000;  // the tests drive the polling themselves
        ws->m_bWithBasic = FALSE;
        app.m_strProjectFile = "Test.qmp";
        ws->strMainApp = "main.yjg";
        CHMIUserCheckDlg::SetCheckDelay(0);
        SetMessageBoxRecorder([this](const CString& text, const CString&, UINT type) {
            boxes.push_back({text, type});
            return boxAnswer;
        });
        InstallViewScripts();
        ASSERT_TRUE(host.CreateMainFrame(app));
        app.SetScreenHost(&host);
    }
    void TearDown() override
    {
        QCoreApplication::processEvents();
        host.DestroyMainFrame();
        app.SetScreenHost(nullptr);
        SetScreenScriptRunner(nullptr);
        SetMessageBoxRecorder(nullptr);
        win::ClearModalCallbacks();
        CHMIUserCheckDlg::SetCheckDelay(500);
        QCoreApplication::processEvents();
    }

    CParamObj* AddVar(const char* name, const QZ_VALUE& value)
    {
        auto* p = new CParamObj;
        p->strName = name;
        p->m_varType = PARAM_TYPE_GLOBAL;
        p->m_value = value;
        p->dCurValue = CParamObj::ValueToDouble(value);
        p->m_dMin = -1e9;
        p->m_dMax = 1e9;
        p->AsScriptObj = TRUE;
        app.m_pWorkSpace->AddParam(p);
        app.BindVariablesInAllParsers();
        return p;
    }
    CUserObj* AddUser(const char* name, const char* password, std::vector<int> areas)
    {
        auto* u = new CUserObj;
        u->m_strName = name;
        u->m_strPassword = password;
        u->m_arrAreas = std::move(areas);
        app.m_pWorkSpace->AddUser(u);
        return u;
    }

    CString ScreenPath(const char* name) const
    {
        return FromNativePath(QDir(dir.path()).filePath(QString("YjgFiles/") + name));
    }
    // Writes a screen file; the main screen carries the button and the lamp
    void WriteScreen(const char* name, BOOL givesWay = TRUE, bool withShapes = false)
    {
        CExtDataModel m;
        m.SetCanvasSize(CSize(300, 200));
        m.SetPagePosition(QZPRect(0, 0, 300, 200));
        m.PutPropBoolValue(PID_PAGE_GIVES_WAY, givesWay);
        if (withShapes)
            for (auto [key, rc] : {std::pair{"btn", QZPRect(20, 20, 120, 70)}, {"lamp", QZPRect(150, 20, 200, 70)}}) {
                auto* s = new CQZRectShape;
                s->Create(rc, key);
                s->SetKeyId1(key);
                m.InsertShape(s);
            }
        ASSERT_TRUE(m.SaveDocument(ScreenPath(name))) << m.GetLastError().GetString();
    }
    CQuillmarkView* OpenScreen(const char* name)
    {
        const size_t before = host.GetDocuments().size();
        if (!host.OpenScreen(ScreenPath(name)) || host.GetDocuments().size() != before + 1)
            return nullptr;
        CQuillmarkView* v = host.GetDocuments().back()->GetRuntimeView();
        if (v && v->IsPageOpenPending())
            v->RenderPage();
        return v;
    }
    // The main screen, opened; btn and lamp point at its shapes
    void OpenMain(BOOL givesWay = TRUE)
    {
        WriteScreen("main.yjg", givesWay, true);
        view = OpenScreen("main.yjg");
        ASSERT_NE(view, nullptr);
        btn = view->GetModel()->FindCompWithName("btn");
        lamp = view->GetModel()->FindCompWithName("lamp");
        ASSERT_NE(btn, nullptr);
        ASSERT_NE(lamp, nullptr);
    }
    // The operator clicks the button (or a point of the page) with the left mouse button
    void Click(QPoint at = QPoint(50, 40))
    {
        QTest::mouseClick(view->GetWidget(), Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
    }
    void SetAction(int number, const char* text)
    {
        btn->SetEventType(number);
        btn->SetEventString(text);
    }
    std::vector<CString> TakeBoxes()
    {
        std::vector<CString> t;
        for (const Box& b : boxes)
            t.push_back(b.text);
        boxes.clear();
        return t;
    }
    std::vector<CQuillmarkDoc*> Docs() { return host.GetDocuments(); }
    std::vector<CString> OpenNames()
    {
        std::vector<CString> names;
        app.GetOpenScreenNames(names);
        return names;
    }

    QTemporaryDir dir;
    CQuillmarkApp app;
    RecordingHost host;
    std::vector<Box> boxes;
    int boxAnswer = IDOK;
    CQuillmarkView* view = nullptr;
    CQZDrawShape* btn = nullptr;
    CQZDrawShape* lamp = nullptr;
};

} // namespace actions_test
