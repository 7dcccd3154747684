#pragma once
// Screens are not MDI children: each open screen has its own top-level frame owned by the main
// window, which keeps a registry of them and routes every command to the active one first.
//
//   CHMIFrameWnd   base of the main frame: the registry, the active child, the window list
//   CHMIChildWnd   an owned popup frame placed in a cascade, registered with the main frame,
//                  with the caption highlight on the active child only
//   CChildFrame    the frame of the screen document template: caption, border, buttons, size
//                  and position from the page properties of its screen model
#include "platform/win/CFrameWnd.h"

#include <vector>

class CExtDataModel;
class CHMIChildWnd;
class CCmdUI;

// The page's frame decorations, kept in the page's property bag beside the other page
// properties (preset when absent in brackets).
namespace screen_props {
constexpr int PID_PAGE_CAPTION = 2900;      // text [""]: the frame's caption; the screen name when empty
constexpr int PID_PAGE_TITLEBAR = 2901;     // bool [TRUE]
constexpr int PID_PAGE_CLOSEBUTTON = 2902;  // bool [TRUE]
constexpr int PID_PAGE_MAXBUTTON = 2903;    // bool [FALSE]
constexpr int PID_PAGE_MINBUTTON = 2904;    // bool [FALSE]
constexpr int PID_PAGE_HELPBUTTON = 2905;   // bool [FALSE]
constexpr int PID_PAGE_3DBORDER = 2906;     // bool [TRUE]
constexpr int PID_PAGE_ICON = 2907;         // bool [FALSE]
} // namespace screen_props

// The decorations a page's properties ask of the window that shows it, a screen's frame or a
// popup dialog: icon, 3-D border, title bar and its close, maximise, minimise and help
// buttons. A null model gives the presets.
void ApplyPageDecorations(CWnd& wnd, CExtDataModel* pModel);
// The size a page opens at: its canvas size, or its width and height expressions where they
// give more than 0.
CSize EvaluatedPageSize(CExtDataModel& model);

// Window-list command ids.
constexpr UINT QM_ID_WINDOW_LIST_FIRST = 61115, QM_ID_WINDOW_LIST_LAST = 61130, QM_ID_WINDOW_NEW = 57648;

class CHMIFrameWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CHMIFrameWnd)
public:
    void AddChildFrame(CHMIChildWnd* pFrame);
    void RemoveChildFrame(CHMIChildWnd* pFrame);
    void SetActiveChild(CHMIChildWnd* pFrame) { m_pActiveChild = pFrame; }
    CHMIChildWnd* GetActiveChild() const { return m_pActiveChild; }
    const std::vector<CHMIChildWnd*>& GetChildFrames() const { return m_listChildFrames; }

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;
    CFrameWnd* GetActiveFrame() override;
    // The window list in a menu, from the item at nIndex on: at most 15 frames, numbered
    // "&%d %s", the active one checked.
    void OnUpdateWindowList(CCmdUI* pCmdUI);
    void OnWindowList(UINT nID);

protected:
    std::vector<CHMIChildWnd*> m_listChildFrames;
    CHMIChildWnd* m_pActiveChild = nullptr;
};

class CHMIChildWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CHMIChildWnd)
public:
    CHMIChildWnd();
    ~CHMIChildWnd() override;

    BOOL DestroyWindow() override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) override;
    void ActivateFrame(int nCmdShow = -1) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnWindowNew();
    void OnClose() override;
    void OnParentNotify(UINT message, LPARAM lParam) override;
    void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) override;
    BOOL OnNcActivate(BOOL bActive) override;
    BOOL IsCaptionActive() const { return m_bCaptionActive; }

    // The main frame this frame registers with (its owner), or null.
    CHMIFrameWnd* GetMainFrame() const;
    // The cascade position of the next frame; shared by all child frames of the program.
    static POINT s_ptNextFramePos;

private:
    BOOL m_bCaptionActive = FALSE;
    CHMIFrameWnd* m_pRegisteredWith = nullptr;
};

class CChildFrame : public CHMIChildWnd {
    DECLARE_DYNCREATE(CChildFrame)
public:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void ActivateFrame(int nCmdShow = -1) override;
    // Caption, decorations, size and position from the page; called by the view's initial
    // update once it has set m_pModel.
    void ApplyPageStyle();

    CExtDataModel* m_pModel = nullptr;
};
