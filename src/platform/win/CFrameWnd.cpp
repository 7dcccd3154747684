/*
 * Implements the frame window that hosts a view, routes commands and shows the menu bar. Create
 * leads through CreateWidget and OnCreate to OnCreateClient, which makes the view if the creation
 * context names a class for it. The active view is the link to the document: the title, the
 * closing and the command routing all start from GetActiveView. Menu choices are posted to the
 * frame as WM_COMMAND, and items get their state each time a menu opens. A frame deletes itself
 * when its window is gone.
 */
#include "platform/win/CFrameWnd.h"

#include "platform/codepage/CodePage.h"
#include "platform/win/CMenu.h"
#include "platform/win/CWinApp.h"
#include "platform/win/DocView.h"
#include "platform/win/WndBridge.h"

#include "platform/win/Res.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)
IMPLEMENT_DYNCREATE(CMDIFrameWnd, CFrameWnd)
IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

namespace {
// The frame's widget: a main window whose central widget is the client area; the pane view
// fills it. A frame with an owner is of the dialog kind, which the window manager keeps in
// front of its owner.
class QmFrameHost : public QMainWindow {
public:
    explicit QmFrameHost(QWidget* parent) : QMainWindow(parent, parent ? Qt::Dialog : Qt::WindowFlags())
    {
        auto* client = new QWidget(this);
        auto* layout = new QVBoxLayout(client);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        setCentralWidget(client);
    }
};
} // namespace

CFrameWnd::CFrameWnd() = default;
CFrameWnd::~CFrameWnd() = default;

QWidget* CFrameWnd::CreateWidget(QWidget* parent, bool topLevel)
{
    auto* w = new QmFrameHost(parent);
    // Kept because children are parented to the client area, not to the main window itself, as
    // ChildParentWidget shows.
    m_pClient = w->centralWidget();
    return w;
}

QWidget* CFrameWnd::ChildParentWidget() const { return m_pClient ? m_pClient.data() : GetWidget(); }

BOOL CFrameWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, LPCTSTR lpszMenuName, DWORD dwExStyle, CCreateContext* pContext)
{
    m_strTitle = lpszWindowName ? lpszWindowName : "";
    // A second way for the context to reach OnCreate, used when the create parameters carry none.
    // It is valid only during CreateEx and cleared straight after.
    m_pPendingContext = pContext;
    RECT r = rect;
    if (r.left == CW_USEDEFAULT) {
        // The framework's default rectangle: a cascade position and a size the desktop gives
        r = RECT{CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT};
    }
    // WS_VISIBLE is held back so that the frame appears only after OnCreate has put its view in
    // place.
    BOOL ok = CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle & ~WS_VISIBLE, r, pParentWnd, 0, pContext);
    m_pPendingContext = nullptr;
    if (ok && (dwStyle & WS_VISIBLE))
        ShowWindow(SW_SHOW);
    return ok;
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    m_nIDHelp = nIDResource;
    CString title = res::StringPart(nIDResource, 0);
    if (!Create(nullptr, title, dwDefaultStyle, rectDefault, pParentWnd, nullptr, 0, pContext))
        return FALSE;
    // With a context the first update is not sent here; InitialUpdateFrame does it when called for
    // the document.
    if (!pContext)
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE);
    return TRUE;
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs) { return TRUE; }

LPCTSTR CFrameWnd::GetIconWndClass(DWORD dwDefaultStyle, UINT nIDResource)
{
    if (CWinApp* app = AfxGetApp())
        if (HICON icon = app->LoadIcon(nIDResource); icon && GetWidget())
            SetIcon(icon, TRUE);
    return AfxRegisterWndClass(0);
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    auto* ctx = static_cast<CCreateContext*>(lpCreateStruct ? lpCreateStruct->lpCreateParams : nullptr);
    if (!ctx)
        ctx = m_pPendingContext;
    // A result of -1 from WM_CREATE makes the creation of the window fail, so a frame whose view
    // cannot be made does not come up.
    if (!OnCreateClient(lpCreateStruct, ctx))
        return -1;
    return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext)
{
    // A context without a view class is no error: the frame is then created empty.
    if (pContext && pContext->m_pNewViewClass)
        return CreateView(pContext, AFX_IDW_PANE_FIRST) != nullptr;
    return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID)
{
    if (!pContext || !pContext->m_pNewViewClass)
        return nullptr;
    CObject* obj = pContext->m_pNewViewClass->CreateObject();
    // The class comes from run-time information, so the object is checked before the cast; one
    // that is no window is deleted and the call gives null.
    auto* view = obj && obj->IsKindOf(RUNTIME_CLASS(CWnd)) ? static_cast<CWnd*>(obj) : nullptr;
    if (!view) {
        delete obj;
        return nullptr;
    }
    if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, nID, pContext)) {
        delete view; // a view that failed to create has no window to go with
        return nullptr;
    }
    // The view was created with an empty rectangle; the layout gives it its size and keeps it
    // filling the client area.
    if (m_pClient && m_pClient->layout())
        m_pClient->layout()->addWidget(view->GetWidget());
    // The first view made becomes the active one; further views do not replace it.
    if (view->IsKindOf(RUNTIME_CLASS(CView)) && !m_pViewActive)
        m_pViewActive = static_cast<CView*>(view);
    return view;
}

CView* CFrameWnd::GetActiveView() const { return IsWindow(m_pViewActive) ? m_pViewActive : nullptr; }

void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify)
{
    // Read before the member changes. During the notifications GetActiveView already gives the new
    // view, and the old view hears of the change before the new one.
    CView* old = GetActiveView();
    m_pViewActive = pViewNew;
    if (bNotify && old != pViewNew) {
        if (old)
            old->OnActivateView(FALSE, pViewNew, old);
        if (pViewNew)
            pViewNew->OnActivateView(TRUE, pViewNew, old);
    }
}

CDocument* CFrameWnd::GetActiveDocument()
{
    CView* v = GetActiveView();
    return v ? v->GetDocument() : nullptr;
}

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible)
{
    CView* view = GetActiveView();
    SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE);
    if (!IsWindow(m_hWnd))
        return;
    // The view that was active before the update is made active again without notifying it, in
    // case a handler changed it.
    if (view)
        SetActiveView(view, FALSE);
    OnUpdateFrameTitle(TRUE);
    if (bMakeVisible)
        ActivateFrame(-1);
}

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    if (!(GetStyle() & FWS_ADDTOTITLE))
        return;
    CDocument* doc = GetActiveDocument();
    // A document "Song" in a frame titled "Player" gives "Song - Player"; with an empty frame
    // title the document's name stands alone.
    if (bAddToTitle && doc && !doc->GetTitle().IsEmpty())
        SetWindowText(m_strTitle.IsEmpty() ? doc->GetTitle() : doc->GetTitle() + " - " + m_strTitle);
    else
        SetWindowText(m_strTitle);
}

void CFrameWnd::ActivateFrame(int nCmdShow)
{
    // -1 leaves the choice to the frame: a minimized one is restored, otherwise it is just shown.
    if (nCmdShow == -1)
        nCmdShow = IsIconic() ? SW_RESTORE : SW_SHOW;
    ShowWindow(nCmdShow);
    if (nCmdShow != SW_HIDE)
        BringWindowToTop();
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo)
{
    // The view (and through it its document) first, then the frame, then the application
    if (CView* view = GetActiveView())
        if (view->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
            return TRUE;
    // The arguments pass on unchanged, so a probe with pHandlerInfo follows the same route as the
    // command itself and finds the handler that would run.
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (CWinApp* app = AfxGetApp())
        if (app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
            return TRUE;
    return FALSE;
}

void CFrameWnd::OnClose()
{
    CDocument* doc = GetActiveDocument();
    // The document can refuse, for example over unsaved changes, and then the frame stays open.
    if (doc && !doc->CanCloseFrame(this))
        return;
    // Closing the main window closes the documents of the whole application first; another frame
    // only destroys itself.
    if (AfxGetApp() && AfxGetApp()->m_pMainWnd == this) {
        AfxGetApp()->CloseAllDocuments(FALSE);
        if (!IsWindow(m_hWnd))
            return;
    }
    DestroyWindow();
}

void CFrameWnd::OnDestroy() {}

// Frames must therefore be made with new, and must not be touched or deleted by their creator once
// the window is destroyed.
void CFrameWnd::PostNcDestroy() { delete this; }

BOOL CFrameWnd::SetMenu(CMenu* pMenu)
{
    CWnd::SetMenu(pMenu);
    auto* mw = qobject_cast<QMainWindow*>(GetWidget());
    if (!mw)
        return FALSE;
    if (!pMenu) {
        mw->setMenuBar(nullptr);
        if (QMenuBar* bar = mw->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly))
            bar->hide();
        return TRUE;
    }
    auto* bar = new QMenuBar(mw);
    HWND self = m_hWnd;
    // Captures the handle rather than the object, and posts instead of sending, so the command
    // runs from the message loop after Qt has finished with the menu.
    auto choose = [self](UINT id) { ::PostMessage(self, WM_COMMAND, MAKEWPARAM(WORD(id), 0), 0); };
    for (size_t i = 0; i < pMenu->Items().size(); ++i) {
        const CMenu::Item& item = pMenu->Items()[i];
        // An entry of the bar without a popup acts as a command of its own.
        if (!item.popup) {
            QAction* a = bar->addAction(ToQString(item.text));
            UINT id = item.id;
            QObject::connect(a, &QAction::triggered, bar, [choose, id] { choose(id); });
            continue;
        }
        QMenu* sub = bar->addMenu(ToQString(item.text));
        // A plain pointer into pMenu, used whenever the menu opens, so the CMenu must live as long
        // as this bar is in use.
        CMenu* popup = item.popup.get();
        // Items are brought up to date when the menu opens, as WM_INITMENUPOPUP does
        QObject::connect(sub, &QMenu::aboutToShow, sub, [this, self, popup, sub, choose] {
            if (!IsWindow(self))
                return;
            // The states are updated first because FillQMenu then builds the visible items from
            // them.
            popup->UpdateItems(this, m_bAutoMenuEnable);
            popup->FillQMenu(sub, this, choose);
        });
        // Filled once now as well, so that the menu has its items before it is first opened.
        popup->FillQMenu(sub, this, choose);
    }
    mw->setMenuBar(bar);
    return TRUE;
}

