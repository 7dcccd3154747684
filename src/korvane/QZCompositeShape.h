#pragma once
// A group of shapes that moves, turns and scales as one. The composite holds one reference to
// each child; children keep canvas coordinates of their own, so hit tests and drawing go to
// them directly. Templates ("CompsRes" resources) are composites stored with WriteObject.
#include "korvane/QZPortShape.h"

#include <functional>

class CQZCompositeShape : public CQZDrawPortsShape {
    DECLARE_SERIAL(CQZCompositeShape)
public:
    CQZCompositeShape();
    CQZCompositeShape(const CQZCompositeShape& src);
    ~CQZCompositeShape() override;
    // Copies the library state and deep-copies the children.
    CQZCompositeShape& operator=(const CQZCompositeShape& src);
    CQZDrawShape* Copy() override { return new CQZCompositeShape(*this); }

    // Takes over one reference to the child (and adds one when the child has none).
    void AddShape(CQZDrawShape* pShape);
    // The same at a place among the children (past the end: at the end)
    void InsertShapeAt(int nIndex, CQZDrawShape* pShape);
    int IndexOfShape(const CQZDrawShape* pShape) const;
    void RemoveShape(CQZDrawShape* pShape);
    void RemoveAllShapes();
    int GetCompCount() const { return int(m_children.size()); }
    CQZDrawShape* GetShapeAt(int i) const;
    const CQZCompList& GetChildren() const { return m_children; }
    // Searches the children and their children, in order; keys and names compare case-blind.
    CQZDrawShape* FindShapeWithKey1(const CString& strKey) const;
    CQZDrawShape* FindShapeWithKey(const CString& strKey) const { return FindShapeWithKey1(strKey); }
    CQZDrawShape* FindShapeWithKey2(const CString& strKey) const;
    CQZDrawShape* FindShapeWithKey3(const CString& strKey) const;
    CQZDrawShape* FindShapeWithName(const CString& strName) const;
    CQZDrawShape* FindShapeWithCaption(const CString& strCaption) const;
    // The composite's rectangle becomes the union of its children's rectangles.
    void RecalcRect();

    // ---- content, for scripts
    // Every shape below is a text shape (nested composites looked into), and there is one
    virtual BOOL IsAllTextComp() const;
    // Exactly one child, and it is a text shape
    virtual BOOL IsOnlyOneLabel() const;
    // Every shape below is a line or a path (nested composites looked into), and there is one
    BOOL IsAllPathShape() const;
    // The shape lies below this composite, at any depth
    virtual BOOL IsShapeWithin(const CQZDrawShape* pShape) const;
    // The number of shapes below, at all depths
    int GetAllShapesCountInDepth() const;
    // The depth at which the shape lies below (1 for a child), 0 when it does not
    virtual int SearchShapeWithIn(const CQZDrawShape* pShape) const;
    // The child's index, -1 for a shape that is no child
    virtual int IndexOf(const CQZDrawShape* pShape) const { return IndexOfShape(pShape); }
    // The shape's place in the walk over all depths (each shape before its children), -1
    int GetShapeIndex(const CQZDrawShape* pShape) const;
    // Removes (and releases) the child at the index; FALSE when there is none
    virtual BOOL RemoveShape(const int& nIndex);
    // The searches over all depths, direct children before grandchildren
    CQZDrawShape* FindShapeWithNameInAllDepth(const CString& s) const { return FindShapeWithName(s); }
    CQZDrawShape* FindShapeWithKey1InAllDepth(const CString& s) const { return FindShapeWithKey1(s); }
    CQZDrawShape* FindShapeWithKey2InAllDepth(const CString& s) const { return FindShapeWithKey2(s); }
    CQZDrawShape* FindShapeWithKey3InAllDepth(const CString& s) const { return FindShapeWithKey3(s); }
    CQZDrawShape* FindShapeWithCaptionInAllDepth(const CString& s) const { return FindShapeWithCaption(s); }

    // Hit and label switches (kept among the custom properties, ids -102 to -105)
    virtual BOOL IsAllowHitChild() const;
    void SetAllowHitChild(const BOOL& b);
    BOOL IsAllowLabelSelect() const;
    void AllowLabelSelect(const BOOL& b);
    BOOL IsHitLabelLocked() const;
    void LockHitLabel(const BOOL& b);
    BOOL IsHitLabelVisible() const;
    void SetHitLabelVisible(const BOOL& b);

    // Group styles and values: the value goes to the composite and to every shape below it
    void SetGroupLineWidth(const int& n);
    void SetGroupFaceName(const char* lpszFace);
    void SetGroupPointSize(const int& n, CDC* pDC);
    void SetGroupHeight(const int& n, CDC* pDC);
    void SetGroupWeight(const int& n);
    void SetGroupBrushHatch(const int& n);
    void SetGroupShadowColor(const COLORREF& cr);
    void SetGroupCurValue(const double& d);
    void SetGroupMinValue(const double& d);
    void SetGroupMaxValue(const double& d);
    void SetGroupLineColor(const COLORREF& cr);
    void SetGroupNullPen(const BOOL& b);
    void SetGroupPenStyle(const int& n);
    void SetGroupFontColor(const COLORREF& cr);
    void SetGroupBkColor(const COLORREF& cr);
    void SetGroupTransparent(const BOOL& b);
    void SetGroupBrushType(const UINT& n);
    void SetGroupPatternColor(const COLORREF& cr);
    void SetGroupShadow(const BOOL& b);

    // Builds the children from a template resource (see QZSetCompositeResourceLoader). With
    // bKeepRect they are fitted into the composite's rectangle; without it the template keeps
    // its own size, placed at the rectangle's top-left corner (at its own place while the
    // composite has no rectangle). FALSE when the resource is missing or damaged: the composite
    // is then left as it was, and GetLoadError says why (a damaged one: the id and the offset).
    BOOL LoadFromResource(UINT nID, const char* lpszType, BOOL bKeepRect);
    BOOL LoadFromFile(const CString& strPath);
    BOOL LoadFromData(const std::vector<BYTE>& data, BOOL bKeepRect = TRUE);
    // Why the last load from a template, a file or bytes failed; empty after one that worked.
    const CString& GetLoadError() const { return m_strLoadError; }

    void Serialize(CArchive& ar) override;
    void SetModel(CQZDataModel* pModel) override;
    void SetParentWnd(CQZPCanvasCore* pCanvas) override;
    void PositionShape(const QZPRect& rc) override;
    void MoveShape(int dx, int dy) override;
    // A composite inside another follows the outer one's scaling with all its children.
    using CQZDrawPortsShape::ScaleShape;
    void ScaleShape(const QZPRect& rcOld, const QZPRect& rcNew) override;
    void RotateShape(int nAngle10) override;
    QZPRect GetBoundRect() const override;
    BOOL HitTest(const POINT& pt, int nTolerance) const override;
    void OnDraw(CDC* pDC) override;
    void SVG_GenFill(CString& strOut, CString str1, CString str2) override;
    BOOL SVG_DrawsFigure() const override;

private:
    // Applies a style setter to this composite and every shape below it
    void ForGroup(const std::function<void(CQZDrawShape*)>& fn);
    void TakeChildrenFrom(CQZCompositeShape& src, const QZPRect& rcTarget);
    CQZCompList m_children;
    CString m_strLoadError;
};

// The walk over shapes and, below every composite among them, its children and theirs: depth
// first, each shape before its children, siblings in z-order.
void QZForEachShapeDeep(const CQZCompList& list, const std::function<void(CQZDrawShape*)>& fn);
// The first shape of that walk the predicate accepts, or null; the walk ends there.
CQZDrawShape* QZFindShapeDeep(const CQZCompList& list, const std::function<bool(CQZDrawShape*)>& pred);

// The application's resource lookup for composite templates: bytes of resource (id, type), or
// FALSE when there is none.
using QZCompositeResourceLoader = std::function<BOOL(UINT nID, const char* lpszType, std::vector<BYTE>& data)>;
void QZSetCompositeResourceLoader(QZCompositeResourceLoader fn);
