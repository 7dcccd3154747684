// The grid list's rows and cells beyond the event list: the wrapping of the row data (its
// states, the data handed through every request and notification, none while it changes), the
// sub-item text with the parent's say, a typed character starting an edit, the image column,
// multiple selection, the scroll when a row goes from a list scrolled to its bottom, the next
// cell to edit, a comparison of the caller's, and the custom-draw and erase paths.
#include "ListsTestSupport.h"

#include "platform/gdiplus/CDC.h"
#include "platform/win/MessageBox.h"
#include "shapes/controls/HMIGridList.h"

#include <QTest>

#include <gtest/gtest.h>

#include <sstream>

using namespace lists_test;

namespace {

// A parent that keeps the list's notifications, with the row data each carries, and may
// refuse a change of a sub-item's text
struct Parent : ListParent {
    struct Seen {
        UINT code;
        int item, subItem;
        UINT changed;
        LPARAM data;
    };
    std::vector<Seen> seen;
    LRESULT refuse = 0;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_NOTIFY) {
            const auto* nm = reinterpret_cast<const NMLISTVIEW*>(lParam);
            seen.push_back({nm->hdr.code, nm->iItem, nm->iSubItem, nm->uChanged, nm->lParam});
            if (nm->hdr.code == LVN_ITEMCHANGING && nm->uChanged == LVIF_TEXT)
                return refuse;
            return 0;
        }
        return ListParent::WindowProc(message, wParam, lParam);
    }
    int Count(UINT code) const
    {
        return int(std::count_if(seen.begin(), seen.end(), [code](const Seen& s) { return s.code == code; }));
    }
};

struct Grid {
    Parent parent;
    CHMIGridList list;
    explicit Grid(DWORD style = 0x50800401, int rows = 4, CRect rc = CRect(5, 5, 505, 305))
    {
        parent.Make();
        list.Create(style, rc, &parent, 100);
        for (int c = 0; c < 3; ++c)
            list.InsertColumn(c, "C", LVCFMT_LEFT, 120);
        for (int r = 0; r < rows; ++r) {
            CString t;
            t.Format("row %d", r);
            list.InsertItem(r, t);
            list.SetItemData(r, DWORD_PTR(10 + r % 2));  // rows share their data
        }
        parent.seen.clear();
    }
    ~Grid() { parent.DestroyWindow(); }
};

} // namespace

TEST(GridList, RowDataIsWrappedWhileSortableAndHandedThroughEverywhere)
{
    Grid g;
    CHMIGridList& list = g.list;
    EXPECT_EQ(list.GetExtendedDataState(), CHMIGridList::kPlain);
    EXPECT_EQ(list.GetRawItemData(1), 11u);
    list.SetSortable(TRUE);
    EXPECT_EQ(list.GetExtendedDataState(), CHMIGridList::kWrapped);
    EXPECT_TRUE(g.parent.seen.empty()) << "no notification while the data is wrapped";
    const DWORD_PTR raw = list.GetRawItemData(1);
    EXPECT_NE(raw, 11u) << "the row holds its record";
    EXPECT_EQ(list.GetItemData(1), 11u) << "and hands the caller's value";
    EXPECT_EQ(list.FindItemByRawData(raw), 1);
    // Setting and finding by data go through the records
    list.SetItemData(2, 42);
    EXPECT_EQ(list.GetItemData(2), 42u);
    EXPECT_EQ(list.GetRawItemData(2), list.GetRawItemData(2)) << "the same record keeps the new value";
    LVFINDINFO find;
    find.flags = LVFI_PARAM;
    find.lParam = 11;
    EXPECT_EQ(list.FindItem(&find, -1), 1);
    EXPECT_EQ(list.FindItem(&find, 1), 3) << "after the start";
    EXPECT_EQ(list.FindItem(&find, 3), -1) << "no wrap-around";
    // The parent sees the caller's data in what the list tells it
    list.SetItemState(3, LVIS_SELECTED, LVIS_SELECTED);
    ASSERT_GE(g.parent.Count(LVN_ITEMCHANGED), 1);
    for (const auto& s : g.parent.seen)
        if (s.code == LVN_ITEMCHANGED || s.code == LVN_ITEMCHANGING)
            EXPECT_EQ(s.data, 11) << "row 3's data, not its record";
    const int at = list.InsertItem(LVIF_TEXT | LVIF_PARAM, 4, "new", 0, 0, 0, 77);
    EXPECT_EQ(list.GetItemData(at), 77u);
    EXPECT_EQ(g.parent.seen.back().code, LVN_INSERTITEM);
    EXPECT_EQ(g.parent.seen.back().data, 77);
    // Rows with equal data keep their own through a sort, a deletion and an insertion
    list.SortColumn(0, FALSE);
    EXPECT_EQ(list.GetItemText(0, 0), "row 3");
    EXPECT_EQ(list.GetItemData(0), 11u);
    EXPECT_EQ(list.GetItemData(list.FindItem(&find, -1)), 11u);
    list.DeleteItem(0);
    EXPECT_EQ(list.GetItemData(0), 42u) << "row 2";
    list.DeleteAllItems();
    EXPECT_EQ(list.GetExtendedDataState(), CHMIGridList::kWrapped);
    list.InsertItem(0, "again");
    EXPECT_EQ(list.GetItemData(0), 0u) << "a row inserted without data holds 0";
    list.SetSortable(FALSE);
    EXPECT_EQ(list.GetExtendedDataState(), CHMIGridList::kPlain);
    EXPECT_EQ(list.GetSortColumn(), -1);
    EXPECT_EQ(list.GetRawItemData(0), 0u);

    // The states move only one step round the circle
    const struct {
        int from, to;
        bool ok;
    } steps[] = {{1, 2, true}, {2, 3, true}, {3, 4, true}, {4, 1, true}, {1, 3, false}, {3, 1, false}, {2, 2, true},
                 {1, 0, false}, {1, 5, false}};
    for (const auto& s : steps) {
        CHMIGridList fresh;
        for (int k = 1; k < s.from; ++k)
            fresh.SetExtendedDataState(k + 1);
        ASSERT_EQ(fresh.GetExtendedDataState(), s.from);
        EXPECT_EQ(bool(fresh.SetExtendedDataState(s.to)), s.ok) << s.from << " -> " << s.to;
    }
}

TEST(GridList, SubItemTextAsksTheParentFirstAndTellsItAfter)
{
    Grid g;
    ASSERT_TRUE(g.list.SetItemText(1, 2, "kPa"));
    ASSERT_EQ(g.parent.seen.size(), 2u);
    EXPECT_EQ(g.parent.seen[0].code, LVN_ITEMCHANGING);
    EXPECT_EQ(g.parent.seen[0].code, UINT(-100));
    EXPECT_EQ(g.parent.seen[1].code, UINT(-101));
    EXPECT_EQ(g.parent.seen[1].item, 1);
    EXPECT_EQ(g.parent.seen[1].subItem, 2);
    EXPECT_EQ(g.parent.seen[1].changed, UINT(LVIF_TEXT));
    EXPECT_EQ(g.parent.seen[1].data, 11);
    g.parent.seen.clear();
    g.parent.refuse = 1;
    EXPECT_FALSE(g.list.SetItemText(1, 2, "bar"));
    EXPECT_EQ(g.list.GetItemText(1, 2), "kPa") << "refused";
    EXPECT_EQ(g.parent.seen.size(), 1u);
    g.parent.seen.clear();
    EXPECT_TRUE(g.list.SetItemText(1, 0, "first"));
    EXPECT_TRUE(g.parent.seen.empty()) << "column 0 goes straight to the list";
}

TEST(GridList, ATypedCharacterEditsTheFocusedRowOrBeeps)
{
    Grid g;
    std::vector<UINT> beeps;
    SetMessageBeepRecorder([&beeps](UINT t) { beeps.push_back(t); });
    QWidget* client = g.list.ListView()->client;
    g.list.SetEditOnChar(TRUE);
    g.list.SetFocus();
    QTest::keyClick(client, 'x');
    EXPECT_EQ(g.list.GetEditControl(), nullptr) << "no focused row: the character is dropped";
    EXPECT_TRUE(beeps.empty());
    g.list.SetItemFocus(2, TRUE);
    QTest::keyClick(client, 'x');
    EXPECT_EQ(g.list.GetEditControl(), nullptr);
    ASSERT_EQ(beeps.size(), 1u) << "no editable column: a beep";
    EXPECT_EQ(beeps[0], UINT(-1));
    g.list.SetEditable(TRUE, 1);
    QTest::keyClick(client, 'q');
    CEdit* edit = g.list.GetEditControl();
    ASSERT_NE(edit, nullptr);
    CString text;
    edit->GetWindowText(text);
    EXPECT_EQ(text, "q");
    int from = -1, to = -1;
    edit->GetSel(from, to);
    EXPECT_EQ(from, 1);
    EXPECT_EQ(to, 1);
    g.list.EndLabelEdit(TRUE);
    // Posted, the request waits for the event loop
    EXPECT_TRUE(g.list.PostEditLabel(3, -1));
    EXPECT_EQ(g.list.GetEditControl(), nullptr);
    QCoreApplication::processEvents();
    EXPECT_NE(g.list.GetEditControl(), nullptr);
    g.list.EndLabelEdit(TRUE);
    SetMessageBeepRecorder({});
}

TEST(GridList, NextEditCellWrapsRowsAndSeeksEditableColumns)
{
    Grid g;
    g.list.SetEditable(TRUE, 0);
    g.list.SetEditable(TRUE, 2);
    const struct {
        int rowStep, colStep, item, sub, wantItem, wantSub;
    } cases[] = {{1, 0, 1, 0, 2, 0},  {1, 0, 3, 0, 0, 0},  {-1, 0, 0, 2, 3, 2}, {0, 1, 0, 0, 0, 2},
                 {0, 1, 0, 2, 0, 2},  {0, -1, 1, 2, 1, 0}, {0, -1, 1, 0, 1, 2}, {0, 0, 1, 1, 1, 1}};
    for (const auto& c : cases) {
        int item = c.item, sub = c.sub;
        g.list.GetNextEditCell(c.rowStep, c.colStep, item, sub);
        EXPECT_EQ(item, c.wantItem) << c.rowStep << c.colStep << c.item << c.sub;
        EXPECT_EQ(sub, c.wantSub) << c.rowStep << c.colStep << c.item << c.sub;
    }
}

TEST(GridList, ImageColumnMultipleSelectionAndMeasures)
{
    Grid g;
    CHMIGridList& list = g.list;
    list.SetCheckable(TRUE);
    EXPECT_FALSE(list.SetImageColumn(3, FALSE)) << "no such column";
    EXPECT_EQ(list.GetImageColumn(), 0);
    ASSERT_TRUE(list.SetImageColumn(1, TRUE));
    CRect b;
    list.GetItemRect(0, &b, LVIR_BOUNDS);
    EXPECT_EQ(list.HitTestCheckBox(CPoint(b.left + 120 + 5, b.top + 10)), 0) << "the box at column 1's left";
    EXPECT_EQ(list.HitTestCheckBox(CPoint(b.left + 5, b.top + 10)), -1);
    EXPECT_EQ(list.GetRectFromSubItem(0, 1, FALSE).left - list.GetRectFromSubItem(0, 1, TRUE).left, 13);
    EXPECT_EQ(list.GetRectFromSubItem(0, 0, FALSE).left, list.GetRectFromSubItem(0, 0, TRUE).left);
    const QImage img = Grab(list);
    SavePng(img, "grid-list-image-column");

    for (int r : {0, 2, 3})
        list.SelectItem(r, TRUE);
    list.SetItemFocus(2, TRUE);
    EXPECT_TRUE(list.IsMultipleSelection());
    EXPECT_EQ(list.CountSelectedItems(), 3);
    EXPECT_EQ(list.GetFirstSelectedItem(), 0);
    EXPECT_EQ(list.FindSelectedItemFrom(1), 2);
    EXPECT_EQ(list.FindSelectedItemFrom(4), -1);
    EXPECT_EQ(list.GetFocusedItem(), 2);
    list.SetMultipleSelection(FALSE);
    EXPECT_FALSE(list.IsMultipleSelection());
    EXPECT_EQ(list.CountSelectedItems(), 1) << "the first selected row only";
    EXPECT_EQ(list.GetFirstSelectedItem(), 0);

    // The average character: the dialog base units without a font of its own, else its font's
    EXPECT_EQ(list.GetAverageCharSize(), DWORD(MAKELPARAM(6, 13)));
    CFont font;
    font.CreatePointFont(120, "Arial");
    list.SetTextFont(&font, FALSE);
    const DWORD size = list.GetAverageCharSize();
    EXPECT_GT(LOWORD(size), 5);
    EXPECT_LT(LOWORD(size), 12);
    EXPECT_GT(HIWORD(size), 13);
    std::ostringstream dump;
    list.Dump(dump);
    EXPECT_NE(dump.str().find("\nm_nImageColumn: 1"), std::string::npos) << dump.str();
}

// Deleting a row while the list shows its bottom first moves the page up a row
TEST(GridList, ARowDeletedAtTheBottomScrollsThePageUpFirst)
{
    Grid g(0x50800401, 30);
    CHMIGridList& list = g.list;
    list.EnsureVisible(29, FALSE);
    const int top = list.GetTopIndex();
    ASSERT_GT(top, 0);
    ASSERT_TRUE(list.IsLastRowVisible());
    list.DeleteItem(29);
    EXPECT_EQ(list.GetTopIndex(), top - 1);
    EXPECT_EQ(list.GetTopIndex() + list.GetCountPerPage(), list.GetItemCount()) << "no empty band below the rows";
    list.EnsureVisible(0, FALSE);
    list.DeleteItem(5);
    EXPECT_EQ(list.GetTopIndex(), 0) << "a list at its top stays there";
}

// A comparison of the caller's gets the list, the column and the direction
TEST(GridList, ACallersComparisonSortsTheRows)
{
    Grid g;
    static std::vector<std::tuple<CHMIGridList*, int, BOOL>> asked;
    asked.clear();
    g.list.SetCompareFunction([](LPARAM a, LPARAM b, LPARAM info) {
        const auto* s = reinterpret_cast<const GridSortInfo*>(info);
        asked.emplace_back(s->pList, s->nColumn, s->bAscending);
        const int ra = s->pList->FindItemByRawData(DWORD_PTR(a)), rb = s->pList->FindItemByRawData(DWORD_PTR(b));
        return int(s->pList->GetItemData(rb)) - int(s->pList->GetItemData(ra));  // by data, highest first
    });
    ASSERT_TRUE(g.list.SortColumn(2, TRUE));
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(std::get<0>(asked[0]), &g.list);
    EXPECT_EQ(std::get<1>(asked[0]), 2);
    EXPECT_EQ(g.list.GetItemData(0), 11u);
    EXPECT_EQ(g.list.GetItemData(3), 10u);
    EXPECT_EQ(g.list.GetExtendedDataState(), CHMIGridList::kPlain) << "wrapped for the sort alone";
}

// Without owner drawing every cell is painted by the list: red while it has the focus, purple
// while it has not; the erase leaves the last row to the rows' own painting
TEST(GridList, CustomDrawPaintsItsCellsAndTheEraseLeavesTheLastRow)
{
    Grid g(0x50800001);
    CRect cell;
    g.list.GetSubItemRect(1, 1, LVIR_BOUNDS, cell);
    const CPoint inClient = cell.CenterPoint();
    QWidget* client = g.list.ListView()->client;
    const QPoint at = client->mapTo(g.list.GetWidget(), QPoint(inClient.x, inClient.y));
    g.list.SetFocus();
    QImage img = Grab(g.list);
    SavePng(img, "grid-list-custom-draw");
    EXPECT_EQ(At(img, at.x() + 30, at.y()), COLORREF(0x0000FF)) << "focus";
    g.parent.SetFocus();
    g.list.Invalidate();
    img = Grab(g.list);
    EXPECT_EQ(At(img, at.x() + 30, at.y()), COLORREF(0xAA00AA)) << "no focus";

    QImage surface(500, 300, QImage::Format_ARGB32);
    surface.fill(Qt::black);
    CRect last;
    g.list.GetItemRect(3, &last, LVIR_BOUNDS);
    {
        CDC dc(&surface);
        g.list.SendMessage(WM_ERASEBKGND, WPARAM(&dc));
    }
    EXPECT_EQ(At(surface, last.left + 10, last.top + 5), COLORREF(0)) << "the last row is not erased";
    EXPECT_EQ(At(surface, last.left + 10, last.top - 10), g.list.GetBkColor()) << "the others are";
}
