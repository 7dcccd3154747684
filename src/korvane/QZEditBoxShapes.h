#pragma once
// The library's text boxes that a text variable fills (the refresh pass hands its text to
// SetSimpleCurrentText; a number variable gives them its value, which they show as a number):
//   CQZEditBoxShape     an edit box: a sunken white box with one line of text, aligned left,
//                       centred or right, numbers shown with the decimals set
//   CQZPRichEditShape   a rich-edit box: the rich-text box (QZRichTextShape.h) in a sunken
//                       frame, its text the variable's (HTML or plain)
//
// Records (after the base's): the edit box: record version (int, 1), text (archive string),
// alignment (int: 0 left, 1 centre, 2 right), decimals (int, 0 ... 9). The rich-edit box:
// record version (int, 1), frame (int: 0 none, 1 sunken).
#include "korvane/QZRectShape.h"
#include "korvane/QZRichTextShape.h"
#include "korvane/QZValueShapeKinds.h"

enum : unsigned { QZ_TYPE_EDIT_BOX = 971, QZ_TYPE_RICH_EDIT = 972 };

// The sunken frame of an edit control around the rectangle, two pixels deep.
void QZDrawSunkenFrame(CDC* pDC, const QZPRect& rc);

class CQZEditBoxShape : public CQZRectShape, public CQZSimpleTextShape {
    DECLARE_SERIAL(CQZEditBoxShape)
public:
    CQZEditBoxShape();
    CQZEditBoxShape(const CQZEditBoxShape& src) : CQZRectShape() { *this = src; }
    CQZEditBoxShape& operator=(const CQZEditBoxShape& src);
    CQZDrawShape* Copy() override { return new CQZEditBoxShape(*this); }

    CString GetSimpleCurrentText() const override { return m_strText; }
    void SetSimpleCurrentText(const CString& strText) override { m_strText = strText; }
    // The number with the decimals set becomes the text.
    void SetCurrentValue(const double& d) override;
    int GetAlignment() const { return m_nAlign; }
    void SetAlignment(int n) { m_nAlign = n; }
    int GetDecimals() const { return m_nDecimals; }
    void SetDecimals(int n) { m_nDecimals = n; }

    void Serialize(CArchive& ar) override;
    void OnDrawFlat(CDC* pDC) override;
    BOOL GetTextLayout(CString& strText, QZPRect& rc, UINT& nFormat, COLORREF& cr) const override;

private:
    CString m_strText;
    int m_nAlign = 0;
    int m_nDecimals = 2;
};

class CQZPRichEditShape : public CQZPRichTextShape, public CQZSimpleTextShape {
    DECLARE_SERIAL(CQZPRichEditShape)
public:
    CQZPRichEditShape();
    CQZPRichEditShape(const CQZPRichEditShape& src) : CQZPRichTextShape() { *this = src; }
    CQZPRichEditShape& operator=(const CQZPRichEditShape& src);
    CQZDrawShape* Copy() override { return new CQZPRichEditShape(*this); }

    CString GetSimpleCurrentText() const override { return GetRichText(); }
    void SetSimpleCurrentText(const CString& strText) override { SetRichText(strText); }
    int GetFrame() const { return m_nFrame; }
    void SetFrame(int n) { m_nFrame = n; }

    void Serialize(CArchive& ar) override;
    void OnDrawFlat(CDC* pDC) override;

private:
    int m_nFrame = 1;
};
