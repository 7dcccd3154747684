/*
 * Maps one set of script entries onto two grid classes whose operations differ in name, argument
 * order and ability. An entry for both kinds goes through Both, which looks the bound shape up at
 * call time, picks the function for its kind and lets Call convert the script's arguments; an
 * entry for one kind uses GridOf or NewGridOf as its lookup. RowsFit is asked before rows are
 * inserted into the player's grid or its row count is set. ExecuteSql fills the new grid from the
 * shared database connection, holding its lock from the query to the last row read.
 */
#include "scripthost/HMIShapeGridHost.h"

#include "app/Quillmark.h"
#include "database/ODBCAccess.h"
#include "korvane/QZPNewGridShape.h"
#include "platform/automation/ProgIdRegistry.h"
#include "platform/gdiplus/CDC.h"
#include "scripthost/HostEntries.h"
#include "shapes/controls/ExtGridWndShape.h"
#include "shapes/controls/grid/QZExtGridCtrl.h"

#include <QImage>

#include <type_traits>
#include <utility>

REGISTER_SHAPE_HOST(CHMIShapeGridHost, "Probex.HMIShapeGridHost", "{003575D6-406A-43E5-8695-AD9687584798}",
                    "{8BF1DFFB-A289-43F1-ADB8-A91752DE4ABF}")

namespace {

using automation::Variant;
using G = CShapeGridCtrl;
using N = CQZPNewGridShape;
using Rows = hostentries::Table<CHMIShapeHostBase>;

// The window of the bound player's grid, while it exists
G* GridOf(const CHMIShapeHostBase& host)
{
    // Null has two causes here: the bound shape is gone or of another kind, or it is a player's
    // grid whose window does not exist yet.
    auto* shape = CHMIShapeHostBase::ShapeAs<CExtGridWndShape>(host);
    return shape ? shape->GetGridCtrl() : nullptr;
}

// The bound new grid, while a canvas shows it
N* NewGridOf(const CHMIShapeHostBase& host)
{
    auto* shape = CHMIShapeHostBase::ShapeAs<N>(host);
    return shape && shape->GetParentWnd() ? shape : nullptr;
}

template <class S, class R, class... P, std::size_t... I>
Variant Call(S& s, R (*fn)(S&, P...), VARTYPE result, const Variant* a, std::index_sequence<I...>)
{
    // A void result cannot be passed on to Result, so functions without one are called here and
    // answer an empty Variant; if constexpr keeps the other branch from being compiled for them.
    if constexpr (std::is_void_v<R>) {
        fn(s, dispatchtable::detail::Arg<P>(a[I])...);
        return Variant();
    } else {
        return dispatchtable::detail::Result(fn(s, dispatchtable::detail::Arg<P>(a[I])...), result);
    }
}

// An entry that serves both kinds, with the same arguments: the bound shape is looked up once
// and its kind decides
template <class R, class... P>
Rows::Call Both(VARTYPE result, R (*grid)(G&, P...), R (*newGrid)(N&, P...))
{
    // R and P are deduced from both functions, so the two must agree in return type and
    // parameters. That is why counts are cast to LONG and some new-grid functions declare
    // parameters they do not use, and why the lambdas carry a plus sign: it turns them into the
    // function pointers that deduction needs. The pointers are captured by value, as the entry
    // outlives this call.
    return [grid, newGrid, result](CHMIShapeHostBase& h, const Variant* a) {
        CQZDrawShape* shape = h.GetShape();
        if (auto* p = dynamic_cast<CExtGridWndShape*>(shape)) {
            if (G* g = p->GetGridCtrl())
                return Call(*g, grid, result, a, std::index_sequence_for<P...>{});
        } else if (auto* n = dynamic_cast<N*>(shape); n && n->GetParentWnd()) {
            return Call(*n, newGrid, result, a, std::index_sequence_for<P...>{});
        }
        return hostentries::Empty(result);
    };
}

// The player's grid keeps a number per cell: a row count whose table would pass the text
// buffer's bound is refused, so a script cannot exhaust the player's memory
bool RowsFit(G& g, long long rows)
{
    // A grid without columns counts as one column wide, so its rows are limited too. The product
    // is taken in 64 bits: 100 columns by 50,000,000 rows is 5,000,000,000 cells, more than a
    // 32-bit integer holds.
    const long long cols = std::max(1, g.GetColumnCount(-1));
    if (rows >= 0 && cols * rows <= G::kMaxTextCells)
        return true;
    qWarning("grid: %lld rows refused (at most %lld cells)", rows, G::kMaxTextCells);
    return false;
}

void AddPlayerColumn(G& g, LONG width, const CString& caption)
{
    // AddColumn answers the new column's index, which the editor setting needs. InsertGridCol
    // repeats these constants, so a change here belongs there too if added and inserted columns
    // are to stay alike.
    const int col = g.AddColumn(int(width), caption, 2052, 32804, 0, 0, 0);
    g.SetColumnEditor(col, 0, 0x40000080, 0);
}

// A caption's width in a screen device context's own font
int CaptionWidth(const CString& caption)
{
    // The text is measured and not drawn, so one pixel is enough. The image is declared before the
    // device context because it must outlive the context that points at it.
    QImage screen(1, 1, QImage::Format_ARGB32);
    CDC dc(&screen);
    return dc.GetTextExtent(caption).cx;
}

// The query's columns, in its order, become the grid's: a grid that has these columns already
// keeps them and its rows, a grid with others is emptied first. Each result row with a value
// adds one row, its value i in column i (a NULL an empty cell). A query that fails or finds
// nothing changes nothing.
void ExecuteSql(N& grid, const CString& sql)
{
    CQuillmarkApp* app = GetQuillmarkApp();
    if (!app || !app->m_database.IsConnected())
        return;
    CODBCDatabase& db = app->m_database;
    auto lock = db.Lock(); // the rows stay this query's while they are read
    if (db.ExecuteQuery(sql.GetString()) <= 0)
        return;
    const std::vector<CString> names = db.GetColumnNames();
    // The count is compared first, then the captions in order. A grid with ID, Name and a query
    // giving Name, ID differ, so that grid is emptied and rebuilt; running an unchanged query with
    // 10 filled rows twice on an empty grid leaves 20 rows, as the second run appends.
    bool same = grid.GetTotalColumns() == int(names.size());
    for (int c = 0; same && c < grid.GetTotalColumns(); ++c)
        same = grid.GetColumn(c)->strCaption == names[size_t(c)];
    if (!same) {
        grid.DeleteAllRows();
        grid.DeleteAllColumns();
        for (const CString& name : names)
            grid.AddColumn(2, name, CaptionWidth(name) + 30, -1);
    }
    std::vector<CString> texts(names.size());
    for (int r = 0; r < db.GetRowCount(); ++r) {
        const CODBCRow* row = db.GetRow(r);
        // It is the text that counts: a row of NULLs and empty strings is skipped like one of
        // NULLs alone.
        bool any = false;
        for (size_t c = 0; c < names.size(); ++c) {
            // The buffers are reused from row to row, so without this a value that is not found
            // would keep the previous row's text.
            texts[c].Empty();
            if (const CDBVariant* v = row->Lookup(names[c]))
                CODBCDatabase::DBVariantToString(*v, texts[c]);
            any = any || !texts[c].IsEmpty();
        }
        if (!any)
            continue;
        // A refused row ends the fill; the rows added before it stay.
        if (!grid.AddRow())
            return;
        // The row was added at the end, so its index is the new count less one: 0 in a grid that
        // was empty.
        const int at = grid.GetTotalRows() - 1;
        for (size_t c = 0; c < names.size(); ++c)
            grid.SetItemText(at, int(c), texts[c]);
    }
}

} // namespace

const CHMIShapeHostBase::Levels& CHMIShapeGridHost::StaticChain()
{
    static const Map own = [] {
        Rows t;
        t.Append(CommonEntries());
        t.Method("AddGridCol", VT_EMPTY, {VT_I4, VT_BSTR},
                 Both(VT_EMPTY, +[](G& g, LONG width, CString caption) { AddPlayerColumn(g, width, caption); },
                      +[](N& n, LONG width, CString caption) { n.AddColumn(2, caption, int(width), -1); }))
            .Method("InsertGridCol", VT_EMPTY, {VT_I4, VT_I4, VT_BSTR},
                    Both(VT_EMPTY,
                         +[](G& g, LONG index, LONG width, CString caption) {
                             const int col = g.InsertColumn(int(index), int(width), caption, 2052, 32804, 0, 0, 0);
                             g.SetColumnEditor(col, 0, 0x40000080, 0);
                         },
                         // The new grid appends its columns
                         +[](N& n, LONG, LONG width, CString caption) { n.AddColumn(2, caption, int(width), -1); }))
            .Method("RemoveAllGridCol", VT_EMPTY, {},
                    Both(VT_EMPTY, +[](G& g) { g.DeleteAllColumns(); }, +[](N& n) { n.DeleteAllColumns(); }))
            // On the new grid the three row entries keep the rows there: inserting and removing
            // where the script asks, a count that takes rows from or adds them at the end
            .Method("InsertGridRows", VT_EMPTY, {VT_I4, VT_I4},
                    Both(VT_EMPTY,
                         +[](G& g, LONG index, LONG count) {
                             // The sum is formed in 64 bits before the check: 10 rows and a count
                             // of 2,147,483,647 make 2,147,483,657, which a 32-bit sum could not
                             // hold.
                             if (RowsFit(g, (long long)g.GetRowCount() + count))
                                 g.InsertRows(int(index), int(count));
                         },
                         +[](N& n, LONG index, LONG count) { n.InsertRows(int(index), int(count)); }))
            .Method("RemoveGridRows", VT_EMPTY, {VT_I4, VT_I4},
                    Both(VT_EMPTY, +[](G& g, LONG index, LONG count) { g.RemoveRows(int(index), int(count)); },
                         +[](N& n, LONG index, LONG count) { n.RemoveRows(int(index), int(count)); }))
            .Method("GetActiveGridCol", VT_I4, {}, &GridOf, +[](G& g) { return LONG(g.GetActiveCol()); })
            .Method("GetActiveGridRow", VT_I4, {},
                    Both(VT_I4, +[](G& g) { return LONG(g.GetActiveRow()); }, +[](N& n) { return LONG(n.GetCurSelectRow()); }))
            .Method("SetActiveGridCol", VT_EMPTY, {VT_I4}, &GridOf, +[](G& g, LONG col) { g.SetActiveCol(int(col)); })
            .Method("SetActiveGridRow", VT_EMPTY, {VT_I4},
                    Both(VT_EMPTY, +[](G& g, LONG row) { g.SetActiveRow(int(row)); },
                         +[](N& n, LONG row) { n.SelectRow(int(row)); }))
            .Method("SetGridRowCount", VT_EMPTY, {VT_I4},
                    Both(VT_EMPTY,
                         +[](G& g, LONG count) {
                             // The count is the whole table here and not an addition, so it is
                             // checked as it stands; a negative one is refused.
                             if (RowsFit(g, count))
                                 g.SetRowCount(int(count), TRUE);
                         },
                         +[](N& n, LONG count) { n.SetRowCount(int(count)); }))
            .Method("SetFrozenColCount", VT_EMPTY, {VT_I4}, &GridOf, +[](G& g, LONG n) { g.SetFrozenColCount(int(n), TRUE); })
            .Method("SetGridHeadColWidth", VT_EMPTY, {VT_I4, VT_I4, VT_I4}, &GridOf,
                    +[](G& g, LONG col, LONG row, LONG width) { g.SetColumnWidth(int(col), int(row), int(width)); })
            // The player's grid takes the column first, the new grid the row
            .Method("SetGridCellText", VT_EMPTY, {VT_I4, VT_I4, VT_BSTR},
                    Both(VT_EMPTY, +[](G& g, LONG first, LONG second, CString text) { g.SetCellText(int(second), int(first), text); },
                         +[](N& n, LONG first, LONG second, CString text) { n.SetItemText(int(first), int(second), text); }))
            .Method("GetGridCellText", VT_BSTR, {VT_I4, VT_I4},
                    Both(VT_BSTR, +[](G& g, LONG row, LONG col) { return g.GetCellText(int(col), int(row)).strText; },
                         +[](N& n, LONG row, LONG col) { return n.GetItemText(int(row), int(col)); }))
            .Method("InitGridRowCol", VT_EMPTY, {VT_I4, VT_I4}, &GridOf,
                    +[](G& g, LONG cols, LONG rows) { g.InitRowCol(int(cols), int(rows)); })
            .Method("SetGridCellValue", VT_EMPTY, {VT_I4, VT_I4, VT_R8},
                    Both(VT_EMPTY, +[](G& g, LONG col, LONG row, double v) { g.SetCellValue(int(row), int(col), v); },
                         +[](N& n, LONG col, LONG row, double v) {
                             CString text;
                             // The new grid gets the value as text, rounded to two decimals:
                             // 3.14159 becomes 3.14 and 2 becomes 2.00.
                             text.Format("%.2f", v);
                             n.SetItemText(int(row), int(col), text);
                         }))
            .Method("AddNewGridColumn", VT_EMPTY, {VT_I2, VT_BSTR, VT_I2},
                    Both(VT_EMPTY, +[](G& g, short, CString caption, short width) { AddPlayerColumn(g, width, caption); },
                         +[](N& n, short kind, CString caption, short width) { n.AddColumn(kind, caption, width, -1); }))
            .Method("SetNewGridScrollBar", VT_EMPTY, {VT_BOOL, VT_BOOL}, &NewGridOf,
                    +[](N& n, LONG right, LONG bottom) {
                        // Automation's true is -1 and the flag arrives as a LONG, so the test
                        // against 0 turns it into a plain 1 before the grid sees it.
                        n.SetSBAtRightmost(BOOL(right != 0));
                        n.SetSBAtBottommost(BOOL(bottom != 0));
                    })
            .Method("ShowNewGridTitleBar", VT_EMPTY, {VT_BOOL}, &NewGridOf,
                    +[](N& n, LONG show) { n.SetShowTitleBar(BOOL(show != 0)); })
            .Method("ShowNewGridLeftColumn", VT_EMPTY, {VT_BOOL}, &NewGridOf,
                    +[](N& n, LONG show) { n.SetLeftColumnShow(BOOL(show != 0)); })
            // 32 bits: a grid of 70000 rows has 70000, not the 4464 a 16-bit count would give
            .Method("GetNewGridTotalRows", VT_I4, {},
                    Both(VT_I4, +[](G& g) { return LONG(g.GetRowCount()); }, +[](N& n) { return LONG(n.GetTotalRows()); }))
            .Method("GetNewGridTotalColumn", VT_I2, {},
                    Both(VT_I2, +[](G& g) { return LONG(g.GetColumnCount(-1)); },
                         +[](N& n) { return LONG(n.GetTotalColumns()); }))
            .Method("GetNewGridRowText", VT_BSTR, {}, &NewGridOf, +[](N& n) { return n.GetRowText(n.GetCurSelectRow()); })
            .Method("GetNewGridRowText2", VT_BSTR, {VT_I2}, &NewGridOf, +[](N& n, short row) { return n.GetRowText(row); })
            .Method("AddNewGridRows", VT_EMPTY, {VT_BSTR}, &NewGridOf, +[](N& n, CString text) { n.AddRows(text); })
            .Method("NewGridExecuteSql", VT_EMPTY, {VT_BSTR}, &NewGridOf, +[](N& n, CString sql) { ExecuteSql(n, sql); })
            .Method("GridInvalidateCell", VT_EMPTY, {VT_I2, VT_I2},
                    Both(VT_EMPTY, +[](G& g, short col, short row) { g.InvalidateCell(col, row); },
                         +[](N& n, short, short) { n.UpdateControl(); }))
            .Method("GridInvalidateRow", VT_EMPTY, {VT_I2},
                    Both(VT_EMPTY, +[](G& g, short row) { g.InvalidateRow(row); }, +[](N& n, short) { n.UpdateControl(); }))
            .Method("GridUpdateAll", VT_EMPTY, {},
                    Both(VT_EMPTY, +[](G& g) { g.Invalidate(TRUE); }, +[](N& n) { n.UpdateControl(); }));
        return t.Take();
    }();
    static const Levels levels = BoundChain(own);
    return levels;
}
