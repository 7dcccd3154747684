// The chart report.
#include "database/reports/HMIReportChartDlg.h"

#include "app/Quillmark.h"
#include "database/reports/HMIQueryDlg.h"
#include "platform/codepage/CodePage.h"
#include "platform/win/Controls.h"

#include <QtGlobal>

#include <cstdlib>

namespace {
// Plots the history of queried tags as curves in a child graph window. OnQuery gets a statement
// from the query dialog, ReadHistoryCurve hands it to the application's database reader, and the
// callback turns the rows into points through HistoryCurve and adds them as a series. The graph
// window is created in OnInitDialog, so curves can be added only after that.
constexpr int IDC_GRAPH = 1000, IDC_PRINT = 1053, IDC_QUERY = 2009, IDC_CLEAR = 2029, IDC_LINEAR = 2030;
} // namespace

// The time may arrive as a date or as text; a row with neither, or with text that does not parse,
// is skipped. A value is treated differently: a missing one, or one of a type not listed, still
// yields a point at 0.
std::vector<CGraphPoint> HistoryCurve(const CQueryRows& rows)
{
    std::vector<CGraphPoint> points;
    for (const auto& row : rows.rows) {
        const CDBVariant* t = row->Lookup("EventTime");
        const CDBVariant* v = row->Lookup("CurrentValue");
        COleDateTime when;
        if (t && t->m_dwType == DBVT_DATE)
            when.SetDateTime(t->m_pdate->year, t->m_pdate->month, t->m_pdate->day, t->m_pdate->hour, t->m_pdate->minute,
                             t->m_pdate->second);
        else if (t && t->m_dwType == DBVT_STRING)
            when.ParseDateTime(*t->m_pstring);
        else
            continue;
        if (when.GetStatus() != COleDateTime::valid)
            continue;
        double value = 0;
        if (v) {
            switch (v->m_dwType) {
            case DBVT_UCHAR: value = v->m_chVal; break;
            case DBVT_SHORT: value = v->m_iVal; break;
            case DBVT_LONG: value = double(v->m_lVal); break;
            case DBVT_SINGLE: value = v->m_fltVal; break;
            case DBVT_DOUBLE: value = v->m_dblVal; break;
            case DBVT_STRING: value = std::atof(*v->m_pstring); break;
            default: break;
            }
        }
        // A COleDateTime converts to a count of days, so on the time axis six hours are 0.25.
        points.push_back({double(when), value});
    }
    return points;
}

void ReadHistoryCurve(CPendingRead& reads, CGraph& graph, const CString& strSQL, const CString& strName)
{
    CQuillmarkApp* app = GetQuillmarkApp();
    if (!app)
        return;
    // The callback holds the graph by reference but its own copy of the name. The graph object
    // must therefore outlive the read, or the holder of reads must cancel it first.
    reads.Add(app->m_databaseReader.Read(strSQL, [&graph, strName](CQueryRows& rows) {
        if (!graph.GetSafeHwnd())
            return;
        // A failed query is only logged; a series is still added from whatever rows are there.
        if (!rows.Ran())
            qWarning("the history curve %s could not be read: %s", strName.GetString(), rows.error.GetString());
        graph.AddSeries(ToQString(strName).toStdU16String(), HistoryCurve(rows), 3);
        graph.SetRightMargin(30 + 10);
        graph.Invalidate();
        graph.UpdateWindow();
    }));
}

CHMIReportChartDlg::CHMIReportChartDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

CHMIReportChartDlg::~CHMIReportChartDlg()
{
    if (m_graph.GetSafeHwnd())
        m_graph.DestroyWindow();
}

void CHMIReportChartDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_LINEAR, m_bLinear);
}

BOOL CHMIReportChartDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // These coordinates serve only when the template has no IDC_GRAPH control to take the place
    // from.
    CRect rc(12, 36, 500, 400);
    if (CWnd* frame = GetDlgItem(IDC_GRAPH)) {
        frame->GetWindowRect(&rc);
        ScreenToClient(&rc);
    }
    m_graph.Create(WS_CHILD | WS_VISIBLE | 0x200, rc, this, IDC_GRAPH);
    m_graph.SetLabelFormatters(&m_xFormatter, &m_yFormatter);
    m_graph.SetXStep(120);
    CRect client;
    GetClientRect(&client);
    // Size messages that came before the graph existed did not place it, so the layout is run once
    // by hand. A client area of 500 by 400 gives a graph of 476 by 352 at (12, 36), leaving 12
    // pixels free at the right and below.
    OnSize(0, client.Width(), client.Height());
    return TRUE;
}

void CHMIReportChartDlg::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    // A size message can arrive before OnInitDialog has created the graph.
    if (m_graph.GetSafeHwnd()) {
        m_graph.MoveWindow(12, 36, cx - 24, cy - 48);
        m_graph.Invalidate();
        m_graph.UpdateWindow();
    }
}

BOOL CHMIReportChartDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case IDC_QUERY: OnQuery(); return TRUE;
        case IDC_PRINT: m_graph.Print(); return TRUE;
        case IDC_CLEAR: m_graph.RemoveAllSeries(); return TRUE;
        case IDC_LINEAR: OnLinear(); return TRUE;
        default: break;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CHMIReportChartDlg::AddQueryCurve(const CString& strSQL, const CString& strName)
{
    ReadHistoryCurve(m_reads, m_graph, strSQL, strName);
}

void CHMIReportChartDlg::OnDestroy()
{
    // Reads still pending are dropped before the window goes, because their callbacks refer to
    // m_graph.
    m_reads.Cancel();
    CDialog::OnDestroy();
}

void CHMIReportChartDlg::OnQuery()
{
    CHMIQueryDlg dlg(this);
    dlg.m_strTable = "RealData";
    dlg.m_bHistory = TRUE;
    // The tag text names the curve as it stands, so a query for "A;B" gives one series called
    // "A;B".
    if (dlg.DoModal() == IDOK)
        AddQueryCurve(dlg.m_strSQL, dlg.m_strTagName);
}

void CHMIReportChartDlg::OnLinear()
{
    // The member decides and the box follows it, so both agree whether or not the button has
    // already changed its own mark.
    m_bLinear = !m_bLinear;
    if (auto* box = static_cast<CButton*>(GetDlgItem(IDC_LINEAR)))
        box->SetCheck(m_bLinear ? BST_CHECKED : BST_UNCHECKED);
    m_graph.SetLineMode(m_bLinear ? CGraph::LineModeStraight : CGraph::LineModePolynomial);
    m_graph.Invalidate();
    m_graph.UpdateWindow();
}
