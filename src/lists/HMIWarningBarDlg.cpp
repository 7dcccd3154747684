// The warning bar: its controls, colours and the warnings handed to it.
#include "lists/HMIWarningBarDlg.h"

#include "platform/gdiplus/CDC.h"
#include "platform/win/PaintDC.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <QWidget>

CHMIWarningBarDlg::CHMIWarningBarDlg(CWnd* pParent) : CHMIAppBarDlg(IDD_WARNING_BAR, pParent), m_pParent(pParent) {}

CHMIWarningBarDlg::~CHMIWarningBarDlg()
{
    CQuillmarkApp* app = GetQuillmarkApp();
    // Clears the application's pointer only if it refers to this bar, so destroying an old bar
    // does not unregister a newer one.
    if (app && app->m_pWarningBar == this)
        app->m_pWarningBar = nullptr;
}

// The bar is placed after the window flags are set. Qt hides a widget whose window flags change,
// hence the explicit show. The opacity of 222 / 255 is about 0.87.
BOOL CHMIWarningBarDlg::CreateBar()
{
    if (!Create(IDD_WARNING_BAR, m_pParent))
        return FALSE;
    if (QWidget* w = GetWidget()) {
        w->setWindowFlag(Qt::FramelessWindowHint, true);
        w->setWindowFlag(Qt::Tool, true);
        w->setWindowOpacity(222.0 / 255.0);
        w->show();
    }
    PlaceOnEdge();
    return TRUE;
}

BOOL CHMIWarningBarDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_editText.SubclassDlgItem(IDC_WARNING_BAR_TEXT, this);
    m_btnClose.SubclassDlgItem(IDOK, this);
    m_btnReport.SubclassDlgItem(IDC_WARNING_BAR_REPORT, this);
    // The table holds references, so the loop configures the member buttons themselves and not
    // copies.
    const struct {
        CQZImageButton& button;
        UINT bitmap;
    } buttons[] = {{m_btnClose, IDB_WARNING_BAR_CLOSE}, {m_btnReport, IDB_WARNING_BAR_REPORT}};
    for (const auto& b : buttons) {
        b.button.SetBitmap(b.bitmap);
        b.button.SetBtnCursor(IDC_WARNING_BAR_BUTTON_CURSOR);
        b.button.SetBkColor(0xFFFFFF);
        b.button.SetCoolLook(TRUE);
    }
    // Opens the gate in OnSize. It is set after the text field and buttons are attached, since
    // OnSize moves one and measures another.
    m_bInitialised = TRUE;
    // Its template has a sizing border, but a bar at a screen edge has no frame of the window
    // manager's (it is the desktop's own strip) and takes the size of its edge
    ModifyStyle(WS_THICKFRAME | WS_CAPTION, 0);
    if (QWidget* w = GetWidget()) {
        w->setMinimumSize(0, 0);
        w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    // Records the floating rectangle before the registration and edge calls below can move the
    // window.
    GetWindowRect(&m_rcFloat);
    RegisterAppBar(TRUE);
    if (!LoadSavedState())
        SetEdge(3);
    // These calls follow LoadSavedState, so they have the last word whether or not a saved state
    // was found.
    SetDockHeight(40);
    SetDockWidth(40);
    SetHiddenSize(0);
    SetEdgeSize(1, 40);
    SetAlwaysOnTop(TRUE);
    SetAutoHide(TRUE);
    m_editText.SetBackColor(0x0E42FF);
    m_editText.SetTextColor(0x00FFFF);
    if (CQuillmarkApp* app = GetQuillmarkApp(); app && app->m_fontDefault.GetSafeHandle())
        m_editText.SetFont(&app->m_fontDefault);
    m_editText.SetReadOnly(TRUE);
    CRect rc;
    GetClientRect(&rc);
    OnSize(0, rc.Width(), rc.Height());
    return TRUE;
}

// May be called from any thread. A call from elsewhere is queued to the widget's thread and
// returns before the bar has changed; there the same method runs again and takes the direct path.
void CHMIWarningBarDlg::ShowWarningText(const CString& text, const COLORREF& back, const COLORREF& textColour)
{
    QWidget* w = GetWidget();
    if (w && QThread::currentThread() != w->thread()) {
        // The alarm check may run beside the user-interface thread: the bar changes on its own
        const CString t = text;
        const COLORREF b = back, c = textColour;
        // The lambda also holds a bare this, and the bar may be destroyed while the call waits.
        // The weak token, checked on the widget's thread, turns the call into a no-op in that
        // case.
        const std::weak_ptr<int> alive = GetLifeToken();
        QMetaObject::invokeMethod(
            w, [this, alive, t, b, c] {
                if (!alive.expired())
                    ShowWarningText(t, b, c);
            },
            Qt::QueuedConnection);
        return;
    }
    // A warning that arrives before the text field exists is dropped and not kept in m_strText.
    if (!m_editText.m_hWnd)
        return;
    m_strText = text;
    m_editText.SetBackColor(back, TRUE);
    m_editText.SetTextColor(textColour, TRUE);
    m_editText.SetWindowText(text);
}

void CHMIWarningBarDlg::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    if (!m_bInitialised || !m_editText.m_hWnd || !m_btnClose.m_hWnd)
        return;
    CRect button;
    m_btnClose.GetWindowRect(&button);
    const int x = button.Width() + 30;
    // The text starts 30 units past the button's width and stops one base unit short of the right
    // edge. With a button of 20, a base unit of 8 and cx = 800, it runs from 50 to 792.
    m_editText.MoveWindow(x, 2, cx - GetBaseUnits().cx - button.Width() - 30, cy - 2);
}

void CHMIWarningBarDlg::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    dc.FillSolidRect(&rc, 0xFFFFFF);  // the gradient runs from white to white
}

BOOL CHMIWarningBarDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // A high word of 0 is a button click. The report command counts as handled even when no
    // callback is set, while other commands, the close button's IDOK among them, go to the base
    // class.
    if (HIWORD(wParam) == 0 && LOWORD(wParam) == IDC_WARNING_BAR_REPORT) {
        if (m_onReport)
            m_onReport();
        return TRUE;
    }
    return CHMIAppBarDlg::OnCommand(wParam, lParam);
}
