// The record list: script queries shown in the simple and the history layout.
#include "charts/HMIRecordListCtrl.h"

#include "app/Quillmark.h"
#include "database/HMIHashMap17.h"
#include "lists/HMIReportPrinter.h"
#include "lists/ListTrace.h"
#include "platform/gdiplus/CDC.h"
#include "platform/odbc/CDBException.h"
#include "platform/odbc/CRecordset.h"

#include <QImage>

#include <algorithm>
#include <cstdlib>

// Runs a given statement and turns its result into the columns and rows of a list. Both public
// fills go through Run, which empties the list, opens the recordset and handles failure, while the
// function passed in decides on columns, cells and row data. RowTexts converts a record for either
// of them and tells whether it is worth a row.
IMPLEMENT_DYNAMIC(CHMIRecordListCtrl, CHMIProListCtrl)

namespace {

// The row's fields as texts; FALSE when every field is NULL, a row that says nothing and is
// not shown
bool RowTexts(const CRecordset& rs, short fields, std::vector<CString>& texts)
{
    // Starts each record with blank texts, so nothing is left over from the one before. The lower
    // bound of 0 matters because a negative count would turn into a huge size.
    texts.assign(size_t(std::max<short>(fields, 0)), CString());
    bool any = false;
    for (short f = 0; f < fields; ++f) {
        CDBVariant v;
        rs.GetFieldValue(f, v);
        any = any || v.m_dwType != DBVT_NULL;
        CODBCDatabase::DBVariantToString(v, texts[size_t(f)]);
    }
    return any;
}

int HeadingWidth(const CString& heading)
{
    // One pixel is enough, as the text is only measured and never drawn.
    QImage screen(1, 1, QImage::Format_ARGB32);  // a screen's device context, its own font
    CDC dc(&screen);
    return dc.GetTextExtent(heading).cx;
}

} // namespace

CHMIRecordListCtrl::CHMIRecordListCtrl() = default;

void CHMIRecordListCtrl::Empty()
{
    DeleteAllItems(HMI_ROW_ANY);
    // Goes from the last column to the first, so the numbers of those still to be deleted don't
    // shift.
    for (int c = GetColumnCount() - 1; c >= 0; --c)
        DeleteColumn(c);
}

template <class Fill>
int CHMIRecordListCtrl::Run(const CString& sql, Fill fill)
{
    // Both calls are undone at the end, so a fill must come back there; that is why a database
    // exception is turned into -1 instead of being passed on.
    LockWindowUpdate();
    SetRedraw(FALSE);
    // Emptied before the connection is checked: without one the result is an empty list and 0, not
    // -1.
    Empty();
    int rows = 0;
    CQuillmarkApp* app = GetQuillmarkApp();
    if (app && app->m_database.IsConnected()) {
        try {
            CRecordset rs(app->m_database.GetDatabase());
            if (rs.Open(CRecordset::snapshot, sql, CRecordset::readOnly))
                rows = fill(rs);
            else
                rows = -1;
        } catch (const CDBException& e) {
            ListTrace("record list: %s\n", e.m_strError.GetString());
            rows = -1;
        }
    }
    UnlockWindowUpdate();
    SetRedraw(TRUE);
    return rows;
}

int CHMIRecordListCtrl::ExecuteSimpleSql(const CString& sql)
{
    return Run(sql, [this](CRecordset& rs) {
        const short fields = rs.GetODBCFieldCount();
        for (short f = 0; f < fields; ++f) {
            const CString name = rs.GetODBCFieldInfo(f).m_strName;
            // Column and field numbers are the same here, so the cells below can use f for both.
            InsertColumn(f, name, LVCFMT_LEFT, HeadingWidth(name) + 30, f);
        }
        int rows = 0;
        std::vector<CString> texts;
        for (; !rs.IsEOF(); rs.MoveNext()) {
            if (!RowTexts(rs, fields, texts))
                continue;
            const int image = 0;
            // The counter moves on only for rows shown: of three records with the middle one all
            // NULL, the others get positions 0 and 1 and the result is 2. The cells then go to the
            // row InsertRow reports.
            const int r = InsertRow(rows++, fields > 0 ? texts[0] : CString(), &image);
            for (short f = 1; f < fields; ++f)
                SetItemText(r, f, texts[size_t(f)]);
        }
        return rows;
    });
}

std::vector<CString> CHMIRecordListCtrl::HistoryColumnOrder(const std::vector<CString>& names)
{
    // The order comes from how the map spreads the keys, not from the order in which the names
    // were put in.
    CHashMap17<int> map;
    for (size_t i = 0; i < names.size(); ++i)
        map.SetAt(names[i], int(i));
    std::vector<CString> order;
    map.ForEach([&order](const CString& key, const int&) { order.push_back(key); });
    return order;
}

int CHMIRecordListCtrl::ExecuteHistorySql(const CString& sql)
{
    return Run(sql, [this](CRecordset& rs) {
        const short fields = rs.GetODBCFieldCount();
        // The places below are fixed for eight fields; with another number the list stays empty
        // and 0 is returned.
        if (fields != 8)
            return 0;
        std::vector<CString> names;
        for (short f = 0; f < fields; ++f)
            names.push_back(rs.GetODBCFieldInfo(f).m_strName);
        const std::vector<CString> n = HistoryColumnOrder(names);
        // Columns n5, n4, n1, n2, n3, n6, n7, n8, each field found again by its name
        static constexpr int kPlace[8] = {4, 3, 0, 1, 2, 5, 6, 7};
        short field[8];
        for (int c = 0; c < 8; ++c) {
            const CString& name = n[size_t(kPlace[c])];
            // Turns a name back into its position in the result. Column 0 shows n5, for instance;
            // if that is the third field of the statement, field[0] becomes 2. The search finds
            // the name because the ordered names were built from this same list.
            field[c] = short(std::find(names.begin(), names.end(), name) - names.begin());
            InsertColumn(c, name, LVCFMT_LEFT, 4 * HeadingWidth(name), c);
        }
        int rows = 0;
        std::vector<CString> texts;
        for (; !rs.IsEOF(); rs.MoveNext()) {
            if (!RowTexts(rs, fields, texts))
                continue;
            const int image = 1;
            const int r = InsertRow(rows++, texts[size_t(field[0])], &image);
            for (int c = 1; c < 8; ++c)
                SetItemText(r, c, texts[size_t(field[c])]);
            // Read back from the cell, so it has to follow the loop that fills it. Column 3 holds
            // n2, as kPlace[3] is 1. The text "42" gives 42; an empty or non-numeric one gives 0.
            SetItemData(r, DWORD_PTR(std::atoi(GetItemText(r, 3).GetString())));
        }
        return rows;
    });
}

BOOL CHMIRecordListCtrl::PrintList()
{
    CHMIReportPrinter printer;
    return printer.Print(this, "Data Records");
}

BOOL CHMIRecordListCtrl::OnNotifyReflect(NMHDR* pHeader, LRESULT* pResult)
{
    switch (pHeader->code) {
    case LVN_ITEMCHANGED:
    case NM_CLICK:
    case NM_DBLCLK:
        // The shape keeps the list disabled: the canvas has the mouse, the list nothing to do
        *pResult = 0;
        // A change of item ends here, whereas clicks still go to the base class, which may set its
        // own result.
        return pHeader->code == LVN_ITEMCHANGED ? TRUE : CHMIProListCtrl::OnNotifyReflect(pHeader, pResult);
    default: return CHMIProListCtrl::OnNotifyReflect(pHeader, pResult);
    }
}
