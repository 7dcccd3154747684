#pragma once
// CHMITreeCtrlShape: a tree of texts on a screen (type id 635), shown in a CHMITreeHelperWnd
// 2 pixels inside the shape. The items come from the text lines: a plain line is a top-level
// item, "#x" an item x under the last top-level item, "##x" an item x under the last "#" item;
// "a@b@c" chains a > b > c within one line. Every item shows image P_ID_TREE_IMAGE of the
// application's tree images, starts expanded and shows an expand button.
//
// Item numbers, the shape's value: the first item of the n-th non-empty line is n (from 0); the
// item made from part i of a chained line (i >= 1, counting empty parts) is n * 100 + i + 100.
// The two ranges meet from line 100 on; the first item in depth-first order wins. A bound value
// selects the item of that number without reporting it; an operator's selection reports the
// item's text to the canvas (DoClickSelItem). The shape stores nothing beyond the library's
// record.
#include "shapes/controls/HMIWndControlShape.h"

class CHMIShapeTreeView;
class CHMITreeHelperWnd;

class CHMITreeCtrlShape : public CHMIWndControlShape {
    DECLARE_SERIAL(CHMITreeCtrlShape)
public:
    static constexpr int kTypeId = 635;

    CHMITreeCtrlShape();
    CHMITreeCtrlShape(const CHMITreeCtrlShape& src);
    CHMITreeCtrlShape& operator=(const CHMITreeCtrlShape& src);
    CQZDrawShape* Copy() override { return new CHMITreeCtrlShape(*this); }
    void Serialize(CArchive& ar) override;
    void DoAddCustProp() override;
    void OnPropertyChange(int nID) override;
    void OnDrawFlat(CDC* pDC) override { OnDraw3d(pDC); }
    void OnDraw3d(CDC* pDC) override;
    void SVG_GenFill(CString& strOut, CString str1, CString str2) override;

    // The selected item's number; 0 without a window or a selection.
    double GetCurrentValue() const override;
    // Selects the first item (depth-first) whose number is the value; nothing when none is.
    void SetCurrentValue(const double& d) override;

    CHMIShapeTreeView* GetTreeCtrl() const;
    CHMITreeHelperWnd* GetHelperWnd() const;
    void BuildTree();
    CString GetItemsText() const;
    void SetItemsText(const CString& text);

protected:
    CWnd* MakeWindow(CWnd* pParent, const QZPRect& rc) override;
    void FillWindow(CWnd* pWnd) override;
    void RefillWindow(CWnd* pWnd) override { BuildTree(); }
    QZPRect GetWindowRect() const override;
};
