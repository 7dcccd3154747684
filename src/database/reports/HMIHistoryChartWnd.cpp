// The history chart window.
#include "database/reports/HMIHistoryChartWnd.h"

#include "app/Quillmark.h"
#include "database/reports/HMIQueryDlg.h"
#include "database/reports/HMIReportChartDlg.h"
#include "lists/HMIOwnerDrawButton.h"
#include "lists/HMIStatic.h"
#include "platform/codepage/CodePage.h"
#include "platform/gdiplus/CDC.h"
#include "platform/win/Res.h"

namespace {
// Joins a title, four buttons and a line graph in one window and passes the buttons' commands to
// the graph. Create builds the controls, and OnSize stretches the title and the graph while the
// buttons keep their place between them. A query's curve is read through m_reads, which OnDestroy
// cancels before the window goes. This colour fills the area behind the controls.
constexpr COLORREF kBack = RGB(240, 240, 240);
} // namespace

CHMIHistoryChartWnd::CHMIHistoryChartWnd() { m_brushBack.CreateSolidBrush(kBack); }

// Destroys the child windows while their objects still exist, then its own window. Doing it here
// and not in the base destructor lets this class's OnDestroy still run with its members intact.
CHMIHistoryChartWnd::~CHMIHistoryChartWnd()
{
    for (CWnd* w : {static_cast<CWnd*>(m_pTitle.get()), static_cast<CWnd*>(m_pGraph.get()),
                    static_cast<CWnd*>(m_pPrint.get()), static_cast<CWnd*>(m_pLinear.get()),
                    static_cast<CWnd*>(m_pDeleteAll.get()), static_cast<CWnd*>(m_pQuery.get())})
        if (w && w->GetSafeHwnd())
            w->DestroyWindow();
    if (GetSafeHwnd())
        DestroyWindow();
}

QWidget* CHMIHistoryChartWnd::CreateWidget(QWidget* parent, bool topLevel) { return CWnd::CreateWidget(parent, topLevel); }

BOOL CHMIHistoryChartWnd::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    if (!CWnd::CreateEx(WS_EX_CLIENTEDGE, nullptr, "CHMIHistoryChartWnd", dwStyle, rect, pParentWnd, nID)) {
        qWarning("Failed to create CHMIHistoryChartWnd");
        return FALSE;
    }
    // The controls exist before the first forced paint, so the window does not appear empty.
    CreateControls();
    UpdateWindow();
    return TRUE;
}

// The rectangles of the title and the graph are provisional, as OnSize moves both. Those of the
// buttons are final: they fill rows 27 to 48, between the title's 25 rows and the graph's top at
// 48.
void CHMIHistoryChartWnd::CreateControls()
{
    m_pTitle = std::make_unique<CHMIStatic>();
    m_pTitle->Create(res::String(33129), WS_CHILD | WS_VISIBLE | WS_GROUP, CRect(0, 0, 1050, 42), this, IDC_TITLE);
    m_pTitle->SetBkColor(RGB(255, 203, 99), TRUE);
    m_pTitle->SetTextColor(RGB(0, 0, 0), TRUE);
    LOGFONT lf{};
    // Reads the title's present font and changes its height alone, so face and weight stay.
    m_pTitle->GetLogFont(&lf);
    lf.lfHeight = 22;
    m_pTitle->SetLogFont(&lf, TRUE);
    // Each entry points to the member that is to own its button, so one loop can create and store
    // all four.
    const struct {
        std::unique_ptr<CHMIOwnerDrawButton>* button;
        int id;
        CString caption;
        CRect rc;
    } buttons[] = {{&m_pPrint, IDC_PRINT, "&Print", CRect(0, 27, 105, 48)},
                   {&m_pLinear, IDC_LINEAR, "&Linear", CRect(107, 27, 212, 48)},
                   {&m_pDeleteAll, IDC_DELETE_ALL, "Delete &All", CRect(214, 27, 319, 48)},
                   {&m_pQuery, IDC_QUERY, res::String(33130), CRect(321, 27, 426, 48)}};
    CQuillmarkApp* app = GetQuillmarkApp();
    for (const auto& b : buttons) {
        *b.button = std::make_unique<CHMIOwnerDrawButton>();
        (*b.button)->Create(b.caption, WS_CHILD | WS_VISIBLE | WS_TABSTOP, b.rc, this, UINT(b.id));
        if (app && app->m_fontDefault.GetSafeHandle())
            (*b.button)->SetFont(&app->m_fontDefault);
    }
    m_pGraph = std::make_unique<CGraph>();
    m_pGraph->Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(315, 42, 1043, 665), this, IDC_GRAPH);
    // The graph keeps bare pointers to these formatters. They are members declared before
    // m_pGraph, so they are destroyed after it.
    m_pGraph->SetLabelFormatters(&m_xFormatter, &m_yFormatter);
    m_pGraph->SetXStep(120);
    m_pGraph->UpdateWindow();
}

void CHMIHistoryChartWnd::SetTitleText(const CString& text)
{
    // Before Create there is no title and the text is dropped, not remembered.
    if (m_pTitle && m_pTitle->GetSafeHwnd()) {
        m_pTitle->SetWindowText(text);
        m_pTitle->UpdateWindow();
    }
}

CWnd* CHMIHistoryChartWnd::GetControl(int n) const
{
    // The position in this array is the control's place in the Tab order, and PreTranslateMessage
    // and EnableControls count on its five entries. The title is not among them, so EnableControls
    // handles it separately.
    CWnd* order[] = {m_pPrint.get(), m_pLinear.get(), m_pDeleteAll.get(), m_pQuery.get(), m_pGraph.get()};
    return n >= 0 && n < 5 ? order[n] : nullptr;
}

void CHMIHistoryChartWnd::EnableControls(BOOL bEnable)
{
    for (int n = 0; n < 5; ++n)
        if (CWnd* w = GetControl(n); w && w->GetSafeHwnd())
            w->EnableWindow(bEnable);
    if (m_pTitle && m_pTitle->GetSafeHwnd())
        m_pTitle->EnableWindow(bEnable);
}

// Size messages can arrive while the window is being created, before there are controls, hence the
// checks.
void CHMIHistoryChartWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    if (m_pTitle && m_pTitle->GetSafeHwnd()) {
        m_pTitle->MoveWindow(0, 0, cx, 25);
        m_pTitle->ShowWindow(SW_SHOW);
    }
    if (m_pGraph && m_pGraph->GetSafeHwnd()) {
        m_pGraph->MoveWindow(0, 48, cx, cy - 48);
        m_pGraph->ShowWindow(SW_SHOW);
        m_pGraph->Invalidate();
        m_pGraph->UpdateWindow();
    }
}

BOOL CHMIHistoryChartWnd::OnEraseBkgnd(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    pDC->FillSolidRect(&rc, kBack);
    // The background is filled here, so TRUE reports that no further erasing is needed.
    return TRUE;
}

BOOL CHMIHistoryChartWnd::PreTranslateMessage(MSG* pMsg)
{
    // Tab is handled here because the window walks its own ring of controls. From the query
    // button, index 3, it goes to the graph at 4, and from there (4 + 1) % 5 = 0 leads back to
    // Print.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_TAB) {
        CWnd* focus = GetFocus();
        int next = 4; // from the title (or anything else) to the graph
        for (int n = 0; n < 5; ++n)
            if (focus && GetControl(n) == focus)
                next = (n + 1) % 5;
        if (CWnd* w = GetControl(next)) {
            // A disabled window cannot take the focus, so the target is enabled first.
            w->EnableWindow(TRUE);
            w->SetFocus();
        }
        return TRUE;
    }
    return CWnd::PreTranslateMessage(pMsg);
}

void CHMIHistoryChartWnd::AddQueryCurve(const CString& strSQL, const CString& strName)
{
    if (m_pGraph)
        ReadHistoryCurve(m_reads, *m_pGraph, strSQL, strName);
}

void CHMIHistoryChartWnd::OnDestroy()
{
    // Comes before the base class tears the window down, so that a late result does not reach a
    // graph that is going away.
    m_reads.Cancel();
    CWnd::OnDestroy();
}

void CHMIHistoryChartWnd::OnQuery()
{
    CHMIQueryDlg dlg(this);
    dlg.m_strTable = "RealData";
    dlg.m_bHistory = TRUE;
    // Cancelling the dialog leaves the curves as they are.
    if (dlg.DoModal() == IDOK)
        AddQueryCurve(dlg.m_strSQL, dlg.m_strTagName);
}

BOOL CHMIHistoryChartWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Without a graph there is nothing for the buttons to act on, so the command goes to the base
    // class.
    if (!m_pGraph)
        return CWnd::OnCommand(wParam, lParam);
    switch (LOWORD(wParam)) {
    // Printing says nothing more when it is done: the print dialog was the question
    case IDC_PRINT: m_pGraph->Print(); return TRUE;
    case IDC_LINEAR:
        // Both modes draw from the same display points, so switching needs a repaint but no new
        // scaling.
        m_bLinear = !m_bLinear;
        m_pGraph->SetLineMode(m_bLinear ? CGraph::LineModeStraight : CGraph::LineModePolynomial);
        m_pGraph->Invalidate();
        m_pGraph->UpdateWindow();
        return TRUE;
    // RemoveAllSeries repaints by itself.
    case IDC_DELETE_ALL: m_pGraph->RemoveAllSeries(); return TRUE;
    case IDC_QUERY: OnQuery(); return TRUE;
    default: return CWnd::OnCommand(wParam, lParam);
    }
}
