#pragma once
// CExtGridWndShape: the screen shape that hosts a grid (type id 626). Its columns are the
// shape's text lines, one read-only column 180 pixels wide per line; rows and their cells come
// from scripts through the grid's host. It adds no stored field of its own. A new shape names
// four columns.
#include "shapes/controls/HMIWndControlShape.h"

class CShapeGridCtrl;

class CExtGridWndShape : public CHMIWndControlShape {
    DECLARE_SERIAL(CExtGridWndShape)
public:
    static constexpr int kTypeId = 626;
    static constexpr int kColumnWidth = 180;

    CExtGridWndShape();
    CExtGridWndShape(const CExtGridWndShape& src);
    CExtGridWndShape& operator=(const CExtGridWndShape& src);
    CQZDrawShape* Copy() override { return new CExtGridWndShape(*this); }
    void Serialize(CArchive& ar) override;
    void DoAddCustProp() override;
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override;

    CShapeGridCtrl* GetGridCtrl() const;
    void GetColumnText(CString& out) const;
    void SetColumnText(const CString& text);

protected:
    CWnd* MakeWindow(CWnd* pParent, const QZPRect& rc) override;
    void FillWindow(CWnd* pWnd) override { BuildColumns(); }
    void RefillWindow(CWnd* pWnd) override { BuildColumns(); }

private:
    // One column per text line; the layout follows at once, so the new columns take clicks
    void BuildColumns();
    void ApplyLook(BOOL bGradient);
};
