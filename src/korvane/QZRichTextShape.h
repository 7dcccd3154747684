#pragma once
// A box showing rich text: the text is HTML (Qt's rich-text subset: paragraphs, bold, italic,
// colours, sizes, lists), laid out to the box's width and clipped to it; plain text shows as
// it stands. Drawn over the box's own fill and outline.
//
// Record (after the rectangle shape's): record version (int, 1), the text (archive string).
#include "korvane/QZRectShape.h"

enum : unsigned { QZ_TYPE_RICHTEXT = 944 };

class CQZPRichTextShape : public CQZRectShape {
    DECLARE_SERIAL(CQZPRichTextShape)
public:
    CQZPRichTextShape();
    CQZPRichTextShape(const CQZPRichTextShape& src) : CQZRectShape() { *this = src; }
    CQZPRichTextShape& operator=(const CQZPRichTextShape& src);
    CQZDrawShape* Copy() override { return new CQZPRichTextShape(*this); }

    const CString& GetRichText() const { return m_strRichText; }
    void SetRichText(const CString& s);
    void Serialize(CArchive& ar) override;
    void OnDrawFlat(CDC* pDC) override;

private:
    CString m_strRichText;
};
