#pragma once
// The library's form-style shape: a field of a form with an edit text (what its edit box is
// given), a current text (what it holds now), a choice list (one text, kept as given) and
// border settings. While it shows an edit box, GetEditWnd gives that window.
//
// It draws as a field of a printed form: its fill, a line on each side whose border flag is
// set, its current text (or, while that is empty, its edit text) from the left, and a drop
// mark at the right when it has a choice list. A text variable bound to it becomes its
// current text (SetSimpleCurrentText).
#include "korvane/QZRectShape.h"
#include "korvane/QZValueShapeKinds.h"

class CWnd;

class CQZPOstrelBaseShape : public CQZRectShape, public CQZSimpleTextShape {
    DECLARE_SERIAL(CQZPOstrelBaseShape)
public:
    CQZPOstrelBaseShape();
    CQZPOstrelBaseShape(const CQZPOstrelBaseShape& src) : CQZRectShape() { *this = src; }
    // Copies the texts and settings, never the edit box.
    CQZPOstrelBaseShape& operator=(const CQZPOstrelBaseShape& src);
    CQZDrawShape* Copy() override { return new CQZPOstrelBaseShape(*this); }

    const CString& GetEditText() const { return m_strEditText; }
    virtual void SetEditText(const char* lpszText);
    virtual CString GetCurrentText();
    virtual void SetCurrentText(const CString& strText);
    CString GetChoiceList() const { return m_strChoiceList; }
    void SetChoiceList(const CString& strList) { m_strChoiceList = strList; }

    void SetLeftBorder(const int& b) { m_bLeftBorder = b; }
    void SetTopBorder(const int& b) { m_bTopBorder = b; }
    void SetRightBorder(const int& b) { m_bRightBorder = b; }
    void SetBottomBorder(const int& b) { m_bBottomBorder = b; }
    int GetLeftBorder() const { return m_bLeftBorder; }
    int GetTopBorder() const { return m_bTopBorder; }
    int GetRightBorder() const { return m_bRightBorder; }
    int GetBottomBorder() const { return m_bBottomBorder; }
    int GetAllowPrintBorder() const { return m_bAllowPrintBorder; }
    void SetAllowPrintBorder(const int& b) { m_bAllowPrintBorder = b; }

    // The edit box window while one is shown (not owned by the shape), else null.
    CWnd* GetEditWnd() const { return m_pEditWnd; }
    void SetEditWnd(CWnd* pWnd) { m_pEditWnd = pWnd; }

    CString GetSimpleCurrentText() const override { return m_strCurrentText; }
    void SetSimpleCurrentText(const CString& strText) override { m_strCurrentText = strText; }
    // The text the field shows: the current text, else the edit text.
    CString GetShownText() const { return m_strCurrentText.IsEmpty() ? m_strEditText : m_strCurrentText; }

    void Serialize(CArchive& ar) override;
    void OnDrawFlat(CDC* pDC) override;
    BOOL GetTextLayout(CString& strText, QZPRect& rc, UINT& nFormat, COLORREF& cr) const override;

private:
    CString m_strEditText;
    CString m_strCurrentText;
    CString m_strChoiceList;
    int m_bLeftBorder = TRUE;
    int m_bTopBorder = TRUE;
    int m_bRightBorder = TRUE;
    int m_bBottomBorder = TRUE;
    int m_bAllowPrintBorder = TRUE;
    CWnd* m_pEditWnd = nullptr;
};
