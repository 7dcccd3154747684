#pragma once
// The canvas core: shows one model, keeps the area that needs repainting, draws the model onto
// a device context, routes input to shapes and reports what shapes report to the overridable
// event hooks that a view replaces, and runs the timers that shapes register.
//
// The canvas is not a window itself: the window that hosts it installs an invalidation sink
// (SetInvalidateSink) and calls Draw from its paint handler. Updates can be locked: while
// locked, invalidations are collected but not passed on; unlocking passes the collected area.
//
// Shape timers: RegisterTimerEvent returns ids from 1 upwards, never reused while the canvas
// lives. While the model is in design mode no timer runs (registrations are kept and start
// when the model returns to run mode). Timers run on a replaceable driver; the default one
// uses QTimer on the user-interface thread.
#include "korvane/QZDrawShape.h"
#include "korvane/QZObserver.h"
#include "korvane/QZPGeometry.h"

#include <functional>
#include <map>
#include <memory>

class CDC;
class CWnd;
class CQZCompositeShape;
class CQZDataModel;
class CQZPortShape;
class CQZWndControlShape;

class CQZTimerDriver {
public:
    virtual ~CQZTimerDriver() = default;
    // Starts a periodic timer that calls fn every nElapse ms; returns a handle for Stop.
    virtual int Start(int nElapse, std::function<void()> fn) = 0;
    virtual void Stop(int nHandle) = 0;
};

// The QTimer driver used unless a test installs another.
std::unique_ptr<CQZTimerDriver> QZCreateQtTimerDriver();

// A tooltip request: the view fills the text; the field after it is set to 0 whenever a text
// is supplied.
struct QZP_TOOLTIP_INFO {
    CString strText;
    int nFlag = -1;
};

// The tooltip text the designer gave a shape. The library keeps it in the shape's property bag
// under a reserved id of its own (negative, so no application property can take it), which
// the screen file carries with the other properties.
constexpr int QZ_PROP_TOOLTIP = -1;
CString QZGetShapeToolTip(const CQZDrawShape* pShape);
void QZSetShapeToolTip(CQZDrawShape* pShape, const CString& strText);

// The grid's colour and line type (0 lines, any other value dots) as the canvas draws them
COLORREF QZGridColorOf(const CQZDataModel& model);
int QZGridLineTypeOf(const CQZDataModel& model);

class CQZPCanvasCore : public CQZObserver {
public:
    CQZPCanvasCore();
    ~CQZPCanvasCore() override;
    CQZPCanvasCore(const CQZPCanvasCore&) = delete;
    CQZPCanvasCore& operator=(const CQZPCanvasCore&) = delete;

    // ---- model
    CQZDataModel* GetCurrentModel() const { return m_pModel; }
    // Shows another model (not owned); the shapes of the old one lose their canvas link.
    virtual void SetCurrentModel(CQZDataModel* pModel);
    BOOL IsDesignMode() const;
    // Called by the model when its design mode changes: stops or starts every shape timer.
    void OnDesignModeChanged();

    // Loads a screen file into the current model; FALSE (model unchanged) on failure.
    BOOL LoadYjgFromFile(const CString& strPath);
    BOOL SaveYjgFile(const CString& strPath);

    // ---- the hosting window: window-control shapes make their windows as its children
    CWnd* CanvasWnd() const { return m_pWnd; }
    void SetCanvasWnd(CWnd* pWnd);
    void CreateCtrlWnd(CQZWndControlShape* pShape);
    void CreateCompositeCtrlWnd(CQZCompositeShape* pShape);
    // Called by the model for every shape it takes in or gives up.
    void OnShapeAdded(CQZDrawShape* pShape);
    void OnShapeRemoved(CQZDrawShape* pShape);

    // ---- invalidation and drawing
    using InvalidateSink = std::function<void(const QZPRect&)>;
    void SetInvalidateSink(InvalidateSink fn) { m_sink = std::move(fn); }
    // Returns the former state.
    BOOL LockUpdate(BOOL bLock);
    BOOL IsLockUpdate() const { return m_bLockUpdate; }
    // Marks a rectangle for repainting, widened by a pixel on each side for outlines that
    // reach past it.
    virtual void InvalidateRectExtend(const QZPRect& rc);
    void QZPInvalidate();
    // Redraws the listed shapes: invalidates the union of their extended bounds.
    virtual void UpdateVisibleShapes(const CQZCompList& list, const CPoint& ptOffset);
    void InvalidateShape(CQZDrawShape* pShape);
    // The area marked since the last TakeInvalidRect (empty when nothing is).
    QZPRect GetInvalidRect() const { return m_rcInvalid; }
    QZPRect TakeInvalidRect();
    // Where every invalidation that passes the update lock goes: the hosting window's sink.
    // bErase and bNow are handed through for views that filter invalidations.
    virtual void QZPInvalidateRect(const QZPRect& rc, BOOL bErase, BOOL bNow);
    // Draws the page background and every visible shape that meets the clip rectangle of the
    // device context (the whole page when none is set).
    virtual void Draw(CDC* pDC);
    void DrawRect(CDC* pDC, const QZPRect& rcClip);

    // ---- observer: the application's notifications arrive here
    int UpdateObserver(CObject* pSender, LONG lCode, CObject* pHint) override;

    // ---- shape timers
    int RegisterTimerEvent(CQZDrawShape* pShape, int nElapse);
    void UnregisterTimerEvent(int nID);
    void UnregisterShapeTimers(CQZDrawShape* pShape);
    // The view's window-timer handler passes every id here. Shape timers run on the canvas's
    // own driver, so this delivers a tick only when the canvas has no driver
    // (SetTimerDriver(nullptr)); otherwise a view timer id that equals a shape timer id would
    // tick that shape twice.
    void DoTimerEvent(UINT nID);
    // One tick of shape timer nID (what the driver calls); nothing in design mode.
    void FireTimer(UINT nID);
    int GetTimerCount() const { return int(m_timers.size()); }
    int GetRunningTimerCount() const;
    CQZDrawShape* GetTimerShape(int nID) const;
    void SetTimerDriver(std::unique_ptr<CQZTimerDriver> pDriver);

    // ---- selection (designer commands and scripts keep one; the run time rarely has any)
    const CQZCompList& GetSelectShapes() const { return m_selection; }
    void SelectShape(CQZDrawShape* pShape, BOOL bAdd = TRUE);
    void RemoveAllFromSelection() { m_selection.clear(); }
    void RemoveFromSelection(CQZDrawShape* pShape);
    CQZDrawShape* GetCurrentSelectShape() const { return m_selection.empty() ? nullptr : m_selection.back(); }
    CQZDrawShape* GetFocusShape() const { return GetCurrentSelectShape(); }

    // ---- zoom, scrolling and the virtual page (QZPCanvasZoom.cpp)
    // device = (logical - virtual origin) x zoom / 100 - scroll position. The zoom is held to
    // 10-1000 percent; the scroll position is in device pixels, never negative.
    int GetZoomPercent() const { return m_nZoom; }
    // nFlag is handed through for views that keep a zoom history; bRedraw FALSE changes the
    // mapping without a repaint
    void SetZoomScale(int nPercent, int nFlag = 1, BOOL bRedraw = TRUE);
    // One step along the zoom ladder (10, 25, 50, 75, 100, 125, 150, 200, 300, 400, 600, 800,
    // 1000); a zoom between steps goes to the next one in that direction
    void ZoomIn();
    void ZoomOut();
    // The page (or the bound rectangle of the selection) fitted into the hosting window's
    // client area, its top-left corner scrolled to the window's; nothing for an empty
    // rectangle (ZoomToSelection keeps the zoom and only scrolls to the selection)
    void ZoomToFitPage();
    void ZoomToFitPageHeight();
    void ZoomToFitPageWidth();
    void ZoomToFitSelect();
    void ZoomToRect(const QZPRect& rcLogical);
    void ZoomToSelection();
    CSize GetVirtualSize() const { return m_sizeVirtual; }
    void SetVirtualSize(const CSize& size) { m_sizeVirtual = size; }
    CPoint GetVirtualOrigin() const { return m_ptVirtualOrigin; }
    void SetVirtualOrigin(const CPoint& pt) { m_ptVirtualOrigin = pt; }
    CPoint GetScrollPosition() const { return m_ptScroll; }
    void SetScrollPosition(const CPoint& pt);
    // The scroll range: the virtual size (the page's when none is set) at the zoom
    void UpdateScrollBarSize();
    CSize GetScrollRange() const { return m_sizeScroll; }
    // The page rectangle in device pixels, as it prints and shows now
    void ComputePrintPosition();
    QZPRect GetPrintPosition() const { return m_rcPrintPos; }
    // The client area of the hosting window; the library alone knows no window and answers
    // the page's size at the zoom (a hosting view gives its own)
    virtual CSize GetClientSize() const;
    void QZDPtoLP(POINT* pts, int nCount = 1) const;
    void QZLPtoDP(POINT* pts, int nCount = 1) const;
    // Sets the device context's mapping to the canvas's (zoom, virtual origin, scrolling)
    void PrepareDC(CDC* pDC) const;
    // The port whose mark lies within the tolerance of the logical point, topmost shape first;
    // with nFlag 0 only ports of the selected shapes count
    CQZPortShape* HitTestPort(const POINT& ptLogical, int nFlag, int nTolerance) const;

    // ---- rulers, handles and drawing switches (kept for the designer's tools; stored and
    // read back, the player draws no rulers)
    BOOL IsRulerVisible() const { return m_bRulerVisible; }
    virtual void ShowRulers(BOOL bShow) { m_bRulerVisible = bShow; }
    int GetRulerUnit() const { return m_nRulerUnit; }
    virtual void ChangeRulerUnit(int nUnit) { m_nRulerUnit = nUnit; }
    void UpdateRulerMap() {}
    BOOL IsDisappearHandle() const { return m_bDisappearHandle; }
    void EnableDisappearHandle(BOOL b) { m_bDisappearHandle = b; }
    BOOL IsEnablePickNearest() const { return m_bPickNearest; }
    void EnablePickNearest(BOOL b) { m_bPickNearest = b; }
    BOOL IsAngleSnapEnabled() const { return m_bAngleSnap; }
    void EnableAngleSnap(BOOL b) { m_bAngleSnap = b; }
    int GetSnapAngle() const { return m_nSnapAngle; }
    void SetSnapAngle(int n) { m_nSnapAngle = n; }
    BOOL IsCreate1stPointAsCenter() const { return m_bCenterDraw; }
    void EnableCreate1stPointAsCenter(BOOL b) { m_bCenterDraw = b; }
    BOOL IsFreeFormDrawing() const { return m_bFreeForm; }
    void EnableFreeFormDrawing(BOOL b) { m_bFreeForm = b; }

    // ---- selection handles: drawn round the selected shapes in design mode, the current
    // shape in the primary colour, the others in the secondary one
    void ClearSelectionHandles();
    void RestoreSelectionHandles();
    BOOL IsSelectionHandlesShown() const { return m_bHandlesShown; }
    COLORREF GetPrimarySelectionColor() const { return m_crPrimarySel; }
    COLORREF GetSecondarySelectionColor() const { return m_crSecondarySel; }
    void SetSelectionColors(COLORREF crPrimary, COLORREF crSecondary);
    // The designer's mouse actions: the player has none in progress, so these end nothing
    // and only repaint
    void FinishAllBox(int nFlag, const POINT& pt) {}
    void RestoreActionState(int nFlag) {}
    void ResetAllShapeSelectMode(int nMode);
    int GetSelectMode() const { return m_nSelectMode; }
    // The drawing and subgraph modes the designer starts on the canvas; the player's view
    // records the type asked for (see CQZScriptView::GetDrawType)
    virtual void StartCustomShapeID(int nTypeID) {}
    virtual void StartCustomShapeFile(const CString& strFile) {}

    // ---- input: canvas coordinates
    CQZDrawShape* ShapeAt(const POINT& pt) const;
    virtual void OnLButtonDown(UINT nFlags, const CPoint& pt);
    virtual void OnLButtonUp(UINT nFlags, const CPoint& pt);
    virtual void OnLButtonDblClk(UINT nFlags, const CPoint& pt);
    virtual void OnRButtonUp(UINT nFlags, const CPoint& pt);
    // Tracking of the pressed shape, then the mouse-move event on the shape under the point.
    virtual void OnMouseMove(UINT nFlags, const CPoint& pt);
    // Keys go to the key shape: the one the left button last went down on, until it leaves the
    // canvas. Cancel mode (the view lost the mouse) ends a press without a release.
    virtual void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnCancelMode();
    CQZDrawShape* GetKeyShape() const { return m_pKeyShape; }
    // Only the tracking part: a view that reports the mouse-move event itself calls this.
    void TrackMouseMove(UINT nFlags, const CPoint& pt);
    // Asked when the left button goes down on a shape at run time, before the shape sees it;
    // TRUE takes the press (embedded objects activate this way).
    virtual BOOL DoLButtonDownHitRunTime(CQZDrawShape* pShape);
    // Offered a run-time right-button release first; TRUE takes it.
    virtual BOOL DoRButtonUpHitRunTime(CQZDrawShape* pShape);
    // Raises the click events of a right-button release on the hit shape (none without one).
    virtual void HitEventWithClick(UINT nFlags, const CPoint& pt, CQZDrawShape* pHit);

    // ---- hover highlight: one shape at a time, drawn with a frame around it; null removes it
    void Highlit(CQZDrawShape* pShape);
    CQZDrawShape* GetHighlitShape() const { return m_pHighlit; }

    // ---- tooltips: pt in client (device) coordinates; TRUE when the record holds a new text
    virtual BOOL GenToolTip(const CPoint& pt, QZP_TOOLTIP_INFO& info);
    // Asks GenToolTip for the point and, when the text is new, hands it to the hosting
    // window's tooltip sink with every "@" turned into a line break.
    void RelayToolTip(const CPoint& pt);
    using ToolTipSink = std::function<void(const CPoint& pt, const CString& strText)>;
    void SetToolTipSink(ToolTipSink fn) { m_tipSink = std::move(fn); }
    CQZDrawShape* m_pLastTipShape = nullptr;  // not owned
    QZPRect m_rcLastTip;

    // ---- auto panning (switched together by the zoom menu's command)
    BOOL m_bAutoPanning = FALSE;
    BOOL m_bAutoPanning2 = FALSE;

    // ---- the window that owns the canvas's popup menus (the canvas window unless set)
    CWnd* GetMenuParentWnd() const { return m_pMenuParent ? m_pMenuParent : m_pWnd; }
    void SetMenuParentWnd(CWnd* pWnd) { m_pMenuParent = pWnd; }

    // ---- hooks a view overrides (the library's own handling does nothing)
    virtual void DoEventAtAllGeometryUp(CQZDrawShape* pShape, int nAction, const CString& strAction);
    virtual void DoEventAtAllGeometryDown(CQZDrawShape* pShape, const int& nType, const CString& strText);
    virtual void DoEventAtRightClickUpMenu(CQZDrawShape* pShape, int nAction, const CString& strAction);
    virtual void DoButtonClickEvent(CQZDrawShape* pShape, const int& nState);
    virtual void DoClickEventOn(CQZDrawShape* pShape, int nState);
    virtual void DoEditTextChangeEvent(CQZDrawShape* pShape, const CString& strText);
    virtual void DoClickSelItem(CQZDrawShape* pShape, const CString& strItem);
    virtual void DoEventDoubleClickOnShape(CQZDrawShape* pShape);
    virtual void DoEventRButtonUpOnShape(CQZDrawShape* pShape);
    virtual void DoEventMouseMoveOnShape(CQZDrawShape* pShape);
    virtual void DoAfterTextEnter(CQZDrawShape* pShape, const CString& strText);
    virtual void DoClickOnTextItem(CQZDrawShape* pShape, const CString& strText);
    virtual void DoEventDragSlider(CQZDrawShape* pShape, const double& dValue);
    virtual void DoEventSecondValue(CQZDrawShape* pShape, const double& d1, const double& d2);
    virtual void DoCurrentValueChange(CQZDrawShape* pShape, const double& dValue);
    // Each answers TRUE unless the view decides the shape blinks, is hidden or is disabled.
    virtual BOOL DoBlinkShape(CQZCompList& list, CQZDrawShape* pShape, const CString& strExpr);
    virtual BOOL DoVisibleShape(CQZDrawShape* pShape, const CString& strExpr);
    virtual BOOL DoDisableShape(CQZDrawShape* pShape, const CString& strExpr);

private:
    struct Timer {
        CQZDrawShape* pShape = nullptr;
        int nElapse = 0;
        int nHandle = -1;  // driver handle while running
    };
    void StartTimer(int nID, Timer& t);
    void StopTimer(Timer& t);
    void Pass(const QZPRect& rc);
    void DrawGrid(CDC* pDC, const QZPRect& rcArea);
    void DrawSelectionHandles(CDC* pDC, const QZPRect& rcClip);
    static QZPRect HighlightRect(const CQZDrawShape* pShape);

    CQZDataModel* m_pModel = nullptr;
    BOOL m_bLockUpdate = FALSE;
    QZPRect m_rcInvalid;
    QZPRect m_rcPending;  // collected while locked
    InvalidateSink m_sink;
    ToolTipSink m_tipSink;
    std::map<int, Timer> m_timers;
    int m_nNextTimerID = 1;
    std::unique_ptr<CQZTimerDriver> m_pDriver;
    CQZDrawShape* m_pPressed = nullptr;
    CQZDrawShape* m_pKeyShape = nullptr;
    CWnd* m_pWnd = nullptr;
    CQZCompList m_selection;
    int m_nZoom = 100;
    CSize m_sizeVirtual{0, 0};
    CPoint m_ptVirtualOrigin{0, 0};
    CPoint m_ptScroll{0, 0};
    CSize m_sizeScroll{0, 0};
    QZPRect m_rcPrintPos;
    BOOL m_bRulerVisible = FALSE;
    int m_nRulerUnit = 0;
    BOOL m_bDisappearHandle = FALSE;
    BOOL m_bPickNearest = FALSE;
    BOOL m_bAngleSnap = FALSE;
    int m_nSnapAngle = 15;
    BOOL m_bCenterDraw = FALSE;
    BOOL m_bFreeForm = FALSE;
    BOOL m_bHandlesShown = TRUE;
    COLORREF m_crPrimarySel = RGB(0, 120, 215);
    COLORREF m_crSecondarySel = RGB(128, 128, 128);
    int m_nSelectMode = 0;
    CQZDrawShape* m_pHighlit = nullptr;
    CWnd* m_pMenuParent = nullptr;
};
