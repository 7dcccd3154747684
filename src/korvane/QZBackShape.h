#pragma once
// The page background of a model: shows an optional picture from the media folder over the
// page colour (the model's, painted by the canvas) and holds shapes of its own that are drawn
// below the page's shapes. Its own record's fill colour is kept for the file and not drawn.
#include "korvane/QZBitmap.h"
#include "korvane/QZCompositeShape.h"

class CQZBackShape : public CQZCompositeShape {
    DECLARE_SERIAL(CQZBackShape)
public:
    CQZBackShape();
    CQZBackShape(const CQZBackShape& src) : CQZCompositeShape() { *this = src; }
    CQZBackShape& operator=(const CQZBackShape& src);
    CQZDrawShape* Copy() override { return new CQZBackShape(*this); }

    // Loads the picture by its screen-file name (media folder only); an empty name clears it.
    BOOL SetBackImage(const CString& strName);
    const CString& GetBackImage() const { return m_strImage; }
    // 0 none, 1 stretched over the page, 2 tiled, 3 centred.
    int GetImageMode() const { return m_nImageMode; }
    void SetImageMode(int n) { m_nImageMode = n; }

    void Serialize(CArchive& ar) override;
    QZPRect GetBoundRect() const override { return m_rcPosition; }
    BOOL HitTest(const POINT&, int) const override { return FALSE; }
    void OnDraw(CDC* pDC) override;

protected:
    CString m_strImage;
    int m_nImageMode = 1;
    CQZBitmap m_image;
};
