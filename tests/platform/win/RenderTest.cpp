#include "WinTestSupport.h"

#include "platform/win/CDialog.h"
#include "platform/win/Controls.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

// Renders the operator dialogs' templates offscreen so that their layout can be looked at
// (test-output/dialog-<id>.png) and checks that no control leaves the client area or covers
// another one.
class RenderDialog : public CDialog {
public:
    explicit RenderDialog(UINT id) : CDialog(id) {}
    QImage shot;
    std::vector<std::pair<int, QRect>> rects;
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        if (CComboBox* c = static_cast<CComboBox*>(GetDlgItem(2008))) {
            c->AddString("operator");
            c->SetWindowText("operator");
        }
        if (CWnd* e = GetDlgItem(2007))
            e->SetWindowText("secret");
        if (CWnd* s = GetDlgItem(2032))
            s->SetWindowText("admin");
        if (CListBox* l = static_cast<CListBox*>(GetDlgItem(1004)))
            for (const char* s : {"Main.yjg", "Pump.yjg"})
                l->AddString(s);
        for (CWnd* c : GetChildWindows())
            rects.emplace_back(c->GetDlgCtrlID(), c->GetWidget()->geometry());
        return TRUE;
    }
};

TEST(DialogRender, OperatorDialogsFitTheirClientArea)
{
    const UINT ids[] = {189, 28181, 188, 100};
    QDir().mkpath(QM_TEST_OUTPUT_DIR);
    for (UINT id : ids) {
        SCOPED_TRACE(id);
        RenderDialog dlg(id);
        win::OnNextModal([&](CWnd*) {
            dlg.shot = dlg.GetWidget()->grab().toImage();
            dlg.EndDialog(IDCANCEL);
        });
        dlg.DoModal();
        ASSERT_FALSE(dlg.shot.isNull());
        EXPECT_TRUE(dlg.shot.save(QStringLiteral(QM_TEST_OUTPUT_DIR "/dialog-%1.png").arg(id)));
        const QRect client(QPoint(0, 0), dlg.shot.size() / dlg.shot.devicePixelRatio());
        for (size_t i = 0; i < dlg.rects.size(); ++i) {
            EXPECT_TRUE(client.contains(dlg.rects[i].second)) << dlg.rects[i].first;
            for (size_t j = i + 1; j < dlg.rects.size(); ++j)
                EXPECT_FALSE(dlg.rects[i].second.intersects(dlg.rects[j].second))
                    << dlg.rects[i].first << " and " << dlg.rects[j].first;
        }
    }
}

} // namespace
