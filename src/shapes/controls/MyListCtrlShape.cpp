// The event list shape: its grid list filled from the Events table.
#include "shapes/controls/MyListCtrlShape.h"

#include "app/Quillmark.h"
#include "lists/HMIReportPrinter.h"
#include "platform/archive/CArchive.h"
#include "platform/gdiplus/CDC.h"
#include "shapes/controls/HMIGridList.h"

#include <QImage>

#include <cstdlib>

// Fills a grid list from the Events table and keeps it growing. LoadEvents empties the list and
// asks for the whole table, while AppendNewEvents asks only for IDs above m_nLastId; both go
// through ReadRows, whose callback adds the rows and then selects the last one. Printing and SVG
// export take their content from the same list window, so they depend on it existing.
IMPLEMENT_SERIAL(CMyListCtrlShape, CHMIWndControlShape, 0)

namespace {

// The order fixes the column indexes: AddRows takes the type code from index 2 and uses index 0 as
// the item's own text.
const char* const kColumns[5] = {"ID", "Name", "TypeID", "EventTime", "Description"};

// A column the row lacks gives an empty string, which AddRows then treats like an empty field.
CString Text(const CODBCRow& row, const char* column)
{
    CString s;
    if (const CDBVariant* v = row.Lookup(column))
        CODBCDatabase::DBVariantToString(*v, s);
    return s;
}

} // namespace

CMyListCtrlShape::CMyListCtrlShape()
{
    SetType(kTypeId);
    SetPolyObject(FALSE);
}

CMyListCtrlShape::CMyListCtrlShape(const CMyListCtrlShape& src) : CHMIWndControlShape()
{
    *this = src;
}

CMyListCtrlShape& CMyListCtrlShape::operator=(const CMyListCtrlShape& src)
{
    CHMIWndControlShape::operator=(src);
    return *this;
}

void CMyListCtrlShape::Serialize(CArchive& ar) { CHMIWndControlShape::Serialize(ar); }

CHMIGridList* CMyListCtrlShape::GetList() const { return dynamic_cast<CHMIGridList*>(GetWnd()); }

int CMyListCtrlShape::GetEventCount() const
{
    CHMIGridList* list = GetList();
    return list ? list->GetItemCount() : 0;
}

CWnd* CMyListCtrlShape::MakeWindow(CWnd* pParent, const QZPRect& rc)
{
    auto* list = new CHMIGridList;
    // GetCtrlID gives the window its identifier; when creation fails the object is deleted here,
    // since no caller receives it.
    if (!list->Create(0x50800401, CRect(rc.left, rc.top, rc.right, rc.bottom), pParent, GetCtrlID())) {
        delete list;
        return nullptr;
    }
    list->ModifyStyle(0, 0x50A00005);
    if (CQuillmarkApp* app = GetQuillmarkApp())
        list->SetImageList(&app->m_imageListSmall, LVSIL_SMALL);
    list->SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0x20, 0x20);
    list->SetExtendedStyle(list->GetExtendedStyle() | 0x20);
    list->SetTextBkColor(0x000000);
    if (CFont* font = GetFont())
        list->SetTextFont(font, TRUE);
    list->EnableWindow(FALSE);
    // A disabled window does not hold the focus, so the selected last row has to show without it.
    list->SetShowSelectionAlways(TRUE);
    return list;
}

void CMyListCtrlShape::FillWindow(CWnd*)
{
    PutPropBoolValue(P_ID_VALUE_BOUND, TRUE);
    LoadEvents();
}

void CMyListCtrlShape::ReadRows(const CString& sql)
{
    CQuillmarkApp* app = GetQuillmarkApp();
    if (!GetList() || !app)
        return;
    // The callback runs when the rows arrive, and AddRows and ShowLastRow each fetch the list
    // again then instead of relying on the check above. A batch that adds nothing leaves selection
    // and scroll position alone.
    m_read = app->m_databaseReader.Read(sql, [this](CQueryRows& rows) {
        if (AddRows(rows) > 0)
            ShowLastRow();
    });
}

int CMyListCtrlShape::AddRows(const CQueryRows& rows)
{
    CHMIGridList* list = GetList();
    if (!list)
        return 0;
    const CODBCRow* first = rows.rows.empty() ? nullptr : rows.rows.front().get();
    // Columns are made once, from the first batch that has a row, and only if that row has exactly
    // five fields. An empty table therefore leaves the list without columns until a later batch
    // brings a row. Each column is four times as wide as its heading: a 30-pixel heading gives
    // 120.
    if (first && list->GetColumnCount() == 0 && first->GetCount() == 5) {
        QImage screen(1, 1, QImage::Format_ARGB32);  // a screen's device context, its own font
        CDC dc(&screen);
        for (int c = 0; c < 5; ++c)
            list->InsertColumn(c, kColumns[c], LVCFMT_LEFT, 4 * dc.GetTextExtent(kColumns[c]).cx);
    }
    if (list->GetColumnCount() == 0)
        return 0;
    int added = 0;
    for (const auto& row : rows.rows) {
        const CString id = Text(*row, "ID");
        // The ID counts before the row is tested for empty fields, so a skipped row is not asked
        // for again. With m_nLastId 7 and rows 8 (complete) and 9 (no description), only 8 is
        // added, yet the next query asks for IDs above 9. The maximum is needed because the full
        // read has no ORDER BY.
        m_nLastId = std::max(m_nLastId, std::atoll(id.GetString()));
        // A row with an empty field (an event without a description) is no event to show
        CString texts[5];
        int filled = 0;
        for (int c = 0; c < 5; ++c)
            filled += !(texts[c] = Text(*row, kColumns[c])).IsEmpty();
        if (filled < 5)
            continue;
        const int item = list->InsertItem(LVIF_TEXT | LVIF_IMAGE, list->GetItemCount(), id, 0, 0, 0, 0);
        for (int c = 1; c < 5; ++c)
            list->SetItemText(item, c, texts[c]);
        // The item carries its type code as a number; text that does not start with one gives 0.
        list->SetItemData(item, DWORD_PTR(std::strtoul(texts[2].GetString(), nullptr, 10)));
        ++added;
    }
    return added;
}

void CMyListCtrlShape::ShowLastRow()
{
    CHMIGridList* list = GetList();
    const int last = list ? list->GetItemCount() - 1 : -1;
    if (last < 0)
        return;
    // Index -1 addresses all items: the old selection is cleared first, so that only the last row
    // ends up selected.
    list->SetItemState(-1, 0, LVIS_SELECTED);
    list->SetItemState(last, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    list->EnsureVisible(last, FALSE);
}

void CMyListCtrlShape::LoadEvents()
{
    CHMIGridList* list = GetList();
    if (!list)
        return;
    // The running read is cancelled before the list is emptied, as its rows belong to the old
    // content.
    m_read.Cancel();
    list->DeleteAllItems();
    // AddRows only ever raises this value, so a full reload has to set it back itself.
    m_nLastId = 0;
    m_lastLook = std::chrono::steady_clock::now();
    ReadRows("SELECT * from Events");
}

BOOL CMyListCtrlShape::AppendNewEvents()
{
    const auto now = std::chrono::steady_clock::now();
    // A refused call leaves m_lastLook as it was. With a period of 1000 ms and a look at 5000, a
    // call at 5400 returns FALSE and one at 6000 may ask; if a read is still running then, the
    // first call after it asks at once.
    if (!GetList() || now - m_lastLook < m_lookPeriod || m_read.IsReading())
        return FALSE;
    m_lastLook = now;
    CString sql;
    sql.Format("SELECT * from Events WHERE ID > %lld ORDER BY ID", m_nLastId);
    ReadRows(sql);
    return TRUE;
}

BOOL CMyListCtrlShape::PrintEventsReport()
{
    CHMIGridList* list = GetList();
    if (!list)
        return FALSE;
    CHMIReportPrinter printer;
    return printer.Print(list, "Brackwen Events Report");
}

void CMyListCtrlShape::SVG_GenFill(CString& strOut, CString, CString)
{
    CHMIGridList* list = GetList();
    if (!list)
        return;
    const QZPRect& rc = GetDrawRect();
    CHMIReportPrinter printer;
    printer.GenerateSvgTable(strOut, list, rc.left, rc.top, rc.right, rc.bottom);
}
