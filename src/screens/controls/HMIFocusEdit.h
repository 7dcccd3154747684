#pragma once
// An edit whose background turns yellow while it has the focus, and white again when it loses it.
#include "platform/gdiplus/GdiObjects.h"
#include "platform/win/Controls.h"

class CHMIFocusEdit : public CEdit {
    DECLARE_DYNAMIC(CHMIFocusEdit)
public:
    CHMIFocusEdit();

    COLORREF GetBackColor() const { return m_crBack; }

protected:
    void OnSetFocus(CWnd* pOldWnd) override;
    void OnKillFocus(CWnd* pNewWnd) override;
    void OnPaint() override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pLResult) override;

    CBrush m_brBack;
    CString m_strText;
    COLORREF m_crBack;
};
