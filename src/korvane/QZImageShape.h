#pragma once
// A picture from the media folder drawn into the shape's rectangle, optionally with a colour
// key made transparent.
#include "korvane/QZBitmap.h"
#include "korvane/QZRectShape.h"

class CQZImageShape : public CQZRectShape {
    DECLARE_SERIAL(CQZImageShape)
public:
    CQZImageShape();
    CQZImageShape(const CQZImageShape& src) : CQZRectShape() { *this = src; }
    // Copies the picture name and reloads the picture.
    CQZImageShape& operator=(const CQZImageShape& src);
    CQZDrawShape* Copy() override { return new CQZImageShape(*this); }

    // Loads a picture named as in a screen file (inside the media folder only).
    BOOL LoadImageA(const CString& strName);
    const CString& GetImageName() const { return m_strImageName; }
    BOOL IsImageTransparent() const { return m_bTransparent; }
    void SetImageTransparent(BOOL b) { m_bTransparent = b; }
    COLORREF GetImageTransparentColor() const { return m_crKey; }
    void SetImageTransparentColor(COLORREF cr) { m_crKey = cr; }

    void Serialize(CArchive& ar) override;
    void OnDrawFlat(CDC* pDC) override;
    virtual void DoDrawImage(CDC* pDC);

    CQZBitmap m_ImageData;

private:
    CString m_strImageName;
    BOOL m_bTransparent = FALSE;
    COLORREF m_crKey = RGB(255, 255, 255);
    int m_nStretchMode = 0;
};
