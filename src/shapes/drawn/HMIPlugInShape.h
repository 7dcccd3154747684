#pragma once
// The plug-in library shape (type 3011): a composite whose look and behaviour come from a
// shape library in the program's ExtendLib/ folder (the interface: HMIPlugInApi.h). The shape
// loads the library its screen file names, resolves the 24 entry points, takes its template
// from the library at creation, and passes its drawing, value, clicks, state and property
// changes and resizing to the library, each through its own context. Without a library it is a
// plain composite showing the sub-shapes stored with it. Made from screen files by class name
// only.
//
// A library is loaded only by the last component of the stored name, from ExtendLib/, with
// ".dll" read as ".so" (QZLoadPluginLibrary); a name holding ".." loads nothing, and there is no
// default library. Every load and refusal is logged.
//
// Record after the composite's: CString library name (as stored; never rewritten).
#include "korvane/QZCompositeShape.h"
#include "shapes/drawn/HMIPlugInApi.h"

class QLibrary;

class CHMIPlugInShape : public CQZCompositeShape {
    DECLARE_SERIAL(CHMIPlugInShape)
public:
    static constexpr UINT kTypeId = 3011;
    CHMIPlugInShape();
    CHMIPlugInShape(const CHMIPlugInShape& src);
    ~CHMIPlugInShape() override;
    // The composite's assignment; the library of the path is loaded again for this shape, and
    // this shape's old library context is destroyed first.
    CHMIPlugInShape& operator=(const CHMIPlugInShape& src);
    CQZDrawShape* Copy() override { return new CHMIPlugInShape(*this); }

    void Serialize(CArchive& ar) override;
    // The outline and the composite; then the library of m_strLibPath (empty: none) and its
    // template, when it offers one.
    BOOL Create(const QZPRect& rc, CString strCaption) override;
    void GeometryUpdated(CQZArea* pArea) override;
    void SetParentWnd(CQZPCanvasCore* pCanvas) override;
    void SetCurrentValue(const double& d) override;
    virtual void SetSecondValue(const double& d);
    double GetSecondValue() const { return m_dSecondValue; }
    virtual void DoStateChange(const CString& strState);
    void OnPropertyChange(int nID) override;
    void OnCustomProperties() override;
    BOOL OnLButtonDown(UINT nFlags, const CPoint& pt) override;
    BOOL OnLButtonUp(UINT nFlags, const CPoint& pt) override;
    BOOL OnLButtonDblClk(UINT nFlags, const CPoint& pt) override;
    void OnDraw(CDC* pDC) override;
    void SVG_GenFill(CString& strOut, CString str1, CString str2) override;

    // Loads the library of a stored name and resolves its entries; FALSE (no library) when the
    // name is refused, the library cannot load or lacks an entry.
    BOOL LoadLibraryOf(const CString& strPath);
    // Builds the sub-shapes from the library's template of the id; FALSE when it has none or
    // it cannot be read (the composite is then empty).
    BOOL LoadFromLibResource(int nID);
    BOOL HasLibrary() const { return m_pLibrary != nullptr; }
    QZPluginContext* GetContext() const { return m_pContext; }
    const CString& GetLibPath() const { return m_strLibPath; }
    void SetLibPath(const CString& s) { m_strLibPath = s; }

private:
    struct Entries {
        QZGetResIDFn pfnGetResID = nullptr;
        QZSetValueFn pfnSetFirstValue = nullptr;
        QZSetValueFn pfnSetSecondValue = nullptr;
        QZInitCreateFn pfnInitCreate = nullptr;
        QZDoResizeFn pfnDoResize = nullptr;
        QZDoDrawFn pfnDoDraw = nullptr;
        QZDestroyFn pfnDestroy = nullptr;
        QZDoSetPropFn pfnDoSetProp = nullptr;
        QZDoStateChangeFn pfnDoStateChange = nullptr;
        QZDoPropChangeFn pfnDoPropChange = nullptr;
        QZDoMouseFn pfnDoEventDown = nullptr;
        QZDoMouseFn pfnDoEventUp = nullptr;
        QZDoMouseFn pfnDoDblClick = nullptr;
    };
    // Ends this shape's context and gives its library back.
    void ReleaseLibrary();
    void InitCreate(BOOL bOnCanvas, const QZPRect& rc);
    BOOL Live() const { return m_pLibrary && m_pContext; }

    QLibrary* m_pLibrary = nullptr;
    QZPluginContext* m_pContext = nullptr;
    Entries m_entries;
    CString m_strLibPath;
    double m_dSecondValue = 0.0;
};
