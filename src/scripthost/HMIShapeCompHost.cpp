/*
 * Gives scripts the entries of a composite shape: tests, switches, child handling, searches, group
 * styles and charts. Child and group entries are small functions that run on the bound composite
 * and keep nothing in the host, so their maps can be shared with the factory-only composite host.
 * Chart entries are methods of the host, because a script builds a table over several calls:
 * DefineChartData creates it, the data and text setters fill it, and UpdateChartData pushes it
 * into the chart and drops it. ExcuteSQLWithChart bypasses that table and fills one of its own
 * from a query.
 */
#include "scripthost/HMIShapeCompHost.h"

#include "database/ODBCAccess.h"
#include "database/QZPODBCDataSource.h"
#include "korvane/QZCompositeShape.h"
#include "korvane/QZDataModel.h"
#include "korvane/QZPChartData.h"
#include "korvane/QZPChartShape.h"
#include "platform/automation/HandleRegistry.h"
#include "platform/automation/ProgIdRegistry.h"
#include "platform/win/Cursor.h"
#include "platform/sys/Paths.h"
#include "script/DispatchTable.h"
#include "script/HMIScriptMethodHost.h"
#include "script/ScriptPaths.h"
#include "script/ScriptViewLink.h"
#include "scripthost/HostEntries.h"

#include <QtGlobal>

#include <climits>
#include <cstdlib>

REGISTER_SHAPE_HOST(CHMIShapeCompHost, "Probex.HMIShapeCompHost", "{D47594D4-D044-41ED-B953-6B5A20E156D3}",
                    "{3C72B1FB-F9A8-4D76-9FB9-3B74965E9FB5}")

using automation::Variant;
using hostentries::Empty;
using hostentries::WithHandle;

// Constructor and destructor are defined here and not in the header, since the unique_ptr member
// needs the full CQZPChartData type to delete its table and the header only declares that class.
CHMIShapeCompHost::CHMIShapeCompHost() = default;
CHMIShapeCompHost::~CHMIShapeCompHost() = default;

namespace {

using H = CHMIShapeHostBase;
using C = CQZCompositeShape;

// An unowned shape by its handle (a clone or a cached shape), never the bound composite
CQZDrawShape* ResolveUnowned(const CHMIShapeHostBase& h, LONG handle)
{
    // With no bound shape, or with handle 0, nothing is looked up and the answer is null.
    CQZDrawShape* bound = h.GetShape();
    // Scripts pass handles as signed 32-bit numbers while the registry takes unsigned ones; the
    // cast keeps the bits, so -1 is looked up as 4294967295. The registry is also told the kind of
    // handle expected.
    auto* s = handle && bound ? automation::HandleRegistry::Global().ResolveAs<CQZDrawShape>(
                                    static_cast<std::uint32_t>(handle), QM_HANDLE_SHAPE)
                              : nullptr;
    // Owned by no model and no composite: it cannot be the bound composite or one above it,
    // which live on the screen. A port belongs to its shape, wherever that is.
    return s && s != bound && !s->GetModel() && !s->GetParentComp() && !s->IsKindOf(RUNTIME_CLASS(CQZPortShape))
               ? s
               : nullptr;
}

// Shortens the entries below that answer with a shape: a script gets a number it can pass back to
// other entries, never a pointer.
LONG Handle(const CQZDrawShape* s) { return H::ShapeHandle(s); }

// A child leaves the screen before it dies with its handles, as a removed top-level shape does
void ForgetChild(C& c, CQZDrawShape* child)
{
    // Goes through the child and the shapes beneath it, so that a removed group takes its whole
    // content off the screen. A composite without a model is on no screen, and there is nothing to
    // detach. Callers must run this before the removal, while the child and its subtree still
    // exist.
    if (CQZDataModel* model = c.GetModel())
        QZForEachShapeDeep({child}, [model](CQZDrawShape* s) { model->OnShapeDetached(s); });
}

} // namespace

// Built once, on first use, and handed out by reference to both composite hosts. The order of the
// 28 entries counts: the first is at position 105 and the last at 132, so an entry inserted in the
// middle shifts those after it, here and in the group and chart tables.
const CHMIShapeHostBase::Map& CHMIShapeCompHost::ChildEntries()
{
    static const Map map = [] {
        hostentries::Table<H> t;
        // Turns the host into its composite for each call. The functions below take a reference,
        // so they can only run when there is a composite and need no null test of their own.
        const auto comp = &H::AsCompositeShape;
        // The BOOL argument is accepted but has no effect on the load.
        t.Method("LoadFromFile", VT_BOOL, {VT_BSTR, VT_BOOL}, comp,
                 +[](C& c, CString path, BOOL) {
                     // The file the script names, inside the program folder (a relative name is
                     // one of it); the reader trusts no count or offset in it
                     return c.LoadFromFile(scriptpaths::Inside("shape", "LoadFromFile", path));
                 })
            .Method("IsAllTextComp", VT_BOOL, {}, comp, +[](C& c) { return c.IsAllTextComp(); })
            .Method("IsOnlyOneLabel", VT_BOOL, {}, comp, +[](C& c) { return c.IsOnlyOneLabel(); })
            .Method("IsAllPathShape", VT_BOOL, {}, comp, +[](C& c) { return c.IsAllPathShape(); })
            .Method("IsShapeWithin", VT_BOOL, {VT_I4},
                    WithHandle<H>(comp, VT_BOOL, +[](C& c, CQZDrawShape& s) { return c.IsShapeWithin(&s); }))
            .Method("GetAllShapesCountInDepth", VT_I4, {}, comp, +[](C& c) { return c.GetAllShapesCountInDepth(); })
            .Method("SearchShapeWithIn", VT_I4, {VT_I4},
                    WithHandle<H>(comp, VT_I4, +[](C& c, CQZDrawShape& s) { return c.SearchShapeWithIn(&s); }))
            .Method("IsAllowHitChild", VT_BOOL, {}, comp, +[](C& c) { return c.IsAllowHitChild(); })
            .Method("SetAllowHitChild", VT_EMPTY, {VT_BOOL}, comp, +[](C& c, BOOL b) { c.SetAllowHitChild(b); })
            .Method("IndexOf", VT_I4, {VT_I4}, WithHandle<H>(comp, VT_I4, +[](C& c, CQZDrawShape& s) { return c.IndexOf(&s); }))
            .Method("IsAllowLabelSelect", VT_BOOL, {}, comp, +[](C& c) { return c.IsAllowLabelSelect(); })
            .Method("AllowLabelSelect", VT_EMPTY, {VT_BOOL}, comp, +[](C& c, BOOL b) { c.AllowLabelSelect(b); })
            .Method("IsHitLabelLocked", VT_BOOL, {}, comp, +[](C& c) { return c.IsHitLabelLocked(); })
            .Method("LockHitLabel", VT_EMPTY, {VT_BOOL}, comp, +[](C& c, BOOL b) { c.LockHitLabel(b); })
            .Method("IsHitLabelVisible", VT_BOOL, {}, comp, +[](C& c) { return c.IsHitLabelVisible(); })
            .Method("SetHitLabelVisible", VT_EMPTY, {VT_BOOL}, comp, +[](C& c, BOOL b) { c.SetHitLabelVisible(b); })
            .Method("GetCompCount", VT_I4, {}, comp, +[](C& c) { return c.GetCompCount(); })
            // Only a shape that nothing owns is taken in; the entry answers 0 in every case
            .Method("AddShape", VT_I4, {VT_I4},
                    [](H& h, const Variant* a) {
                        // Written against the host and not through comp and WithHandle, because
                        // ResolveUnowned has to compare the candidate with the shape the host is
                        // bound to. A shape that already has a model or a parent composite comes
                        // back as null and is left alone.
                        C* c = h.AsCompositeShape();
                        CQZDrawShape* s = c ? ResolveUnowned(h, a[0].ToLong()) : nullptr;
                        if (s) {
                            // The composite's own reference: the clone list or the cache that
                            // made the shape keeps its own and lets it go in its time
                            s->AddRef();
                            // The reference has to be taken before this point: the composite gives
                            // up one reference of its own when it lets the child go, and that must
                            // not be the one the clone list or cache still counts on.
                            c->AddShape(s);
                            // The bounds are worked out again because the new child may lie
                            // outside the old rectangle.
                            c->RecalcRect();
                        }
                        return Variant::I4(0);
                    })
            // Only a child of this composite (at any depth) is removed, from its own parent
            .Method("RemoveShape", VT_EMPTY, {VT_I4},
                    WithHandle<H>(comp, VT_EMPTY, +[](C& c, CQZDrawShape& s) {
                        // The direct parent may be a nested group. If this composite holds group B
                        // and B holds the shape, the shape is taken from B's list, as this
                        // composite's own list does not contain it.
                        auto* parent = static_cast<C*>(s.GetParentComp());
                        // A shape from elsewhere on the screen, or the child of something that is
                        // not a composite, is left untouched, and the script gets no error for it.
                        if (!c.IsShapeWithin(&s) || !parent || !parent->IsKindOf(RUNTIME_CLASS(CQZCompositeShape)))
                            return;
                        // Detaching comes first because the shape may be gone once its parent has
                        // let go of it.
                        ForgetChild(c, &s);
                        parent->RemoveShape(&s);
                    }))
            .Method("RemoveShape2", VT_BOOL, {VT_I4}, comp,
                    +[](C& c, LONG index) {
                        // The shape is fetched by index first, since ForgetChild needs the object
                        // and the removal only the number. An index without a shape answers FALSE
                        // and changes nothing.
                        CQZDrawShape* s = c.GetShapeAt(index);
                        if (!s)
                            return FALSE;
                        ForgetChild(c, s);
                        return c.RemoveShape(int(index));
                    })
            .Method("RemoveAllShapes", VT_EMPTY, {}, comp,
                    +[](C& c) {
                        // Every child is detached while the list still holds it; after
                        // RemoveAllShapes there would be nothing left to walk.
                        for (CQZDrawShape* s : c.GetChildren())
                            ForgetChild(c, s);
                        c.RemoveAllShapes();
                    })
            .Method("GetShapeIndex", VT_I4, {VT_I4},
                    WithHandle<H>(comp, VT_I4, +[](C& c, CQZDrawShape& s) { return c.GetShapeIndex(&s); }))
            .Method("GetShapeAt", VT_I4, {VT_I4}, comp, +[](C& c, LONG i) { return Handle(c.GetShapeAt(i)); })
            .Method("FindShapeWithNameInAllDepth", VT_I4, {VT_BSTR}, comp,
                    +[](C& c, CString s) { return Handle(c.FindShapeWithNameInAllDepth(s)); })
            .Method("FindShapeWithKey1InAllDepth", VT_I4, {VT_BSTR}, comp,
                    +[](C& c, CString s) { return Handle(c.FindShapeWithKey1InAllDepth(s)); })
            .Method("FindShapeWithKey2InAllDepth", VT_I4, {VT_BSTR}, comp,
                    +[](C& c, CString s) { return Handle(c.FindShapeWithKey2InAllDepth(s)); })
            .Method("FindShapeWithKey3InAllDepth", VT_I4, {VT_BSTR}, comp,
                    +[](C& c, CString s) { return Handle(c.FindShapeWithKey3InAllDepth(s)); })
            .Method("FindShapeWithCaptionInAllDepth", VT_I4, {VT_BSTR}, comp,
                    +[](C& c, CString s) { return Handle(c.FindShapeWithCaptionInAllDepth(s)); });
        return t.Take();
    }();
    return map;
}

// These 19 entries follow the child entries, at positions 133 to 151, and the factory-only
// composite host appends the map whole. Each one hands its value straight to the composite, so
// range checks, if needed, belong in the entry or in the setter.
const CHMIShapeHostBase::Map& CHMIShapeCompHost::GroupEntries()
{
    static const Map map = [] {
        hostentries::Table<H> t;
        const auto comp = &H::AsCompositeShape;
        // Colours arrive as VT_I4 and are read as COLORREF, with red in the lowest byte: 255 is
        // pure red and 16711680 (0xFF0000) is pure blue.
        t.Method("SetGroupLineWidth", VT_EMPTY, {VT_I4}, comp, +[](C& c, LONG v) { c.SetGroupLineWidth(v); })
            .Method("SetGroupLineColor", VT_EMPTY, {VT_I4}, comp, +[](C& c, COLORREF v) { c.SetGroupLineColor(v); })
            .Method("SetGroupNullPen", VT_EMPTY, {VT_BOOL}, comp, +[](C& c, BOOL v) { c.SetGroupNullPen(v); })
            .Method("SetGroupPenStyle", VT_EMPTY, {VT_I4}, comp, +[](C& c, LONG v) { c.SetGroupPenStyle(v); })
            .Method("SetGroupFaceName", VT_EMPTY, {VT_BSTR}, comp,
                    +[](C& c, CString v) { c.SetGroupFaceName(v.GetString()); })
            .Method("SetGroupPointSize", VT_EMPTY, {VT_I4}, comp, +[](C& c, LONG v) { c.SetGroupPointSize(v, nullptr); })
            .Method("SetGroupHeight", VT_EMPTY, {VT_I4}, comp, +[](C& c, LONG v) { c.SetGroupHeight(v, nullptr); })
            .Method("SetGroupFontColor", VT_EMPTY, {VT_I4}, comp, +[](C& c, COLORREF v) { c.SetGroupFontColor(v); })
            .Method("SetGroupWeight", VT_EMPTY, {VT_I4}, comp, +[](C& c, LONG v) { c.SetGroupWeight(v); })
            .Method("SetGroupBkColor", VT_EMPTY, {VT_I4}, comp, +[](C& c, COLORREF v) { c.SetGroupBkColor(v); })
            .Method("SetGroupTransparent", VT_EMPTY, {VT_BOOL}, comp, +[](C& c, BOOL v) { c.SetGroupTransparent(v); })
            .Method("SetGroupBrushType", VT_EMPTY, {VT_I4}, comp, +[](C& c, UINT v) { c.SetGroupBrushType(v); })
            .Method("SetGroupBrushHatch", VT_EMPTY, {VT_I4}, comp, +[](C& c, LONG v) { c.SetGroupBrushHatch(v); })
            .Method("SetGroupPatternColor", VT_EMPTY, {VT_I4}, comp,
                    +[](C& c, COLORREF v) { c.SetGroupPatternColor(v); })
            .Method("SetGroupShadowColor", VT_EMPTY, {VT_I4}, comp, +[](C& c, COLORREF v) { c.SetGroupShadowColor(v); })
            .Method("SetGroupShadow", VT_EMPTY, {VT_BOOL}, comp, +[](C& c, BOOL v) { c.SetGroupShadow(v); })
            .Method("SetGroupCurValue", VT_EMPTY, {VT_R8}, comp, +[](C& c, double v) { c.SetGroupCurValue(v); })
            .Method("SetGroupMinValue", VT_EMPTY, {VT_R8}, comp, +[](C& c, double v) { c.SetGroupMinValue(v); })
            .Method("SetGroupMaxValue", VT_EMPTY, {VT_R8}, comp, +[](C& c, double v) { c.SetGroupMaxValue(v); });
        return t.Take();
    }();
    return map;
}

// ---------------------------------------------------------------------------------------------
// The chart table

CQZPChartShape* CHMIShapeCompHost::AsChartShape() const
{
    // Looked up on each call and not stored, so the answer follows the shape bound at that moment.
    // The kind is tested before the cast, and null covers both a missing composite and one that is
    // no chart.
    C* c = AsCompositeShape();
    return c && c->IsKindOf(RUNTIME_CLASS(CQZPChartShape)) ? static_cast<CQZPChartShape*>(c) : nullptr;
}

void CHMIShapeCompHost::SetChartStyle(short nStyle)
{
    // On a composite that is not a chart the call does nothing. The control is updated after the
    // style is set, so that it works from the new style.
    if (CQZPChartShape* chart = AsChartShape()) {
        chart->SetChartStyle(int(nStyle));
        chart->UpdateControl();
    }
}

void CHMIShapeCompHost::DefineChartData(short nRows, short nCols)
{
    // The old table is freed before the new one is made, so the two never exist together, and the
    // member stays null if the allocation throws. Values already set are lost.
    m_pChartData.reset();
    // Scripts give rows first, the table takes columns first: DefineChartData(3, 2) makes 2
    // columns and 3 rows.
    m_pChartData = std::make_unique<CQZPChartData>(int(nCols), int(nRows));
}

void CHMIShapeCompHost::SetChartData(short nRow, short nCol, double dValue)
{
    // Without a table from DefineChartData the value is dropped silently. The indexes swap here
    // too: SetChartData(2, 0, 5.5) writes column 0, row 2.
    if (m_pChartData)
        m_pChartData->SetData(nCol, nRow, dValue);
}

void CHMIShapeCompHost::UpdateChartData()
{
    CQZPChartShape* chart = AsChartShape();
    // Both are needed: a chart to draw on and a table that was defined. If either is missing the
    // chart keeps what it shows.
    if (chart && m_pChartData) {
        chart->UpdateData(m_pChartData.get());
        chart->UpdateControl();
    }
    // The table goes even when there was no chart to take it, so a script must call
    // DefineChartData again before the next fill; setters called in between have no effect.
    m_pChartData.reset();
}

void CHMIShapeCompHost::SetChartRowText(short nRow, const CString& strText)
{
    // The text belongs to the pending table and shows on the chart only after UpdateChartData.
    if (m_pChartData)
        m_pChartData->SetRowText(nRow, strText);
}

void CHMIShapeCompHost::SetChartColText(short nCol, const CString& strText)
{
    if (m_pChartData)
        m_pChartData->SetColText(nCol, strText);
}

namespace {
// What the data source would put in a message box goes to the log while a script fills a
// chart: a script must not stop on a modal box the operator has to answer
void LogDatabaseMessage(const CString& text) { qWarning("chart query: %s", text.GetString()); }
} // namespace

BOOL CHMIShapeCompHost::ExcuteSQLWithChart(const CString& strDSN, const CString& strSQL, const CString& strUser,
                                           const CString& strPassword)
{
    CQZPChartShape* chart = AsChartShape();
    // Scripts test the result: no chart has always meant TRUE, and no query is run
    if (!chart)
        return TRUE;
    // Declared before the source so that messages from Connect are already redirected. Locals are
    // destroyed in reverse order, so it also outlives the source and covers its closing.
    CDatabaseMessageRedirect quiet(&LogDatabaseMessage);
    CQZPODBCDataSource source;
    // Zero means success here. On a failure the script gets FALSE and the chart stays as it was.
    if (source.Connect(strDSN, strSQL, 0, 0, 0, strUser, strPassword) != 0)
        return FALSE;
    CWaitCursor wait;
    const int cols = source.GetNumCols();
    const int rows = source.GetNumRows();
    // A query that yields no columns or no rows counts as a failure, and the chart is not cleared.
    if (cols < 1 || rows < 1)
        return FALSE;
    // The table counts in 16 bits: a larger result is charted up to what fits, never beyond
    const int nCols = std::min(cols, int(SHRT_MAX));
    // A result of 40000 rows is cut to 32767, so the last row charted is number 32766 counted from
    // 0.
    const int nRows = std::min(rows, int(SHRT_MAX));
    CQZPChartData table(nCols, nRows);
    // The chart receives a whole new table, so its titles are copied across first; otherwise a
    // query would replace them along with the values.
    const CQZPChartData* current = chart->GetChartData();
    table.SetMainTitle(current->GetMainTitle());
    table.SetSubTitle(current->GetSubTitle());
    table.SetXAxisTitle(current->GetXAxisTitle());
    table.SetYAxisTitle(current->GetYAxisTitle());
    table.SetZAxisTitle(current->GetZAxisTitle());
    // Column names become the column texts. Row texts are not set from the query.
    for (int c = 0; c < nCols; ++c) {
        CString name;
        source.GetColName(c, name);
        table.SetColText(c, name);
    }
    for (int r = 0; r < nRows; ++r) {
        // The source is moved to the row before its cells are read. With columns in the inner
        // loop, each row is visited once.
        source.GotoRow(r);
        for (int c = 0; c < nCols; ++c) {
            CString text;
            source.GetCellText(c, r, text);
            // The leading number of the text, in full (the data source writes numbers at full
            // precision); a text without one, a null or a yes/no cell charts as 0
            table.SetData(c, r, std::atof(text.GetString()));
        }
    }
    // The table is local, so both calls are made while it is still alive. The table a script may
    // have pending in m_pChartData is neither used nor dropped.
    chart->UpdateData(&table);
    chart->UpdateControl();
    return TRUE;
}

const CHMIShapeHostBase::Levels& CHMIShapeCompHost::StaticChain()
{
    using T = CHMIShapeCompHost;
    // The declared types must agree with the method signatures: VT_I2 with short, VT_R8 with
    // double, VT_BSTR with a string. These entries need a CHMIShapeCompHost object for its pending
    // table, which is why they stay out of the shared maps.
    static const Map chart = Map::Of(dispatchtable::Table<T>(
        "HMIShapeCompHost", {
                                {"SetChartStyle", VT_EMPTY, {VT_I2}, &T::SetChartStyle},
                                {"DefineChartData", VT_EMPTY, {VT_I2, VT_I2}, &T::DefineChartData},
                                {"SetChartData", VT_EMPTY, {VT_I2, VT_I2, VT_R8}, &T::SetChartData},
                                {"UpdateChartData", VT_EMPTY, {}, &T::UpdateChartData},
                                {"UpdateSimpleChart", VT_EMPTY, {VT_BSTR, VT_I2}, &T::UpdateSimpleChart},
                                {"ExcuteSQLWithChart", VT_BOOL, {VT_BSTR, VT_BSTR, VT_BSTR, VT_BSTR},
                                 &T::ExcuteSQLWithChart},
                                {"SetChartRowText", VT_EMPTY, {VT_I2, VT_BSTR}, &T::SetChartRowText},
                                {"SetChartColText", VT_EMPTY, {VT_I2, VT_BSTR}, &T::SetChartColText},
                            }));
    // The order fixes the positions: common entries up to 104, child entries from 105, group
    // styles from 133 and the eight chart entries from 152 to 159.
    static const Map own = Map().Append(CommonEntries()).Append(ChildEntries()).Append(GroupEntries()).Append(chart);
    static const Levels levels = BoundChain(own);
    return levels;
}
