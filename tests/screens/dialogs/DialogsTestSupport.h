#pragma once
// A Qt application for the suite, and a fixture with a real application object holding a few
// project users, a registry file and a program folder of its own, and a recorder of the
// message boxes the dialogs show.
#include "TestProject.h"
#include "app/registry.h"
#include "platform/sys/Paths.h"
#include "platform/sys/Registry.h"
#include "platform/win/MessageBox.h"
#include "platform/win/ModalLoop.h"
#include "screens/HMILoginDlg.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace dialogs_test {

struct Operator;

struct ShownBox {
    CString text;
    UINT type;
};

class UsersFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        SetProgramFolder(dir.path());
        SetRegistryFile(dir.filePath("registry.ini"));
        CHMIUserCheckDlg::SetCheckDelay(0);
        anna = project.AddUser("Anna", "Secret1", 5);
        bob = project.AddUser("Bob", "pw-bob", 3);
        carl = project.AddUser("Carl", "pw-carl", 5, false);
        SetMessageBoxRecorder([this](const CString& text, const CString&, UINT type) {
            boxes.push_back({text, type});
            return IDOK;
        });
    }
    void TearDown() override
    {
        SetMessageBoxRecorder(nullptr);
        win::ClearModalCallbacks();
        SetRegistryFile(QString());
        CHMIUserCheckDlg::SetCheckDelay(500);
    }
    // Runs one user-check dialog; the script acts on it while it is open and ends it (or not)
    template <class Dialog>
    INT_PTR Run(Dialog& dlg, const std::function<void(const Operator&)>& script);
    // The texts of the boxes shown since the last call
    std::vector<CString> TakeBoxes()
    {
        std::vector<CString> texts;
        for (const ShownBox& b : boxes)
            texts.push_back(b.text);
        boxes.clear();
        return texts;
    }
    std::vector<CString> EventTexts() const
    {
        std::vector<CString> texts;
        for (const LoggedEvent& e : project.Events())
            texts.push_back(e.description);
        return texts;
    }

    QTemporaryDir dir;
    TestProject project;
    CQuillmarkApp* app = project.App();
    CUserObj* anna = nullptr;
    CUserObj* bob = nullptr;
    CUserObj* carl = nullptr;
    std::vector<ShownBox> boxes;
};

// Runs the function inside the dialog's modal loop once it is up; a dialog the function left
// open is ended with IDABORT, so that a failing test cannot hang
template <class Dialog>
void WhenOpen(Dialog& dlg, std::function<void()> fn)
{
    win::OnNextModal([&dlg, fn = std::move(fn)](CWnd*) {
        fn();
        if (!dlg.HasEnded())
            dlg.EndDialog(IDABORT);
    });
}

// The operator's actions on a user-check dialog, through its widgets
struct Operator {
    CHMIUserCheckDlg& dlg;
    QLineEdit* NameEdit() const { return static_cast<QComboBox*>(dlg.m_cbUser.GetWidget())->lineEdit(); }
    QLineEdit* PasswordEdit() const { return static_cast<QLineEdit*>(dlg.GetDlgItem(2007)->GetWidget()); }
    QWidget* Ok() const { return dlg.GetDlgItem(IDOK)->GetWidget(); }
    QWidget* Cancel() const { return dlg.GetDlgItem(IDCANCEL)->GetWidget(); }
    void TypeName(const char* name) const
    {
        QLineEdit* e = NameEdit();
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, QString::fromUtf8(name));
    }
    void TypePassword(const char* pw) const
    {
        QLineEdit* e = PasswordEdit();
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, QString::fromUtf8(pw));
    }
    // Window activation is asynchronous, also offscreen; the focus checks need it
    void WaitActive() const { (void)QTest::qWaitForWindowActive(dlg.GetWidget(), 2000); }
    void ClickOk() const { QTest::mouseClick(Ok(), Qt::LeftButton); }
    void ClickCancel() const { QTest::mouseClick(Cancel(), Qt::LeftButton); }
    void Try(const char* name, const char* pw) const
    {
        TypeName(name);
        TypePassword(pw);
        ClickOk();
    }
    bool OkEnabled() const { return Ok()->isEnabled(); }
    bool Open() const { return !dlg.HasEnded() && dlg.IsWindowVisible(); }
};

// The answers of a user-check dialog
inline const CString kNoUser = "This is a not exist user, please correct it!";
inline const CString kWrongPassword = "The password is not right, please correct it!";
inline const CString kTooMany = "You had tried too many times, please change a new user for testing!";

template <class Dialog>
INT_PTR UsersFixture::Run(Dialog& dlg, const std::function<void(const Operator&)>& script)
{
    win::OnNextModal([&](CWnd*) {
        Operator op{dlg};
        op.WaitActive();
        script(op);
        if (!dlg.HasEnded())
            op.ClickCancel();
    });
    return dlg.DoModal();
}

} // namespace dialogs_test
