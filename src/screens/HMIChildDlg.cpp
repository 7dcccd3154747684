// Popup screens: a screen file shown as a modal dialog over the running page.
#include "screens/HMIChildDlg.h"

#include "app/Quillmark.h"
#include "korvane/QZGlobal.h"
#include "platform/win/CWinApp.h"
#include "screens/ExtDataModel.h"
#include "screens/Frames.h"
#include "screens/PropIds.h"
#include "screens/QuillmarkView.h"
#include "screens/YJVView.h"

#include <QWidget>

#include <memory>

using namespace screen_props;

IMPLEMENT_DYNCREATE(CQZPFrameWnd, CFrameWnd)
IMPLEMENT_DYNCREATE(CHMIChildDlg, CDialog)

namespace {

BOOL ModelFlag(CExtDataModel* m, int id, BOOL preset)
{
    BOOL b = preset;
    if (m)
        m->GetPropBoolValue(b, id);
    return b;
}

// The popup dialog a view sits in: the view's parent is the popup's frame, the frame's parent
// the dialog
CHMIChildDlg* PopupDialogOf(const CQuillmarkView* view)
{
    CWnd* parent = view ? view->GetParent() : nullptr;
    return parent ? dynamic_cast<CHMIChildDlg*>(parent->GetParent()) : nullptr;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The frame

QWidget* CQZPFrameWnd::CreateWidget(QWidget* parent, bool topLevel)
{
    // Inside the dialog the frame is a plain child window; its view fills it
    if (!topLevel)
        return CWnd::CreateWidget(parent, topLevel);
    return CFrameWnd::CreateWidget(parent, topLevel);
}

// ---------------------------------------------------------------------------------------------
// The dialog

CHMIChildDlg::CHMIChildDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

CHMIChildDlg::~CHMIChildDlg() = default;

BOOL CHMIChildDlg::OnInitDialog()
{
    CDialog::OnInitDialog();

    CRect r;
    if (CWnd* placeholder = GetDlgItem(int(QM_IDC_POPUP_PLACEHOLDER))) {
        placeholder->GetWindowRect(&r);
        ScreenToClient(&r);
    } else {
        GetClientRect(&r);
    }

    CObject* frameObj = RUNTIME_CLASS(CQZPFrameWnd)->CreateObject();
    m_pFrame = dynamic_cast<CQZPFrameWnd*>(frameObj);
    if (!m_pFrame || !m_pFrame->Create(nullptr, nullptr, WS_CHILD, r, this)) {
        // A frame that has no window never gets its PostNcDestroy: it goes here
        delete frameObj;
        m_pFrame = nullptr;
        EndDialog(IDCANCEL);
        return TRUE;
    }
    m_pFrame->ShowWindow(SW_SHOW);

    CObject* viewObj = RUNTIME_CLASS(YJVView)->CreateObject();
    m_pView = dynamic_cast<YJVView*>(viewObj);
    if (!m_pView ||
        !m_pView->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, r, m_pFrame, QM_ID_POPUP_VIEW, nullptr)) {
        delete viewObj;
        m_pView = nullptr;
        EndDialog(IDCANCEL);
        return TRUE;
    }
    m_pView->ShowWindow(SW_SHOW);
    m_pFrame->SetActiveView(m_pView, FALSE);

    m_pView->GetCanvas().SetCurrentModel(m_pModel);
    m_pView->OpenPopupPage(m_strPath);
    if (!m_pModel)
        return TRUE;

    // The page area: the canvas size, or the size expressions where they give more than 0
    const CSize size = EvaluatedPageSize(*m_pModel);
    CQuillmarkApp* app = GetQuillmarkApp();
    m_sizePage = size;

    const BOOL titleBar = ModelFlag(m_pModel, PID_PAGE_TITLEBAR, TRUE);
    int h = size.cy;
    if (!titleBar)
        h -= GetSystemMetrics(SM_CYCAPTION);
    RECT rc{0, 0, size.cx, h};
    AdjustWindowRect(&rc, GetStyle(), FALSE);
    rc.right -= 4;
    rc.bottom -= 4;
    const int w = rc.right - rc.left, ht = rc.bottom - rc.top;

    BOOL centred = TRUE;
    int left = 0, top = 0;
    m_pModel->GetPropBoolValue(centred, PID_PAGE_CENTRED);
    m_pModel->GetPropIntValue(left, PID_PAGE_LEFT);
    m_pModel->GetPropIntValue(top, PID_PAGE_TOP);
    if (centred) {
        left = (GetSystemMetrics(SM_CXSCREEN) - w) / 2;
        top = (GetSystemMetrics(SM_CYSCREEN) - ht) / 2;
    }
    m_rcPlacement = CRect(left, top, left + w, top + ht);

    // Frame and view reach past the visible area so that their borders do not show
    m_pFrame->MoveWindow(-2, -2, w + 2, ht + 2);
    m_pView->MoveWindow(-2, -2, w + 2, ht + 2);

    m_pModel->SetDesignMode(FALSE);
    CString caption;
    m_pModel->GetPropStringValue(caption, PID_PAGE_CAPTION);
    if (caption.IsEmpty() && app)
        caption = app->GetFileBaseName(m_strPath);
    SetWindowText(caption);
    const DWORD exStyles = WS_EX_CLIENTEDGE | WS_EX_WINDOWEDGE | WS_EX_CONTEXTHELP | WS_EX_STATICEDGE | WS_EX_APPWINDOW;
    m_pFrame->ModifyStyle(WS_BORDER, 0);
    m_pFrame->ModifyStyleEx(exStyles, 0);
    m_pView->ModifyStyle(WS_BORDER, 0);
    m_pView->ModifyStyleEx(exStyles, 0);
    ApplyWindowStyle();

    // The template fixed the dialog's size; the screen gives it now
    if (QWidget* wgt = GetWidget()) {
        wgt->setMinimumSize(0, 0);
        wgt->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    MoveWindow(&m_rcPlacement, TRUE);
    if (QWidget* wgt = GetWidget())
        wgt->setFixedSize(wgt->size());
    m_pView->Invalidate();
    return TRUE;
}

void CHMIChildDlg::ApplyWindowStyle()
{
    ApplyPageDecorations(*this, m_pModel);
}

void CHMIChildDlg::ClosePopup() { OnOK(); }

BOOL CHMIChildDlg::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg && pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE))
        return TRUE;
    return CDialog::PreTranslateMessage(pMsg);
}

void CHMIChildDlg::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    if (m_pView && IsWindow(m_pView->m_hWnd)) {
        CRect rc;
        GetClientRect(&rc);
        m_pView->MoveWindow(&rc, TRUE);
    }
}

BOOL CHMIChildDlg::OnNcActivate(BOOL bActive)
{
    // The library has no floating windows that take the activation here, so nothing asks
    // to ignore it
    return CDialog::OnNcActivate(bActive);
}

void CHMIChildDlg::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CDialog::OnShowWindow(bShow, nStatus);
    // The modal loop centres a dialog before it shows it; the popup keeps the place its
    // screen gives
    if (bShow && !m_bPlaced && !m_rcPlacement.IsRectEmpty()) {
        m_bPlaced = TRUE;
        MoveWindow(&m_rcPlacement, TRUE);
    }
}

void CHMIChildDlg::OnDestroy()
{
    CDialog::OnDestroy();
    // Destroyed from outside while its loop still runs (the player shutting down): the modal
    // wait ends too
    EndDialog(IDCANCEL);
    gfxData.FreshCache();
}

void CHMIChildDlg::PostNcDestroy()
{
    // The frame and the view have destroyed (and deleted) themselves
    m_pView = nullptr;
    m_pFrame = nullptr;
    CDialog::PostNcDestroy();
}

// ---------------------------------------------------------------------------------------------
// The view's side

void CQuillmarkView::ShowPopupScreen(const CString& strPath, const CString&, const CSize&)
{
    // The title and size come from the screen itself
    auto model = std::make_unique<CExtDataModel>();
    {
        CHMIChildDlg dlg;
        dlg.m_strPath = strPath;
        dlg.m_pModel = model.get();
        dlg.DoModal();
    }
    // The dialog's windows, and with them the popup's view and engines, are gone: the model
    // may go now. Nothing of this view is touched here, since a popup's script may have
    // closed the page that opened it.
    model.reset();
}

BOOL CQuillmarkView::IsInPopupDialog() const { return PopupDialogOf(this) != nullptr; }

BOOL CQuillmarkView::CloseParentDialog()
{
    CHMIChildDlg* dlg = PopupDialogOf(this);
    if (!dlg)
        return FALSE;
    dlg->ClosePopup();
    return TRUE;
}
