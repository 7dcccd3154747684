#pragma once
// CHMIOwnerDrawButton: a push button that draws a rounded 3-D bevel itself in the desktop's
// button colours, sunk while pressed; a double click counts as a second click.
#include "platform/win/Controls.h"

class CHMIOwnerDrawButton : public CButton {
public:
    CHMIOwnerDrawButton();

    BOOL Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    BOOL CreateFlat(LPCTSTR lpszCaption, const RECT& rect, CWnd* pParentWnd, UINT nID);
    void PreSubclassWindow() override;
    void SetBold(BOOL bBold);
    BOOL GetBold() const { return m_bBold; }
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void OnSysColorChange() { LoadColors(); }

    // Per red, green and blue: a plus half the way to b, rounded down
    static COLORREF Blend(COLORREF a, COLORREF b);

private:
    void LoadColors();
    void DrawFrame(CDC* pDC, CRect rc, BOOL bPressed, BOOL bFlat);

    BOOL m_bBold = FALSE;
    COLORREF m_crFace = 0, m_crShadow = 0, m_crHighlight = 0, m_crDarkShadow = 0, m_crLight = 0;
    COLORREF m_crFaceShadow = 0, m_crShadowDark = 0;
};
