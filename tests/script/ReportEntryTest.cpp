// The report entries of "app" (551-553) from JScript and from VBScript: each opens its dialog
// modally and returns once it is closed.
#include "Support.h"

#include "platform/win/CDialog.h"
#include "platform/win/ModalLoop.h"

#include <gtest/gtest.h>

using namespace scripttest;

namespace {

TEST(ReportEntries, OpenTheirDialogsFromBothLanguages)
{
    // The spellings differ in letter case and in the app prefix, so the table also covers name
    // lookup: JScript finds ShowHistoryReport under app.showhistoryreport.
    const struct {
        const char* js;
        const char* vb;
        const char* caption;
    } cases[] = {
        {"ShowWarnReport();", "ShowWarnReport", "Warning Report"},
        {"app.ShowTrendDlg();", "app.ShowTrendDlg", "Report"},
        {"app.showhistoryreport();", "APP.ShowHistoryReport", "History Report"},
    };
    for (int vb = 0; vb < 2; ++vb)
        for (const auto& c : cases) {
            Project p(vb == 1);
            CString caption;
            // Queued before Run, which returns only once the dialog is closed; this callback is
            // what closes it.
            win::OnNextModal([&](CWnd* w) {
                w->GetWindowText(caption);
                static_cast<CDialog*>(w)->EndDialog(IDOK);
            });
            const auto r = p.view->Run(vb ? c.vb : c.js);
            // The callback refers to this pass's caption. If no dialog opened, a callback left
            // queued could fire in a later pass and write to a string that is gone.
            win::ClearModalCallbacks();
            EXPECT_EQ(r, CHMIScriptEngine::EventRan) << p.view->lastError.GetString();
            EXPECT_EQ(caption, c.caption) << (vb ? c.vb : c.js);
        }
}

} // namespace
