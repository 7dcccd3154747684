#pragma once
// CHMIStatic: a static text that paints itself: its client area filled with one colour, the
// text on one line, vertically centred, in a bold font of its own. The alarm window's caption
// strip and the chart report's labels use it; the player sets only colours and the font.
#include "platform/gdiplus/GdiObjects.h"
#include "platform/win/Controls.h"

class CHMIStatic : public CStatic {
    DECLARE_DYNAMIC(CHMIStatic)
public:
    CHMIStatic();

    BOOL Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID = 0xFFFF);
    void PreSubclassWindow() override;
    virtual BOOL ResetFont();
    virtual BOOL Initialize();

    void SetBkColor(COLORREF cr, BOOL bRedraw = TRUE);
    COLORREF GetBkColor() const { return m_crBack; }
    void SetBackStyle(int nStyle, BOOL bRedraw = TRUE) { m_nBackStyle = nStyle; }
    void SetTextColor(COLORREF cr, BOOL bRedraw = TRUE);
    COLORREF GetTextColor() const { return m_crText; }
    void GetLogFont(LOGFONT* pLogFont) const;
    // The default font's description with the height and face of lpLogFont, bold
    BOOL SetLogFont(const LOGFONT* lpLogFont, BOOL bRedraw = TRUE);
    CHMIStatic& SetDefaultFontHeight(int nHeight)
    {
        m_nFontHeight = nHeight;
        return *this;
    }
    CFont* GetTextFont() { return m_font.GetSafeHandle() ? &m_font : nullptr; }

    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override { return TRUE; }

protected:
    QWidget* CreateWidget(QWidget* parent, bool topLevel) override;

private:
    BOOL IsTextStatic() const;
    void DefaultLogFont(LOGFONT& lf) const;

    COLORREF m_crBack = 0x63CBFF;
    int m_nBackStyle = 0;
    COLORREF m_crText = 0x000000;
    CFont m_font;
    int m_nFontHeight = 16;
    BOOL m_bCreated = FALSE;
    BOOL m_bFontReady = FALSE;
};
