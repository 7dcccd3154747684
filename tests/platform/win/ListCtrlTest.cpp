// The list view, its header and image lists: rows and columns in the window, rectangles and hit
// tests through the display order, painting of the visible page only (owner drawing and custom
// draw), the operator's mouse and keys by QTest events, sorting and label editing.
#include "WinTestSupport.h"

#include "platform/gdiplus/CDC.h"
#include "platform/gdiplus/SysColors.h"
#include "platform/win/ImageList.h"
#include "platform/win/ListCtrl.h"

#include <QDir>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace {

// Pending events run before the log is cleared, so paints still queued from earlier steps don't
// count: afterwards drawn holds just the rows painted for the grab itself. The picture covers the
// whole widget, border included, and the fixed ARGB32 format keeps pixel reads independent of the
// screen's depth.
QImage Grab(CWnd& w, std::vector<int>* drawn = nullptr)
{
    QCoreApplication::processEvents();
    if (drawn)
        drawn->clear();
    return w.GetWidget()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

// Gives a pixel as a COLORREF so that it compares directly with RGB() and GetSysColor(); the alpha
// value is dropped.
COLORREF At(const QImage& img, int x, int y)
{
    const QRgb p = img.pixel(x, y);
    return RGB(qRed(p), qGreen(p), qBlue(p));
}

void Save(const QImage& img, const char* name)
{
    QDir().mkpath(QM_TEST_OUTPUT_DIR "/platform");
    // The result of save is not checked: the pictures are for looking at, and a failed write fails
    // no test.
    img.save(QStringLiteral(QM_TEST_OUTPUT_DIR "/platform/%1.png").arg(name));
}

// A parent that keeps every notification its list sends and answers some of them.
class Parent : public CWnd {
public:
    // Headers are copied by value, because the structure behind lParam is only good during the
    // message. The order is the order of arrival.
    std::vector<NMHDR> codes;
    std::vector<int> columnClicks;
    std::vector<int> clickItems;
    LRESULT beginTrackAnswer = 0;  // for column 1 only
    LRESULT endDragAnswer = 0;
    LRESULT endEditAnswer = TRUE;
    std::vector<CString> editTexts;  // "(null)" for a cancelled edit
    // WM_NOTIFY ends here with 0, except for the end of a label edit, which returns endEditAnswer;
    // other messages go on to CWnd. The switch on the code comes before each cast, as the code
    // alone tells which larger structure the NMHDR begins.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_NOTIFY) {
            auto* h = reinterpret_cast<NMHDR*>(lParam);
            codes.push_back(*h);
            switch (h->code) {
            case LVN_COLUMNCLICK: columnClicks.push_back(reinterpret_cast<NMLISTVIEW*>(lParam)->iSubItem); break;
            case NM_CLICK:
            case NM_DBLCLK:
            case NM_RCLICK: clickItems.push_back(reinterpret_cast<NMITEMACTIVATE*>(lParam)->iItem); break;
            case LVN_ENDLABELEDIT: {
                auto* d = reinterpret_cast<NMLVDISPINFO*>(lParam);
                // A null pszText is how a list view reports a cancelled edit. It is logged as a
                // visible word so that it can't be mistaken for an edit that ended with an empty
                // text.
                editTexts.push_back(d->item.pszText ? CString(d->item.pszText) : CString("(null)"));
                return endEditAnswer;
            }
            default: break;
            }
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    // Returns int rather than a size type so that tests can compare it with plain literals.
    int Count(UINT code) const
    {
        return int(std::count_if(codes.begin(), codes.end(), [code](const NMHDR& h) { return h.code == code; }));
    }
};

// A list whose header answers are set by the test (the list receives the header's notifications).
class TestList : public CListCtrl {
public:
    LRESULT beginTrackAnswer = 0;  // for column 1
    LRESULT endDragAnswer = 0;
    // -1 means that no drag has ended yet, since 0 is a real position (the front).
    int endDragOrder = -1;
    std::vector<int> drawn;  // rows painted by DrawItem
    std::vector<int> customRows;
    // One background per column, CLR_NONE for a cell left alone. The index is iSubItem, so a list
    // painted through this class must keep to three columns.
    COLORREF cellBack[3] = {CLR_NONE, CLR_NONE, CLR_NONE};
    // TRUE means handled, and *pResult then goes back to the header: nonzero refuses the action, 0
    // lets it go on. All other notifications, and the start of tracking on columns other than 1,
    // take the way through CListCtrl.
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        auto* nm = reinterpret_cast<NMHEADER*>(lParam);
        if (nm->hdr.code == HDN_BEGINTRACK && nm->iItem == 1) {
            *pResult = beginTrackAnswer;
            return TRUE;
        }
        if (nm->hdr.code == HDN_ENDDRAG) {
            // The item's iOrder is the place where the column would land. It is noted before the
            // answer, so a refused drag is recorded too.
            endDragOrder = nm->pitem->iOrder;
            *pResult = endDragAnswer;
            return TRUE;
        }
        return CListCtrl::OnNotify(wParam, lParam, pResult);
    }
    // Custom draw goes down in stages, and each answer asks for the next one: the whole list, then
    // a row, then a cell. Without CDRF_NOTIFYITEMDRAW no row stage would come, and without
    // CDRF_NOTIFYSUBITEMDRAW no cell colours. Other notifications return FALSE, which leaves them
    // unhandled here.
    BOOL OnNotifyReflect(NMHDR* h, LRESULT* pResult) override
    {
        if (h->code != NM_CUSTOMDRAW)
            return FALSE;
        auto* cd = reinterpret_cast<NMLVCUSTOMDRAW*>(h);
        switch (cd->nmcd.dwDrawStage) {
        case CDDS_PREPAINT: *pResult = CDRF_NOTIFYITEMDRAW; return TRUE;
        case CDDS_ITEMPREPAINT:
            customRows.push_back(int(cd->nmcd.dwItemSpec));
            *pResult = CDRF_NOTIFYSUBITEMDRAW;
            return TRUE;
        case CDDS_ITEMPREPAINT | CDDS_SUBITEM:
            // For CLR_NONE, clrTextBk keeps the value the list put in, so the cell shows the
            // list's own background.
            if (cellBack[cd->iSubItem] != CLR_NONE)
                cd->clrTextBk = cellBack[cd->iSubItem];
            cd->clrText = RGB(0, 0, 0);
            *pResult = CDRF_DODEFAULT;
            return TRUE;
        default: return FALSE;
        }
    }
    // Odd rows are blue and even ones green, so that one pixel tells whether the right row of two
    // neighbours is at a place.
    void DrawItem(LPDRAWITEMSTRUCT d) override
    {
        drawn.push_back(int(d->itemID));
        CDC* dc = d->hDC;
        dc->FillSolidRect(&d->rcItem, d->itemID % 2 ? RGB(0, 0, 255) : RGB(0, 255, 0));
    }
    // A fixed height, whatever the font, lets the owner drawing test compute pixel rows from
    // multiples of 20.
    void MeasureItem(LPMEASUREITEMSTRUCT m) override { m->itemHeight = 20; }
};

// A shown parent with a report list of three columns. Their edges are at 0, 60, 140 and 240, and
// the x positions in the tests rest on these widths. The parent window is destroyed in the
// destructor body, while both members are still alive.
struct Fixture {
    Parent parent;
    TestList list;
    explicit Fixture(DWORD style = LVS_REPORT | WS_BORDER, CRect rc = CRect(10, 10, 310, 210))
    {
        parent.CreateEx(0, nullptr, "parent", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300), nullptr, 0);
        parent.ShowWindow(SW_SHOWNORMAL);
        EXPECT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | style, rc, &parent, 100));
        list.InsertColumn(0, "Name", LVCFMT_LEFT, 60);
        list.InsertColumn(1, "Value", LVCFMT_RIGHT, 80);
        list.InsertColumn(2, "Unit", LVCFMT_CENTER, 100);
    }
    ~Fixture() { parent.DestroyWindow(); }
    // Row i gets the texts "row i", i * 10 and "bar" and the data 1000 + i; row 3 is "row 3",
    // "30", "bar", 1003. The data lets a test recognise a row after sorting has changed its index.
    // The other cells go to the index InsertItem returned.
    void Rows(int n)
    {
        for (int i = 0; i < n; ++i) {
            CString a, b;
            a.Format("row %d", i);
            b.Format("%d", i * 10);
            const int r = list.InsertItem(i, a);
            list.SetItemText(r, 1, b);
            list.SetItemText(r, 2, "bar");
            list.SetItemData(r, DWORD_PTR(1000 + i));
        }
    }
    QWidget* Client() const { return list.ListView()->client; }
    QWidget* Header() const { return list.ListView()->header; }
};

} // namespace

TEST(ListView, ColumnsRowsAndRectanglesFollowTheDisplayOrder)
{
    Fixture f;
    f.Rows(5);
    EXPECT_EQ(f.list.GetItemCount(), 5);
    EXPECT_EQ(f.list.GetHeaderCtrl()->GetItemCount(), 3);
    EXPECT_EQ(f.list.GetItemText(3, 1), "30");
    EXPECT_EQ(f.list.GetItemData(4), DWORD_PTR(1004));
    const int hh = f.list.ListView()->HeaderHeight(), rh = f.list.ListView()->RowHeight();
    ASSERT_GT(hh, 10);
    ASSERT_GT(rh, 10);

    struct Case {
        int row, col;
        int left, right;
    } cells[] = {{0, 1, 60, 140}, {2, 2, 140, 240}};
    // For row 2, column 2 the rectangle runs from x 140 to 240 and from hh + 2 * rh down one row.
    // The point (143, top + 2) inside it must lead back to the same row and column, so both
    // directions of the mapping are checked against each other.
    for (const Case& c : cells) {
        CRect r;
        ASSERT_TRUE(f.list.GetSubItemRect(c.row, c.col, LVIR_LABEL, r));
        EXPECT_EQ(r, CRect(c.left, hh + c.row * rh, c.right, hh + (c.row + 1) * rh)) << c.row << "," << c.col;
        LVHITTESTINFO ht;
        ht.pt = CPoint(c.left + 3, r.top + 2);
        EXPECT_EQ(f.list.SubItemHitTest(&ht), c.row);
        EXPECT_EQ(ht.iSubItem, c.col);
    }
    CRect whole;
    f.list.GetItemRect(1, &whole, LVIR_BOUNDS);
    // The bounds span all columns: 60 + 80 + 100 = 240.
    EXPECT_EQ(whole, CRect(0, hh + rh, 240, hh + 2 * rh));

    // The order array moves the columns' places, not their texts
    int order[3] = {2, 0, 1};
    // With the order 2, 0, 1 column 2 takes 0 to 100, column 0 takes 100 to 160 and column 1
    // begins at 160. Rectangles and hit tests are still asked for, and answered, by column index
    // and not by place.
    ASSERT_TRUE(f.list.SetColumnOrderArray(3, order));
    CRect r;
    f.list.GetSubItemRect(0, 2, LVIR_LABEL, r);
    EXPECT_EQ(r.left, 0);
    f.list.GetSubItemRect(0, 1, LVIR_LABEL, r);
    EXPECT_EQ(r.left, 160);
    LVHITTESTINFO ht;
    ht.pt = CPoint(5, hh + 1);
    f.list.SubItemHitTest(&ht);
    EXPECT_EQ(ht.iSubItem, 2);
    int back[3] = {};
    f.list.GetColumnOrderArray(back, 3);
    EXPECT_EQ(std::vector<int>(back, back + 3), std::vector<int>(order, order + 3));

    // Deleting a column takes its texts with it; inserting one gives every row an empty cell
    ASSERT_TRUE(f.list.DeleteColumn(1));
    // The former column 2 now has index 1, so "bar" is found where "30" was.
    EXPECT_EQ(f.list.GetItemText(3, 1), "bar");
    EXPECT_EQ(f.list.InsertColumn(0, "First", LVCFMT_LEFT, 30), 0);
    EXPECT_EQ(f.list.GetItemText(3, 0), "");
    // The new column at index 0 pushes the others up by one, so the name moves from column 0 to
    // column 1.
    EXPECT_EQ(f.list.GetItemText(3, 1), "row 3");
    EXPECT_FALSE(f.list.SetItemText(9, 0, "x")) << "no such row";
    EXPECT_FALSE(f.list.SetItemText(0, 7, "x")) << "no such column";
}

TEST(ListView, PaintsOnlyTheRowsOfTheVisiblePage)
{
    Fixture f(LVS_REPORT | LVS_OWNERDRAWFIXED | WS_BORDER);
    f.list.RemeasureRows();
    f.Rows(1000);
    EXPECT_EQ(f.list.ListView()->RowHeight(), 20) << "owner drawn rows take the measured height";
    // The page counts only rows that fit completely. One more may show in part below them, so at
    // the top the painted rows are 0 to page, at most page + 1 of them.
    const int page = f.list.GetCountPerPage();
    ASSERT_GT(page, 3);
    QImage img = Grab(f.list, &f.list.drawn);
    ASSERT_FALSE(f.list.drawn.empty());
    EXPECT_LE(int(f.list.drawn.size()), page + 1);
    EXPECT_EQ(*std::max_element(f.list.drawn.begin(), f.list.drawn.end()), page) << "the partly visible row too";
    // The bottom of the list after a scroll to the end
    f.list.SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
    img = Grab(f.list, &f.list.drawn);
    EXPECT_LE(int(f.list.drawn.size()), page + 1);
    EXPECT_EQ(*std::max_element(f.list.drawn.begin(), f.list.drawn.end()), 999);
    // At the end the last row is fully visible and nothing follows it. With a page of 8, for
    // example, the top row would be 992 and the rows 992 to 999 would fill the page.
    EXPECT_EQ(f.list.GetTopIndex(), 1000 - page);
    Save(img, "listview-ownerdraw-bottom");
    const int hh = f.list.ListView()->HeaderHeight();
    // The last row (odd: blue) sits at the bottom of the page, the one above it is green
    EXPECT_EQ(At(img, 50, 1 + hh + (page - 1) * 20 + 10), RGB(0, 0, 255));
    EXPECT_EQ(At(img, 50, 1 + hh + (page - 2) * 20 + 10), RGB(0, 255, 0));
}

TEST(ListView, CustomDrawColoursCellsAndSelectionTakesTheHighlight)
{
    Fixture f;
    f.list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    f.Rows(3);
    f.list.cellBack[0] = RGB(0, 0, 255);
    f.list.cellBack[1] = RGB(255, 255, 0);
    f.list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    // A list view shows its selection in COLOR_HIGHLIGHT while it has the focus, so the focus has
    // to be set before the picture is taken.
    f.Client()->setFocus();
    QImage img = Grab(f.list);
    Save(img, "listview-customdraw");
    const int hh = f.list.ListView()->HeaderHeight(), rh = f.list.ListView()->RowHeight();
    // The middle of row 0 in the picture; the leading 1 steps over the border. The x offsets 55,
    // 70 and 150 fall into columns 0, 1 and 2, at spots clear of the short texts.
    const int y0 = 1 + hh + rh / 2;
    EXPECT_EQ(At(img, 1 + 55, y0), RGB(0, 0, 255)) << "column 0 takes the cell colour";
    EXPECT_EQ(At(img, 1 + 70, y0), RGB(255, 255, 0)) << "column 1";
    EXPECT_EQ(At(img, 1 + 150, y0), GetSysColor(COLOR_WINDOW)) << "column 2 keeps the text background";
    // Same x as the yellow cell above, but two rows down: the highlight wins over the colour from
    // custom draw.
    EXPECT_EQ(At(img, 1 + 70, y0 + 2 * rh), GetSysColor(COLOR_HIGHLIGHT)) << "the selected row";
    EXPECT_EQ(At(img, 1 + 70, 1 + hh + rh - 1), GetSysColor(COLOR_BTNFACE)) << "a grid line under row 0";
    // Compared as a set, because repeated paints may report a row more than once.
    EXPECT_EQ(std::set<int>(f.list.customRows.begin(), f.list.customRows.end()), (std::set<int>{0, 1, 2}));
}

TEST(ListView, HeaderClicksTrackingAndDragging)
{
    Fixture f;
    f.list.SetExtendedStyle(LVS_EX_HEADERDRAGDROP);
    f.Rows(2);
    QCoreApplication::processEvents();
    QWidget* h = f.Header();
    const int y = h->height() / 2;
    // x 100 lies in column 1 (60 to 140) and x 20 in column 0, hence the log 1, 0.
    QTest::mouseClick(h, Qt::LeftButton, {}, QPoint(100, y));
    QTest::mouseClick(h, Qt::LeftButton, {}, QPoint(20, y));
    EXPECT_EQ(f.parent.columnClicks, (std::vector<int>{1, 0}));

    // Column 1 may not be resized; column 0 may
    f.list.beginTrackAnswer = 1;
    // x 140 is the divider at the right edge of column 1. The list answers the start of tracking
    // with 1, so the move by 30 must leave the width at 80.
    QTest::mousePress(h, Qt::LeftButton, {}, QPoint(140, y));
    QTest::mouseMove(h, QPoint(170, y));
    QTest::mouseRelease(h, Qt::LeftButton, {}, QPoint(170, y));
    EXPECT_EQ(f.list.GetColumnWidth(1), 80);
    QTest::mousePress(h, Qt::LeftButton, {}, QPoint(60, y));
    // The event is built by hand so that it states the left button as held, with no button
    // changing, as a real move during a drag does. From the divider at 60 to 90 the column grows
    // by 30, from 60 to 90.
    QMouseEvent move(QEvent::MouseMove, QPointF(90, y), h->mapToGlobal(QPointF(90, y)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(h, &move);
    QTest::mouseRelease(h, Qt::LeftButton, {}, QPoint(90, y));
    EXPECT_EQ(f.list.GetColumnWidth(0), 90);
    EXPECT_EQ(f.parent.columnClicks.size(), 2u) << "resizing is no click";

    // Dragging column 2 to the front; then a drag the list refuses
    QTest::mousePress(h, Qt::LeftButton, {}, QPoint(200, y));
    // After the resize the columns lie at 0 to 90, 90 to 170 and 170 to 270, so the press at 200
    // took column 2 clear of its dividers. The drop at 10 is over the first column, which gives
    // place 0.
    QMouseEvent drag(QEvent::MouseMove, QPointF(10, y), h->mapToGlobal(QPointF(10, y)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(h, &drag);
    QTest::mouseRelease(h, Qt::LeftButton, {}, QPoint(10, y));
    EXPECT_EQ(f.list.endDragOrder, 0);
    int order[3] = {};
    f.list.GetColumnOrderArray(order, 3);
    EXPECT_EQ(std::vector<int>(order, order + 3), (std::vector<int>{2, 0, 1}));
    f.list.endDragAnswer = 1;
    // Column 2 is now in front, at 0 to 100, so x 10 takes it again. Dropping it at 250, over the
    // last column, would change the order if the list did not answer 1.
    QTest::mousePress(h, Qt::LeftButton, {}, QPoint(10, y));
    QMouseEvent drag2(QEvent::MouseMove, QPointF(250, y), h->mapToGlobal(QPointF(250, y)), Qt::NoButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(h, &drag2);
    QTest::mouseRelease(h, Qt::LeftButton, {}, QPoint(250, y));
    f.list.GetColumnOrderArray(order, 3);
    EXPECT_EQ(std::vector<int>(order, order + 3), (std::vector<int>{2, 0, 1}));

    // A double click on a divider fits the column to its cells
    const int width0 = f.list.GetColumnWidth(0);
    CRect r0;
    // The divider is asked for rather than assumed: with column 2 in front, column 0 no longer
    // starts at 0, and its right edge is 100 + 90 = 190.
    f.list.GetHeaderCtrl()->GetItemRect(0, &r0);
    QTest::mouseDClick(h, Qt::LeftButton, {}, QPoint(r0.right, y));
    EXPECT_NE(f.list.GetColumnWidth(0), width0);
    EXPECT_EQ(f.list.GetColumnWidth(0), f.list.GetStringWidth("row 1") + 2 + 6);
}

TEST(ListView, MouseAndKeysSelectCheckAndNotify)
{
    Fixture f;
    // The full row style matters for the clicks at x 100 below: they fall into column 1, outside
    // the item's label.
    f.list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES);
    CImageList checks;
    // 26 pixels at 13 each make two state images, unchecked and checked. State image indexes start
    // at 1, because 0 means no image; a fresh row therefore has index 1.
    QImage strip(26, 12, QImage::Format_ARGB32);
    strip.fill(Qt::white);
    ASSERT_TRUE(checks.Create(strip, 13, 0, RGB(255, 0, 255)));
    f.list.SetImageList(&checks, LVSIL_STATE);
    f.Rows(6);
    EXPECT_FALSE(f.list.GetCheck(0)) << "a new row starts unchecked";
    EXPECT_EQ(f.list.GetItemState(0, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(1));
    QCoreApplication::processEvents();
    QWidget* c = f.Client();
    const int hh = f.list.ListView()->HeaderHeight(), rh = f.list.ListView()->RowHeight();
    // Mouse positions are relative to the client widget, which contains the header but not the
    // border, so there is no extra 1 as in the picture tests.
    auto rowY = [&](int r) { return hh + r * rh + rh / 2; };

    QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(100, rowY(1)));
    EXPECT_EQ(f.list.GetNextItem(-1, LVNI_SELECTED), 1);
    EXPECT_EQ(f.list.GetNextItem(-1, LVNI_FOCUSED), 1);
    QTest::mouseClick(c, Qt::LeftButton, Qt::ControlModifier, QPoint(100, rowY(3)));
    EXPECT_EQ(f.list.GetSelectedCount(), 2u);
    // The Control click on row 3 also moved the anchor there. The Shift click replaces the
    // selection with rows 3, 4 and 5; were row 1 kept, the count would be 4.
    QTest::mouseClick(c, Qt::LeftButton, Qt::ShiftModifier, QPoint(100, rowY(5)));
    EXPECT_EQ(f.list.GetSelectedCount(), 3u) << "rows 3 to 5 from the anchor";
    // x 5 is within the 13 pixel check box. Such a click toggles the check only, so the three
    // selected rows stay.
    QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(5, rowY(2)));
    EXPECT_TRUE(f.list.GetCheck(2)) << "a click on the check box";
    EXPECT_EQ(f.list.GetSelectedCount(), 3u) << "leaves the selection";
    QTest::mouseDClick(c, Qt::LeftButton, {}, QPoint(100, rowY(4)));
    QTest::mouseClick(c, Qt::RightButton, {}, QPoint(100, rowY(0)));
    EXPECT_EQ(f.parent.Count(NM_DBLCLK), 1);
    EXPECT_EQ(f.parent.Count(NM_RCLICK), 1);
    EXPECT_EQ(f.parent.clickItems.back(), 0);
    EXPECT_EQ(f.list.GetNextItem(-1, LVNI_SELECTED), 0) << "the right button selects the row under it";

    // Keys: Down moves the focus and the selection, Space checks
    QTest::keyClick(c, Qt::Key_Down);
    EXPECT_EQ(f.list.GetNextItem(-1, LVNI_FOCUSED), 1);
    EXPECT_EQ(f.list.GetSelectedCount(), 1u);
    QTest::keyClick(c, Qt::Key_Space);
    EXPECT_TRUE(f.list.GetCheck(1));
    QTest::keyClick(c, Qt::Key_End);
    EXPECT_EQ(f.list.GetNextItem(-1, LVNI_FOCUSED), 5);
    // Three keys were sent, so three is the least. The bound for item changes is loose as well,
    // because one click can change the state of several rows.
    EXPECT_GE(f.parent.Count(LVN_KEYDOWN), 3);
    EXPECT_GE(f.parent.Count(LVN_ITEMCHANGED), 6);
}

namespace {
// Gets the data of two rows, not their indexes. A positive result puts a after b: for 1000 and
// 1003 it is 1, so 1003 comes first. Comparing instead of subtracting avoids cutting a wide LPARAM
// difference down to int.
int ByDataDescending(LPARAM a, LPARAM b, LPARAM)
{
    return a < b ? 1 : a > b ? -1 : 0;
}
} // namespace

TEST(ListView, SortItemsFindAndDelete)
{
    Fixture f;
    f.Rows(4);
    f.list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    ASSERT_TRUE(f.list.SortItems(&ByDataDescending, 0));
    EXPECT_EQ(f.list.GetItemText(0, 0), "row 3");
    EXPECT_EQ(f.list.GetItemText(3, 0), "row 0");
    // Sorting turns the data 1000 to 1003 around, so the selected row with 1001 moves from index 1
    // to index 2.
    EXPECT_EQ(f.list.GetNextItem(-1, LVNI_SELECTED), 2) << "the state moves with its row";
    LVFINDINFO fi;
    // With LVFI_PARAM the search compares only the row data, and no text needs to be given.
    fi.flags = LVFI_PARAM;
    fi.lParam = 1000;
    EXPECT_EQ(f.list.FindItem(&fi), 3);
    // Row 3 is the only match and also the start row. The search leaves the start out and does not
    // wrap round, so nothing is found.
    EXPECT_EQ(f.list.FindItem(&fi, 3), -1) << "searches after the start row";
    ASSERT_TRUE(f.list.DeleteItem(0));
    EXPECT_EQ(f.list.GetItemCount(), 3);
    // Counted before DeleteAllItems, which in a list view may announce single rows as well when
    // the parent answers 0.
    EXPECT_EQ(f.parent.Count(LVN_DELETEITEM), 1);
    f.list.DeleteAllItems();
    EXPECT_EQ(f.list.GetItemCount(), 0);
    EXPECT_EQ(f.parent.Count(LVN_DELETEALLITEMS), 1);
}

TEST(ListView, LabelEditOfAnyColumnCommitsWithEnterAndCancelsWithEscape)
{
    Fixture f;
    f.Rows(3);
    CEdit* e = f.list.EditLabel(1, 2);
    ASSERT_NE(e, nullptr);
    CRect cell;
    f.list.GetSubItemRect(1, 2, LVIR_LABEL, cell);
    // The edit control's geometry is in the same client coordinates as the cell rectangle, so the
    // two can be compared directly.
    EXPECT_EQ(e->GetWidget()->geometry(), QRect(cell.left, cell.top, cell.Width(), cell.Height()));
    e->SetWindowText("kPa");
    QTest::keyClick(e->GetWidget(), Qt::Key_Return);
    // The whole log is compared: exactly one end notification may come, even though closing the
    // edit also takes the focus away from it.
    EXPECT_EQ(f.parent.editTexts, (std::vector<CString>{"kPa"}));
    EXPECT_EQ(f.list.GetItemText(1, 2), "kPa") << "the edit lands in the column it was opened on";
    // The edit control is gone once the key is handled, so e must not be used again before the
    // next EditLabel gives it a new value.
    EXPECT_EQ(f.list.GetEditControl(), nullptr);

    e = f.list.EditLabel(0, 1);
    ASSERT_NE(e, nullptr);
    e->SetWindowText("999");
    QTest::keyClick(e->GetWidget(), Qt::Key_Escape);
    EXPECT_EQ(f.parent.editTexts.back(), "(null)");
    // Row 0 was filled with 0 * 10, and the cancelled "999" must not replace it.
    EXPECT_EQ(f.list.GetItemText(0, 1), "0");

    // From here on the parent refuses: Return still ends the edit and sends the new text, but the
    // list must keep the old one.
    f.parent.endEditAnswer = FALSE;
    e = f.list.EditLabel(2, 0);
    ASSERT_NE(e, nullptr);
    e->SetWindowText("refused");
    QTest::keyClick(e->GetWidget(), Qt::Key_Return);
    EXPECT_EQ(f.list.GetItemText(2, 0), "row 2") << "the parent did not take the text";
}

TEST(ImageList, StripMaskAndDraw)
{
    // Two images of 16 x 16 in the mask colour. The first is all mask; the second has a red line
    // across its full width at y 8.
    QImage strip(32, 16, QImage::Format_ARGB32);
    strip.fill(qRgb(255, 0, 255));
    for (int x = 16; x < 32; ++x)
        strip.setPixel(x, 8, qRgb(255, 0, 0));
    CImageList list;
    ASSERT_TRUE(list.Create(strip, 16, 4, RGB(255, 0, 255)));
    EXPECT_EQ(list.GetImageCount(), 2);
    EXPECT_EQ(list.GetGrowCount(), 4);
    QImage target(40, 20, QImage::Format_ARGB32);
    target.fill(Qt::white);
    {
        // The block ends the drawing on target before its pixels are read below.
        CDC dc(&target);
        EXPECT_TRUE(list.Draw(&dc, 1, CPoint(4, 2), ILD_TRANSPARENT));
        // Valid indexes are 0 and 1; an index equal to the count must fail and draw nothing.
        EXPECT_FALSE(list.Draw(&dc, 2, CPoint(4, 2), ILD_TRANSPARENT));
        list.SetBkColor(RGB(0, 0, 0));
        // Image 0 is nothing but mask, so whatever shows at 24 to 39 comes from the background
        // colour set just before.
        list.Draw(&dc, 0, CPoint(24, 2), ILD_NORMAL);
    }
    // Drawn at (4, 2), the line at y 8 lands on y 10 and covers x 4 to 19, so these two reads
    // check both of its ends.
    EXPECT_EQ(At(target, 4, 10), RGB(255, 0, 0));
    EXPECT_EQ(At(target, 19, 10), RGB(255, 0, 0));
    EXPECT_EQ(At(target, 10, 5), RGB(255, 255, 255)) << "the mask colour is transparent";
    EXPECT_EQ(At(target, 30, 10), RGB(0, 0, 0)) << "ILD_NORMAL fills the transparent pixels with the background";
    EXPECT_FALSE(list.Create(999999, 16, 0, 0)) << "no such bitmap";
}
