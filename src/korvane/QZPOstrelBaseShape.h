#pragma once
// The library's form-style shape: a field of a form with an edit text (what its edit box is
// given), a current text (what it holds now), a choice list (one text, kept as given) and
// border settings. While it shows an edit box, GetEditWnd gives that window.
#include "korvane/QZRectShape.h"

class CWnd;

class CQZPOstrelBaseShape : public CQZRectShape {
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

    void Serialize(CArchive& ar) override;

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
