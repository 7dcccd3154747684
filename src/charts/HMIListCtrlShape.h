#pragma once
// CHMIListCtrlShape (type 830): the record list, a CHMIRecordListCtrl over the shape's
// rectangle whose headings are the lines of property 1100 (P_ID_TEXT_LINES; trimmed, empty
// lines skipped) and whose rows come from scripts. The window stays disabled, so the canvas
// takes the mouse. Rows are striped; the shape's background colour is the list's, its line
// colour the cells' back colour and the header's face, the header raised unless the shape is
// flat.
//
// The stored form is the window-control base's; the shape stores nothing of its own.
#include "shapes/controls/HMIWndControlShape.h"

class CHMIRecordListCtrl;

class CHMIListCtrlShape : public CHMIWndControlShape {
    DECLARE_SERIAL(CHMIListCtrlShape)
public:
    static constexpr UINT kTypeId = 830;

    CHMIListCtrlShape();
    CHMIListCtrlShape(const CHMIListCtrlShape& src);
    CHMIListCtrlShape& operator=(const CHMIListCtrlShape& src);
    CQZDrawShape* Copy() override { return new CHMIListCtrlShape(*this); }
    void Serialize(CArchive& ar) override;

    CHMIRecordListCtrl* GetListCtrl() const;
    void RebuildColumns();
    BOOL PrintList();
    void GetColumnsText(CString& text) const;
    void SetColumnsText(const CString& text);
    void SVG_GenFill(CString& strOut, CString str1, CString str2) override;
    void OnDrawShadow(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override;

protected:
    CWnd* MakeWindow(CWnd* pParent, const QZPRect& rc) override;
    void FillWindow(CWnd* pWnd) override;
    void RefillWindow(CWnd* pWnd) override { RebuildColumns(); }
    BOOL KeepsWindowDisabled() const override { return TRUE; }

private:
    void HandColours();
    BOOL m_bColoursHanded = FALSE;
    COLORREF m_crHandedBack = 0, m_crHandedCells = 0;
    BOOL m_bHandedRaised = FALSE;
};
