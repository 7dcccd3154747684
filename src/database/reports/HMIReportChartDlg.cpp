// The chart report.
#include "database/reports/HMIReportChartDlg.h"

#include "app/Quillmark.h"
#include "database/reports/HMIQueryDlg.h"
#include "platform/codepage/CodePage.h"
#include "platform/win/Controls.h"

namespace {
constexpr int IDC_GRAPH = 1000, IDC_PRINT = 1053, IDC_QUERY = 2009, IDC_CLEAR = 2029, IDC_LINEAR = 2030;
} // namespace

std::vector<CGraphPoint> HistoryCurve(const CString& strSQL)
{
    std::vector<CGraphPoint> points;
    if (CQuillmarkApp* app = GetQuillmarkApp())
        for (const CHMIHistoryPoint& p : app->QueryHistory(strSQL))
            points.push_back({double(p.m_time), p.m_dValue});
    return points;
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
    OnSize(0, client.Width(), client.Height());
    return TRUE;
}

void CHMIReportChartDlg::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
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
    m_graph.AddSeries(ToQString(strName).toStdU16String(), HistoryCurve(strSQL), 3);
    m_graph.SetRightMargin(30 + 10);
    m_graph.Invalidate();
    m_graph.UpdateWindow();
}

void CHMIReportChartDlg::OnQuery()
{
    CHMIQueryDlg dlg(this);
    dlg.m_strTable = "RealData";
    dlg.m_bHistory = TRUE;
    if (dlg.DoModal() == IDOK)
        AddQueryCurve(dlg.m_strSQL, dlg.m_strTagName);
}

void CHMIReportChartDlg::OnLinear()
{
    m_bLinear = !m_bLinear;
    if (auto* box = static_cast<CButton*>(GetDlgItem(IDC_LINEAR)))
        box->SetCheck(m_bLinear ? BST_CHECKED : BST_UNCHECKED);
    m_graph.SetLineMode(m_bLinear ? CGraph::LineModeStraight : CGraph::LineModePolynomial);
    m_graph.Invalidate();
    m_graph.UpdateWindow();
}
