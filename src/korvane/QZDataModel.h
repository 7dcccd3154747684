#pragma once
// The screen model: the shapes of one page in drawing order (first drawn first), the page
// settings and custom properties, the page background, the observers, and the library's part
// of the screen file (layout in QZFormat.h).
#include "korvane/QZDrawShape.h"
#include "korvane/QZObserver.h"
#include "korvane/QZPropBag.h"
#include "platform/archive/CObject.h"

#include <deque>
#include <memory>
#include <vector>

class CArchive;
class CFile;
class CQZBackShape;
class CQZCompositeShape;
class CQZDrawPortsShape;
class CQZLinkShape;
class CQZPortShape;
class CQZPCanvasCore;
class CQZToolBoxItem;

class CQZModelPrinter;
class CQZPNewGridShape;
class CQZPRichTextShape;
class QZXNewTableShape;
class CQZGridShape;

// The hint with which a model tells its observers that the grid or the help lines changed.
constexpr LONG QZ_HINT_GRID_CHANGED = 1000;

// How the canvas draws the grid (the model's grid line type): lines, or a dot at each grid
// point for any other type
enum QZ_GRIDLINE_TYPE : int { QZ_GRIDLINE_SOLID = 0, QZ_GRIDLINE_DOT = 1, QZ_GRIDLINE_DASH = 2, QZ_GRIDLINE_CROSS = 3 };

// One step of the undo history: what it did can be taken back and done again.
class CQZUndoAction {
public:
    virtual ~CQZUndoAction() = default;
    virtual void Undo() = 0;
    virtual void Redo() = 0;
};

// The observers and the undo history of a model. The limits are the most actions each list
// keeps (the oldest go first); a negative limit keeps any number, 0 keeps none.
class CQZDataModelBase : public CQZObserver {
public:
    CQZDataModelBase();
    ~CQZDataModelBase() override;
    void AttachObserver(CQZObserver* p) { m_observers.Attach(p); }
    void DetachObserver(CQZObserver* p) { m_observers.Detach(p); }
    int UpdateObserver(CObject*, LONG, CObject*) override { return 0; }

    // A new action empties the redo list.
    void AddUndoAction(std::unique_ptr<CQZUndoAction> pAction);
    BOOL Undo();
    BOOL Redo();
    void ResetHistory();
    BOOL CanUndo() const { return !m_undo.empty(); }
    BOOL CanRedo() const { return !m_redo.empty(); }
    int GetUndoActionCount() const { return int(m_undo.size()); }
    int GetRedoActionCount() const { return int(m_redo.size()); }
    virtual void SetMaxUndoActionCount(const int& n);
    virtual void SetMaxRedoActionCount(const int& n);
    int GetMaxUndoActionCount() const { return m_nMaxUndo; }
    int GetMaxRedoActionCount() const { return m_nMaxRedo; }

protected:
    CQZObserverList m_observers;

private:
    static void Trim(std::deque<std::unique_ptr<CQZUndoAction>>& list, int nMax);
    std::deque<std::unique_ptr<CQZUndoAction>> m_undo;
    std::deque<std::unique_ptr<CQZUndoAction>> m_redo;
    int m_nMaxUndo = 100;
    int m_nMaxRedo = 100;
};

class CQZDataModel : public CObject, public CQZDataModelBase {
    DECLARE_SERIAL(CQZDataModel)
public:
    CQZDataModel();
    ~CQZDataModel() override;
    CQZDataModel(const CQZDataModel&) = delete;
    // Deep copy of the shapes, page settings and properties (the clone of a screen).
    void AssignFrom(const CQZDataModel& src);

    // ---- shapes (top level, in drawing order)
    const CQZCompList& GetShapes() const { return m_shapes; }
    int GetCompsCount() const { return int(m_shapes.size()); }
    CQZDrawShape* GetShapeAt(int i) const;
    // Adds at the end; takes over one reference (and adds one when the shape has none).
    void InsertShape(CQZDrawShape* pShape);
    void AddChildAtTail(CQZDrawShape* pShape) { InsertShape(pShape); }
    // The same at a place in the drawing order (past the end: at the end)
    void InsertShapeAt(int nIndex, CQZDrawShape* pShape);
    int IndexOfShape(const CQZDrawShape* pShape) const;
    // Removes and releases the model's reference.
    void RemoveShape(CQZDrawShape* pShape);
    void ResetContent();
    // Called for a shape and for each of its children as it leaves the model (or, from code
    // that takes a child out of a composite, the composite), before it may die: a model that
    // keeps shapes in lists of its own lets go of it here.
    virtual void OnShapeDetached(CQZDrawShape* pShape) {}

    // ---- factory
    // Makes a shape of the library's own kinds by type id (null for any other id); the model
    // overrides this hook to make its own classes.
    virtual CQZDrawShape* DoCreateShapeByType(UINT nType, CRect& rc, CString strFile, CQZToolBoxItem* pItem);
    virtual void DoInitCreateShape(CQZDrawShape* pShape);
    // A closed path of one of the simple outlines (QZSimplePathPoints) filling the rectangle,
    // with the model's unique caption and name and one reference for the caller to hand on;
    // null for a path type there is no outline of.
    virtual CQZDrawShape* DoCreatePathShapeByType(int nPathType, CRect& rc, CString strCaption, CQZToolBoxItem* pItem);
    // A link along the points between two ports (either may be null, an open end), of the
    // link type (its layout style) and with the end arrow, inserted; null without points.
    CQZLinkShape* AddLinkShape(UINT nLinkType, const std::vector<POINT>& pts, CQZPortShape* pFrom, CQZPortShape* pTo,
                               int nEndArrow);
    // Composites by type id: the library has no composite factory of its own, a derived model
    // gives one. The port values are the library's array of port records, handed through.
    virtual CQZCompositeShape* DoCreateCompositeShapeByType(UINT nType, CRect& rc, void* pPortValues, CString strFile,
                                                             UINT nResID, CQZToolBoxItem* pItem);

    // ---- creation for scripts (QZDataModelCreate.cpp). Each makes a shape, inserts it and
    // records it in the undo history; the result is the new shape, or null when nothing was
    // made (an unknown type, too few points). The type picks the class within the family; an
    // id outside it takes the family's first class. The flag of the open lines (polyline,
    // free line, Bezier line) gives the line the library's default end arrow; the flags and
    // counts of the dimension, arc and callout entries are their classes' own values.
    CQZDrawShape* AddShapeByType(UINT nType, const QZPRect& rc, const CString& strText);
    // A composite of the type with a port at each fraction of its size (0.5, 0.5: the middle).
    CQZCompositeShape* AddCompositeShapeByType(UINT nType, const QZPRect& rc, const std::vector<QZPFloat>& ports,
                                               const CString& strText, UINT nResID);
    // An empty composite captioned with the text (a unique caption when empty); with the flag
    // it carries a port in its middle. Not recorded in the undo history.
    CQZCompositeShape* AddCompositeShapeWithoutUndo(const CString& strText, const QZPRect& rc, BOOL bWithPort);
    // A port of the type: on the owner at the point's place in it, or, without an owner, on a
    // small shape of its own centred on the point (inserted). The port is the result.
    CQZPortShape* AddPortShape(UINT nType, const POINT& pt, CQZDrawPortsShape* pOwner);
    CQZDrawShape* AddDimLineShape(UINT nType, const POINT& pt1, const POINT& pt2, int nValue, BOOL bFlag);
    CQZDrawShape* AddCalloutShape(UINT nType, const POINT& pt1, const POINT& pt2, int nA, int nB, BOOL bFlag);
    CQZDrawShape* AddArcLineShape(UINT nType, const POINT& pt1, const POINT& pt2, int nValue, BOOL bFlag);
    CQZDrawShape* AddArcLine2Shape(UINT nType, const QZPRect& rc, const POINT& pt1, const POINT& pt2, int nDirection);
    // A grid table of nRows x nCols cells; the three flags are the grid's own.
    CQZDrawShape* AddTabelShape(UINT nType, const QZPRect& rc, int nRows, int nCols, BOOL b1, BOOL b2, BOOL b3);
    CQZDrawShape* AddNewTabelShape(UINT nType, const QZPRect& rc, int nRows, int nCols);
    CQZDrawShape* AddNewGridShape(UINT nType, const QZPRect& rc);
    CQZDrawShape* AddNewRichShape(UINT nType, const QZPRect& rc);
    // AddLinkShape with the undo record; null without points.
    CQZLinkShape* AddLinkShape2(UINT nLinkType, const std::vector<POINT>& pts, CQZPortShape* pFrom, CQZPortShape* pTo,
                                int nLast);
    // Whether a link may join the two ports: both given, different and on different shapes.
    BOOL ToBeLinked(const CQZPortShape* pFrom, const CQZPortShape* pTo) const;
    CQZDrawShape* AddPolylineShape2(UINT nType, const std::vector<POINT>& pts, BOOL bFlag);
    CQZDrawShape* AddFreeLineShape(UINT nType, const std::vector<POINT>& pts, BOOL bFlag);
    CQZDrawShape* AddPolygonShape2(UINT nType, const std::vector<POINT>& pts);
    CQZDrawShape* AddBezierShape(UINT nType, const std::vector<POINT>& pts, BOOL bFlag);
    CQZDrawShape* AddCloseBezierShape2(UINT nType, const std::vector<POINT>& pts);
    // The port of any shape nearest to the point within the distance, or null.
    CQZPortShape* PickNearestPort(const POINT& pt, int nDistance) const;
    // A shape made but not yet on the page (DoCreateShapeByType) goes in: at the end, and in
    // the undo history; ReplaceShape puts it where the old one was and lets the old one go.
    void AddShape(CQZDrawShape* pShape);
    void ReplaceShape(CQZDrawShape* pOld, CQZDrawShape* pNew);
    // Scales every shape about the page origin; FALSE for a factor that is not above 0.
    BOOL ScaleAllShapes(double dScaleX, double dScaleY);
    // Makes a shape through DoCreateShapeByType and inserts it; null when nothing was made.
    CQZDrawShape* AddShapeByTypeNew(UINT nType, const CRect& rc);
    virtual CString CreateBaseName(UINT nType);
    virtual CString CreateBaseCaption(UINT nType);
    // A name (first key) / caption no shape of the model carries: the base text followed by
    // the smallest number from 1 that is free (compared without regard to case).
    virtual CString GetUniqueName(UINT nType);
    virtual CString GetUniqueCaption(UINT nType);

    // ---- lookup (top-level shapes and the children of composites, case-blind)
    CQZDrawShape* FindCompWithName(const CString& strName) const;
    CQZDrawShape* FindShapeByName(const CString& strName) const { return FindCompWithName(strName); }
    CQZDrawShape* FindShapeWithKey(const CString& strKey) const { return FindCompWithName(strKey); }
    CQZDrawShape* FindShapeByCaption(const CString& strCaption) const;
    CQZDrawShape* FindShapeWithKey2(const CString& strKey) const;
    CQZDrawShape* FindShapeWithKey3(const CString& strKey) const;
    CQZDrawShape* FindShapeByID(UINT nID) const;
    // The lookups above already reach into composites; these names say so.
    CQZDrawShape* FindCompWithCaption(const CString& s) const { return FindShapeByCaption(s); }
    CQZDrawShape* FindShapeWithNameInAllDepth(const CString& s) const { return FindCompWithName(s); }
    CQZDrawShape* FindShapeWithKey1InAllDepth(const CString& s) const { return FindCompWithName(s); }
    CQZDrawShape* FindShapeWithKey2InAllDepth(const CString& s) const { return FindShapeWithKey2(s); }
    CQZDrawShape* FindShapeWithKey3InAllDepth(const CString& s) const { return FindShapeWithKey3(s); }
    // Whether the shape is on the page, at any depth.
    BOOL FindShape(const CQZDrawShape* pShape) const;
    BOOL IsEmpty() const { return m_shapes.empty(); }
    int GetAllShapesCountInDepth() const;
    // Every shape's bounds, hidden ones too.
    QZPRect GetAllObjBoundRect() const;
    // Asks the canvas to draw the whole page again.
    void SetRectsDirty();
    // Top-level shapes under the point, topmost first.
    void ShapesAtPt(const POINT& pt, int nTolerance, CQZDrawShapeSet& out) const;
    CQZDrawShape* HitTest(const POINT& pt, int nTolerance = 3) const;
    QZPRect GetAllVisibleObjBoundRect() const;

    // ---- page
    BOOL IsDesignMode() const { return m_bDesignMode; }
    void SetDesignMode(BOOL b);
    const QZPRect& GetPagePosition() const { return m_rcPage; }
    void SetPagePosition(const QZPRect& rc);
    CSize GetCanvasSize() const { return m_sizeCanvas; }
    void SetCanvasSize(const CSize& s) { m_sizeCanvas = s; }
    COLORREF GetPageBkColor() const { return m_crPage; }
    void SetPageBkColor(COLORREF cr) { m_crPage = cr; }
    COLORREF GetBkColor() const { return m_crBack; }
    void SetBkColor(COLORREF cr) { m_crBack = cr; }
    COLORREF GetPatternColor() const { return m_crPattern; }
    void SetPatternColor(COLORREF cr) { m_crPattern = cr; }
    UINT GetBrushType() const { return m_nBrushType; }
    void SetBrushType(UINT n) { m_nBrushType = n; }
    // The grid spacing is kept in doubles; the integer getters round it to the nearest.
    int GetGridX() const;
    void SetGridX(double d) { m_dGridX = d; }
    int GetGridY() const;
    void SetGridY(double d) { m_dGridY = d; }
    void SetGridSize(double x, double y) { m_dGridX = x; m_dGridY = y; }
    double GetGridSizeX() const { return m_dGridX; }
    double GetGridSizeY() const { return m_dGridY; }
    BOOL IsGrid() const { return m_bShowGrid; }
    void ShowGrid(BOOL b) { m_bShowGrid = b; }
    // Whether ports are drawn; a new model takes the library's default (gfxData.m_bWithPort).
    BOOL IsPortShow() const { return m_bShowPort; }
    void ShowPort(BOOL b) { m_bShowPort = b; }
    BOOL HasMargin() const { return m_bShowMargin; }
    void ShowMargin(BOOL b) { m_bShowMargin = b; }
    // Whether a printed page shows the grid, and whether the page has a frame drawn round it on
    // screen; the application sets them, they are not part of the screen file.
    BOOL IsGridPrintable() const { return m_bGridPrintable; }
    void SetGridPrintable(BOOL b) { m_bGridPrintable = b; }
    BOOL IsBorderShow() const { return m_bBorderShow; }
    void SetBorderShow(BOOL b) { m_bBorderShow = b; }
    // The page background (owned); null when the model has none.
    CQZBackShape* GetBackDrawComp() const { return m_pBack; }
    void SetBackDrawComp(CQZBackShape* pBack);

    // ---- editing settings (stored and read back; QZDataModelSettings.cpp). None of them is
    // part of the screen file: a screen opens with the defaults.
    COLORREF GetGridColor() const { return m_crGrid; }
    void SetGridColor(COLORREF cr) { m_crGrid = cr; }
    int GetGridLineType() const { return m_nGridLineType; }
    void SetGridLineType(const int& n) { m_nGridLineType = n; }
    COLORREF GetFontColor() const { return m_crFont; }
    void SetFontColor(COLORREF cr) { m_crFont = cr; }
    BOOL IsSnapToGrid() const { return m_bSnapToGrid; }
    void SetSnapToGrid(BOOL b) { m_bSnapToGrid = b; }
    BOOL IsEnableSnapDynGrid() const { return m_bSnapDynGrid; }
    void EnableSnapDynGrid(BOOL b) { m_bSnapDynGrid = b; }
    BOOL IsEnableSnapAidLine() const { return m_bSnapAidLine; }
    void EnableSnapAidLine(BOOL b) { m_bSnapAidLine = b; }
    BOOL IsEnableSnapToControlHandle() const { return m_bSnapToControlHandle; }
    void EnableSnapToControlHandle(BOOL b) { m_bSnapToControlHandle = b; }
    BOOL IsEnableSnapToSpot() const { return m_bSnapToSpot; }
    void EnableSnapToSpot(BOOL b) { m_bSnapToSpot = b; }
    BOOL IsEnableSnapToIntersectPoint() const { return m_bSnapToIntersectPoint; }
    void EnableSnapToIntersectPoint(BOOL b) { m_bSnapToIntersectPoint = b; }
    BOOL IsEnableSnapToHelpLine() const { return m_bSnapToHelpLine; }
    void EnableSnapToHelpLine(BOOL b) { m_bSnapToHelpLine = b; }
    BOOL IsEnableSnapToPageBorder() const { return m_bSnapToPageBorder; }
    void EnableSnapToPageBoder(BOOL b) { m_bSnapToPageBorder = b; }
    // The caller tells the observers (QZ_HINT_GRID_CHANGED) once it has changed what it wants.
    BOOL IsHlpLineVisible() const { return m_bHlpLineVisible; }
    void SetHlpLineVisible(BOOL b) { m_bHlpLineVisible = b; }
    BOOL IsAllowHoleLink() const { return m_bAllowHoleLink; }
    void SetAllowHoleLink(BOOL b) { m_bAllowHoleLink = b; }
    BOOL IsEnableInsertPortWithin() const { return m_bInsertPortWithin; }
    void EnableInsertPortWithin(BOOL b) { m_bInsertPortWithin = b; }
    // Without unique names (captions) a new shape takes the bare base name (caption) of its type.
    BOOL IsEnableUniqueName() const { return m_bUniqueName; }
    void EnableUniqueName(BOOL b) { m_bUniqueName = b; }
    BOOL IsEnableUnqueCaption() const { return m_bUniqueCaption; }
    void EnableUniqueCaption(BOOL b) { m_bUniqueCaption = b; }
    BOOL IsLock() const { return m_bLock; }
    void LockComp(BOOL b) { m_bLock = b; }
    BOOL IsFormMode() const { return m_bFormMode; }
    void SetFormMode(BOOL b) { m_bFormMode = b; }
    BOOL IsLockWithPages() const { return m_bLockWithPages; }
    void SetLockWithPages(BOOL b) { m_bLockWithPages = b; }
    BOOL IsPointLimitWithPage() const { return m_bPointLimitWithPage; }
    void SetPointLimitWithPage(BOOL b) { m_bPointLimitWithPage = b; }
    BOOL IsShowAllPorts() const { return m_bShowAllPorts; }
    void ShowAllPorts(BOOL b) { m_bShowAllPorts = b; }
    int GetMarginXStart() const { return m_rcMargin.left; }
    void SetMarginXStart(int n) { m_rcMargin.left = n; }
    int GetMarginYStart() const { return m_rcMargin.top; }
    void SetMarginYStart(int n) { m_rcMargin.top = n; }
    int GetMarginXEnd() const { return m_rcMargin.right; }
    void SetMarginXEnd(int n) { m_rcMargin.right = n; }
    int GetMarginYEnd() const { return m_rcMargin.bottom; }
    void SetMarginYEnd(int n) { m_rcMargin.bottom = n; }
    // The unit rulers and dialogs show lengths in (the library's unit enumeration), and the
    // scale between the page's logical units and that unit.
    short GetUIUnit() const { return m_nUIUnit; }
    void SetUIUnit(const int& n) { m_nUIUnit = short(n); }
    int GetUnit() const { return m_nUIUnit; }
    QZPFraction GetUIScale() const { return m_uiScale; }
    void SetUIScale(const QZPFraction& f, BOOL bUpdate);
    // While the background is being edited its shapes take the clicks.
    void EnterEditingBack() { m_bEditingBack = TRUE; }
    void EndEditingBack(BOOL bKeep);
    BOOL IsEditingBack() const { return m_bEditingBack; }

    // ---- page geometry
    // The page rectangle as given (normalised), with the page background following it.
    void SetPagePositionNew(const QZPRect& rc) { SetPagePosition(rc); }
    // Moves the page so its top-left corner is at the point, keeping its size.
    void SetPagePosition(double x, double y);
    // The page's size, keeping its top-left corner.
    void SetPageSize(int cx, int cy);
    // The origin of the page's logical coordinates.
    void SetPageOrigin(int x, int y) { m_ptPageOrigin = {x, y}; }
    POINT GetPageOrigin() const { return m_ptPageOrigin; }
    // The canvas size from doubles, each cut toward zero.
    void SetCanvasSize(double cx, double cy) { m_sizeCanvas = CSize(int(cx), int(cy)); }
    // Moves every shape and the page by the offset.
    void OffsetCanvas(const POINT& pt);
    // How many printed pages the page spans across and down; while the page is locked to its
    // pages, setting either resizes the page to that many printed pages.
    int GetPageWidthWithPrintPages() const { return m_nPagesAcross; }
    void SetPageWidthWithPrintPages(int n);
    int GetPageHeightWithPrintPages() const { return m_nPagesDown; }
    void SetPageHeightWithPrintPages(int n);
    // The page becomes nAcross x nDown printed pages from its top-left corner.
    void ChangePositionWithPages(int nAcross, int nDown);

    // ---- printing (QZModelPrinter.h): the model's printer settings on a QPrinter made when
    // first asked for. Paper lengths are in tenths of a millimetre, as printer drivers give
    // them; rectangles and sizes on the page are in the page's logical units (96 per inch).
    CQZModelPrinter& GetPrinter();
    void UpdatePrinter();
    CString GetDefaultPrinter2();
    BOOL SetPrintPageSize(short nPaper);
    CString GetPrintDriverName();
    CString GetPrintDeviceName();
    short GetPrintOrientation();
    BOOL SetPrintOrientation(short n);
    short GetPrintPaperLength();
    short GetPrintPaperWidth();
    void SetPrintPaperWidth(short n);
    CString GetPaperName();
    short GetPrinterColorMode();
    void SetPrinterGrayscaleMode(BOOL b);
    void AddUserPrinterPaperSize(short nWidth, short nLength);
    short GetPrintNumCopies();
    void SetPrintNumCopies(short n);
    BOOL GetDuplexMode();
    void SetPrintDuplexMode(short n);
    BOOL IsPrinterOK();
    void ValidatePrinter();
    void ResetAppPrinter();
    BOOL IsMarginsMeasureInches();
    CSize GetPrinterPaperSize();
    // The printer's page margin, in logical units from each edge of the paper.
    void SetPrinterPageMargin(const QZPRect& rc);
    QZPRect GetPrinterMargin() const { return m_rcPrinterMargin; }
    // The printable part of the paper, and where the page lands on it (scaled by the print
    // scales), worked out again by ReCalPrintPosition.
    QZPRect GetPrintPageSize();
    QZPRect GetPrintPosition();
    void ReCalPrintPosition();
    float GetPrintXScale() const { return m_fPrintXScale; }
    void SetPrintXScale(float f) { m_fPrintXScale = f; }
    float GetPrintYScale() const { return m_fPrintYScale; }
    void SetPrintYScale(float f) { m_fPrintYScale = f; }

    // ---- page custom properties (preset rule: QZPropBag.h)
    virtual BOOL GetModelPropValue(QZ_VALUE& v, const int& nID);
    BOOL GetPropBoolValue(BOOL& b, int nID) const;
    BOOL GetPropIntValue(int& n, int nID) const;
    BOOL GetPropDoubleValue(double& d, int nID) const;
    BOOL GetPropStringValue(CString& s, int nID) const;
    BOOL GetPropColorValue(COLORREF& cr, int nID) const;
    BOOL GetPropFloatValue(float& f, int nID) const;
    BOOL GetPropDateValue(COleDateTime& dt, int nID) const;
    BOOL GetPropDWordValue(DWORD& dw, int nID) const;
    // The puts answer TRUE: a model takes a property under any id.
    BOOL PutPropValue(int nID, const QZ_VALUE& v);
    BOOL PutPropBoolValue(int nID, BOOL b);
    BOOL PutPropIntValue(int nID, int n);
    BOOL PutPropStringValue(int nID, const CString& s);
    BOOL PutPropFloatValue(int nID, float f) { return PutPropValue(nID, QZ_VALUE(f)); }
    BOOL PutPropDoubleValue(int nID, double d) { return PutPropValue(nID, QZ_VALUE(d)); }
    BOOL PutPropDateValue(int nID, const COleDateTime& dt) { return PutPropValue(nID, QZ_VALUE::FromDate(dt.m_dt)); }
    BOOL PutPropColorValue(int nID, COLORREF cr) { return PutPropValue(nID, QZ_VALUE::FromColor(cr)); }
    BOOL PutPropDWordValue(int nID, DWORD dw) { return PutPropValue(nID, QZ_VALUE::FromDWord(dw)); }
    // User properties of the page: FALSE, and nothing changed, when the page already has a
    // property under the id; the names stay with the model and are not part of the screen file.
    BOOL AddBoolUserProperty(long nID, BOOL b, const CString& strName);
    BOOL AddStringUserProperty(long nID, const CString& s, const CString& strName);
    BOOL AddIntUserProperty(long nID, int n, const CString& strName);
    BOOL AddFloatUserProperty(long nID, float f, const CString& strName);
    BOOL AddDoubleUserProperty(long nID, double d, const CString& strName);
    BOOL AddDateUserProperty(long nID, double dt, const CString& strName);
    BOOL AddColorUserProperty(long nID, COLORREF cr, const CString& strName);
    BOOL AddDWordUserProperty(long nID, DWORD dw, const CString& strName);
    CString GetUserPropertyName(int nID) const;
    virtual void ChangeModelBoolProp(const int& b, const int& nID) { PutPropBoolValue(nID, b); }
    virtual void ChangeModelStringProp(const CString& s, const int& nID) { PutPropStringValue(nID, s); }
    virtual void ChangeModelIntProp(const int& n, const int& nID) { PutPropIntValue(nID, n); }
    virtual void ChangeModelUINTProp(const UINT& n, const int& nID) { PutPropIntValue(nID, int(n)); }
    virtual void ChangeModelFloatProp(const float& f, const int& nID);
    virtual void ChangeModelDoubleProp(const double& d, const int& nID);
    virtual void ChangeModelDateTimeProp(const DATE& dt, const int& nID);
    virtual void ChangeModelColorProp(const COLORREF& cr, const int& nID);
    virtual void ChangeModelDWordProp(const DWORD& dw, const int& nID);
    CQZPropertyBag& GetPropertyBag() { return m_props; }

    // The text a shape shows for the value of a variable reference (usually a variable's name).
    // The library keeps no variables: its model answers empty, and the shape keeps its own
    // text; an application's model answers with the value.
    virtual CString GetTagDisplayText(const CString& strExpr) { return CString(); }

    // ---- observers and state
    virtual void NotifyObserver(LONG lCode, CObject* pObj);
    BOOL IsModified() const { return m_bModified; }
    void SetModifiedFlag(BOOL b = TRUE) { m_bModified = b; }
    const CString& GetPathName() const { return m_strPathName; }
    void SetPathName(const CString& s) { m_strPathName = s; }
    // The canvas that shows the model (set by the canvas); shapes are linked to it.
    CQZPCanvasCore* GetCanvas() const { return m_pCanvas; }
    void SetCanvas(CQZPCanvasCore* pCanvas);

    // ---- screen file
    void Serialize(CArchive& ar) override;
    // The library's part of a screen file. Loading reads everything into new objects and only
    // then replaces the model's content; a damaged stream raises CArchiveException and leaves
    // the model as it was. nFlags is handed through unchanged.
    virtual void SerializeS2(CArchive& ar, int& nFlags);
    void SerializeSimple(CArchive& ar);
    // The format version of the last stream read or written.
    int GetFileVersion() const { return m_nFileVersion; }
    // Whole files: FALSE on any failure (a missing, empty or damaged file); the message of the
    // last failure names the file, the offset and what was expected.
    virtual BOOL OpenDocument(const char* lpszPathName);
    virtual BOOL SaveDocument(const char* lpszPathName);
    BOOL LoadFromFile(const char* lpszPathName) { return OpenDocument(lpszPathName); }
    BOOL SaveToFile(const char* lpszPathName) { return SaveDocument(lpszPathName); }
    virtual void ReleaseFile(CFile* pFile, BOOL bAbort);
    const CString& GetLastError() const { return m_strLastError; }

    // ---- vector export of the page's shapes (the document frame is the caller's)
    void ExportShapesToSVG(CString& strOut);

protected:
    // The archive step of OpenDocument and SaveDocument on a file they opened: loads (bStore
    // FALSE) or stores the screen, then gives the file back, closed, or aborted on a failure,
    // whose message is kept. The file is released either way.
    BOOL SerializeFile(CFile* pFile, BOOL bStore, const char* lpszPathName);
    void AttachShape(CQZDrawShape* pShape);
    void DetachShape(CQZDrawShape* pShape);

    CQZCompList m_shapes;
    CQZBackShape* m_pBack = nullptr;
    CQZPropertyBag m_props;
    BOOL m_bDesignMode = FALSE;
    QZPRect m_rcPage{0, 0, 1024, 768};
    CSize m_sizeCanvas{1024, 768};
    COLORREF m_crPage;
    COLORREF m_crBack = 0xFFFFFF;
    COLORREF m_crPattern = 0xC0C0C0;
    UINT m_nBrushType = 1;
    double m_dGridX = 10;
    double m_dGridY = 10;
    BOOL m_bShowGrid = FALSE;
    BOOL m_bShowPort;
    BOOL m_bShowMargin = FALSE;
    COLORREF m_crGrid = RGB(208, 208, 208);
    int m_nGridLineType = QZ_GRIDLINE_SOLID;
    COLORREF m_crFont = 0;
    BOOL m_bSnapToGrid = FALSE;
    BOOL m_bSnapDynGrid = FALSE;
    BOOL m_bSnapAidLine = FALSE;
    BOOL m_bSnapToControlHandle = FALSE;
    BOOL m_bSnapToSpot = FALSE;
    BOOL m_bSnapToIntersectPoint = FALSE;
    BOOL m_bSnapToHelpLine = FALSE;
    BOOL m_bSnapToPageBorder = FALSE;
    BOOL m_bHlpLineVisible = FALSE;
    BOOL m_bAllowHoleLink = FALSE;
    BOOL m_bInsertPortWithin = FALSE;
    BOOL m_bUniqueName = TRUE;
    BOOL m_bUniqueCaption = TRUE;
    BOOL m_bLock = FALSE;
    BOOL m_bFormMode = FALSE;
    BOOL m_bLockWithPages = FALSE;
    BOOL m_bPointLimitWithPage = FALSE;
    BOOL m_bShowAllPorts = FALSE;
    BOOL m_bEditingBack = FALSE;
    QZPRect m_rcMargin{0, 0, 0, 0};
    short m_nUIUnit = 0;
    QZPFraction m_uiScale{1, 1};
    POINT m_ptPageOrigin{0, 0};
    int m_nPagesAcross = 1;
    int m_nPagesDown = 1;
    std::unique_ptr<CQZModelPrinter> m_pPrinter;
    QZPRect m_rcPrinterMargin{0, 0, 0, 0};
    QZPRect m_rcPrintPosition{0, 0, 0, 0};
    BOOL m_bPrintPositionSet = FALSE;
    float m_fPrintXScale = 1.0f;
    float m_fPrintYScale = 1.0f;
    std::vector<std::pair<int, CString>> m_userPropNames;
    BOOL m_bGridPrintable = FALSE;
    BOOL m_bBorderShow = FALSE;
    BOOL m_bModified = FALSE;
    CString m_strPathName;
    CString m_strLastError;
    int m_nFileVersion = QZ_LIBRARY_FORMAT_VERSION;
    CQZPCanvasCore* m_pCanvas = nullptr;
    UINT m_nNextShapeID = 1;
};
