#pragma once
#include "platform/win/CDialog.h"
#include "platform/win/ModalLoop.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTest>
#include <QWidget>

#include <functional>

namespace opdialogs_test {

// Runs fn inside the dialog's modal loop once it is shown; a dialog that fn left open ends
// with IDABORT
template <class Dialog>
void WhenOpen(Dialog& dlg, std::function<void()> fn)
{
    win::OnNextModal([&dlg, fn = std::move(fn)](CWnd*) {
        fn();
        if (!dlg.HasEnded())
            dlg.EndDialog(IDABORT);
    });
}

// The operator's click on a control of the dialog
inline void Click(CWnd& dlg, UINT id)
{
    CWnd* c = dlg.GetDlgItem(int(id));
    ASSERT_NE(c, nullptr) << "control " << id;
    QTest::mouseClick(c->GetWidget(), Qt::LeftButton);
}

inline void SaveShot(CWnd& dlg, const char* name)
{
    QDir().mkpath(QStringLiteral(QM_TEST_OUTPUT_DIR));
    ASSERT_TRUE(dlg.GetWidget()->grab().save(QStringLiteral(QM_TEST_OUTPUT_DIR "/") + name));
}

} // namespace opdialogs_test
