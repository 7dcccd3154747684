#pragma once
// The page background of the player's screens: under every shape of a screen it draws the
// page (the background, the grid while the screen is edited or on paper when the page asks for
// it, the border), the library background's own layer of shapes, and a background picture from
// the media folder, drawn at its natural size (never stretched or tiled) centred on the page or
// in its own rectangle, optionally colour-adjusted and with one colour transparent. The screen
// model makes one in its constructor; a model's own stored picture name and centring flag
// (screens of version 4 on) go to SetBackImageFile and m_bCenterOnPage.
//
// Record: the adjustments (CQZImageExtProp, QZImageData.h), then the library background's
// record, then (records of version 3 on; older ones have no picture):
//   CString picture name, int transparent flag, DWORD transparent colour,
//   int image rectangle left, top, right, bottom, int origin x, y (kept only),
//   int centre-on-page flag
#include "korvane/QZBackShape.h"
#include "korvane/QZImageData.h"

#include <memory>

class CMyBackShape : public CQZBackShape {
    DECLARE_SERIAL(CMyBackShape)
public:
    static constexpr int kPictureVersion = 3;
    explicit CMyBackShape(CQZDataModel* pModel = nullptr);
    CMyBackShape(const CMyBackShape& src);
    // Takes the source's fields and loads its picture again from the media folder.
    CMyBackShape& operator=(const CMyBackShape& src);
    CQZDrawShape* Copy() override { return new CMyBackShape(*this); }

    void Serialize(CArchive& ar) override;
    void OnDraw(CDC* pDC) override;
    // The page: background and picture, grid, border and margins; then the layer of shapes.
    virtual void DrawPage(CDC* pDC, const CRect& rcClip);
    virtual void OnDrawBack(CDC* pDC, const CRect& rcClip);
    virtual void OnDrawGrid(CDC* pDC, CRect& rcPage, const CRect& rcClip);
    virtual void OnDrawPageMargin(CDC* pDC, CRect& rcMargin, const CRect& rcClip);
    virtual CRect CalcImageRect(int cx, int cy);
    virtual void DrawBackImage(CDC* pDC, CRect rcImage);

    // Sets the picture from a file of the media folder; the name when a picture was loaded.
    CString SetBackImageFile(const CString& strName);
    BOOL LoadBackImage(const CString& strPath, const int& nType, COLORREF cr);
    void ClearBackImage();
    // A rectangle of cx x cy centred on the page (m_bCenterOnPage) or on rcImage.
    CRect GetImageDrawRect(CRect rcImage, int cx, int cy);

    const CString& GetImageFile() const { return m_strImageFile; }
    CQZBitmap* GetPicture() const { return m_pImage.get(); }
    CQZBitmap* GetAdjustedPicture() const { return m_pAdjustedImage.get(); }
    CQZImageExtProp& GetImageProp() { return m_ImageProp; }
    const QZPRect& GetImageRect() const { return m_rcImage; }
    void SetImageRect(const QZPRect& rc) { m_rcImage = rc; }

    BOOL m_bTransparent = FALSE;
    COLORREF m_crTransparent;
    QZPPoint m_ptImageOrigin;
    int m_bCenterOnPage = 1;

private:
    CQZImageExtProp m_ImageProp{5003};
    std::shared_ptr<CQZBitmap> m_pImage;
    std::unique_ptr<CQZBitmap> m_pAdjustedImage;
    QZImageObj m_ImageState;
    QZPRect m_rcImage;
    CString m_strImageFile;
};
