#pragma once
// CHMIProHeaderCtrl: the header of the report lists, drawn by itself: a light two-part
// vertical gradient behind the items, 3-D separators between them, each heading with its
// optional image, text, bitmap and sort arrow, and a pressed look while the left button is down
// on an item. It keeps its own arrow from its own clicks: the first click on a heading puts a
// downward arrow there, a further click on the same heading turns it, a click on another
// heading moves it there pointing the same way.
//
// The record list shape hands it a colour, a raised look and a background colour
// (SetShapeLook): a raised header is drawn on the gradient with its 3-D frame, a flat one on
// the shape's background colour.
#include "platform/win/HeaderCtrl.h"

class CDC;

class CHMIProHeaderCtrl : public CHeaderCtrl {
    DECLARE_DYNAMIC(CHMIProHeaderCtrl)
public:
    CHMIProHeaderCtrl();
    ~CHMIProHeaderCtrl() override;

    void OnPaint() override;
    void DrawHeader(CDC* pDC);
    virtual void DrawHeaderItem(CDC* pDC, CRect rect, const HDITEM* pItem, BOOL bArrow, BOOL bArrowUp);
    // Only for items marked owner-draw: the text centred on a transparent background
    void DrawItem(DRAWITEMSTRUCT* lpDrawItemStruct) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;

    void SetFaceColor(COLORREF cr);
    BOOL IsArrowUp() const { return m_bArrowUp; }
    int GetArrowItem() const { return m_nArrowItem; }
    BOOL GetShowArrow() const { return m_bShowArrow; }
    void SetShowArrow(BOOL b) { m_bShowArrow = b; }
    // The look a record list shape gives its header (see the top of this file)
    void SetShapeLook(COLORREF crColour, BOOL bRaised, COLORREF crBack);
    BOOL IsGradient() const { return m_bGradient; }
    COLORREF GetBackColor() const { return m_crBack; }

    COLORREF m_crHighlight;
    COLORREF m_crShadow;
    COLORREF m_crFace;
    COLORREF m_crText;
    int m_nSpacing = 6;
    int m_cxImage = 0, m_cyImage = 0;
    int m_cxArrow = 8, m_cyArrow = 8;
    int m_nPressedItem = -1;
    BOOL m_bArrowUp = FALSE;
    int m_nArrowItem = -1;
    BOOL m_bShowArrow = TRUE;
    BOOL m_bGradient = TRUE;
    COLORREF m_crBack;

private:
    void InvalidateItem(int item);
    int DrawArrow(CDC* pDC, const CRect& rc, BOOL bUp, BOOL bRight);
};
