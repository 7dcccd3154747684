#pragma once
// CQuillmarkView: the run-time view of one screen. Its canvas draws the screen model and
// reports shape events to the view; the view turns the library page into a run-time page at
// its initial update, opens the page at its first paint (page properties, assignment lists,
// page scripts, the six view timers, the project's start script), answers the data-changed
// notification with the model's refresh pass, blinks, hides and disables shapes, moves the
// shapes that motion paths and scale references drive, and hides (rather than destroys) a page
// that closes.
//
// View timers (window timers of the view, running only while the page is open and visible):
//   1123 page timer 1 (page property 2123)   1124 page timer 2 (2132)
//   1125 project timer (m_nTimerRefresh)     1126 / 1127 / 1128 blink lists A / B / C
//        (m_nBlink / m_nBlinkSlow / m_nBlinkQuick)
//
// Page and project scripts run through a replaceable runner (SetScreenScriptRunner): the player
// installs the view's per-event script engines (screens/scripts/ViewScripts.h); without a
// runner a script is only logged as skipped.
#include "korvane/QZScriptView.h"
#include "platform/win/DocView.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class CExtDataModel;
class CQuillmarkDoc;
class CQuillmarkView;
class CQuillmarkApp;
class CWorkSpaceObj;
class QImage;
class CMenu;
class CHMIAction;

// View timer ids.
constexpr UINT QM_TIMER_PAGE1 = 1123, QM_TIMER_PAGE2 = 1124, QM_TIMER_GLOBAL = 1125, QM_TIMER_BLINK = 1126,
               QM_TIMER_BLINK_SLOW = 1127, QM_TIMER_BLINK_QUICK = 1128;
// Script event ids of shape events and of the click actions.
constexpr int QM_EVENT_SHAPE_DBLCLICK = 1004, QM_EVENT_SHAPE_RBUTTON = 1005, QM_EVENT_SHAPE_MOUSEMOVE = 1006,
              QM_EVENT_SHAPE_BUTTON = 1007, QM_EVENT_SHAPE_MOUSEDOWN = 1008, QM_EVENT_SHAPE_CLICK = 1009,
              QM_EVENT_ACTION_SCRIPT = 1010;
// The command of the first item of a shape's right-button menu.
constexpr UINT QM_ID_SHAPE_MENU_FIRST = 32050;
// Script event ids the view runs page and project scripts on.
constexpr int QM_EVENT_START_SCRIPT = 1000, QM_EVENT_PAGE_OPEN = 1001, QM_EVENT_PAGE_CLOSE = 1002,
              QM_EVENT_EXIT_SCRIPT = 1003, QM_EVENT_PAGE_TIMER1 = 1011, QM_EVENT_PAGE_TIMER2 = 1012,
              QM_EVENT_GLOBAL_TIMER = 1013, QM_EVENT_PENDING_GLOBAL = 1014;

// One script run of a view: the event id names the engine, the key and shape are the shape's
// (empty and null for page scripts).
struct CScreenScriptRun {
    CQuillmarkView* pView = nullptr;
    int nEventId = 0;
    CString strKey;
    CQZDrawShape* pShape = nullptr;
    CString strScript;
};
using CScreenScriptRunner = std::function<void(const CScreenScriptRun&)>;
// Installs the runner for every view; an empty function restores the logging default.
void SetScreenScriptRunner(CScreenScriptRunner fn);

// Case-blind (ASCII letters) search for a pattern in a text, and removal of every occurrence
// from a buffer in place (TRUE when one was removed); no pattern is found in or removed from
// a null text.
const char* FindNoCase(const char* pszText, const char* pszPattern);
BOOL RemoveAllNoCase(char* pszBuffer, const char* pszPattern);

// The canvas of a run-time view: the library's scriptable view whose event hooks go to the
// view.
class CRuntimeCanvas : public CQZScriptView {
public:
    explicit CRuntimeCanvas(CQuillmarkView* pView) : m_pView(pView) {}
    // Shapes an undo or redo brought back join the view's run-time set
    void OnShapesRestored(const CQZCompList& shapes) override;
    // The export command: the SVG document of the screen, at a file the operator picks
    void DoExportFile() override;
    int UpdateObserver(CObject* pSender, LONG lCode, CObject* pHint) override;
    void UpdateVisibleShapes(const CQZCompList& list, const CPoint& ptOffset) override;
    void DoCurrentValueChange(CQZDrawShape* pShape, const double& dValue) override;
    BOOL DoBlinkShape(CQZCompList& list, CQZDrawShape* pShape, const CString& strExpr) override;
    BOOL DoVisibleShape(CQZDrawShape* pShape, const CString& strExpr) override;
    BOOL DoDisableShape(CQZDrawShape* pShape, const CString& strExpr) override;
    // Presses, right-button releases, tooltips and invalidations go to the view
    // (ViewMouse.cpp, ViewToolTips.cpp)
    BOOL DoLButtonDownHitRunTime(CQZDrawShape* pShape) override;
    BOOL DoRButtonUpHitRunTime(CQZDrawShape* pShape) override;
    BOOL GenToolTip(const CPoint& pt, QZP_TOOLTIP_INFO& info) override;
    void QZPInvalidateRect(const QZPRect& rc, BOOL bErase, BOOL bNow) override;
    // The zoom commands fit pages into the view's client area
    CSize GetClientSize() const override;
    // Clicks, shape events and writes from shapes go to the view (ViewActions.cpp)
    void DoEventAtAllGeometryUp(CQZDrawShape* pShape, int nAction, const CString& strAction) override;
    void DoEventAtAllGeometryDown(CQZDrawShape* pShape, const int& nType, const CString& strText) override;
    void DoEventAtRightClickUpMenu(CQZDrawShape* pShape, int nAction, const CString& strAction) override;
    void DoButtonClickEvent(CQZDrawShape* pShape, const int& nState) override;
    void DoEventDoubleClickOnShape(CQZDrawShape* pShape) override;
    void DoEventRButtonUpOnShape(CQZDrawShape* pShape) override;
    void DoEventMouseMoveOnShape(CQZDrawShape* pShape) override;
    void DoAfterTextEnter(CQZDrawShape* pShape, const CString& strText) override;
    void DoClickOnTextItem(CQZDrawShape* pShape, const CString& strText) override;
    void DoEventDragSlider(CQZDrawShape* pShape, const double& dValue) override;
    void DoEventSecondValue(CQZDrawShape* pShape, const double& d1, const double& d2) override;
    int BaseUpdateObserver(CObject* pSender, LONG lCode, CObject* pHint)
    {
        return CQZPCanvasCore::UpdateObserver(pSender, lCode, pHint);
    }

private:
    CQuillmarkView* m_pView;
};

class CQuillmarkView : public CView {
    DECLARE_DYNCREATE(CQuillmarkView)
public:
    CQuillmarkView();
    ~CQuillmarkView() override;

    CQuillmarkDoc* GetDocument() const;
    CRuntimeCanvas& GetCanvas() { return m_canvas; }
    CExtDataModel* GetModel() const;

    // ---- lifecycle
    BOOL PreCreateWindow(CREATESTRUCT& cs) override { return CView::PreCreateWindow(cs); }
    void OnInitialUpdate() override;
    void OnDraw(CDC* pDC) override;
    virtual void OpenPage();
    virtual void PrepareRuntime();
    // The run-time part of PrepareRuntime without the script side: what a script calls after
    // it replaced the screen's content (the running engine stays)
    void PrepareRuntimeShapes();
    // Shapes back on the screen take their places in the run-time set and key map again (a
    // key another shape took meanwhile stays with that shape)
    void AdoptRuntimeShapes(const CQZCompList& shapes);
    void InitShapeRuntime(CQZDrawShape* pShape);
    void InitCompositeChildren(CQZDrawShape* pComposite);
    void EnterRunMode();
    // Makes the windows of window-control shapes and links motion paths to the shapes they move
    // (those found by key so far)
    void CreateWindowsAndLinkPaths();
    void BindScriptObjects() { m_bScriptObjectsBound = TRUE; }
    virtual void ReactivatePage();
    virtual void ClosePage();
    void OnDestroy() override;
    BOOL IsPageOpenPending() const { return m_bPageOpenPending; }
    // TRUE while the view is inside one of its own handlers (a message, a script): closing its
    // screen then has to wait until the handler has returned
    BOOL IsHandlingEvent() const { return m_nEventDepth > 0; }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // ---- refresh and timers
    virtual void RefreshFromData();
    void OnTimer(UINT_PTR nIDEvent) override;
    virtual void OnPageTimer1(UINT nID);
    virtual void OnPageTimer2(UINT nID);
    virtual void OnGlobalTimer(UINT nID);
    virtual void OnBlinkTimer1(UINT nID);
    virtual void OnBlinkTimer2(UINT nID);
    virtual void OnBlinkTimer3(UINT nID);
    virtual BOOL EvaluateExpression(CQZDrawShape* pShape, const CString& strText);
    void ApplyInitialValues();
    BOOL IsPageVisible() const;
    void UpdateVisibleShapes(const CQZCompList& list);
    int OnUpdateObserver(CObject* pSender, LONG lCode, CObject* pHint);

    // ---- blink, visibility, disabling
    BOOL DoBlinkShape(CQZCompList& list, CQZDrawShape* pShape, const CString& strExpr);
    BOOL DoVisibleShape(CQZDrawShape* pShape, const CString& strExpr);
    BOOL DoDisableShape(CQZDrawShape* pShape, const CString& strExpr);
    BOOL EvaluateCondition(CQZDrawShape* pShape, const CString& strExpr, double& d);

    // ---- motion
    void DoCurrentValueChange(CQZDrawShape* pShape, const double& dValue);
    static BOOL FindPolylineSegment(const std::vector<POINT>& pts, POINT& p1, POINT& p2, double& dRemain,
                                    double dLength);
    static void PointAlongPolyline(const std::vector<POINT>& pts, double dValue, POINT& ptOut, double dRatio);
    static void RectAroundPoint(double x, double y, RECT& rc, double w, double h);
    static double TextToNumber(const CString& s);

    // ---- scripts (the per-event engines come later; see SetScreenScriptRunner)
    virtual void RunShapeScript(int nEventId, const CString& strKey, CQZDrawShape* pShape, const CString& strScript,
                                BOOL bVisibleOnly);

    // ---- leaving the program: mail, addresses and files open through the desktop
    // (ViewLaunch.cpp)
    virtual BOOL OpenUrl(const CString& strAddress, int nShowCmd);
    virtual void ShellOpenFile(const CString& strPath);
    static BOOL PathExists(const CString& strPath);
    // Opens a file on the desktop; a program (executable, script, desktop entry) only after
    // the operator agreed. 1 opened or started, 0 missing or failed, -1 declined
    int LaunchFile(const CString& strPath);
    // Opens a file or address with the verb ("" or "open"); a failure is shown in a message
    virtual void RunShellCommand(const CString& strFile, const CString& strVerb);
    void OpenWithShell(const CString& strFile);

    // ---- popup screens (HMIChildDlg.cpp): a screen shown as a modal dialog over this page
    // Returns when the popup has closed; the title and size are the screen's own
    virtual void ShowPopupScreen(const CString& strPath, const CString& strTitle, const CSize& size);
    // TRUE when this view is the page of a popup dialog
    BOOL IsInPopupDialog() const;
    // Ends the popup dialog this view sits in; FALSE when it sits in none
    BOOL CloseParentDialog();

    // ---- the road of a click, writes from shapes, shape events
    // (ViewActions.cpp, ViewWrites.cpp, ViewEvents.cpp)
    // A release on a shape, or a hot key without one: the user's rights, the signature
    // (property 2304), the click assignment list and script, then action 0 to 22; any other
    // number goes to the library's own handling
    virtual void DoEventAtAllGeometryUp(CQZDrawShape* pShape, int nAction, const CString& strAction);
    // A chosen item of a shape's right-button menu: rights, signature, then action 1 to 22
    virtual void DoEventAtRightClickUpMenu(CQZDrawShape* pShape, int nAction, const CString& strAction);
    // Shows the menu of property 2302 at the point (canvas client co-ordinates); item i has
    // the command QM_ID_SHAPE_MENU_FIRST + i
    virtual void ShowShapePopupMenu(CQZDrawShape* pShape, const CPoint& pt, CQZPCanvasCore* pCanvas);
    // Property 2302 as (label, value) pairs: items joined by "@", label and value split at the
    // first "$"; an item without "$" or with an empty label is labelled by its value
    static void ParseMenuItems(const CString& strDefinition, std::vector<std::pair<CString, CString>>& items);

    // Writes of the variable a shape names, then the screen brought up to date. The first
    // four check the user's rights on the shape.
    virtual void SetVariable(CQZDrawShape* pShape, const CString& strName);
    virtual void ResetVariable(CQZDrawShape* pShape, const CString& strName);
    virtual void WriteVariableText(CQZDrawShape* pShape, const CString& strName, const CString& strText);
    virtual void WriteVariableNumber(CQZDrawShape* pShape, const CString& strName, const double& dValue);
    virtual void WriteEnteredText(CQZDrawShape* pShape, const CString& strName, const CString& strText);
    // Copies a driving shape's value into the variable its third key names
    virtual void MirrorShapeValue(const CString& strName, const double& dValue);
    virtual void DoAfterTextEnter(CQZDrawShape* pShape, const CString& strText);
    virtual void DoClickOnTextItem(CQZDrawShape* pShape, const CString& strText);
    virtual void DoEventDragSlider(CQZDrawShape* pShape, const double& dValue);
    virtual void DoEventSecondValue(CQZDrawShape* pShape, const double& dFirst, const double& dSecond);

    // Shape events: each runs the shape's assignment list, then its script
    virtual void DoEventDoubleClickOnShape(CQZDrawShape* pShape);
    virtual void DoEventRButtonUpOnShape(CQZDrawShape* pShape);
    virtual void DoEventMouseMoveOnShape(CQZDrawShape* pShape);
    virtual void DoEventAtAllGeometryDown(CQZDrawShape* pShape, const int& nType, const CString& strText);
    virtual void DoButtonClickEvent(CQZDrawShape* pShape, const int& nState);
    // Runs an assignment list for the shape and redraws what it changed
    virtual void RunAssignments(CQZDrawShape* pShape, const CString& strList);
    virtual void OnButtonClick(CQZDrawShape* pShape);
    virtual void OnTextEntered(CQZDrawShape* pShape, const CString& strName, const CString& strText);
    virtual void OnSpareEvent(int, int, int) {}

    // The left button reaches the canvas in page co-ordinates
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    // Keys go to the canvas's key shape (image buttons take the space key)
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) override;

private:
    // The action switch shared by clicks and menu items
    void PerformAction(CQZDrawShape* pShape, int nAction, const CString& strText);
    // The user's rights on the shape, then its signature when property 2304 asks for one
    BOOL MayOperate(CQZDrawShape* pShape);
    // Runs one shape event: assignment list, then the script on the event's engine
    void RunShapeEvent(CQZDrawShape* pShape, int nAssignProp, int nScriptProp, int nEventId, BOOL bSignature);
    // Redraws the listed shapes with the canvas's updates unlocked for the moment
    void RedrawChanged(const CQZCompList& list);
    // What follows a write of the four writers: condition scripts, screen triggers, the
    // refresh pass, the button-click event, the redraw
    void AfterShapeWrite(CQZDrawShape* pShape, const CString& strName, double dValue);

public:

    // ---- mouse, popup menus, focus, invalidation filter (ViewMouse.cpp)
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    void OnRButtonUp(UINT nFlags, CPoint point) override;
    void OnKillFocus(CWnd* pNewWnd) override;
    // Commands 31999 to 32100 (the items of a shape's popup menu), 32801, 32806 and the zoom
    // commands, before the library view's routing
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;
    virtual void OnPopupMenuCommand(UINT nID);
    void OnAutoPanning();
    void OnUpdateAutoPanning(CCmdUI* pCmdUI);
    BOOL DoLButtonDownHitRunTime(CQZDrawShape* pShape);
    BOOL DoRButtonUpHitRunTime(CQZDrawShape* pShape);
    void QZPInvalidateRect(const QZPRect& rc, BOOL bErase, BOOL bNow);
    BOOL IsPageControlWindow(CWnd* pWnd);
    BOOL IsControlWindowOfComposite(CQZDrawShape* pComposite, CWnd* pWnd);
    void RunWriteAction(CHMIAction* pAction);
    // Whether the hover highlight takes the shape: an action, a variable or an event text
    static BOOL IsHotShape(CQZDrawShape* pShape);
    CQZDrawShape* m_pRightClickShape = nullptr;  // of the last run-time right click
    CMenu* m_pZoomMenu = nullptr;                // only while its popup is shown
    BOOL m_bInvalidateReady = TRUE;
    std::vector<QZPRect> m_arrPendingInvalidate;
    BOOL m_bToolTipSink = FALSE;  // the canvas shows its tooltips on this view

    // ---- tooltips (ViewToolTips.cpp): pt in client co-ordinates
    BOOL GenToolTip(const CPoint& pt, QZP_TOOLTIP_INFO& info);

    // ---- function keys (ViewHotKeys.cpp): F1 to F12 with the held modifiers against the
    // project's hot keys
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // TRUE when a hot key took the key
    BOOL RunHotKey(UINT nVirtKey);

    // ---- export to web (ViewExport.cpp): command 32806
    void OnExportToWeb();

    // ---- printing: the canvas prints the page fitted into the printable area
    // One screen is one printed page
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC*, CPrintInfo*) override {}
    void PrintPage() { OnFilePrint(FALSE); }

    // Draws the page as it shows now into an image of the page's size (opening the page when
    // it has not been painted yet, as the first paint would), with the child windows of its
    // shapes (lists, trees, grids, charts) over it where the screen shows them.
    QImage RenderPage();
    void RenderShapeWindows(QImage& image);

    // State other parts and tests read
    CQZCompList m_listChart;
    CQZCompList m_listBlinkA, m_listBlinkB, m_listBlinkC;
    int m_nBlinkPhaseA = 0, m_nBlinkPhaseB = 0, m_nBlinkPhaseC = 0;
    CString m_strPageTimerScript1, m_strPageTimerScript2;
    int m_nTimerStep = 0;
    double m_dPageCounter1 = 1.0, m_dPageCounter2 = 1.0;
    BOOL m_bRefreshReady = TRUE;
    BOOL m_bScriptObjectsBound = FALSE;
    BOOL m_bFocusFrames = TRUE;
    // The view's script engines and script objects, made by the script runner on the view's
    // first script; they go with the view
    std::shared_ptr<void> m_pScriptSide;

protected:
    void StartPageTimers(const CString& strTimer1Assign, const CString& strTimer2Assign);
    void StopPageTimers();
    void BlinkTick(CQZCompList& list, int& nPhase);
    void HandOverBlinkList(CQZCompList& from, CQZCompList& to, int nPhase);
    CWorkSpaceObj* WorkSpace() const;
    // Draws the canvas at the view's zoom (no page opening)
    void DrawCanvas(CDC* pDC);
    // The canvas's invalidations reach this view's window, scaled by the zoom
    void InstallInvalidateSink();
    // Attaches the canvas to the application's data-changed notifications once; the view
    // detaches it when it is destroyed
    void StartObserving();

private:
    CRuntimeCanvas m_canvas;
    BOOL m_bPageOpenPending = TRUE;
    int m_nEventDepth = 0;
    BOOL m_bObserving = FALSE;
};
