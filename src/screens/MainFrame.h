#pragma once
// CMainFrame: the player's main window. It takes its look from the project (full screen,
// caption, menu, border, buttons, topmost), drives the value road with timer 1424 (the
// application's polling step and refresh pass, then notification 3011 to the views), guards
// how the player may be closed or moved, and owns the screens' popup frames.
//
// It runs the project's OPC client: ConnectOPCServers once the start screens are open (the
// start-up asks through the screen host), the servers' data callbacks reaching the variables
// through the application's UpdateVariableFromOpc, and DisconnectOPCServers when the window
// closes or is destroyed.
//
// The View menu runs the tag viewer (32805) and the report dialogs: the warning report (32794),
// the History Report (32800), the chart report (32802) and the events report (32803).
#include "screens/Frames.h"

#include <memory>

class CQuillmarkApp;
class CMenu;
class COPCClient;
class COpcAppVariables;
struct tagMSG;

constexpr UINT QM_TIMER_MAIN_REFRESH = 1424;
constexpr UINT QM_ID_FULL_SCREEN = 32793;
constexpr UINT QM_ID_TAG_VIEWER = 32805;
constexpr UINT QM_ID_WARNING_REPORT = 32794, QM_ID_HISTORY_REPORT = 32800, QM_ID_CHART_REPORT = 32802,
               QM_ID_EVENTS_REPORT = 32803;

class CMainFrame : public CHMIFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)
public:
    CMainFrame();
    ~CMainFrame() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void ApplyProjectWindowStyle();
    // The library frame's full screen: the window covers the screen, with or without its menu
    void ShowFullScreen(BOOL bWithMenu);
    // Back to the window as it was, with the project's menu
    void LeaveFullScreen();
    BOOL IsFullScreen() const { return m_bFullScreen; }

    void OnTimer(UINT_PTR nIDEvent) override;
    void RefreshData();

    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnSysCommand(UINT nID, LPARAM lParam) override;
    // Caption and sizing borders answer as client area: the window cannot be moved or sized.
    static UINT MapHitTest(UINT nHit);

    void OnClose() override;
    void OnDestroy() override;

    // Sends a number to the variable's device (the write dispatch of the device layer).
    void WriteVarValue(const CString& strName, double dValue);

    // The OPC client of the application's OPC-bound variables; connecting again first
    // disconnects. DisconnectOPCServers may be called any number of times.
    void ConnectOPCServers(CQuillmarkApp& app);
    void DisconnectOPCServers();
    COPCClient* GetOpcClient() const { return m_pOpcClient.get(); }

    // Tests: the answer the exit question got last, and whether the window was closed.
    BOOL m_bClosedByOperator = FALSE;

private:
    BOOL m_bFullScreen = FALSE;
    // Full screen from the View menu (not the project's own full-screen mode): Escape leaves it
    BOOL m_bFullScreenByCommand = FALSE;
    std::unique_ptr<CMenu> m_pMenu;  // menu resource 128
    std::unique_ptr<COpcAppVariables> m_pOpcVariables;
    std::unique_ptr<COPCClient> m_pOpcClient;
};
