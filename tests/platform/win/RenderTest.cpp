/*
 * Opens dialogs modally with no operator present and checks what comes of it: control geometry,
 * picture sizes, owner drawing, hidden controls, progress steps and the exchange of picker values.
 * DoModal blocks, so a test first hands win::OnNextModal a callback that inspects or grabs the
 * running dialog and then closes it; the progress bar test closes its dialog from OnInitDialog
 * instead. What is found while the dialog runs is mostly kept in its members and compared after
 * DoModal has returned.
 */
#include "WinTestSupport.h"

#include "platform/win/CDialog.h"
#include "platform/codepage/CodePage.h"
#include "platform/win/Controls.h"

#include <gtest/gtest.h>

#include <QDateTimeEdit>
#include <QDir>

namespace {

// Renders the operator dialogs' templates offscreen so that their layout can be looked at
// (test-output/dialog-<id>.png) and checks that no control leaves the client area or covers
// another one.
class RenderDialog : public CDialog {
public:
    explicit RenderDialog(UINT id) : CDialog(id) {}
    QImage shot;
    // Control id and geometry in the parent's coordinates, so the rectangles can be compared with
    // each other and with a client area that starts at 0, 0.
    std::vector<std::pair<int, QRect>> rects;
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        // One class serves several templates, so each lookup may come back null and that control
        // is then passed over.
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
    // QImage::save does not create folders, so the checked save below would fail without this.
    QDir().mkpath(QM_TEST_OUTPUT_DIR);
    for (UINT id : ids) {
        SCOPED_TRACE(id);
        RenderDialog dlg(id);
        win::OnNextModal([&](CWnd*) {
            dlg.shot = dlg.GetWidget()->grab().toImage();
            dlg.EndDialog(IDCANCEL);
        });
        dlg.DoModal();
        // A null picture means the callback grabbed nothing; the client area worked out from it
        // would be empty.
        ASSERT_FALSE(dlg.shot.isNull());
        EXPECT_TRUE(dlg.shot.save(QStringLiteral(QM_TEST_OUTPUT_DIR "/dialog-%1.png").arg(id)));
        // The picture is measured in device pixels but widget geometry in logical ones: a 200 x
        // 100 picture at a ratio of 2 stands for a 100 x 50 client area.
        const QRect client(QPoint(0, 0), dlg.shot.size() / dlg.shot.devicePixelRatio());
        for (size_t i = 0; i < dlg.rects.size(); ++i) {
            EXPECT_TRUE(client.contains(dlg.rects[i].second)) << dlg.rects[i].first;
            // Starting at i + 1 compares each pair once and no control with itself. Controls may
            // touch: 10 pixels from x = 0 end at pixel 9, so a neighbour starting at 10 does not
            // intersect them.
            for (size_t j = i + 1; j < dlg.rects.size(); ++j)
                EXPECT_FALSE(dlg.rects[i].second.intersects(dlg.rects[j].second))
                    << dlg.rects[i].first << " and " << dlg.rects[j].first;
        }
    }
}

} // namespace

#include "platform/gdiplus/CDC.h"

namespace {

// An owner-drawn list box in the manner of the screen list: a mark beside each item
class MarkedList : public CListBox {
public:
    int draws = 0;
    // Paints one row from back to front: the row colour, the mark, then the text, because each
    // step covers what lies under it.
    void DrawItem(LPDRAWITEMSTRUCT dis) override
    {
        ++draws;
        CDC* dc = dis->hDC;
        CRect r(dis->rcItem);
        // The & binds tighter than the ?:, so the selection bit alone picks between the dark and
        // the white row.
        CBrush back(dis->itemState & ODS_SELECTED ? RGB(0, 0, 128) : RGB(255, 255, 255));
        dc->FillRect(&r, &back);
        CBrush mark(RGB(255, 0, 0));
        // A 16 x 16 mark, which leaves 2 pixels free above and below it in a 20-pixel row.
        CRect m(r.left + 2, r.top + 2, r.left + 18, r.top + 18);
        dc->FillRect(&m, &mark);
        CString s;
        // The text comes from the list itself, which an owner-drawn list box can give back as a
        // string only if its style has LBS_HASSTRINGS.
        GetText(int(dis->itemID), s);
        // Without this the text would be drawn on a box of the background colour and cover part of
        // a selected row.
        dc->SetBkMode(TRANSPARENT);
        dc->TextOut(r.left + 22, r.top + 3, s);
    }
    // The pixel rows probed by the test below and its GetItemHeight check depend on this height.
    void MeasureItem(LPMEASUREITEMSTRUCT mis) override { mis->itemHeight = 20; }
};

TEST(DialogRender, OwnerDrawnListBoxDrawsThroughItsClass)
{
    class ListDialog : public CDialog {
    public:
        ListDialog() : CDialog(188) {}
        MarkedList m_list;
        QImage shot;
        // Ties m_list to control 1004, so that drawing and measuring reach the overrides of
        // MarkedList.
        void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, 1004, m_list); }
        BOOL OnInitDialog() override
        {
            // The base call runs the data exchange that binds m_list, so it must come before the
            // strings are added.
            CDialog::OnInitDialog();
            m_list.AddString("Main.yjg");
            m_list.AddString("Pump.yjg");
            m_list.SetCurSel(1);
            return TRUE;
        }
    } dlg;
    win::OnNextModal([&](CWnd*) {
        // Grabs the list alone, so the y values given to red() count from the list's top and not
        // from the dialog's.
        dlg.shot = dlg.m_list.GetWidget()->grab().toImage();
        EXPECT_EQ(dlg.m_list.GetItemHeight(0), 20);
        dlg.EndDialog(IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    ASSERT_FALSE(dlg.shot.isNull());
    dlg.shot.save(QStringLiteral(QM_TEST_OUTPUT_DIR "/listbox-188.png"));
    // A lower bound, since a row may be painted more than once; two items need at least two calls.
    EXPECT_GE(dlg.m_list.draws, 2);
    // The list's frame is a pixel or two; the marks sit 2 pixels into each 20-pixel row
    auto red = [&](int y) {
        for (int x = 0; x < 12; ++x)
            if (dlg.shot.pixelColor(x, y) == QColor(255, 0, 0))
                return true;
        return false;
    };
    EXPECT_TRUE(red(10));
    EXPECT_TRUE(red(30));
    EXPECT_FALSE(red(60)); // no third item
}

} // namespace

namespace {

TEST(DialogRender, KeyboardCalculatorListAndPopupTemplates)
{
    struct Case {
        UINT id;
        int controls;
        // Dialog units become pixels as x * base width / 4 and y * base height / 8; 100 x 80 units
        // at 7 x 16 would give 175 x 160.
        QSize client; // from the 10-point base units 7 x 16, or 6 x 13 for 8 points
    };
    const Case cases[] = {
        {140, 2 + 47 + 5 + 1 + 2 + 1, QSize(634, 436)},
        {139, 4 + 1 + 6 + 9 + 3 + 2 + 2, QSize(502, 474)},
        {143, 3, QSize(385, 284)},
        {102, 1, QSize(579, 460)},
        {28177, 15, QSize(513, 392)},
        {144, 6, QSize(457, 150)},
        {28178, 17, QSize(473, 296)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        RenderDialog dlg(c.id);
        win::OnNextModal([&](CWnd*) {
            dlg.shot = dlg.GetWidget()->grab().toImage();
            dlg.EndDialog(IDCANCEL);
        });
        dlg.DoModal();
        ASSERT_FALSE(dlg.shot.isNull());
        dlg.shot.save(QStringLiteral(QM_TEST_OUTPUT_DIR "/dialog-%1.png").arg(c.id));
        EXPECT_EQ(int(dlg.rects.size()), c.controls);
        // Compares raw picture pixels, so the expected sizes hold for a device pixel ratio of 1.
        EXPECT_EQ(dlg.shot.size(), c.client);
        const QRect client(QPoint(0, 0), c.client);
        // (the keyboard's separator line runs one unit past the right edge, as laid out; the
        // dialog clips it)
        for (auto& [id, r] : dlg.rects) {
            // All controls with the id -1 are left out along with the line, because that id does
            // not tell them apart; they still count in the number of controls above.
            if (id != -1) {
                EXPECT_TRUE(client.contains(r)) << id;
            }
        }
    }
}

TEST(DialogRender, HiddenControlsOfATemplateStayHidden)
{
    class Probe : public CDialog {
    public:
        Probe() : CDialog(140) {}
        // Both start false, so a callback that never ran fails the test.
        bool checkHidden = false, editShown = false;
        BOOL OnInitDialog() override
        {
            CDialog::OnInitDialog();
            return TRUE;
        }
    } dlg;
    win::OnNextModal([&](CWnd*) {
        // Visibility is asked while the dialog is up, because a child of a hidden window never
        // counts as visible. The style bit is checked as well since it does not depend on the
        // parent, and the edit control proves that the dialog really was shown.
        dlg.checkHidden = !dlg.GetDlgItem(2005)->IsWindowVisible() && !(dlg.GetDlgItem(2005)->GetStyle() & WS_VISIBLE);
        dlg.editShown = dlg.GetDlgItem(2004)->IsWindowVisible() && (dlg.GetDlgItem(2004)->GetStyle() & WS_VISIBLE);
        dlg.EndDialog(IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(dlg.checkHidden);
    EXPECT_TRUE(dlg.editShown);
}

} // namespace

namespace {

TEST(Controls, ProgressBarOfTheExportDialog)
{
    class ProgressDialog : public CDialog {
    public:
        ProgressDialog() : CDialog(144) {}
        CProgressCtrl m_bar;
        std::vector<int> seen;
        void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, 2013, m_bar); }
        BOOL OnInitDialog() override
        {
            CDialog::OnInitDialog();
            SetWindowText("Export");
            // With a top of 25 and steps of 10 the position goes 10, 20, and then 30 would pass
            // the top, so it returns to 0.
            m_bar.SetRange32(0, 25);
            m_bar.SetStep(10);
            for (int i = 0; i < 3; ++i) {
                m_bar.StepIt();
                seen.push_back(m_bar.GetPos());
            }
            // SetPos returns the position it replaces, here the 0 left by the third step, and
            // stores 99 as 25.
            EXPECT_EQ(m_bar.SetPos(99), 0);
            seen.push_back(m_bar.GetPos());
            // Ending the dialog during its initialisation makes DoModal return by itself, so no
            // callback is needed.
            EndDialog(IDOK);
            return TRUE;
        }
    } dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.seen, (std::vector<int>{10, 20, 0, 25})); // past the top it starts over; a position is clamped
}

} // namespace

namespace {

TEST(Controls, DateAndTimePickersExchangeTheirValues)
{
    class QueryDialog : public CDialog {
    public:
        QueryDialog() : CDialog(28178) {}
        COleDateTime m_dateFrom{2024, 3, 5, 0, 0, 0};
        CTime m_timeFrom{2024, 3, 5, 8, 7, 9};
        CString shownDate, shownTime;
        // The same two calls work in both directions: members to pickers when the dialog opens,
        // pickers to members when it is confirmed.
        void DoDataExchange(CDataExchange* pDX) override
        {
            DDX_DateTimeCtrl(pDX, 2018, m_dateFrom);
            DDX_DateTimeCtrl(pDX, 2019, m_timeFrom);
        }
    } dlg;
    win::OnNextModal([&](CWnd*) {
        // The texts are read before SetTime changes the date, so they show what the members put
        // into the pickers.
        dlg.GetDlgItem(2018)->GetWindowText(dlg.shownDate);
        dlg.GetDlgItem(2019)->GetWindowText(dlg.shownTime);
        auto* d = static_cast<CDateTimeCtrl*>(dlg.GetDlgItem(2018));
        EXPECT_TRUE(d->SetTime(COleDateTime(2025, 12, 31, 0, 0, 0)));
        // Goes through the OK button because confirming is what copies the pickers back; a bare
        // EndDialog would leave m_dateFrom at 2024.
        static_cast<CButton*>(dlg.GetDlgItem(IDOK))->Click();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.shownDate, "2024-03-05");
    EXPECT_EQ(dlg.shownTime, "08:07:09");
    EXPECT_EQ(dlg.m_dateFrom.GetYear(), 2025);
    EXPECT_EQ(dlg.m_dateFrom.GetMonth(), 12);
    // The time was not touched in the dialog, so it must come through the round trip unchanged.
    EXPECT_EQ(dlg.m_timeFrom.GetHour(), 8);
    EXPECT_EQ(dlg.m_timeFrom.GetSecond(), 9);
}

} // namespace
