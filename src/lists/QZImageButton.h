#pragma once
// CQZImageButton: the diagram library's flat bitmap button, as the warning bar uses it: a
// bitmap resource centred on a plain back colour (scaled down to fit, keeping its proportions,
// when it is larger than the button), its own cursor over it, and with the "cool" look no frame
// until it is pressed. It lives beside the bar because the library itself has no window layer.
#include "platform/gdiplus/GdiObjects.h"
#include "platform/gdiplus/SysColors.h"
#include "platform/win/Controls.h"

class CQZImageButton : public CButton {
public:
    CQZImageButton() = default;

    // The bitmap resource shown; FALSE (and no bitmap) when there is no such resource
    BOOL SetBitmap(UINT nBitmapID);
    // The cursor resource shown over the button; FALSE when there is no such resource
    BOOL SetBtnCursor(UINT nCursorID);
    void SetBkColor(COLORREF crBack);
    void SetCoolLook(BOOL bCool);

    const CBitmap& GetBitmap() const { return m_bitmap; }
    HCURSOR GetBtnCursor() const { return m_hCursor; }
    COLORREF GetBkColor() const { return m_crBack; }
    BOOL IsCoolLook() const { return m_bCool; }

    void PreSubclassWindow() override;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;

private:
    void Redraw();

    CBitmap m_bitmap;
    HCURSOR m_hCursor = nullptr;
    COLORREF m_crBack = GetSysColor(COLOR_BTNFACE);
    BOOL m_bCool = FALSE;
};
