// The warning and events reports.
#include "lists/reports/HMIWarningReportDlg.h"

#include "app/Quillmark.h"
#include "database/reports/HMIQueryDlg.h"
#include "database/reports/ReportViews.h"
#include "lists/HMIReportPrinter.h"
#include "platform/win/HeaderCtrl.h"

namespace {

constexpr int IDC_LIST = 1050, IDC_PRINT = 1053, IDC_QUERY = 2009;

} // namespace

// The column names and default headings are kept as bare pointers, so they must outlive the
// dialog, as string literals do. The title is held as a CString.
CHMIDbReportDlg::CHMIDbReportDlg(CWnd* pParent, std::vector<Column> columns, std::vector<const char*> defaults,
                                 const char* printTitle)
    : CDialog(IDD, pParent), m_columns(std::move(columns)), m_defaults(std::move(defaults)), m_strPrintTitle(printTitle)
{
}

void CHMIDbReportDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LIST, m_list);
}

BOOL CHMIDbReportDlg::OnInitDialog()
{
    // The base call comes first, because its data exchange attaches m_list to the control that the
    // lines below set up.
    CDialog::OnInitDialog();
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    if (CQuillmarkApp* app = GetQuillmarkApp()) {
        m_list.SetImageList(&app->m_imageListSmall, LVSIL_SMALL);
        if (app->m_fontSmall.GetSafeHandle())
            m_list.SetTextFont(&app->m_fontSmall, TRUE);
    }
    m_list.SetTextBkColor(0);
    m_list.SetShowSelectionAlways(TRUE);
    CRect rc;
    GetClientRect(&rc);
    OnSize(0, rc.Width(), rc.Height());
    LoadQuery(WholeTable());
    return TRUE;
}

void CHMIDbReportDlg::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    // A size message can come before the list is attached. The margins are 12 at the left, right
    // and bottom and 36 at the top: a client area of 600 by 400 gives a list of 576 by 352.
    if (m_list.GetSafeHwnd())
        m_list.MoveWindow(12, 36, cx - 24, cy - 48);
}

BOOL CHMIDbReportDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case IDC_PRINT: OnPrintReport(); return TRUE;
        case IDC_QUERY: OnQuery(); return TRUE;
        default: break;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

// The width is a multiple of the heading's own text width, not of the cell contents; a factor of 4
// leaves room for four times the heading.
int CHMIDbReportDlg::HeadingWidth(const char* heading, int factor) { return ReportTextWidth(this, heading) * factor; }

// Cancels the read before and empties the list at once, so rows of an earlier query can't appear
// under the new one. It returns before any rows are there; ShowRows fills the list when the reader
// calls back.
void CHMIDbReportDlg::LoadQuery(const CString& strSQL)
{
    m_read.Cancel();
    ClearReportList(m_list);
    CQuillmarkApp* app = GetQuillmarkApp();
    if (!UpdateData(TRUE) || !app)
        return;
    // The callback holds a bare pointer to this dialog, so the pending read has to be kept in
    // m_read, where the next query or OnDestroy can cancel it.
    m_read = app->m_databaseReader.Read(strSQL, [this](CQueryRows& rows) { ShowRows(rows); });
}

void CHMIDbReportDlg::ShowRows(const CQueryRows& found)
{
    ClearReportList(m_list);
    // Without a database the list stays as it is, without columns
    if (found.error == CDatabaseReader::kNotOpenText)
        return;
    // The first row alone decides the headings. For the warning report a first row of 11 values
    // brings the database names, while no rows, or a first row of 5 values, bring the defaults.
    const CODBCRow* first = found.rows.empty() ? nullptr : found.rows.front().get();
    const int full = int(m_columns.size());
    if (first && first->GetCount() == full) {
        for (int c = 0; c < full; ++c)
            m_list.InsertColumn(c, m_columns[size_t(c)].name, LVCFMT_LEFT,
                                HeadingWidth(m_columns[size_t(c)].name, m_columns[size_t(c)].factor));
    } else {
        for (int c = 0; c < int(m_defaults.size()); ++c)
            m_list.InsertColumn(c, m_defaults[size_t(c)], LVCFMT_LEFT, HeadingWidth(m_defaults[size_t(c)], 4));
    }
    int item = 0;
    for (const auto& row : found.rows) {
        // A skipped row doesn't advance item, so the listed rows stay numbered without gaps.
        if (row->GetCount() != full)
            continue;
        for (int c = 0; c < full; ++c) {
            // A column the row doesn't have leaves an empty cell, and the cells after it keep
            // their places.
            CString text;
            if (const CDBVariant* v = row->Lookup(m_columns[size_t(c)].name))
                CODBCDatabase::DBVariantToString(*v, text);
            // Column 0 creates the list row, so it must come before the other cells, which are set
            // on an existing row.
            if (c == 0)
                m_list.InsertItem(item, text);
            else
                m_list.SetItemText(item, c, text);
        }
        ++item;
    }
}

void CHMIDbReportDlg::OnDestroy()
{
    // Cancelled before the window goes, since the callback would otherwise fill the list of a
    // closed dialog.
    m_read.Cancel();
    CDialog::OnDestroy();
}

void CHMIDbReportDlg::OnPrintReport()
{
    CHMIReportPrinter printer;
    printer.Print(&m_list, m_strPrintTitle);
    // Stays -1 until the first print.
    m_nLastPrint = printer.GetLastResult();
}

// The length of the first list is also the row size ShowRows accepts, here 11. A column added to
// the Alarm table therefore needs an entry here, or its rows are no longer listed.
CHMIWarningReportDlg::CHMIWarningReportDlg(CWnd* pParent)
    : CHMIDbReportDlg(pParent,
                      {{"ID", 4}, {"TagName", 2}, {"TypeID", 2}, {"EventTime", 3}, {"Description", 2},
                       {"CurrentValue", 2}, {"LimitValue", 2}, {"Confirm", 1}, {"AlarmGroup", 1}, {"CurZone", 1},
                       {"OperatorName", 2}},
                      // "ID" (the type) comes before "Time", as the columns do
                      {"index", "Tag", "ID", "Time", "Description", "Value", "Limit Value", "Confirm", "Alarm Group",
                       "Zone", "Operator"},
                      "Warning Data Records")
{
}

void CHMIWarningReportDlg::OnQuery()
{
    CHMIQueryDlg dlg(this);
    // Leaving the query dialog without OK keeps the present list, and a read still running goes
    // on.
    if (dlg.DoModal() == IDOK)
        LoadQuery(dlg.m_strSQL);
}

CHMIEventsReportDlg::CHMIEventsReportDlg(CWnd* pParent)
    : CHMIDbReportDlg(pParent, {{"TypeID", 4}, {"EventTime", 2}, {"Name", 2}, {"ID", 3}, {"Description", 2}},
                      {"index", "Name", "Time", "ID", "Description"}, "Event Data Records")
{
}

BOOL CHMIEventsReportDlg::OnInitDialog()
{
    // The caption first: the base loads the whole table
    SetWindowText("Events report");
    return CHMIDbReportDlg::OnInitDialog();
}

void CHMIEventsReportDlg::OnQuery()
{
    CHMIQueryDlg dlg(this);
    // The table and the events flag must be set before DoModal, which returns only when the query
    // is finished.
    dlg.m_strTable = "Events";
    dlg.m_bEvents = TRUE;
    if (dlg.DoModal() == IDOK)
        LoadQuery(dlg.m_strSQL);
}
