// The History Report dialogs.
#include "database/reports/HMIHistoryQueryDlg.h"

#include "app/Quillmark.h"
#include "database/reports/HMIQueryDlg.h"
#include "database/reports/ReportViews.h"
#include "lists/HMIReportPrinter.h"
#include "platform/codepage/CodePage.h"
#include "platform/sys/Shell.h"
#include "platform/win/FileDialog.h"
#include "platform/win/MessageBox.h"
#include "shapes/controls/grid/QZExtGridCtrl.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>

namespace {

// Shows history records in a dialog, with a list in one variant and a grid in the other, and
// exports them to a file. The base class carries the flow: a statement goes to Fill, which starts
// a read, and ShowRows checks the result and fills the view. It does so through ClearView,
// AddViewColumn, BeginRows, AddViewRow and EndRows, in that order, which the variants adapt to
// their control. m_read holds the running read; a new Fill or closing the dialog cancels it.
// Export asks for its own statement and does not use the rows on display.
constexpr int IDC_LIST = 1050, IDC_PRINT = 1053, IDC_QUERY = 2009, IDC_EXPORT = 2015, IDC_GRID_FRAME = 2031;
constexpr int IDC_STATUS = 2040;
constexpr int IDC_DAY = 1094, IDC_MONTH = 1085, IDC_YEAR = 1088;

} // namespace

// The six factors are copied, one per column; ShowHeadings multiplies the width of each heading by
// them.
CHMIHistoryReportBase::CHMIHistoryReportBase(UINT nIDTemplate, CWnd* pParent, const int (&factors)[6])
    : CDialog(nIDTemplate, pParent)
{
    std::copy(std::begin(factors), std::end(factors), m_factors);
}

BOOL CHMIHistoryReportBase::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Other notifications from the same controls go on to the base class.
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case IDC_PRINT: OnPrintCommand(); return TRUE;
        case IDC_QUERY: OnQueryCommand(); return TRUE;
        case IDC_EXPORT: OnExportCommand(); return TRUE;
        default: break;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

// Can run before the controls exist, so both are looked up and tested each time.
void CHMIHistoryReportBase::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    if (CWnd* status = GetDlgItem(IDC_STATUS)) {
        CRect rc;
        status->GetWindowRect(&rc);
        // GetWindowRect answers in screen coordinates, while MoveWindow on a child needs those of
        // the dialog.
        ScreenToClient(&rc);
        status->MoveWindow(rc.left, rc.top, std::max(0, cx - 12 - rc.left), rc.Height());
    }
    if (CWnd* v = View(); v && v->GetSafeHwnd()) {
        // Leaves 36 rows above for the buttons and status line and 12 at the other three sides,
        // hence 24 off the width and 48 off the height.
        v->MoveWindow(12, 36, cx - 24, cy - 48);
        v->Invalidate();
    }
}

// An empty result means the dialog was cancelled; both callers test for that and stop.
CString CHMIHistoryReportBase::AskQuery()
{
    CHMIQueryDlg dlg(this);
    dlg.m_strTable = "RealData";
    dlg.m_bHistory = TRUE;
    return dlg.DoModal() == IDOK ? dlg.m_strSQL : CString();
}

int CHMIHistoryReportBase::HeadingWidth(const char* heading) { return ReportTextWidth(this, heading); }

void CHMIHistoryReportBase::FillFromQuery(const CString& strSQL) { Fill(strSQL, false); }

void CHMIHistoryReportBase::FillFromRecent()
{
    // The time is taken once, so the start and the end of the range are exactly one hour apart.
    const COleDateTime now = COleDateTime::GetCurrentTime();
    Fill(CHMIQueryDlg::ComposeSQL("RealData", now - COleDateTimeSpan(0, 1, 0, 0), now, -1, TRUE, FALSE, ""), true);
}

CString CHMIHistoryReportBase::GetStatusText() const
{
    CString text;
    GetDlgItemText(IDC_STATUS, text);
    return text;
}

void CHMIHistoryReportBase::ShowHeadings(const std::vector<CString>& names)
{
    // A heading 30 pixels wide with factor 4 gets a column of 120. names must hold six entries.
    for (int c = 0; c < 6; ++c)
        AddViewColumn(c, names[size_t(c)], HeadingWidth(names[size_t(c)]) * m_factors[c]);
}

void CHMIHistoryReportBase::ShowEmpty(const CString& why)
{
    // An empty view still says what it would show, and the status line why it shows nothing
    ClearView();
    // The fixed column names stand in here, as there are no rows to take a spelling from.
    ShowHeadings(std::vector<CString>(std::begin(CExportWorker::kColumns), std::end(CExportWorker::kColumns)));
    BeginRows(0);
    EndRows();
    SetDlgItemText(IDC_STATUS, why);
}

// Starts a read and returns; ShowRows gets the result later. bRecent just selects the wording of
// the messages.
void CHMIHistoryReportBase::Fill(const CString& strSQL, bool bRecent)
{
    // Stops the previous read first, so that its rows do not replace those of the newer statement.
    m_read.Cancel();
    CQuillmarkApp* app = GetQuillmarkApp();
    // Runs DoDataExchange. When a field does not hold a valid value, the view keeps what it shows
    // and no read starts.
    if (!UpdateData(TRUE))
        return;
    if (!app)
        return ShowEmpty("No project database is connected, so no history can be shown.");
    // Set before Read is called, so the text of the result comes after it and is the one that
    // stays.
    ShowEmpty("Reading the history records...");
    // The callback uses this dialog through its bare pointer, so m_read has to be kept: OnDestroy
    // cancels the read through it.
    m_read = app->m_databaseReader.Read(strSQL, [this, bRecent](CQueryRows& rows) { ShowRows(rows, bRecent); });
}

// Tests from the general to the particular: whether the query ran, whether it found rows, whether
// they have six columns, whether these are the right ones. Each failure ends in ShowEmpty with its
// own reason, so the old rows never remain beside a new message.
void CHMIHistoryReportBase::ShowRows(const CQueryRows& found, bool bRecent)
{
    if (!found.Ran()) {
        if (found.error == CDatabaseReader::kNotOpenText)
            return ShowEmpty("No project database is connected, so no history can be shown.");
        return ShowEmpty("The history could not be read: " + found.error);
    }
    const int n = int(found.rows.size());
    if (n == 0)
        return ShowEmpty(bRecent ? "No history was recorded in the last hour. Query chooses the tags and the time range."
                                 : "No history record of these tags lies in the chosen time range.");
    // The first row speaks for the result's columns; there is one, since an empty result has
    // already returned.
    const CODBCRow* first = found.rows.front().get();
    if (first->GetCount() != 6) {
        CString why;
        why.Format("The query's rows have %d columns, not the six of the history records.", first->GetCount());
        return ShowEmpty(why);
    }
    // The rows' own spelling of the six names, matched case-blind
    std::vector<CString> names;
    for (const char* want : CExportWorker::kColumns) {
        CString name;
        // ForEach has no way to stop early, so the test for an empty name keeps the first match.
        first->ForEach([&](const CString& column, const CDBVariant&) {
            if (name.IsEmpty() && column.CompareNoCase(want) == 0)
                name = column;
        });
        // One missing column rejects the whole result, because the names collected here serve both
        // as headings and as keys for Lookup below.
        if (name.IsEmpty())
            return ShowEmpty("The query's rows are not history records: they lack the column " + CString(want) + ".");
        names.push_back(name);
    }
    ClearView();
    ShowHeadings(names);
    BeginRows(n);
    // One buffer serves all rows, which is why each entry is emptied before it is filled; a value
    // missing in one row would otherwise show the text of the row before.
    std::vector<CString> values(6);
    int shown = 0;
    for (const auto& row : found.rows) {
        // A row of another width is passed over. shown counts the rows really added, so the row
        // numbers have no gaps and the status line gives the true number.
        if (row->GetCount() != 6)
            continue;
        for (int c = 0; c < 6; ++c) {
            values[size_t(c)].Empty();
            if (const CDBVariant* v = row->Lookup(names[size_t(c)]))
                CODBCDatabase::DBVariantToString(*v, values[size_t(c)]);
        }
        AddViewRow(shown++, values);
    }
    EndRows();
    CString status;
    status.Format(shown == 1 ? "%d record" : "%d records", shown);
    status += bRecent ? " of the last hour. Query chooses other tags and times." : " match the query.";
    SetDlgItemText(IDC_STATUS, status);
}

void CHMIHistoryReportBase::OnDestroy()
{
    // Closed while a read runs: its rows are never shown, and the read stops
    m_read.Cancel();
    CDialog::OnDestroy();
}

void CHMIHistoryReportBase::OnQueryCommand()
{
    const CString sql = AskQuery();
    if (!sql.IsEmpty())
        FillFromQuery(sql);
}

void CHMIHistoryReportBase::OnExportCommand()
{
    // A new question each time: the exported records need not be the ones on display.
    const CString sql = AskQuery();
    if (sql.IsEmpty())
        return;
    CQuillmarkApp* app = GetQuillmarkApp();
    QString folder = ToQString(m_strExportFolder);
    // The folder set on the dialog comes first, then the application's directory. If that leaves
    // nothing, or something that is not an existing folder, the user's home folder is offered.
    if (folder.isEmpty() && app)
        folder = ToQString(app->GetAppDirectory());
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    const CString initial = FromQString(QDir(folder).filePath("report.xlsx"));
    // A path ending in ".csv" is written as CSV; any other is a workbook (.xls is written as .xlsx)
    CFileDialog save(FALSE, "xlsx", initial, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                     "Excel workbook (*.xlsx)|*.xlsx|CSV file (*.csv)|*.csv||", this);
    if (save.DoModal() != IDOK || !app)
        return;
    // The export's worker reads the records itself: a slow database holds up the export only
    CExportTaskRegistry* r = CExportTaskRegistry::Acquire();
    // Passes this dialog as the window to report to; the end of the export is handled in
    // WindowProc.
    r->StartExport(save.GetPathName(), this, "HMI Report", sql);
    // Each Acquire is paired with a Release, here and in WindowProc.
    CExportTaskRegistry::Release(r);
}

// Receives the end of an export, with the export's dialog as a pointer in wParam. A result other
// than Done skips the message and the opening, but the dialog is removed from the registry either
// way.
LRESULT CHMIHistoryReportBase::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_EXPORT_FINISHED) {
        auto* dlg = reinterpret_cast<CExportThreadDlg*>(wParam);
        // Only a finished file is opened: the folder, then the file, each by its path
        if (dlg->GetWorker().GetResult() == CExportWorker::Result::Done) {
            const QString file = ToQString(dlg->GetWorker().GetWrittenPath());
            // The message box waits for the user, so the folder and the file open after it is
            // closed.
            AfxMessageBox("The report was exported to " + dlg->GetWorker().GetWrittenPath(), MB_ICONINFORMATION);
            GetShellSink().OpenUrl(QUrl::fromLocalFile(QFileInfo(file).absolutePath()));
            GetShellSink().OpenUrl(QUrl::fromLocalFile(file));
        }
        CExportTaskRegistry* r = CExportTaskRegistry::Acquire();
        // The last use of dlg: whatever is needed from its worker has to be read above this call.
        r->RemoveFinished(dlg);
        CExportTaskRegistry::Release(r);
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

// ---- dialog 190

namespace {
// One factor per column, in the order of the headings. The grid gives its fourth and fifth columns
// twice the list's factor.
constexpr int kListFactors[6] = {4, 2, 4, 2, 2, 4};
constexpr int kGridFactors[6] = {4, 2, 4, 4, 4, 4};
} // namespace

CHMIHistoryQueryDlg::CHMIHistoryQueryDlg(CWnd* pParent) : CHMIHistoryReportBase(IDD, pParent, kListFactors) {}

// Fill calls this through UpdateData, so a date field without a valid number keeps a query from
// starting.
void CHMIHistoryQueryDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LIST, m_list);
    DDX_Text(pDX, IDC_DAY, m_nDay);
    DDX_Text(pDX, IDC_MONTH, m_nMonth);
    DDX_Text(pDX, IDC_YEAR, m_nYear);
}

BOOL CHMIHistoryQueryDlg::OnInitDialog()
{
    // Today by the run-time library's two-digit year, as the hidden date fields take it
    const CTime now = CTime::GetCurrentTime();
    m_nYear = FullYear(now.GetYear() % 100);
    m_nMonth = now.GetMonth();
    m_nDay = now.GetDay();
    // Attaches m_list and writes the three date members into their fields, so the members are set
    // above and the list is used below.
    CDialog::OnInitDialog();
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    if (CQuillmarkApp* app = GetQuillmarkApp()) {
        m_list.SetImageList(&app->m_imageListSmall, LVSIL_SMALL);
        if (app->m_fontDefault.GetSafeHandle())
            m_list.SetTextFont(&app->m_fontDefault, TRUE);
    }
    m_list.SetTextBkColor(RGB(62, 62, 62));
    m_list.SetShowSelectionAlways(TRUE);
    CRect rc;
    GetClientRect(&rc);
    // Lays the controls out once by hand, now that they exist.
    OnSize(0, rc.Width(), rc.Height());
    FillFromRecent();
    return TRUE;
}

void CHMIHistoryQueryDlg::ClearView()
{
    ClearReportList(m_list);
}

void CHMIHistoryQueryDlg::AddViewColumn(int nCol, const char* heading, int nWidth)
{
    m_list.InsertColumn(nCol, heading, LVCFMT_LEFT, nWidth);
}

void CHMIHistoryQueryDlg::AddViewRow(int nRow, const std::vector<CString>& values)
{
    // InsertItem returns the row the item really got, so the other columns are set by that index
    // and not by nRow.
    const int item = m_list.InsertItem(nRow, values[0], 1);
    for (int c = 1; c < 6; ++c)
        m_list.SetItemText(item, c, values[size_t(c)]);
    // The fourth column's number travels with the item; text that does not begin with a number
    // gives 0.
    m_list.SetItemData(item, DWORD_PTR(std::atoi(values[3])));
}

void CHMIHistoryQueryDlg::OnPrintCommand()
{
    CHMIReportPrinter printer;
    // Prints the list as it stands, without a new read.
    printer.Print(&m_list, "History Data Records");
    m_nLastPrint = printer.GetLastResult();
}

// ---- dialog 28180

CHMIChartSetDlg::CHMIChartSetDlg(CWnd* pParent) : CHMIHistoryReportBase(IDD, pParent, kGridFactors) {}

CHMIChartSetDlg::~CHMIChartSetDlg() = default;

// Null until OnInitDialog has made the grid and after a failed creation; OnSize tests for it.
CWnd* CHMIChartSetDlg::View() { return m_pGrid.get(); }

BOOL CHMIChartSetDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CRect rc(12, 36, 600, 400);
    // The template's frame marks the place of the grid; the fixed rectangle serves when there is
    // no such control.
    if (CWnd* frame = GetDlgItem(IDC_GRID_FRAME)) {
        frame->GetWindowRect(&rc);
        ScreenToClient(&rc);
    }
    m_pGrid = std::make_unique<CShapeGridCtrl>();
    if (!m_pGrid->Create(WS_EX_CLIENTEDGE, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_HSCROLL | WS_VSCROLL | 0x30, rc, this,
                         0)) {
        qWarning("Failed to create grid control");
        // An empty pointer turns the view methods below into no-ops, so the dialog still opens and
        // its status line still works.
        m_pGrid.reset();
    }
    CRect client;
    GetClientRect(&client);
    OnSize(0, client.Width(), client.Height());
    FillFromRecent();
    return TRUE;
}

void CHMIChartSetDlg::ClearView()
{
    // Fill can run without a grid, so this and the other view methods test the pointer.
    if (m_pGrid) {
        m_pGrid->DeleteAllColumns();
        m_pGrid->InitRowCol(0, 0);
        m_pGrid->SetRowCount(0, FALSE);
    }
}

void CHMIChartSetDlg::AddViewColumn(int nCol, const char* heading, int nWidth)
{
    if (!m_pGrid)
        return;
    m_pGrid->AddColumn(nWidth, heading, 0x8024, 0x804, 0, 0, 0);
    m_pGrid->SetColumnEditor(nCol, 0, WS_CHILD | ES_AUTOHSCROLL, 0);
}

void CHMIChartSetDlg::BeginRows(int nRows)
{
    // Text cells: a tag name shows as itself, not as the number it does not start with
    if (m_pGrid)
        m_pGrid->InitRowCol(6, nRows);
}

void CHMIChartSetDlg::EndRows()
{
    // One repaint after all rows are in, not one for each.
    if (m_pGrid)
        m_pGrid->Invalidate();
}

void CHMIChartSetDlg::AddViewRow(int nRow, const std::vector<CString>& values)
{
    if (!m_pGrid)
        return;
    // atof gives 0 for a first value that does not begin with a number; the text itself is set in
    // the cells below.
    m_pGrid->InsertDataRow(m_pGrid->GetRowCount(), std::atof(values[0]));
    for (int c = 0; c < 6; ++c)
        m_pGrid->SetCellText(nRow, c, values[size_t(c)]);
}
