/*
 * Gives scripts a table shape to lay out, fill and restyle. The rows share one getter and pass
 * their arguments straight to the table, in the order row, column for a cell and first row, first
 * column, last row, last column for a range. Merging and TableInit go on to update the table;
 * setting a cell image first checks the name against the media folder. StaticChain builds the rows
 * once, after the common entries, and hands them to BoundChain.
 */
#include "scripthost/HMIShapeTableHost.h"

#include "korvane/QZXNewTableShape.h"
#include "platform/automation/ProgIdRegistry.h"
#include "platform/sys/Paths.h"
#include "script/ScriptPaths.h"
#include "scripthost/HostEntries.h"

REGISTER_SHAPE_HOST(CHMIShapeTableHost, "Quillmark.HMIShapeTableHost", "{2E727ABF-93C0-4E3B-98DB-81D39D34EB9C}",
                    "{CFC032A9-54E2-4690-971E-CB4780B1B622}")

const CHMIShapeHostBase::Levels& CHMIShapeTableHost::StaticChain()
{
    using T = QZXNewTableShape;
    using S = short;
    static const Map own = [] {
        hostentries::Table<CHMIShapeHostBase> t;
        t.Append(CommonEntries());
        // Each row below fetches its table through this getter at the time of the call, so the
        // static table of rows holds no shape and can serve every host of this class.
        const auto table = &ShapeAs<T>;
        // The list of VT types must agree with the lambda's parameters in number and order, since
        // it describes what the script passes. Colours come as VT_I4 and reach the table as
        // COLORREF, with red in the lowest byte: 255 is red and 16711680 is blue.
        t.Method("TableMergeRange", VT_EMPTY, {VT_I2, VT_I2, VT_I2, VT_I2}, table,
                 +[](T& s, S r1, S c1, S r2, S c2) {
                     // The corners go row first. A script passing 1, 1, 2, 3 names the range from
                     // row 1, column 1 to row 2, column 3; swapping a pair would name another
                     // range without any error from the types, as all four are shorts.
                     s.MergeRange(r1, c1, r2, c2);
                     // This row and TableInit follow their change with both updates. The other
                     // rows make a single call on the table and leave any refresh to it, so a new
                     // row that changes the layout needs a look at which of the two it should
                     // follow.
                     s.UpdateHardWay();
                     s.UpdateControl();
                 })
            .Method("TableInit", VT_EMPTY, {VT_I2, VT_I2}, table,
                    +[](T& s, S rows, S cols) {
                        // Rows come before columns, so TableInit with 3 and 4 asks for 3 rows and
                        // 4 columns. It works on the bound shape and makes no new one, and the
                        // updates come after it so that they see the new size.
                        s.init(rows, cols);
                        s.UpdateHardWay();
                        s.UpdateControl();
                    })
            .Method("TableGetRowCount", VT_I2, {}, table, +[](T& s) { return short(s.GetRows()); })
            .Method("TableGetColCount", VT_I2, {}, table, +[](T& s) { return short(s.GetColumns()); })
            .Method("TableInsertRowCol", VT_EMPTY, {VT_I2, VT_I2, VT_I2, VT_BOOL}, table,
                    +[](T& s, S r, S c, S n, BOOL row) { s.InsertRowCol(r, c, n, row); })
            .Method("TableDeleteRowCol", VT_EMPTY, {VT_I2, VT_I2, VT_I2, VT_I2, VT_BOOL}, table,
                    +[](T& s, S r1, S c1, S r2, S c2, BOOL row) { s.DeleteRowCol(r1, c1, r2, c2, row); })
            .Method("TableChangeCellBackColor", VT_EMPTY, {VT_I2, VT_I2, VT_I2, VT_I2, VT_I4}, table,
                    +[](T& s, S r1, S c1, S r2, S c2, COLORREF v) { s.ChangeCellBackColor(r1, c1, r2, c2, v); })
            .Method("TableChangeCellPatternColor", VT_EMPTY, {VT_I2, VT_I2, VT_I2, VT_I2, VT_I4}, table,
                    +[](T& s, S r1, S c1, S r2, S c2, COLORREF v) { s.ChangeCellPatternColor(r1, c1, r2, c2, v); })
            .Method("TableChangeCellFillType", VT_EMPTY, {VT_I2, VT_I2, VT_I2, VT_I2, VT_I2}, table,
                    +[](T& s, S r1, S c1, S r2, S c2, S v) { s.ChangeCellFillType(r1, c1, r2, c2, v); })
            .Method("TableChangeCellFontSize", VT_EMPTY, {VT_I2, VT_I2, VT_I2, VT_I2, VT_I2}, table,
                    +[](T& s, S r1, S c1, S r2, S c2, S v) { s.ChangeCellFontSize(r1, c1, r2, c2, v); })
            .Method("TableChangeCellFontColor", VT_EMPTY, {VT_I2, VT_I2, VT_I2, VT_I2, VT_I4}, table,
                    +[](T& s, S r1, S c1, S r2, S c2, COLORREF v) { s.ChangeCellFontColor(r1, c1, r2, c2, v); })
            .Method("TableChangeCellFontFaceName", VT_EMPTY, {VT_I2, VT_I2, VT_I2, VT_I2, VT_BSTR}, table,
                    +[](T& s, S r1, S c1, S r2, S c2, CString v) { s.ChangeCellFontFaceName(r1, c1, r2, c2, v); })
            .Method("TableChangeCellFontBold", VT_EMPTY, {VT_I2, VT_I2, VT_I2, VT_I2, VT_BOOL}, table,
                    +[](T& s, S r1, S c1, S r2, S c2, BOOL v) { s.ChangeCellFontBold(r1, c1, r2, c2, v); })
            .Method("TableChangeCellFontItalic", VT_EMPTY, {VT_I2, VT_I2, VT_I2, VT_I2, VT_BOOL}, table,
                    +[](T& s, S r1, S c1, S r2, S c2, BOOL v) { s.ChangeCellFontItalic(r1, c1, r2, c2, v); })
            .Method("TableGetCellText", VT_BSTR, {VT_I2, VT_I2}, table, +[](T& s, S r, S c) { return s.GetCellText(r, c); })
            .Method("TableSetCellText", VT_EMPTY, {VT_I2, VT_I2, VT_BSTR}, table,
                    +[](T& s, S r, S c, CString v) { s.SetCellText(r, c, v); })
            .Method("TableGetChoiceText", VT_BSTR, {VT_I2, VT_I2}, table, +[](T& s, S r, S c) { return s.GetChoiceText(r, c); })
            .Method("TableSetChoiceText", VT_EMPTY, {VT_I2, VT_I2, VT_BSTR}, table,
                    +[](T& s, S r, S c, CString v) { s.SetChoiceText(r, c, v); })
            .Method("TableSetCellImage", VT_EMPTY, {VT_I2, VT_I2, VT_BSTR}, table,
                    +[](T& s, S r, S c, CString v) {
                        // Must run before the table is given the name, so that the name is held
                        // against the media folder first. The first two arguments name the object
                        // and the call concerned; a row copied from this one has to pass its own
                        // name.
                        scriptpaths::Inside("shape", "TableSetCellImage", v, GetProgramFolder() + "MediaFiles");
                        // The table gets the name and not the folder path, which is built for the
                        // check alone.
                        s.SetCellImage(r, c, v);
                    })
            .Method("TableSetTextHorzAlign", VT_EMPTY, {VT_I2, VT_I2, VT_I2, VT_I2, VT_I2}, table,
                    +[](T& s, S r1, S c1, S r2, S c2, S v) { s.ChangeCellTextHAlign(r1, c1, r2, c2, v); })
            .Method("TableSetTextVertAlign", VT_EMPTY, {VT_I2, VT_I2, VT_I2, VT_I2, VT_I2}, table,
                    +[](T& s, S r1, S c1, S r2, S c2, S v) { s.ChangeCellTextVAlign(r1, c1, r2, c2, v); })
            .Method("TableSetCellEditing", VT_EMPTY, {VT_I2, VT_I2, VT_I2, VT_I2, VT_BOOL}, table,
                    +[](T& s, S r1, S c1, S r2, S c2, BOOL v) { s.ChangeCellTextEditing(r1, c1, r2, c2, v); });
        return t.Take();
    }();
    // Built from own, which therefore has to stand above it; both last as long as the program, as
    // the returned reference needs.
    static const Levels levels = BoundChain(own);
    return levels;
}
