#pragma once
// The screen model: the shapes of one page in drawing order (first drawn first), the page
// settings and custom properties, the page background, the observers, and the library's part
// of the screen file (layout in QZFormat.h).
#include "korvane/QZDrawShape.h"
#include "korvane/QZObserver.h"
#include "korvane/QZPropBag.h"
#include "platform/archive/CObject.h"

#include <vector>

class CArchive;
class CFile;
class CQZBackShape;
class CQZCompositeShape;
class CQZLinkShape;
class CQZPortShape;
class CQZPCanvasCore;
class CQZToolBoxItem;

class CQZDataModelBase : public CQZObserver {
public:
    void AttachObserver(CQZObserver* p) { m_observers.Attach(p); }
    void DetachObserver(CQZObserver* p) { m_observers.Detach(p); }
    int UpdateObserver(CObject*, LONG, CObject*) override { return 0; }

protected:
    CQZObserverList m_observers;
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
    int GetGridX() const { return m_nGridX; }
    void SetGridX(int n) { m_nGridX = n; }
    int GetGridY() const { return m_nGridY; }
    void SetGridY(int n) { m_nGridY = n; }
    BOOL IsGrid() const { return m_bShowGrid; }
    void ShowGrid(BOOL b) { m_bShowGrid = b; }
    BOOL IsPortShow() const;
    BOOL HasMargin() const { return FALSE; }
    // Whether a printed page shows the grid, and whether the page has a frame drawn round it on
    // screen; the application sets them, they are not part of the screen file.
    BOOL IsGridPrintable() const { return m_bGridPrintable; }
    void SetGridPrintable(BOOL b) { m_bGridPrintable = b; }
    BOOL IsBorderShow() const { return m_bBorderShow; }
    void SetBorderShow(BOOL b) { m_bBorderShow = b; }
    // The page background (owned); null when the model has none.
    CQZBackShape* GetBackDrawComp() const { return m_pBack; }
    void SetBackDrawComp(CQZBackShape* pBack);

    // ---- page custom properties (preset rule: QZPropBag.h)
    virtual BOOL GetModelPropValue(QZ_VALUE& v, const int& nID);
    BOOL GetPropBoolValue(BOOL& b, int nID) const;
    BOOL GetPropIntValue(int& n, int nID) const;
    BOOL GetPropDoubleValue(double& d, int nID) const;
    BOOL GetPropStringValue(CString& s, int nID) const;
    BOOL GetPropColorValue(COLORREF& cr, int nID) const;
    void PutPropValue(int nID, const QZ_VALUE& v);
    void PutPropBoolValue(int nID, BOOL b);
    void PutPropIntValue(int nID, int n);
    void PutPropStringValue(int nID, const CString& s);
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
    int m_nGridX = 10;
    int m_nGridY = 10;
    BOOL m_bShowGrid = FALSE;
    BOOL m_bGridPrintable = FALSE;
    BOOL m_bBorderShow = FALSE;
    BOOL m_bModified = FALSE;
    CString m_strPathName;
    CString m_strLastError;
    int m_nFileVersion = QZ_LIBRARY_FORMAT_VERSION;
    CQZPCanvasCore* m_pCanvas = nullptr;
    UINT m_nNextShapeID = 1;
};
