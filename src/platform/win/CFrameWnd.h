#pragma once
// Frame windows: a top-level window whose client area holds one view (the pane), with an
// optional menu bar. LoadFrame takes the frame's title from the first line of the string
// resource of its id. Commands reach the active view first, then its document, the frame and
// the application object. A frame deletes itself when its window is destroyed, as the
// framework's frames do, so frames are made with new.
//
// CMDIFrameWnd and CMDIChildWnd are the same frames under the names multiple-document code
// uses; the player shows its screens in owned popup frames rather than MDI children.
#include "platform/win/CWnd.h"

class CView;
class CDocument;
class CDocTemplate;
class QMainWindow;
class QMenuBar;

constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;

struct CCreateContext {
    CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
    CDocTemplate* m_pNewDocTemplate = nullptr;
    CView* m_pLastView = nullptr;
    CFrameWnd* m_pCurrentFrame = nullptr;
};

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    CFrameWnd();
    ~CFrameWnd() override;

    static const CRect rectDefault;

    virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle = WS_OVERLAPPEDWINDOW,
                        const RECT& rect = rectDefault, CWnd* pParentWnd = nullptr, LPCTSTR lpszMenuName = nullptr,
                        DWORD dwExStyle = 0, CCreateContext* pContext = nullptr);
    virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);
    // Shows the frame (SW_SHOW for -1) and brings it forward
    virtual void ActivateFrame(int nCmdShow = -1);
    virtual CFrameWnd* GetActiveFrame() { return this; }
    virtual CDocument* GetActiveDocument();
    CView* GetActiveView() const;
    void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
    // Sends WM_INITIALUPDATE to the views, then activates the frame when it is to be visible
    void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);
    virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);
    CWnd* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);
    virtual void OnUpdateFrameTitle(BOOL bAddToTitle);
    void SetTitle(LPCTSTR lpszTitle) { m_strTitle = lpszTitle; }
    CString GetTitle() const { return m_strTitle; }
    void RecalcLayout(BOOL bNotify = TRUE) {}
    // The window class a frame of the style and icon resource is made with (a name only here)
    LPCTSTR GetIconWndClass(DWORD dwDefaultStyle, UINT nIDResource);
    // Accelerator tables are not kept: keys reach PreTranslateMessage and the menus' handlers
    BOOL LoadAccelTable(LPCTSTR lpszResourceName) { return TRUE; }
    void EnableDocking(DWORD dwDockStyle) {}

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnClose() override;
    void OnDestroy() override;
    void PostNcDestroy() override;
    BOOL SetMenu(CMenu* pMenu) override;

    UINT m_nIDHelp = 0;
    CString m_strTitle;
    BOOL m_bAutoMenuEnable = TRUE;

protected:
    QWidget* CreateWidget(QWidget* parent, bool topLevel) override;
    QWidget* ChildParentWidget() const override;

private:
    CView* m_pViewActive = nullptr;
    CCreateContext* m_pPendingContext = nullptr;
    QPointer<QWidget> m_pClient;
};

class CMDIFrameWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIFrameWnd)
};

class CMDIChildWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIChildWnd)
};
