#pragma once
// The scriptable view of the library: the canvas core with what scripts and the editing
// commands drive on it. It keeps
// - an undo and a redo stack of the library's actions (shapes added, shapes removed); each
//   action is carried out once when it is made and then undone and redone as a whole;
// - a shape clipboard of its own (copies, owned by the view), pasted as new copies each time;
// - a shape cache: copies of screen shapes filed under a text, owned by the view until one is
//   taken out to be placed;
// - the link settings (link type and arrow type) the links it makes get, and the commands that
//   make links between shapes and between ports.
// Shapes an undo or redo brings back reach OnShapesRestored, so a view that keeps its own lists
// of the screen's shapes takes them in again.
#include "korvane/QZPCanvasCore.h"

#include <memory>
#include <optional>
#include <vector>

class CQZDrawPortsShape;
class CQZLinkShape;
class CQZPortShape;
class CQZScriptView;

// One undoable step of the view. Do also redoes.
class CQZAction {
public:
    virtual ~CQZAction() = default;
    virtual void Do(CQZScriptView& view) = 0;
    virtual void Undo(CQZScriptView& view) = 0;
};

// Shapes that leave the screen together, each from its own place (the model or a composite);
// a link leaves its ports too. Undo puts each back where it was, links on their ports again. A shape off the screen is alive (the action holds it) but
// no shape of the screen, so a script's handle to it resolves to nothing until it is back.
class CQZRemoveCompsAction : public CQZAction {
public:
    explicit CQZRemoveCompsAction(const CQZCompList& shapes);
    ~CQZRemoveCompsAction() override;
    void Do(CQZScriptView& view) override;
    void Undo(CQZScriptView& view) override;

private:
    struct Entry {
        CQZDrawShape* pShape;
        CQZDrawShape* pParent = nullptr;  // the composite it was a child of; null for the model
        int nIndex = -1;
        // A link leaves its ports while it is off the screen; their owners are held so that
        // an undo finds them to connect it again
        CQZPortShape* pFrom = nullptr;
        CQZPortShape* pTo = nullptr;
        CQZDrawShape* pFromOwner = nullptr;
        CQZDrawShape* pToOwner = nullptr;
    };
    static void ForgetEnds(Entry& e);
    std::vector<Entry> m_entries;
};

// New top-level shapes that enter the screen; undo takes them out again.
class CQZAddCompsAction : public CQZAction {
public:
    explicit CQZAddCompsAction(const CQZCompList& shapes);
    ~CQZAddCompsAction() override;
    void Do(CQZScriptView& view) override;
    void Undo(CQZScriptView& view) override;

private:
    CQZCompList m_shapes;
};

// One typed property of some shapes set to one value; undo gives each shape back the value it
// had (read with the new value's type), in the reverse order.
class CQZChangePropAction : public CQZAction {
public:
    CQZChangePropAction(const CQZCompList& shapes, int nPropId, const QZ_VALUE& value);
    ~CQZChangePropAction() override;
    void Do(CQZScriptView& view) override;
    void Undo(CQZScriptView& view) override;

private:
    // null: the property leaves the shape
    static void Put(CQZScriptView& view, CQZDrawShape* pShape, int nPropId, const QZ_VALUE* value);
    CQZCompList m_shapes;                      // one reference each
    std::vector<std::optional<QZ_VALUE>> m_old; // by shape; none: the shape did not have it
    int m_nPropId;
    QZ_VALUE m_value;
};

// The drawing tools a view can be asked for (GetDrawType)
enum QZ_DRAW_TYPE : int {
    QZ_DRAW_SELECT = 0,
    QZ_DRAW_LINE, QZ_DRAW_ARROWLINE, QZ_DRAW_CROSSLINE, QZ_DRAW_ARROWBEZIERLINE, QZ_DRAW_DIMLINE,
    QZ_DRAW_FREELINE, QZ_DRAW_FREECLOSELINE, QZ_DRAW_POLYLINE, QZ_DRAW_POLYGON, QZ_DRAW_ELLIPSE,
    QZ_DRAW_RECTANGLE, QZ_DRAW_ROUNDRECT, QZ_DRAW_CLOSEBEZIER, QZ_DRAW_BEZIERLINE, QZ_DRAW_STATIC,
    QZ_DRAW_BUTTON, QZ_DRAW_IMAGE, QZ_DRAW_PORT, QZ_DRAW_CUSTOMRECT, QZ_DRAW_LINKNORMAL, QZ_DRAW_LINKUPRIGHT,
    QZ_DRAW_CORNERLINK, QZ_DRAW_BEZIERLINK, QZ_DRAW_ROTATE, QZ_DRAW_ZOOMRECT, QZ_DRAW_CUSTOM_ID,
    QZ_DRAW_CUSTOM_FILE, QZ_DRAW_TABLE, QZ_DRAW_ARC, QZ_DRAW_PIE, QZ_DRAW_MULTISELECT, QZ_DRAW_ARCLINE2,
    QZ_DRAW_ELLIPSECHORD, QZ_DRAW_CAPTIONLINE, QZ_DRAW_RECTCALLOUT, QZ_DRAW_ROUNDCALLOUT, QZ_DRAW_CLOUDCALLOUT,
    QZ_DRAW_HORZDIMLINE, QZ_DRAW_VERTDIMLINE, QZ_DRAW_RADIUSDIMLINE, QZ_DRAW_EXTLINE, QZ_DRAW_TURNCORNERLINK,
    QZ_DRAW_BREAKCENTERLINK, QZ_DRAW_ELLIPSESELECT, QZ_DRAW_GENLINK, QZ_DRAW_ELLIPSE2, QZ_DRAW_NEWBEZIERLINE,
    QZ_DRAW_CURVELINK, QZ_DRAW_ROUNDCORNERLINK,
};

class CQZScriptView : public CQZPCanvasCore {
public:
    CQZScriptView();
    ~CQZScriptView() override;

    // Another model forgets every step, the cache and the clipboard stay
    void SetCurrentModel(CQZDataModel* pModel) override;

    // ---- undo and redo
    // Carries the action out and files it for undo; the redo stack empties.
    void Execute(std::unique_ptr<CQZAction> pAction);
    void Undo();
    void Redo();
    BOOL CanUndo() const { return !m_undo.empty(); }
    BOOL CanRedo() const { return !m_redo.empty(); }
    int GetMaxUndoActionCount() const { return m_nMaxUndo; }
    void SetMaxUndoActionCount(int n);
    // Forgets every step (a screen that was replaced cannot be undone into)
    void ClearUndoRedo();
    // Removes the shapes (top level or children of composites) as one undoable step
    void DoDeleteAction(const CQZCompList& shapes);
    // A typed property of one shape / of every selected shape, as one undoable step (nothing
    // for no shape)
    void ChangeSingleShapeProp(CQZDrawShape* pShape, int nPropId, const QZ_VALUE& value);
    void ChangeSelectionProp(int nPropId, const QZ_VALUE& value);

    // ---- selection
    void AddCurShapeToSelection(CQZDrawShape* pShape) { SelectShape(pShape, TRUE); }
    void RemoveCurShapeToSelection(CQZDrawShape* pShape) { RemoveFromSelection(pShape); }
    int GetTotalSelect() const { return int(GetSelectShapes().size()); }
    // The shape becomes the only selected one
    void SelectNewShape(CQZDrawShape* pShape);
    void DoSelectAll();

    // ---- clipboard: the selected top-level shapes
    void Copy();
    void Cut();
    // New copies of the clipboard, each paste a further 10 units right and down, with names
    // of their own, as one undoable step; they become the selection.
    void Paste();
    BOOL CanPaste() const { return !m_clipboard.empty(); }
    // Deletes the selection / every shape of the screen, as one undoable step
    void Clear();
    void ClearAll();
    // The command the view is in: 0 for selecting (the run time has no drawing tools)
    int GetCommandState() const { return m_nCommandState; }

    // ---- shape cache
    // Files a copy of the screen's shape whose first key is the text under that text (a text
    // already filed is filed again with the current shape); FALSE when no shape has the key.
    BOOL AddToCache(const CString& strKey);
    int GetCacheShapeCount() const { return int(m_cache.size()); }
    CQZDrawShape* GetCacheShapeAt(int nIndex) const;
    CQZDrawShape* GetCacheShapeAt2(const CString& strKey) const;
    void ClearCacheShapes();
    // Takes a cached shape out of the cache with the view's reference (to be placed); FALSE
    // when it is not a cached shape
    BOOL TakeFromCache(CQZDrawShape* pShape);

    // ---- links
    void InitLinkTypeAndArrow(int nLinkType, int nArrowType)
    {
        m_nLinkType = nLinkType;
        m_nArrowType = nArrowType;
    }
    int GetLinkType() const { return m_nLinkType; }
    int GetArrowType() const { return m_nArrowType; }
    // A link between the centre ports of two shapes (made when a shape has none), with the
    // view's settings, as one undoable step
    CQZLinkShape* ConnectTwoShapes(CQZDrawPortsShape* pFrom, CQZDrawPortsShape* pTo);
    // The same between two ports with the given link type and end arrow
    CQZLinkShape* ConnectWithTwoPorts(CQZPortShape* pFrom, CQZPortShape* pTo, int nLinkType, int nArrowType);
    // Between two ports with the view's settings, as one undoable step
    CQZLinkShape* AddLinkShape(CQZPortShape* pFrom, CQZPortShape* pTo);
    // Between the centre ports of two shapes without an undo step: nStartArrow and nEndArrow
    // are the arrow types of the two ends
    CQZLinkShape* AddLinkShapeNoUndo(CQZDrawPortsShape* pFrom, CQZDrawPortsShape* pTo, int nStartArrow, int nEndArrow);

    // ---- ports and export
    // A port at the fractions (x, y) of the focus shape's rectangle, when it has ports
    void AddShapePort(double dFracX, double dFracY);
    // The export command: the hosting view asks where and writes the file (the library has
    // no file dialog of its own, so alone it does nothing)
    virtual void DoExportFile() {}

    // ---- view settings (QZScriptViewArrange.cpp)
    // Design mode is the model's; the view switches it and repaints
    void SetDesignMode(BOOL bDesign);
    BOOL IsShowPageBreakLine() const { return m_bPageBreakLine; }
    void ShowPageBreakLine(BOOL b);
    // Ports are shown through the library-wide port switch (the model reads it back)
    void ShowPort(BOOL b);
    int GetViewRulerUnit() const { return m_nViewRulerUnit; }
    void SetRulerUnit(int nUnit) { m_nViewRulerUnit = nUnit; }
    void DoSetPrimarySelectionColor(COLORREF cr) { SetSelectionColors(cr, GetSecondarySelectionColor()); }
    void DoSetSecondarySelectionColor(COLORREF cr) { SetSelectionColors(GetPrimarySelectionColor(), cr); }

    // ---- drawing tools: the designer draws with the mouse; the player's view only records
    // the tool asked for (QZ_DRAW_SELECT, the selection tool, unless one was)
    int GetDrawType() const { return m_nDrawType; }
    void SetDrawType(int nType) { m_nDrawType = nType; }
    BOOL IsMultiSelectMode() const { return m_nDrawType == QZ_DRAW_MULTISELECT; }
    BOOL IsEllipseSelectMode() const { return m_nDrawType == QZ_DRAW_ELLIPSESELECT; }
    void StartCustomShapeID(int nTypeID) override { m_nDrawType = QZ_DRAW_CUSTOM_ID; m_nCustomDraw = nTypeID; }
    void StartCustomShapeFile(const CString& strFile) override
    {
        m_nDrawType = QZ_DRAW_CUSTOM_FILE;
        m_strCustomDraw = strFile;
    }
    int GetCustomDrawID() const { return m_nCustomDraw; }
    const CString& GetCustomDrawFile() const { return m_strCustomDraw; }
    // The designer's spot editing and tab-order modes: switched and read back
    void DoEditSpot() { m_bEditSpots = !m_bEditSpots; }
    BOOL IsEditSpots() const { return m_bEditSpots; }
    void DoTabOrder() { m_bTabOrder = !m_bTabOrder; }
    BOOL IsTabOrder() const { return m_bTabOrder; }

    // ---- arrange commands on the selection (no undo step: the player's undo covers shapes
    // added, removed and changed properties). Locked shapes keep their place and size.
    // Rotations are in degrees, clockwise, about each shape's centre
    void RotateAngle(int nAngle);
    void DoRotateLeft() { RotateAngle(-90); }
    void DoRotateRight() { RotateAngle(90); }
    // Mirrors the selection inside its bound rectangle
    void DoFlipHorz();
    void DoFlipVert();
    // Selected shapes that can turn (not rotation-protected, not locked)
    int GetRotateShapeCount() const;
    // Two or more selected top-level shapes become one group, in the place of the topmost;
    // the group becomes the selection
    void Group();
    // Selected groups give their children back to the model, in the group's place
    void UnGroup();
    BOOL EnableUnGroup() const;
    int GetTotalGroupShapes() const;
    // Alignment to the current (last selected) shape; InView aligns to the page's centre line
    enum AlignTo { ALIGN_LEFT, ALIGN_RIGHT, ALIGN_TOP, ALIGN_BOTTOM, ALIGN_CENTER, ALIGN_VCENTER, ALIGN_PAGE_HORZ,
                   ALIGN_PAGE_VERT };
    void Align(AlignTo nHow);
    // Equal gaps between three or more shapes, across (x) or down (y), the outer ones staying
    void DoSpaceAcross() { Space(TRUE); }
    void DoSpaceDown() { Space(FALSE); }
    // The current shape's width, height or both for every selected shape
    void DoSizeWidth() { SameSize(TRUE, FALSE); }
    void DoSizeHeight() { SameSize(FALSE, TRUE); }
    void DoSizeAll() { SameSize(TRUE, TRUE); }
    void DoLockcomp() { LockSelection(TRUE); }
    void DoUnlockcomp() { LockSelection(FALSE); }
    // Drawing order of the selected top-level shapes
    void DoMoveFront();
    void DoMoveBack();
    void DoMoveForward();
    void DoMoveBackward();
    void DoReverseOrder();
    // The other selected shapes just in front of / behind the current one
    void DoInfrontShape();
    void DoBehindShape();
    // One unit in the direction
    void Nudge(int dx, int dy);
    void DoCmdAutoPan() { m_bAutoPanning = !m_bAutoPanning; }
    // Links the selected shapes one after the other, in the order selected
    void ConnectSelectShapes();
    // Lays the links of the screen out again between their ports
    void DoAutoReroute();
    void UpdateSelection();
    void UpdateAllShapes();
    void UpdateCanvas() { QZPInvalidate(); }

    // ---- export
    // The page as it shows now (shapes at 100 percent, the page's size), as a Windows bitmap
    // file written through a temporary file renamed into place; FALSE when it could not be
    // written (the reason goes to the log)
    BOOL ExportAsBitmap(const CString& strPath);

    // ---- what the actions tell the view
    // Shapes back on the screen after an undo or a redo (top level or children)
    virtual void OnShapesRestored(const CQZCompList& shapes) {}

private:
    CQZLinkShape* MakeLink(CQZPortShape* pFrom, CQZPortShape* pTo, int nLinkType, int nStartArrow, int nEndArrow);
    static CQZPortShape* CenterPortOf(CQZDrawPortsShape* pShape);

    std::vector<std::unique_ptr<CQZAction>> m_undo, m_redo;
    int m_nMaxUndo = 100;
    CQZCompList m_clipboard;  // one reference each
    int m_nPasteCount = 0;
    struct CacheEntry {
        CString strKey;
        CQZDrawShape* pShape;  // one reference
    };
    std::vector<CacheEntry> m_cache;
    void Space(BOOL bAcross);
    void SameSize(BOOL bWidth, BOOL bHeight);
    void LockSelection(BOOL bLock);
    void Flip(BOOL bHorz);
    // The selected shapes that lie at the top level of the model, in drawing order
    CQZCompList SelectedTopLevel() const;

    int m_nCommandState = 0;
    int m_nDrawType = QZ_DRAW_SELECT;
    int m_nCustomDraw = 0;
    CString m_strCustomDraw;
    BOOL m_bEditSpots = FALSE;
    BOOL m_bTabOrder = FALSE;
    BOOL m_bPageBreakLine = FALSE;
    int m_nViewRulerUnit = 0;
    int m_nLinkType = 0;
    int m_nArrowType;
};
