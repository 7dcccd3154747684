// The event list shape over the real project database, and the grid list it shows its rows
// in: rows coloured by type code on the inactive-border colour while the window stays
// disabled, the last row selected, rows written later added on a refresh; the grid list's
// column sort by mouse.
#include "AlarmSupport.h"
#include "ModelBytes.h"

#include "platform/gdiplus/SysColors.h"
#include "platform/win/CMenu.h"
#include "shapes/controls/HMIGridList.h"
#include "shapes/controls/MyListCtrlShape.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QTest>

#include <gtest/gtest.h>

using namespace lists_test;

namespace {

qmtest::OdbcTestDirCleanup g_cleanup;

// Looks for one pixel of exactly the wanted colour, so a blended edge pixel does not count. The
// cell's first and last pixel rows are left out, and the scan stops at the image's right and
// bottom edges. An empty rectangle gives false.
bool AnyPixel(const QImage& img, const CRect& cell, COLORREF want)
{
    for (int x = cell.left; x < cell.right && x < img.width(); ++x)
        for (int y = cell.top + 1; y < cell.bottom - 1 && y < img.height(); ++y)
            if (At(img, x, y) == want)
                return true;
    return false;
}

} // namespace

// The rows reach the list through the application's database reader, not inside the call that asks
// for them. Each look at the list's contents therefore comes after a wait for that reader;
// asserting earlier would race with the read.
TEST(EventList, ShowsTheEventsTableColouredByTypeAndFollowsIt)
{
    AlarmApp a("events");
    {
        // This screen lives in a scope of its own, so it is torn down before the database is
        // opened and its column-less shape takes no part in the later checks.
        AlarmScreen s;
        auto* empty = new CMyListCtrlShape;
        empty->Create(QZPRect(0, 0, 400, 200), "");
        s.model.InsertShape(empty);
        EXPECT_EQ(empty->GetList()->GetColumnCount(), 0) << "no database, no columns";
    }
    a.OpenDatabase("Events.qmp");
    // All events carry this same time, so the row order expected below cannot come from EventTime.
    const COleDateTime t(2026, 12, 1, 8, 0, 0);
    const struct {
        // The colour is a COLORREF, with blue in the high byte and red in the low one: 0x0000FF is
        // red and 0x00FFFF is yellow. The yellow of type 102 is not looked for below, as its only
        // events have no description and get no row.
        UINT type;
        const char* description;
        COLORREF colour;
    } rows[] = {{100, "pump on", 0x00FF00}, {101, "valve", 0xF0B000}, {102, "", 0x00FFFF},
                {103, "trip", 0x0000FF},    {1001, "Login op", 0xFFFFFF}};
    for (const auto& r : rows)
        a.app.LogEvent("ev", t, r.type, r.description);
    // The shape reads the Events table itself, so the logged events have to be written there
    // before the shape is made.
    a.app.FlushHistory();

    AlarmScreen s;
    auto* shape = new CMyListCtrlShape;
    shape->Create(QZPRect(10, 10, 810, 300), "");
    s.model.InsertShape(shape);
    EXPECT_TRUE(shape->IsReading()) << "the rows are read by the database reader";
    ASSERT_TRUE(qmtest::WaitForDatabaseReads(a.app.m_databaseReader));
    CHMIGridList& list = *shape->GetList();
    EXPECT_FALSE(list.IsWindowEnabled()) << "the canvas takes the mouse";
    ASSERT_EQ(list.GetColumnCount(), 5);
    const char* headings[] = {"ID", "Name", "TypeID", "EventTime", "Description"};
    for (int c = 0; c < 5; ++c) {
        LVCOLUMN col;
        char text[64] = {};
        col.mask = LVCF_TEXT;
        // The caller supplies the buffer that GetColumn fills. It starts zeroed, so a heading that
        // is not delivered compares as an empty string.
        col.pszText = text;
        col.cchTextMax = 64;
        list.GetColumn(c, &col);
        EXPECT_STREQ(text, headings[c]);
    }
    // The event without a description is passed over; each of the others is listed once
    ASSERT_EQ(list.GetItemCount(), 4);
    // Maps each list row to its entry in rows, leaving out index 2, the event without a
    // description. List row 2 is thus rows[3], "trip", whose type 103 is what the row's item data
    // must hold.
    const int shown[] = {0, 1, 3, 4};
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(list.GetItemText(r, 4), rows[shown[r]].description) << r;
    EXPECT_EQ(list.GetItemData(2), 103u);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 3) << "the last row is selected";

    QCoreApplication::processEvents();
    const QImage img = list.ListView()->client->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    SavePng(img, "event-list");
    for (int r = 0; r < 4; ++r) {
        CRect name;
        list.GetSubItemRect(r, 1, LVIR_BOUNDS, name);
        // The name "ev" is short, so a point 3 pixels inside the cell's right edge shows the back
        // colour and no text. The loop includes row 3, the selected one, which must have the same
        // back as the others.
        EXPECT_EQ(At(img, name.right - 3, name.CenterPoint().y), GetSysColor(COLOR_INACTIVEBORDER)) << r;
        // The name is the same in all four rows, so a difference in text colour can come only from
        // the type code.
        EXPECT_TRUE(AnyPixel(img, name, rows[shown[r]].colour)) << "type " << rows[shown[r]].type;
    }

    // A refresh adds the rows written since, and selects the newest
    a.app.LogEvent("later", t, 102, "");
    // Of the two events added here only this one has a description, so the list grows from 4 rows
    // to 5.
    a.app.LogEvent("later", t, 103, "late");
    a.app.FlushHistory();
    // With no period to wait out between looks, the refusal of the second call below is due to the
    // read still under way.
    shape->SetLookPeriod(std::chrono::milliseconds(0));
    EXPECT_TRUE(shape->AppendNewEvents());
    EXPECT_FALSE(shape->AppendNewEvents()) << "one read at a time";
    ASSERT_TRUE(qmtest::WaitForDatabaseReads(a.app.m_databaseReader));
    // TRUE means that a read was started, not that rows were found: this one succeeds and the
    // count stays at 5.
    EXPECT_TRUE(shape->AppendNewEvents());
    ASSERT_TRUE(qmtest::WaitForDatabaseReads(a.app.m_databaseReader));
    ASSERT_EQ(list.GetItemCount(), 5) << "nothing new the second time";
    EXPECT_EQ(list.GetItemText(4, 4), "late");
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 4);

    // Saved and loaded back by class name
    CQZDataModel loaded;
    const auto bytes = kvtest::SaveModel(s.model);
    kvtest::LoadModel(loaded, bytes);
    ASSERT_NE(dynamic_cast<CMyListCtrlShape*>(loaded.GetShapeAt(0)), nullptr);
    // Saving the loaded copy must give the same bytes again, which shows up a field that is lost
    // or altered on the way through a load.
    EXPECT_EQ(kvtest::SaveModel(loaded), bytes);
}

// Header clicks sort typed and keep each row's own data; a second click turns the order
TEST(GridList, SortsByHeaderClick)
{
    ListParent parent;
    parent.Make();
    CHMIGridList list;
    ASSERT_TRUE(list.Create(0x50800401, CRect(5, 5, 505, 305), &parent, 100));
    list.InsertColumn(0, "Text", LVCFMT_LEFT, 120);
    list.InsertColumn(1, "Number", LVCFMT_LEFT, 120);
    const struct {
        const char* text;
        const char* number;
        DWORD_PTR data;
    } rows[] = {{"b", "10", 7}, {"A", "9", 7}, {"a", "-5", 8}, {"c", "100", 7}};
    for (const auto& r : rows) {
        const int i = list.InsertItem(list.GetItemCount(), r.text);
        list.SetItemText(i, 1, r.number);
        list.SetItemData(i, r.data);
    }
    list.SetSortable(TRUE);
    // Reads one column from top to bottom, which gives the order the rows stand in at that moment.
    auto column = [&list](int c) {
        std::vector<CString> out;
        for (int r = 0; r < list.GetItemCount(); ++r)
            out.push_back(list.GetItemText(r, c));
        return out;
    };
    QWidget* header = list.ListView()->header;
    auto click = [header](int x) { QTest::mouseClick(header, Qt::LeftButton, {}, QPoint(x, header->height() / 2)); };
    // Both columns are 120 wide, so x 180 falls on the "Number" heading (120 to 240) and x 60 on
    // "Text" (0 to 120).
    click(180);
    // Sorted as text, "10" and "100" would come before "9"; this order results only when the cells
    // are compared as numbers.
    EXPECT_EQ(column(1), (std::vector<CString>{"-5", "9", "10", "100"}));
    EXPECT_EQ(list.GetItemData(0), 8u) << "the data follows its row";
    click(180);
    EXPECT_EQ(column(1), (std::vector<CString>{"100", "10", "9", "-5"}));
    // The list was last sorted descending by the other column. A click on a new heading starts
    // ascending again instead of carrying that direction over.
    click(60);
    const auto texts = column(0);
    // "A" and "a" take the first two places, and their order between themselves is left open, so
    // only "b" and "c" are checked.
    EXPECT_EQ(texts.back(), "c");
    EXPECT_EQ(texts[2], "b");
    EXPECT_EQ(list.GetSortColumn(), 0);
    EXPECT_TRUE(list.IsSortAscending());
    parent.DestroyWindow();
}

// Label editing edits the cell asked for: the first editable column for -1, and its end
// notification names that column
TEST(GridList, EditsTheCellAskedFor)
{
    // Stands in for the window that owns the list: it notes the column named by each end-of-edit
    // notification and passes other messages on to ListParent.
    struct Parent : ListParent {
        std::vector<int> endColumns;
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            // The message is tested first because lParam points to an NMHDR only for WM_NOTIFY;
            // reading it for another message would follow a value that is no such pointer.
            if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == LVN_ENDLABELEDIT) {
                endColumns.push_back(reinterpret_cast<NMLVDISPINFO*>(lParam)->item.iSubItem);
                // TRUE accepts the edited text. In the list-view protocol a zero answer rejects
                // it, and the cell would keep its old text.
                return TRUE;
            }
            return ListParent::WindowProc(message, wParam, lParam);
        }
    } parent;
    parent.Make();
    CHMIGridList list;
    ASSERT_TRUE(list.Create(0x50800401, CRect(5, 5, 505, 305), &parent, 100));
    for (int c = 0; c < 3; ++c)
        list.InsertColumn(c, "C", LVCFMT_LEFT, 100);
    list.InsertItem(0, "r0");
    list.InsertItem(1, "r1");
    EXPECT_EQ(list.EditLabel(0, -1), nullptr) << "no editable column";
    list.SetEditable(TRUE, 2);
    EXPECT_TRUE(list.IsColumnEditable(2));
    EXPECT_FALSE(list.IsColumnEditable(0));
    // Column 0 is not editable, so -1 has to resolve to column 2, the one that was made editable.
    CEdit* e = list.EditLabel(1, -1);
    ASSERT_NE(e, nullptr);
    e->SetWindowText("kPa");
    QTest::keyClick(e->GetWidget(), Qt::Key_Return);
    EXPECT_EQ(list.GetItemText(1, 2), "kPa");
    EXPECT_EQ(list.GetItemText(1, 0), "r1") << "not column 0";
    // The braces make a vector with the single element 2, so this also checks that the edit sent
    // exactly one end notification. It carries the resolved column, not the -1 that was passed in.
    EXPECT_EQ(parent.endColumns, std::vector<int>{2});
    parent.DestroyWindow();
}

// Check boxes: new rows unchecked, Space on a selected row toggles it and every other selected
// row alike, a click on the box toggles that row, the third state is refused by the default style
TEST(GridList, CheckBoxesByKeyAndMouse)
{
    ListParent parent;
    parent.Make();
    CHMIGridList list;
    ASSERT_TRUE(list.Create(0x50800401, CRect(5, 5, 505, 305), &parent, 100));
    list.InsertColumn(0, "Name", LVCFMT_LEFT, 150);
    // This row goes in before check boxes are turned on and the other three after, so the loop
    // below covers both ways a row can come to have a box.
    list.InsertItem(0, "r0");
    list.SetCheckable(TRUE);
    for (int r = 1; r < 4; ++r)
        list.InsertItem(r, "r");
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(list.GetCheck(r), 0) << r;
    EXPECT_FALSE(list.SetCheck(1, 2)) << "no third state with the default style";
    // Row 1 has both focus and selection, row 3 selection alone, and row 2 neither. One press of
    // Space must therefore check 1 and 3 and leave 2 as it was.
    list.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    list.SetItemState(3, LVIS_SELECTED, LVIS_SELECTED);
    list.SetFocus();
    QTest::keyClick(list.ListView()->client, Qt::Key_Space);
    EXPECT_EQ(list.GetCheck(1), 1);
    EXPECT_EQ(list.GetCheck(3), 1) << "the other selected row follows";
    EXPECT_EQ(list.GetCheck(2), 0);
    CRect row0;
    list.GetItemRect(0, &row0, LVIR_BOUNDS);
    // 6 pixels from the row's left edge lies on the box, not on the label beside it, where a click
    // would be an ordinary one on the row.
    QTest::mouseClick(list.ListView()->client, Qt::LeftButton, {}, QPoint(row0.left + 6, row0.CenterPoint().y));
    EXPECT_EQ(list.GetCheck(0), 1);
    EXPECT_FALSE(list.GetItemState(0, LVIS_SELECTED) & LVIS_SELECTED) << "the box does not select";
    // After this call the value 2, refused by SetCheck above, is accepted, and toggling from it
    // wraps round to 0.
    list.SetCheckStyle(4);
    EXPECT_TRUE(list.SetCheck(2, 2));
    list.ToggleCheck(2);
    EXPECT_EQ(list.GetCheck(2), 0) << "2 -> 0 with three states";
    list.SetTextBkColor(0x000000);
    QCoreApplication::processEvents();
    SavePng(list.ListView()->client->grab().toImage(), "grid-list-checks");
    list.SetCheckable(FALSE);
    list.SetCheckable(TRUE);
    // Row 0 was checked by the mouse click above, so a 0 here shows that turning the boxes off and
    // on again discards the old state.
    EXPECT_EQ(list.GetCheck(0), 0) << "made checkable again, every row starts unchecked";
    parent.DestroyWindow();
}

// Cells by rectangle and by point (columns in display order, the first one right of the row's
// images), a cell scrolled into view, the context-menu request the parent answers first, and the
// hook for the last row coming into view by keys or scrolling
TEST(GridList, CellsContextMenuAndLastRow)
{
    // Records what each context-menu request carries and replies with answer, which the test
    // changes between clicks. A nonzero reply means the parent has dealt with the request.
    struct Parent : ListParent {
        std::vector<CPoint> asked;
        std::vector<CMenu*> menus;
        LRESULT answer = 0;
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == GLN_CONTEXTMENU) {
                const auto* nm = reinterpret_cast<NMGRIDLISTCONTEXTMENU*>(lParam);
                // 100 is the control id the list is created with below.
                EXPECT_EQ(nm->hdr.idFrom, 100u);
                asked.push_back(nm->pInfo->point);
                menus.push_back(nm->pInfo->pMenu);
                return answer;
            }
            return ListParent::WindowProc(message, wParam, lParam);
        }
    } parent;
    // Counts the calls of the hook, so the test can tell one arrival at the last row from repeated
    // reports of the same one.
    struct Counting : CHMIGridList {
        int lastRowShown = 0;
        void OnLastRowVisible() override { ++lastRowShown; }
    };
    parent.Make();
    Counting list;
    ASSERT_TRUE(list.Create(0x50800401, CRect(5, 5, 405, 255), &parent, 100));
    const int widths[] = {150, 200, 180};
    for (int c = 0; c < 3; ++c)
        list.InsertColumn(c, "C", LVCFMT_LEFT, widths[c]);
    for (int r = 0; r < 3; ++r)
        list.InsertItem(r, "row");
    CRect b0;
    list.GetItemRect(0, &b0, LVIR_BOUNDS);

    // Rectangles: display order 2, 0, 1
    int order[] = {2, 0, 1};
    // The array gives the column for each display position. With widths 150, 200 and 180, column 2
    // spans 0 to 180, column 0 spans 180 to 330, and column 1 spans 330 to 530.
    list.SetColumnOrderArray(3, order);
    const struct {
        int row, col;
        BOOL whole;
        int left, right;  // from the row's left; both 0: empty
    } rects[] = {{0, 2, TRUE, 0, 180}, {0, 0, TRUE, 180, 330}, {1, 1, FALSE, 330, 530}, {0, 3, TRUE, 0, 0}, {7, 0, TRUE, 0, 0}};
    for (const auto& c : rects) {
        const CRect rc = list.GetRectFromSubItem(c.row, c.col, c.whole);
        if (c.right == 0) {
            EXPECT_TRUE(rc.IsRectEmpty()) << c.row << "," << c.col;
            continue;
        }
        EXPECT_EQ(rc.left - b0.left, c.left) << c.row << "," << c.col;
        EXPECT_EQ(rc.right - b0.left, c.right) << c.row << "," << c.col;
        EXPECT_EQ(rc.Height(), 26);
    }
    int item = 0, sub = 0;
    CRect cell;
    // x 200 lies in column 0, which spans 180 to 330 in this order, and y 36 lies in the second of
    // the 26-pixel rows.
    EXPECT_TRUE(list.GetSubItemFromPoint(CPoint(b0.left + 200, b0.top + 26 + 10), item, sub, cell));
    EXPECT_EQ(item, 1);
    EXPECT_EQ(sub, 0);
    EXPECT_EQ(cell, list.GetRectFromSubItem(1, 0, FALSE));
    EXPECT_FALSE(list.GetSubItemFromPoint(CPoint(b0.left + 10, b0.top + 26 * 3 + 10), item, sub, cell)) << "below the rows";
    // A miss overwrites the results of the successful call before it: the item becomes -1 and the
    // rectangle empty, so no stale cell is left behind.
    EXPECT_EQ(item, -1);
    EXPECT_TRUE(cell.IsRectEmpty());
    int plain[] = {0, 1, 2};
    list.SetColumnOrderArray(3, plain);
    list.SetCheckable(TRUE);
    // With TRUE the rectangle takes in the check box and with FALSE it begins after it, hence the
    // 13 pixels between the two left edges.
    EXPECT_EQ(list.GetRectFromSubItem(0, 0, FALSE).left - list.GetRectFromSubItem(0, 0, TRUE).left, 13)
        << "column 0 starts right of the check box";
    list.SetCheckable(FALSE);

    // Column 2 (350 ... 530) brought in from the right, then column 0 back from the left
    CRect client;
    list.GetClientRect(&client);
    // The columns add up to 530 pixels in a list 400 wide, so column 2 cannot be wholly in view
    // until the list scrolls sideways.
    EXPECT_TRUE(list.EnsureSubItemVisible(0, 2, FALSE));
    CRect shown = list.GetRectFromSubItem(0, 2, TRUE);
    EXPECT_LE(shown.right, client.right);
    EXPECT_GE(shown.left, client.left);
    EXPECT_TRUE(list.EnsureSubItemVisible(0, 1, TRUE));
    EXPECT_EQ(list.GetRectFromSubItem(0, 2, TRUE), shown) << "partly in view is enough";
    EXPECT_TRUE(list.EnsureSubItemVisible(0, 0, FALSE));
    // A left edge level with the client area means that the list has scrolled all the way back.
    EXPECT_EQ(list.GetRectFromSubItem(0, 0, TRUE).left, client.left);
    EXPECT_FALSE(list.EnsureSubItemVisible(0, 5, FALSE));
    EXPECT_FALSE(list.EnsureSubItemVisible(9, 0, FALSE));

    // The context menu: the parent is asked first; answered 0, the list shows its own menu
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, 4100, "Details");
    std::vector<CMenu*> tracked;
    // Stands in for the user at the popup: it notes which menu was to be shown and returns 0, as
    // if nothing had been picked.
    SetPopupMenuChooser([&tracked](CMenu& m) {
        tracked.push_back(&m);
        return UINT(0);
    });
    auto rightClick = [&list] {
        QWidget* w = list.ListView()->client;
        QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(30, 20), w->mapToGlobal(QPoint(30, 20)));
        // sendEvent delivers the event before it returns, so the recorded vectors can be checked
        // straight after each click.
        QApplication::sendEvent(w, &e);
    };
    rightClick();
    EXPECT_TRUE(tracked.empty()) << "no menu of its own";
    list.SetContextMenu(&menu);
    parent.answer = 1;
    rightClick();
    EXPECT_TRUE(tracked.empty()) << "the parent took it";
    parent.answer = 0;
    rightClick();
    ASSERT_EQ(tracked.size(), 1u);
    EXPECT_EQ(tracked[0], &menu);
    // The chooser refers to the local vector tracked, so it is taken out before that vector goes
    // out of scope.
    SetPopupMenuChooser(nullptr);
    // All three clicks reached the parent, including the first, made while the list had no menu;
    // that request carried a null menu pointer.
    ASSERT_EQ(parent.asked.size(), 3u);
    EXPECT_EQ(parent.asked[0], CPoint(list.ListView()->client->mapToGlobal(QPoint(30, 20)).x(),
                                      list.ListView()->client->mapToGlobal(QPoint(30, 20)).y()))
        << "the screen point";
    EXPECT_EQ(parent.menus[0], nullptr);
    EXPECT_EQ(parent.menus[2], &menu);

    // The last row: End brings it into view once (its key-up does not count again); scrolled
    // back up and down to the bottom, it comes into view again
    for (int r = 3; r < 40; ++r)
        list.InsertItem(r, "row");
    ASSERT_FALSE(list.IsLastRowVisible());
    // Focus starts on the first row, so End has the whole list to cross: 40 rows of 26 pixels in a
    // window 250 high.
    list.SetItemState(0, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
    list.SetFocus();
    QTest::keyClick(list.ListView()->client, Qt::Key_End);
    EXPECT_TRUE(list.IsLastRowVisible());
    EXPECT_EQ(list.lastRowShown, 1);
    QTest::keyClick(list.ListView()->client, Qt::Key_Home);
    EXPECT_FALSE(list.IsLastRowVisible());
    list.SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_TRUE(list.IsLastRowVisible());
    EXPECT_EQ(list.lastRowShown, 2);
    parent.DestroyWindow();
}

// Grid lines: the colour read back, and each direction drawn only when asked for (the lines are
// dotted, so a run of pixels along each is looked at)
TEST(GridList, GridLineDirections)
{
    ListParent parent;
    parent.Make();
    CHMIGridList list;
    ASSERT_TRUE(list.Create(0x50800401, CRect(5, 5, 405, 205), &parent, 100));
    list.InsertColumn(0, "A", LVCFMT_LEFT, 100);
    list.InsertColumn(1, "B", LVCFMT_LEFT, 100);
    for (int r = 0; r < 3; ++r)
        list.InsertItem(r, "");
    // The cells are empty and their back is white, so blue pixels can come only from the grid
    // lines.
    list.SetTextBkColor(0xFFFFFF);
    list.SetGridLines(TRUE, RGB(0, 0, 255), TRUE);
    BOOL on = FALSE;
    COLORREF color = 0;
    list.GetGridLines(on, color);
    EXPECT_TRUE(on);
    EXPECT_EQ(color, RGB(0, 0, 255));
    CRect row1;
    list.GetItemRect(1, &row1, LVIR_BOUNDS);
    const struct {
        BOOL horizontal, vertical;
    } cases[] = {{TRUE, TRUE}, {TRUE, FALSE}, {FALSE, TRUE}, {FALSE, FALSE}};
    for (const auto& c : cases) {
        list.SetGridLineDirections(c.horizontal, c.vertical);
        // Both start as the opposite of what is expected, so a getter that left them untouched
        // would fail the checks.
        BOOL h = !c.horizontal, v = !c.vertical;
        list.GetGridLineDirections(h, v);
        EXPECT_EQ(h, c.horizontal);
        EXPECT_EQ(v, c.vertical);
        QCoreApplication::processEvents();
        const QImage img = list.ListView()->client->grab().toImage();
        auto blueRun = [&img](int x0, int y0, int dx, int dy) {
            int blue = 0;
            for (int i = 0; i < 10; ++i)
                blue += (img.pixel(x0 + i * dx, y0 + i * dy) & 0xFFFFFF) == 0x0000FFu;
            return blue;
        };
        // The first run covers 10 pixels along the row's bottom edge, well short of the column
        // line. The second goes down the last pixel of the 100-wide column 0, from 8 to 17 pixels
        // below the row's top. Neither run crosses a line of the other direction, so each case
        // tests one direction alone.
        EXPECT_EQ(blueRun(row1.left + 20, row1.bottom - 1, 1, 0) > 0, bool(c.horizontal)) << "below the row";
        EXPECT_EQ(blueRun(row1.left + 99, row1.top + 8, 0, 1) > 0, bool(c.vertical)) << "right of column 0";
    }
    parent.DestroyWindow();
}
