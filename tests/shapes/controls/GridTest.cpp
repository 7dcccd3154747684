// The grid control, its in-place editors and the grid shape, on real widgets driven by QTest
// events and rendered offscreen.
#include "ModelBytes.h"
#include "korvane/QZDataModel.h"
#include "korvane/QZPCanvasCore.h"
#include "korvane/QZPChartData.h"
#include "platform/gdiplus/CDC.h"
#include "platform/gdiplus/SysColors.h"
#include "platform/win/CCmdTarget.h"
#include "platform/win/Clipboard.h"
#include "platform/win/Controls.h"
#include "platform/win/Icon.h"
#include "platform/win/ImageList.h"
#include "shapes/controls/ExtGridWndShape.h"
#include "shapes/controls/grid/GridCellEditor.h"
#include "shapes/controls/grid/QZExtGridCtrl.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>

namespace {
// Handling one event can post further ones, so the loop runs three passes. A plain processEvents
// leaves deferred deletions pending, hence the explicit last call, without which widgets released
// by deleteLater would outlive the test step.
void Flush()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The environment variable wins when it is set and not empty; otherwise the macro of the same
// name, set at build time, gives the directory. The folder is created on the way, and mkpath
// accepts one that already exists.
std::string OutputDir()
{
    const char* env = std::getenv("QM_TEST_OUTPUT_DIR");
    // The null test has to come before *env, because getenv returns null for an unset variable.
    std::string dir = env && *env ? env : QM_TEST_OUTPUT_DIR;
    dir += "/shapes";
    QDir().mkpath(QString::fromStdString(dir));
    return dir;
}

// Forces the alpha byte to 255 so that a pixel compares equal to a qRgb value, which is always
// opaque, whatever alpha the painting left in the ARGB image.
QRgb Px(const QImage& img, int x, int y) { return img.pixel(x, y) | 0xFF000000u; }
// COLORREF keeps red in its low byte and QRgb keeps blue there, so the channels are taken apart
// and put together again: RGB(0, 100, 200) is 0x00C86400 and becomes 0xFF0064C8.
QRgb Rgb(COLORREF c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }

// A shown parent window with one grid in it.
template <class Grid>
struct GridFixtureOf {
    // Builds the columns and rows first and creates the window last, so the grid is complete when
    // it is first laid out. With text TRUE the grid holds strings; with FALSE it stays a table of
    // numbers, which the GridCells tests rely on.
    explicit GridFixtureOf(int cols, int rows, DWORD gridStyle = 0, CSize size = CSize(500, 230), int width = 60,
                         BYTE kind = 0, BOOL text = TRUE)
    {
        parent.CreateEx(0, nullptr, "grid", WS_OVERLAPPEDWINDOW, CRect(0, 0, 700, 500), nullptr, 0);
        parent.ShowWindow(SW_SHOWNORMAL);
        for (int c = 0; c < cols; ++c) {
            CString caption;
            caption.Format("C%d", c);
            grid.AddColumn(width, caption, DT_VCENTER | DT_NOPREFIX, DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS, 0, 0, 0);
            // Kind 0 makes a read-only column without an editor; kind 1 gives the cells a line
            // edit, which the GridEditing tests look for as the focus widget.
            grid.SetColumnEditor(c, kind, WS_CHILD | ES_AUTOHSCROLL, 0);
        }
        if (text)
            grid.InitRowCol(cols, rows);
        grid.SetRowCount(rows, TRUE);
        // 77 is the control's identity and comes back as the first argument of the notifier's
        // signals, where the selection and editing tests check it.
        grid.Create(0, WS_CHILD | WS_VISIBLE | gridStyle, CRect(0, 0, size.cx, size.cy), &parent, 77);
        grid.UpdateLayout();
        Flush();
    }
    // The child window goes before its parent, and the flush delivers pending deletions while both
    // members still exist, since they are destroyed after this body.
    ~GridFixtureOf()
    {
        grid.DestroyWindow();
        parent.DestroyWindow();
        Flush();
    }
    QWidget* W() const { return grid.GetWidget(); }
    // The client point at the middle of a data cell
    QPoint CellPoint(int dataCol, int dataRow)
    {
        // Tests count data cells from 0, while the layout functions also count the fixed column
        // and the header row, so the fixed counts are added first. With one fixed column, data
        // column 2 is layout column 3.
        const int col = dataCol + grid.m_nFixedCols, row = dataRow + grid.m_nFixedRows;
        return QPoint(grid.GetColLeft(col, -1) + grid.GetColWidth(col, -1) / 2, grid.GetRowTop(row) + grid.m_nRowHeight / 2);
    }
    // Sends the key to the widget given, else to the focused one, else to the grid. An open cell
    // editor holds the focus, so a test that means the grid itself has to pass W().
    void Key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier, QWidget* to = nullptr)
    {
        QTest::keyClick(to ? to : QApplication::focusWidget() ? QApplication::focusWidget() : W(), k, m);
        Flush();
    }
    // Declared before the grid, so it is destroyed after it.
    CWnd parent;
    Grid grid;
};
using GridFixture = GridFixtureOf<CShapeGridCtrl>;

// A grid whose cells of icon columns show an icon, and of image-list columns image 1 of a list,
// as a derived grid supplies them; the other kinds keep the shape grid's own cell picture.
class PictureGrid : public CShapeGridCtrl {
public:
    // Makes pictures whose colours tell them apart: a red icon, and a 16 x 8 strip cut at width 8
    // into image 0 (green) and image 1 (blue). A wrong image index then shows as green.
    PictureGrid()
    {
        QImage red(8, 8, QImage::Format_ARGB32), strip(16, 8, QImage::Format_ARGB32);
        red.fill(qRgb(220, 0, 0));
        strip.fill(qRgb(0, 160, 0));
        // Recolours columns 8 to 15 only, which is image 1.
        for (int y = 0; y < 8; ++y)
            for (int x = 8; x < 16; ++x)
                strip.setPixel(x, y, qRgb(0, 0, 200));
        icon = QmCreateIcon(red);
        // The mask colour, magenta, does not occur in the strip, so no pixel of either image turns
        // transparent.
        list.Create(strip, 8, 0, RGB(255, 0, 255));
    }
    // The icon belongs to this grid. The fixture destroys the window before the grid member, so no
    // paint can ask for the icon afterwards.
    ~PictureGrid() override { DestroyIcon(icon); }
    HANDLE GetCellImage(int dataCol, int dataRow, BOOL bCurrent) override
    {
        // With giveIcon off, an icon column gets the base class's bitmap instead, which sets up
        // the case of a handle of the wrong kind.
        return GetCellImageType(dataCol, dataRow) == 2 && giveIcon ? HANDLE(icon)
                                                                     : CShapeGridCtrl::GetCellImage(dataCol, dataRow, bCurrent);
    }
    void GetCellImageList(int, int, IMAGELISTDRAWPARAMS* p, BOOL) override
    {
        p->himl = &list;
        p->i = 1;
    }
    HICON icon = nullptr;
    CImageList list;
    bool giveIcon = true;
};
}  // namespace

// The heights follow from the font: one text line of 14 pixels plus 8 gives a row of 22, and two
// lines give 2 * 14 + 8 = 36. The total width is the fixed column's 11 plus three columns of 60,
// so 191.
TEST(GridLayout, MetricsFollowTheFonts)
{
    GridFixture f(3, 5);
    CShapeGridCtrl& g = f.grid;
    EXPECT_EQ(g.GetFontSize(&g.m_font).cy, 14);
    EXPECT_EQ(g.m_nRowHeight, 22);
    EXPECT_EQ(g.m_nFixedColWidth, 11);
    EXPECT_EQ(g.m_nHeaderHeight, g.GetFontSize(g.m_pHeaderFont).cy + 8);
    EXPECT_EQ(g.m_nTotalWidth, 11 + 3 * 60);
    g.SetRowLines(2);
    g.UpdateLayout();
    EXPECT_EQ(g.m_nRowHeight, 36);
    g.SetRowLines(1);
    g.SetHeaderFont(&g.m_font, TRUE);
    EXPECT_EQ(g.m_nHeaderHeight, g.m_nRowHeight + 8) << "the header in the cell font";
    // With this style set, the height given by the caller stands instead of one derived from the
    // header font.
    g.ModifyStyle(0, GRID_STYLE_KEEP_HEADER_HEIGHT);
    g.SetHeaderHeight(40, TRUE);
    EXPECT_EQ(g.m_nHeaderHeight, 40);

    // Positions and hit tests
    const int H = g.m_nHeaderHeight;
    // Five data rows and the header row.
    EXPECT_EQ(g.GetTotalRows(), 6);
    // x is 196, past the total width of 191. The result 4 is one beyond the last layout column, as
    // there is one fixed column and three data columns, so callers must check it before using it
    // as an index.
    EXPECT_EQ(g.ColFromX(11 + 3 * 60 + 5, -1), 4) << "right of all columns: the column count";
    EXPECT_EQ(g.ColFromX(11, -1), 0) << "a border pixel is the left column's";
    // 22 * 9 pixels below the header is nine rows on from layout row 1, so row 10, although the
    // grid has just 6 rows.
    EXPECT_EQ(g.RowFromY(H + 22 * 9), 10) << "not clamped";
    // The first data column ends at 11 + 60 = 71. The hits at 69 and 73 and the miss at 74 show a
    // reach of two pixels, and 129 is two left of the next border at 131. The fixed column's own
    // border at 11 cannot be dragged. The column reported is the one left of the border, counted
    // with the fixed column.
    const struct {
        int x;
        BOOL hit;
        int col;
    } borders[] = {{1, FALSE, -1}, {11, FALSE, -1}, {69, TRUE, 1}, {73, TRUE, 1}, {74, FALSE, -1}, {129, TRUE, 2}, {100, FALSE, -1}};
    for (const auto& b : borders) {
        int col = -1, row = 0;
        EXPECT_EQ(g.HitTestColumnBorder(b.x, col, row), b.hit) << b.x;
        // The column is compared on a hit alone; a miss promises nothing about the out parameters.
        if (b.hit)
            EXPECT_EQ(col, b.col) << b.x;
    }
}

// Above 32767 pixels the scroll bar works in units of several content pixels. The factor is width
// / 32767 + 1, and positions are divided by it on the way to the bar and multiplied by it on the
// way back.
TEST(GridLayout, ScrollBarsScaleBeyond32767Pixels)
{
    GridFixture f(1, 3, 0, CSize(400, 200), 40000);
    CShapeGridCtrl& g = f.grid;
    EXPECT_NEAR(g.m_fScaleX, 40000.0 / 32767 + 1, 1e-3) << g.m_sizeTotal.cx;
    // Chosen to make the content exactly 40000 wide: the fixed 11 plus 39990, less the one pixel
    // that the total leaves out.
    g.SetColumnWidth(0, -1, 40000 - 11 + 1);
    g.UpdateLayout();
    ASSERT_EQ(g.m_sizeTotal.cx, 40000);
    EXPECT_NEAR(g.m_fScaleX, 2.2207, 1e-4);
    SCROLLINFO si;
    ASSERT_TRUE(g.GetScrollInfo(SB_HORZ, &si, SIF_ALL));
    // 40000 / 2.2207 is 18012 bar units.
    EXPECT_EQ(si.nMax, 18012);
    g.ScrollToPosition(10000, 0);
    // The qualified call reads the bar's own position, 10000 / 2.2207 = 4503, and not the content
    // position of 10000.
    EXPECT_EQ(g.CWnd::GetScrollPos(SB_HORZ), 4503);
    // A thumb drag is scaled back into content pixels
    g.OnScroll(MAKEWORD(SB_THUMBTRACK, 0xFF), 1000, TRUE);
    // 1000 bar units are 2220 content pixels after truncation.
    EXPECT_EQ(g.m_ptScroll.x, int(1000 * g.m_fScaleX));

    // A client narrower than a scroll bar removes both bars and keeps the position
    const CPoint before = g.m_ptScroll;
    g.MoveWindow(0, 0, 15, 100, TRUE);
    Flush();
    EXPECT_EQ(g.GetStyle() & (WS_VSCROLL | WS_HSCROLL), 0u);
    EXPECT_EQ(g.m_ptScroll, before);
}

// The keys go straight to the grid's widget, and the checks follow one another: each starts from
// the cell that the previous key left, so the order of the steps matters.
TEST(GridKeys, PagesTabsReturnAndShiftArrows)
{
    GridFixture f(4, 20, GRID_STYLE_RANGE_SELECT);
    CShapeGridCtrl& g = f.grid;
    ASSERT_EQ(g.m_sizePage.cy / g.m_nRowHeight, 10);
    g.SetFocus();
    // A page shows 10 rows and the key moves by 9, which keeps one row in view: 0 to 9, then 18,
    // then held at the last row, 19. Page Up takes the same step back, from 19 to 10.
    for (int expected : {9, 18, 19}) {
        f.Key(Qt::Key_PageDown, Qt::NoModifier, f.W());
        EXPECT_EQ(g.GetActiveRow(), expected);
    }
    f.Key(Qt::Key_PageUp, Qt::NoModifier, f.W());
    EXPECT_EQ(g.GetActiveRow(), 10);
    f.Key(Qt::Key_Tab, Qt::NoModifier, f.W());
    EXPECT_EQ(g.GetActiveCol(), 1);
    f.Key(Qt::Key_Return, Qt::NoModifier, f.W());
    EXPECT_EQ(g.GetActiveRow(), 11);
    g.SetActiveCell(1, 19);
    f.Key(Qt::Key_Return, Qt::NoModifier, f.W());
    EXPECT_EQ(g.GetActiveRow(), 19) << "Return on the last row stays";
    f.Key(Qt::Key_End, Qt::NoModifier, f.W());
    EXPECT_EQ(g.GetActiveCol(), 3);
    f.Key(Qt::Key_Home, Qt::NoModifier, f.W());
    EXPECT_EQ(g.GetActiveCol(), 0);
    g.SetActiveCell(1, 5);
    f.Key(Qt::Key_Right, Qt::ShiftModifier, f.W());
    f.Key(Qt::Key_Down, Qt::ShiftModifier, f.W());
    int c1, c2, r1, r2;
    // The order is both columns, then both rows. From cell (1, 5), one step right and one down
    // give columns 1 to 2 and rows 5 to 6.
    g.GetSelection(c1, c2, r1, r2);
    EXPECT_EQ(std::vector<int>({c1, c2, r1, r2}), std::vector<int>({1, 2, 5, 6}));
    EXPECT_EQ(g.GetActiveCol(), 1) << "extending leaves the current cell";
    EXPECT_EQ(g.GetActiveRow(), 5);
}

// The core's calls and m_rcSel count the fixed column and header row, while GetSelection and the
// active cell speak of data cells. m_rcSel holds inclusive cell indices, so a single cell has
// equal left and right.
TEST(GridSelection, ExtendAndSetFollowTheCurrentCell)
{
    GridFixture f(10, 12, GRID_STYLE_RANGE_SELECT, CSize(690, 400), 40);
    CShapeGridCtrl& g = f.grid;
    QSignalSpy sel(g.Notifier(), &QmGridNotifier::selectionChanged);
    g.SetCurrentCell(5, 5);
    // Extending spans from the current cell (5, 5) to the given one, whichever side it is on, so
    // the edges are sorted into columns 2 to 5.
    g.ExtendSelection(2, 8);
    EXPECT_EQ(g.m_rcSel, CRect(2, 5, 5, 8));
    // The far end moves to the other side of the current cell and the old part is dropped: columns
    // 5 to 7, not 2 to 7.
    g.ExtendSelection(7, 8);
    EXPECT_EQ(g.m_rcSel, CRect(5, 5, 7, 8));
    EXPECT_GE(sel.count(), 2);
    EXPECT_EQ(sel.first().at(0).toInt(), 77) << "the grid's identity";
    g.SetCurrentCell(8, 1);
    // The arguments are first and last column, then first and last row. The current cell (8, 1)
    // lies outside, so it is moved to the nearest cell of the range: column 8 to 6, row 1 to 2.
    g.CQZExtGridCore::SetSelection(3, 6, 2, 4);
    EXPECT_EQ(CPoint(g.m_nCurCol, g.m_nCurRow), CPoint(6, 2));
    EXPECT_EQ(CPoint(g.m_nEndCol, g.m_nEndRow), CPoint(3, 2));
    // A last column of -1 before the first column 3 makes the range empty.
    g.CQZExtGridCore::SetSelection(3, -1, 2, 4);
    EXPECT_EQ(g.m_rcSel, CRect(6, 2, 6, 2)) << "an empty range is the current cell";

    // Dragging over the data cells, and the corner and a header with the mouse
    QTest::mousePress(f.W(), Qt::LeftButton, {}, f.CellPoint(1, 1));
    QTest::mouseMove(f.W(), f.CellPoint(3, 4));
    // Built by hand so that the event reports the left button as held during the move, which is
    // what makes it a drag. The button argument stays NoButton, because a move is not caused by a
    // button.
    QMouseEvent move(QEvent::MouseMove, f.CellPoint(3, 4), f.W()->mapToGlobal(f.CellPoint(3, 4)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.W(), &move);
    QTest::mouseRelease(f.W(), Qt::LeftButton, {}, f.CellPoint(3, 4));
    Flush();
    int c1, c2, r1, r2;
    g.GetSelection(c1, c2, r1, r2);
    EXPECT_EQ(std::vector<int>({c1, c2, r1, r2}), std::vector<int>({1, 3, 1, 4}));
    EXPECT_EQ(g.GetActiveCol(), 1);

    // The grid has 10 columns and 12 rows, so a full span reads 0 to 9 and 0 to 11. The header
    // click aims at layout column 3, which is data column 2.
    const struct {
        QPoint at;
        std::vector<int> sel;
    } clicks[] = {
        {QPoint(3, 3), {0, 9, 0, 11}},                                    // the corner: everything
        {QPoint(g.GetColLeft(3, -1) + 10, 5), {2, 2, 0, 11}},             // a header: its column
        {QPoint(4, g.GetRowTop(g.m_nFixedRows + 6) + 5), {0, 9, 6, 6}},   // a fixed cell: its row
    };
    for (const auto& c : clicks) {
        QTest::mouseClick(f.W(), Qt::LeftButton, {}, c.at);
        Flush();
        g.GetSelection(c1, c2, r1, r2);
        EXPECT_EQ(std::vector<int>({c1, c2, r1, r2}), c.sel) << c.at.x() << "," << c.at.y();
    }
}

TEST(GridMouse, DraggingABorderToTheLeftGivesWidthZero)
{
    GridFixture f(3, 4);
    CShapeGridCtrl& g = f.grid;
    QSignalSpy resized(g.Notifier(), &QmGridNotifier::columnResized);
    const int border = g.GetColLeft(2, -1); // right edge of data column 0
    const QPoint at(border, g.m_nHeaderHeight / 2);
    // The real cursor is placed on the border as well, so code that asks for the cursor position
    // and code that reads the event see the same point.
    QCursor::setPos(f.W()->mapToGlobal(at));
    QTest::mouseMove(f.W(), at);
    Flush();
    // The hover has to be noticed before the press, since the press on a border is what starts the
    // resizing.
    ASSERT_TRUE(g.m_bOverBorder);
    QTest::mousePress(f.W(), Qt::LeftButton, {}, at);
    EXPECT_TRUE(g.m_bResizing);
    // x = 2 is left of the column's own left edge at 11, so the plain difference would be
    // negative; the width has to stop at 0.
    QMouseEvent move(QEvent::MouseMove, QPointF(2, at.y()), f.W()->mapToGlobal(QPointF(2, at.y())), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.W(), &move);
    QTest::mouseRelease(f.W(), Qt::LeftButton, {}, QPoint(2, at.y()));
    Flush();
    EXPECT_EQ(g.GetColumnWidth(0, -1), 0);
    EXPECT_EQ(g.m_nTotalWidth, 11 + 0 + 60 + 60);
    // The whole drag is reported once, not per mouse move.
    EXPECT_EQ(resized.count(), 1);
}

TEST(GridMouse, WheelScrollsThreeRowsAtMostAPage)
{
    GridFixture f(3, 60);
    CShapeGridCtrl& g = f.grid;
    // A delta of -120 is one wheel notch towards the user, which scrolls down.
    auto wheel = [&](int delta) {
        QWheelEvent e(QPointF(50, 80), f.W()->mapToGlobal(QPointF(50, 80)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(f.W(), &e);
        Flush();
    };
    wheel(-120);
    EXPECT_EQ(g.m_ptScroll.y, 3 * g.m_nRowHeight);
    // The first notch undoes the 3 rows and the second has nothing left to scroll.
    wheel(120);
    wheel(120);
    EXPECT_EQ(g.m_ptScroll.y, 0) << "not above the top";
    g.ModifyStyle(WS_VSCROLL | WS_HSCROLL, 0);
    EXPECT_FALSE(g.DoMouseWheel(0, -120, 0, 0, TRUE)) << "no bars, no wheel";
}

// Walks one editor through typing, undo, commit and navigation. Keys are sent to the focused
// widget, so the focus widget is fetched again after the current cell has changed.
TEST(GridEditing, TypingReachesTheCellAndIsReported)
{
    GridFixture f(3, 5, 0, CSize(500, 230), 60, 1);
    CShapeGridCtrl& g = f.grid;
    QSignalSpy edited(g.Notifier(), &QmGridNotifier::cellEdited);
    // SetCellText takes the row first, whereas GetCellText, SetActiveCell and CellPoint take the
    // column first. Swapping them compiles without a word.
    g.SetCellText(0, 0, "abc");
    QTest::mouseClick(f.W(), Qt::LeftButton, {}, f.CellPoint(0, 2));
    Flush();
    ASSERT_EQ(g.GetActiveRow(), 2);
    auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(edit, nullptr) << "the editor has the focus";
    QTest::keyClicks(edit, "42");
    f.Key(Qt::Key_Escape, Qt::NoModifier, edit);
    EXPECT_EQ(edit->text(), "") << "Escape takes the last change (the typing) back";
    f.Key(Qt::Key_Escape, Qt::NoModifier, edit);
    EXPECT_EQ(edit->text(), "") << "nothing left to take back";
    QTest::keyClicks(edit, "47");
    f.Key(Qt::Key_Return, Qt::NoModifier, edit);
    EXPECT_EQ(g.GetActiveRow(), 3) << "Return moves down while the editor has the focus";
    EXPECT_EQ(g.GetCellText(0, 2).strText, "47") << "the edit is kept";
    // Two rounds of typing in the same cell give a single report, made when the edit is committed,
    // with grid identity, column and row.
    ASSERT_EQ(edited.count(), 1);
    EXPECT_EQ(edited.first(), QList<QVariant>({77, 0, 2}));

    // Tab with the editor focused moves right; Left at the caret's start leaves the text
    f.Key(Qt::Key_Tab, Qt::NoModifier, QApplication::focusWidget());
    EXPECT_EQ(g.GetActiveCol(), 1);
    g.SetActiveCell(0, 0);
    Flush();
    edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), "abc");
    f.Key(Qt::Key_End, Qt::NoModifier, edit);
    EXPECT_EQ(g.GetActiveCol(), 2) << "End goes to the grid without ES_ style bit 0x8000";
    // Leaving the cell and coming back opens the editor afresh after End has moved away.
    g.SetActiveCell(1, 0);
    g.SetActiveCell(0, 0);
    Flush();
    edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(edit, nullptr);
    // With the caret at 1, the first Left still has a character to cross. The second finds the
    // caret at the start and falls to the grid, which has no column further left.
    edit->setCursorPosition(1);
    f.Key(Qt::Key_Left, Qt::NoModifier, edit);
    EXPECT_EQ(g.GetActiveCol(), 0) << "the caret moves inside the text";
    f.Key(Qt::Key_Left, Qt::NoModifier, edit);
    EXPECT_EQ(g.GetActiveCol(), 0) << "the first column has nothing to its left";
    g.SetActiveCell(1, 0);
    Flush();
    f.Key(Qt::Key_Left, Qt::NoModifier, QApplication::focusWidget());
    EXPECT_EQ(g.GetActiveCol(), 0) << "an empty editor passes Left on";
}

// The commands are sent to the grid window, which passes them to the open editor. Paste replaces
// all the text because the editor opened with everything selected.
TEST(GridEditing, CopyAndPasteGoThroughTheRealClipboard)
{
    GridFixture f(2, 3, 0, CSize(500, 230), 60, 1);
    CShapeGridCtrl& g = f.grid;
    g.SetCellText(1, 0, "pump 7");
    g.SetActiveCell(0, 1);
    Flush();
    EXPECT_TRUE(g.IsEditCommandEnabled(ID_EDIT_COPY)) << "the editor selects all its text";
    g.SendMessage(WM_COMMAND, ID_EDIT_COPY, 0);
    EXPECT_EQ(GetClipboardText(), "pump 7");
    SetClipboardText("12");
    g.SendMessage(WM_COMMAND, ID_EDIT_PASTE, 0);
    // Moving to another cell commits the pasted text, so it can be read from the cell afterwards.
    g.SetActiveCell(0, 2);
    EXPECT_EQ(g.GetCellText(0, 1).strText, "12");
    g.SetColumnEditor(1, 0, WS_CHILD, 0);
    g.SetActiveCell(1, 0);
    // A marker text: if the copy did anything without an editor, this would be overwritten.
    SetClipboardText("kept");
    EXPECT_FALSE(g.IsEditCommandEnabled(ID_EDIT_COPY)) << "a read-only column has no editor";
    g.SendMessage(WM_COMMAND, ID_EDIT_COPY, 0);
    EXPECT_EQ(GetClipboardText(), "kept");
}

// The editor's own keys (Control held: the grid leaves them to the editor) and the four commands
// sent to the grid window, with what each leaves in the cell's editor and on the clipboard.
TEST(GridEditing, ClipboardKeysAndCommandsReachTheEditor)
{
    enum class By { Key, Command };
    struct Case {
        By by;
        Qt::Key key;
        UINT command;
        const char* clipboardBefore;
        const char* editAfter;
        const char* clipboardAfter;
    } cases[] = {
        {By::Key, Qt::Key_C, 0, "old", "pump 7", "pump 7"},
        {By::Key, Qt::Key_X, 0, "old", "", "pump 7"},
        {By::Key, Qt::Key_V, 0, "12", "12", "12"},
        {By::Key, Qt::Key_Z, 0, "12", "pump 7", "12"},  // after a paste: the paste is taken back
        {By::Command, Qt::Key_unknown, ID_EDIT_COPY, "old", "pump 7", "pump 7"},
        {By::Command, Qt::Key_unknown, ID_EDIT_CUT, "old", "", "pump 7"},
        {By::Command, Qt::Key_unknown, ID_EDIT_PASTE, "12", "12", "12"},
        {By::Command, Qt::Key_unknown, ID_EDIT_UNDO, "12", "pump 7", "12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.by == By::Key ? "Ctrl+key " : "command ") << int(c.key) << " " << c.command);
        GridFixture f(2, 3, 0, CSize(500, 230), 60, 1);
        CShapeGridCtrl& g = f.grid;
        g.SetCellText(1, 0, "pump 7");
        QTest::mouseClick(f.W(), Qt::LeftButton, {}, f.CellPoint(0, 1));
        Flush();
        auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(edit, nullptr);
        ASSERT_EQ(edit->text(), "pump 7");
        // Cut, copy and paste act on the selection, so the whole text is selected to make the
        // results comparable.
        edit->selectAll();
        SetClipboardText(c.clipboardBefore);
        const bool undo = c.key == Qt::Key_Z || c.command == ID_EDIT_UNDO;
        // Undo needs a change to take back, so these two cases paste first. That is why their
        // clipboard still holds 12 at the end while the text is pump 7 again.
        if (undo) {
            f.Key(Qt::Key_V, Qt::ControlModifier, edit);
            ASSERT_EQ(edit->text(), "12");
        }
        // Stands in for a menu item. It starts disabled, so a handler that does not call Enable
        // fails the check below.
        struct Update : CCmdUI {
            void Enable(BOOL on) override { enabled = on; }
            BOOL enabled = FALSE;
        } ui;
        ui.m_nID = c.command;
        if (c.by == By::Key) {
            f.Key(c.key, Qt::ControlModifier, edit);
        } else {
            // The update goes through the same routing as the command, and is asked for first,
            // while the selection that decides the answer still exists.
            EXPECT_TRUE(g.OnCmdMsg(c.command, CN_UPDATE_COMMAND_UI, &ui, nullptr));
            EXPECT_TRUE(ui.enabled) << "the update enables it";
            g.SendMessage(WM_COMMAND, c.command, 0);
            Flush();
        }
        EXPECT_EQ(edit->text().toStdString(), c.editAfter);
        EXPECT_EQ(GetClipboardText(), c.clipboardAfter);
        EXPECT_EQ(g.GetActiveRow(), 1) << "the keys do not move the current cell";
        // Commits the edit and moves down a row, so the check of the active row has to come before
        // it.
        f.Key(Qt::Key_Return, Qt::NoModifier, edit);
        EXPECT_EQ(g.GetCellText(0, 1).strText, c.editAfter) << "and the edit reaches the cell";
    }
}

// Creates the editors directly on a grid, without opening a cell, to check their geometry and how
// a stored value maps to their state.
TEST(GridEditors, PlacementAndCheckStates)
{
    GridFixture f(1, 1);
    // The numbers fit a content area that starts 2 pixels in and is 3 narrower than the cell. For
    // 40 that is 37 wide, with a 13-pixel box centred at 2 + 12 = 14. For 10 just 7 pixels remain,
    // so the box shrinks to them. A push button fills the area.
    const struct {
        DWORD type;
        int cx;
        int x, width;
    } boxes[] = {{BS_AUTOCHECKBOX, 40, 14, 13}, {BS_AUTOCHECKBOX, 10, 2, 7}, {BS_PUSHBUTTON, 40, 2, 37}};
    for (const auto& b : boxes) {
        CGridInPlaceCheck check;
        ASSERT_TRUE(check.CreateEditor(WS_CHILD | b.type, &f.grid, 5));
        check.MoveEditor(100, 50, b.cx, 22);
        CRect rc;
        check.GetWindowRect(&rc);
        // The rectangle arrives in screen coordinates, while MoveEditor was given the grid's
        // client coordinates.
        f.grid.ScreenToClient(&rc);
        EXPECT_EQ(rc.left, 100 + b.x) << b.type << " " << b.cx;
        EXPECT_EQ(rc.Width(), b.width) << b.type << " " << b.cx;
        check.DestroyEditor();
    }
    // The same stored value, 2, gives the third state where the button has one and falls back to
    // unchecked where it has not.
    const struct {
        DWORD type;
        int check;
    } states[] = {{BS_AUTOCHECKBOX, BST_UNCHECKED}, {BS_AUTO3STATE, BST_INDETERMINATE}};
    for (const auto& s : states) {
        CGridInPlaceCheck check;
        check.CreateEditor(WS_CHILD | s.type, &f.grid, 6);
        check.SetEditorText(CGridCellText{"", 2});
        EXPECT_EQ(check.GetCheck(), s.check);
        // Filling the editor from the cell does not count as a change by the user; otherwise
        // opening a cell would already be an edit.
        EXPECT_FALSE(check.IsEditorModified());
        check.DestroyEditor();
    }

    CQZXComboBoxCtrl combo;
    ASSERT_TRUE(combo.CreateEditor(WS_CHILD | WS_VSCROLL | CBS_DROPDOWN, &f.grid, 7));
    combo.MoveEditor(10, 10, 120, 21);
    EXPECT_EQ(combo.GetItemHeight(-1), 14);
    CRect dropped;
    combo.GetDroppedControlRect(&dropped);
    EXPECT_EQ(dropped.Height(), 147);
    ASSERT_NE(combo.GetComboEdit(), nullptr) << "the edit part is subclassed";
    // These characters have the same codes, 0x21 and 0x28, as the virtual keys Page Up and Down.
    // Taking a character for a key would move through the list instead of typing.
    QTest::keyClicks(combo.GetComboEdit()->GetWidget(), "!(");
    CString text;
    combo.GetWindowText(text);
    EXPECT_EQ(text, "!(");
    EXPECT_TRUE(combo.IsEditorModified());
    combo.DestroyEditor();

    CQZXComboBoxCtrl list;
    ASSERT_TRUE(list.CreateEditor(WS_CHILD | CBS_DROPDOWNLIST, &f.grid, 8));
    list.AddString("open");
    list.SetCurSel(0);
    SetClipboardText("x");
    list.Copy();
    EXPECT_EQ(GetClipboardText(), "open") << "a list without an edit part copies its text";
    list.DestroyEditor();
}

// Starts without InitRowCol, so the cells are numbers. SetCellValue takes row then column, but the
// table's GetData takes column then row.
TEST(GridCells, NumbersTextsAndTheirLimits)
{
    GridFixture f(3, 0, 0, CSize(500, 230), 60, 0, FALSE);
    CShapeGridCtrl& g = f.grid;
    for (int i = 0; i < 3; ++i) {
        // The second argument fills column 0 of the new row; the other columns are set separately.
        g.InsertDataRow(g.GetRowCount(), 5.0 + i);
        g.SetCellValue(i, 1, 10.0 + i);
        g.SetCellValue(i, 2, 2.5);
        EXPECT_EQ(g.GetActiveRow(), i) << "the appended row becomes current";
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(g.GetCellTable()->GetData(0, i), 5.0 + i);
        EXPECT_EQ(g.GetCellTable()->GetData(1, i), 10.0 + i);
    }
    // Numbers are shown with two decimals.
    EXPECT_EQ(g.GetCellText(2, 1).strText, "2.50");
    // Growing the count keeps the values; a column added later joins the table
    g.SetRowCount(5, TRUE);
    EXPECT_EQ(g.GetCellTable()->GetData(1, 2), 12.0);
    g.AddColumn(60, "C3", 0, 0, 0, 0, 0);
    g.SetCellValue(4, 3, 9.0);
    EXPECT_EQ(g.GetCellTable()->GetData(3, 4), 9.0);
    g.SetCellValue(7, 0, 1.0);  // beyond the rows: refused
    EXPECT_EQ(g.GetCellTable()->GetData(0, 7), 0.0);
    // Makes a row current that is about to be removed, to see where the current cell goes.
    g.SetActiveCell(0, 4);
    g.RemoveRows(3, 2);
    EXPECT_EQ(g.GetActiveRow(), 2) << "the row above the removed ones";
    EXPECT_EQ(g.GetRowCount(), 3);

    // Columns first, then rows. From here rows 0 and 1 hold text.
    EXPECT_TRUE(g.InitRowCol(3, 2));
    EXPECT_EQ(g.GetCellText(2, 1).strText, "") << "text mode from now on";
    EXPECT_TRUE(g.SetCellText(1, 5, "far"));
    // A column beyond the three is accepted, and that row's list grows to reach index 5. A row
    // beyond the two is refused instead.
    EXPECT_EQ(g.m_pRowTexts[1].size(), 6u);
    EXPECT_FALSE(g.SetCellText(2, 0, "none"));
    EXPECT_FALSE(g.InitRowCol(5000, 5000)) << "too many cells";
    EXPECT_FALSE(g.SetCellText(0, 100000, "wide")) << "too wide a row";
    // Read after the refused calls on purpose: a failed InitRowCol must leave the existing texts
    // in place.
    EXPECT_EQ(g.GetCellText(5, 1).strText, "far");
}

// A fill of many rows, one call per row as the history report makes it: the last row is current
// at once; the scroll bar takes every row and the grid shows the last row once the fill is over,
// also for a paint that comes before the event loop has run
TEST(GridCells, AFillOfManyRowsEndsOnItsLastRow)
{
    GridFixture f(3, 0, 0, CSize(500, 230), 60, 0, FALSE);
    CShapeGridCtrl& g = f.grid;
    constexpr int kRows = 500;
    for (int r = 0; r < kRows; ++r) {
        g.InsertDataRow(g.GetRowCount(), r);
        // An assertion, so that a wrong row ends the test at once instead of failing hundreds of
        // times.
        ASSERT_EQ(g.GetActiveRow(), r);
    }
    // There is deliberately no Flush before this paint: the grid has to catch up on layout and
    // scrolling by itself.
    QImage img(500, 230, QImage::Format_ARGB32);
    {
        CDC dc(&img);
        g.PaintRegion(&dc, CRect(0, 0, 500, 230));
    }
    CRect client;
    g.GetClientRect(&client);
    const int lastRow = g.m_nFixedRows + kRows - 1;
    // Together the two checks put the whole row in sight: its top is not under the header, and the
    // top of the next row is not below the client area.
    EXPECT_GE(g.GetRowTop(lastRow), g.m_nHeaderHeight) << "the last row is in sight";
    EXPECT_LE(g.GetRowTop(lastRow + 1), client.bottom) << "the last row is in sight";
    EXPECT_EQ(g.m_sizeTotal.cy, g.m_nHeaderHeight + kRows * g.m_nRowHeight - 1) << "laid out for every row";
    SCROLLINFO si{};
    si.fMask = SIF_RANGE | SIF_POS;
    g.GetScrollInfo(SB_VERT, &si);
    EXPECT_GT(si.nPos, 0);
    Flush();
    EXPECT_EQ(g.GetActiveRow(), kRows - 1) << "the settled grid keeps its current cell";
    EXPECT_EQ(g.GetCellText(0, kRows - 1).strText, "499.00");
}

// Paints into an image and samples single pixels. The current cell is (1, 2) and the range covers
// data columns 1 to 3 and rows 2 to 5, so the samples can separate current row, range and plain
// cells.
TEST(GridPainting, BandsSelectionControlsAndSortArrow)
{
    GridFixture f(5, 8, GRID_STYLE_RANGE_SELECT | GRID_STYLE_CURRENT_ROW, CSize(420, 230), 80, 0);
    CShapeGridCtrl& g = f.grid;
    g.m_arrColumns[2].nCtrlType = DFC_BUTTON;
    g.m_arrColumns[2].nCtrlState = DFCS_BUTTONCHECK;
    g.m_arrColumns[3].nCtrlType = DFC_SCROLL;
    g.m_arrColumns[3].nCtrlState = DFCS_SCROLLCOMBOBOX;
    for (int r = 0; r < 8; ++r) {
        g.SetCellText(r, 0, CString("pump ") + char('1' + r));
        g.SetCellText(r, 3, "open");
    }
    g.SetSortMarker(1, 0, 0);
    g.SetActiveCell(1, 2);
    // Takes layout indices, hence the added fixed counts, while SetActiveCell above takes data
    // indices.
    g.ExtendSelection(g.m_nFixedCols + 3, g.m_nFixedRows + 5);
    QImage img(420, 230, QImage::Format_ARGB32);
    // A colour the grid does not use, so any pixel left unpainted can be recognised.
    img.fill(Qt::magenta);
    {
        // The block ends the drawing context before the image is saved and read.
        CDC dc(&img);
        g.PaintRegion(&dc, CRect(0, 0, 420, 230));
    }
    ASSERT_TRUE(img.save(QString::fromStdString(OutputDir() + "/grid_render.png")));
    const int H = g.m_nHeaderHeight;
    EXPECT_EQ(Px(img, 50, 1), qRgb(255, 255, 255)) << "header gradient starts white";
    const QRgb low = Px(img, 50, H - 3);
    // The sample lies a little above the gradient's end, so the three channel differences may add
    // up to 6.
    EXPECT_LE(qAbs(qRed(low) - 241) + qAbs(qGreen(low) - 242) + qAbs(qBlue(low) - 244), 6) << "and ends in its last grey";
    EXPECT_EQ(Px(img, 5, g.GetRowTop(g.m_nFixedRows + 1) + 1), qRgb(255, 255, 255)) << "fixed column";
    const QPoint cur = f.CellPoint(1, 2);
    EXPECT_EQ(Px(img, g.GetColLeft(g.m_nCurCol, -1) + 1, cur.y()), Rgb(RGB(0, 100, 200))) << "focus frame";
    EXPECT_EQ(Px(img, g.GetColLeft(g.m_nCurCol, -1) + 5, cur.y()), Rgb(GetSysColor(COLOR_WINDOW))) << "current cell";
    // Column 4 is outside the range, so this highlight can come from the current-row style alone.
    // The 30 pixels to the right of the centre keep the sample off the text.
    const QPoint inRow = f.CellPoint(4, 2);
    EXPECT_EQ(Px(img, inRow.x() + 30, inRow.y()), Rgb(GetSysColor(COLOR_HIGHLIGHT))) << "the current row";
    // The reverse case: inside the range but not in the current row.
    const QPoint sel = f.CellPoint(1, 4);
    EXPECT_EQ(Px(img, sel.x() + 30, sel.y()), Rgb(GetSysColor(COLOR_HIGHLIGHT))) << "range selection";
    const QPoint plain = f.CellPoint(4, 7);
    EXPECT_EQ(Px(img, plain.x() + 30, plain.y()), Rgb(GetSysColor(COLOR_WINDOW)));
    int dark = 0;
    const QPoint box = f.CellPoint(2, 0);
    for (int x = box.x() - 7; x <= box.x() + 7; ++x)
        dark += qGray(Px(img, x, box.y() - 6)) < 140;
    EXPECT_GT(dark, 8) << "the check box frame";
    EXPECT_NE(Px(img, 419, 229), qRgb(255, 0, 255)) << "nothing is left unpainted";
}

// Paints the same cell twice for each kind: first while another cell is current, to sample the
// picture itself, then as the current cell, to see where its focus frame starts.
TEST(GridPainting, CellPicturesOfEachKind)
{
    const QRgb white = Rgb(GetSysColor(COLOR_WINDOW)), red = qRgb(220, 0, 0), blue = qRgb(0, 0, 200);
    struct Case {
        int type;
        bool giveIcon;
        QRgb inside;    // a pixel well inside the picture
        bool textMoves; // the cell's content starts right of the picture
    } cases[] = {
        {1, true, 0, true},       // the shape grid's 7 x 7 bitmap: dark pixels somewhere in it
        {2, true, red, true},     // the icon, drawn at the column's image size
        {2, false, white, true},  // a bitmap handed over as an icon draws nothing
        {4, true, blue, true},    // image 1 of the list, not image 0
        {3, true, white, true},   // no such kind: nothing drawn, the room kept
        {0, true, white, false},  // no picture, no room
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.type << (c.giveIcon ? "" : ", bitmap as icon"));
        GridFixtureOf<PictureGrid> f(2, 3, 0, CSize(300, 120), 80, 0);
        PictureGrid& g = f.grid;
        g.giveIcon = c.giveIcon;
        g.SetColumnImage(1, 8, 8, c.type);
        // Moves the current cell away, so its frame and colours do not reach the sampled cell in
        // row 0.
        g.SetActiveCell(0, 2);
        QImage img(300, 120, QImage::Format_ARGB32);
        img.fill(Qt::magenta);
        {
            CDC dc(&img);
            g.PaintRegion(&dc, CRect(0, 0, 300, 120));
        }
        if (c.type == 4) {
            ASSERT_TRUE(img.save(QString::fromStdString(OutputDir() + "/grid_pictures.png")));
        }
        const int col = g.m_nFixedCols + 1, row = g.m_nFixedRows;
        // left is where the 8-pixel picture begins, so left + 4 is near its middle and left + 14
        // is clear of it.
        const int left = g.GetColLeft(col, -1) + 2, mid = g.GetRowTop(row) + g.m_nRowHeight / 2;
        // The position of single dots in this bitmap is not fixed here, so dark pixels are counted
        // over its area instead of sampling one.
        if (c.type == 1) {
            int dark = 0;
            for (int y = mid - 4; y <= mid + 4; ++y)
                for (int x = left; x < left + 8; ++x)
                    dark += qGray(Px(img, x, y)) < 128;
            EXPECT_GT(dark, 4) << "the cell picture";
        } else {
            EXPECT_EQ(Px(img, left + 4, mid), c.inside);
        }
        EXPECT_EQ(Px(img, left + 14, mid), white) << "right of the picture";
        // Room for the picture: the current cell's focus frame starts right of it
        g.SetActiveCell(1, 0);
        img.fill(Qt::magenta);
        {
            CDC dc(&img);
            g.PaintRegion(&dc, CRect(0, 0, 300, 120));
        }
        const QRgb focus = Rgb(RGB(0, 100, 200));
        // Without a picture the frame lies 1 pixel inside the column, which is left - 1. An
        // 8-pixel picture pushes it 10 to the right, so the frame colour appears at this point
        // just when room was kept.
        EXPECT_EQ(Px(img, left - 1 + 10, mid) == focus, c.textMoves) << "focus frame beside the picture";
    }
}

// The canvas needs its window and model before the shape is inserted, because the insertion is
// what brings the grid control into being.
TEST(GridShape, ColumnsFromTheTextLinesAndTheScreenFile)
{
    CWnd parent;
    parent.CreateEx(0, nullptr, "canvas", WS_OVERLAPPEDWINDOW, CRect(0, 0, 600, 400), nullptr, 0);
    parent.ShowWindow(SW_SHOWNORMAL);
    CQZDataModel model;
    CQZPCanvasCore canvas;
    canvas.SetCanvasWnd(&parent);
    canvas.SetCurrentModel(&model);
    auto* s = new CExtGridWndShape;
    s->Create(QZPRect(10, 10, 510, 310), "");
    EXPECT_EQ(s->GetType(), 626);
    // The blank line makes no column and the spaces around B are trimmed, so four line breaks'
    // worth of text gives two columns.
    s->PutPropStringValue(P_ID_TEXT_LINES, "A\r\n\r\n B \r\n");
    model.InsertShape(s);
    CShapeGridCtrl* g = s->GetGridCtrl();
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->GetColumnCount(-1), 2);
    EXPECT_EQ(g->GetHeaderText(0, 0).strText, "A");
    EXPECT_EQ(g->GetHeaderText(1, 0).strText, "B");
    EXPECT_EQ(g->GetColumnWidth(1, -1), 180);
    EXPECT_EQ(g->GetCellEditor(0, 0), nullptr) << "read-only columns";
    g->InitRowCol(3, 4);
    g->SetRowCount(4, TRUE);
    g->UpdateLayout();
    // Changing the property on a live grid rebuilds its columns in place; the pointer g stays in
    // use and the four rows are kept.
    s->PutPropStringValue(P_ID_TEXT_LINES, "A\r\nB\r\nC");
    EXPECT_EQ(g->GetColumnCount(-1), 3);
    EXPECT_EQ(g->GetRowCount(), 4) << "rows stay";
    EXPECT_EQ(g->m_nTotalWidth, g->m_nFixedColWidth + 3 * 180) << "the layout follows the rebuild";
    // 50 pixels into the third column, which did not exist before the rebuild. A layout still made
    // for two columns would not find a cell there.
    QTest::mouseClick(g->GetWidget(), Qt::LeftButton, {}, QPoint(g->m_nFixedColWidth + 2 * 180 + 50, 40));
    Flush();
    EXPECT_EQ(g->GetActiveCol(), 2) << "the new column takes clicks";
    const QImage img = parent.GetWidget()->grab().toImage();
    ASSERT_TRUE(img.save(QString::fromStdString(OutputDir() + "/grid_shape.png")));

    const std::vector<BYTE> bytes = kvtest::SaveModel(model);
    // The canvas lets go of the model before the parent window it draws on is destroyed.
    canvas.SetCurrentModel(nullptr);
    CQZDataModel loaded;
    loaded.SetDesignMode(TRUE);
    kvtest::LoadModel(loaded, bytes);
    // Saving, loading and saving again must give the same bytes, so a field that is written but
    // not read back, or the reverse, shows up here.
    EXPECT_EQ(kvtest::SaveModel(loaded), bytes) << "byte-identical";
    parent.DestroyWindow();
    Flush();
}
