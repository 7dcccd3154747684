#pragma once
// The image shape (type 812): a picture of the media folder over the library image shape's
// frame, fill and caption, with a connection port in its centre. The picture is stored by its
// name relative to the media folder and loaded from there whenever the shape is read; a shape
// read never changes its stored rectangle, and shapes showing one file share one picture
// (the library's picture cache). Made from screen files by class name only. An animated GIF
// plays on the running screen at its own frame delays once the shape is drawn in 3-D style with
// its animation property (1924, on unless set off); a copy does not take over the animation.
//
// Record after the ports shape's (the library image shape's own fields are not part of it):
//   int transparent flag, DWORD transparent colour, int picture type, CString extra text (kept
//   only), CString picture name
#include "korvane/QZImageData.h"
#include "korvane/QZImageShape.h"

#include <memory>

class CMyImageShape : public CQZImageShape {
    DECLARE_SERIAL(CMyImageShape)
public:
    static constexpr UINT kTypeId = 812;
    CMyImageShape();
    CMyImageShape(const CMyImageShape& src) : CMyImageShape() { *this = src; }
    // Shares the source's picture (it is not read again).
    CMyImageShape& operator=(const CMyImageShape& src);
    CQZDrawShape* Copy() override { return new CMyImageShape(*this); }

    BOOL Create(const QZPRect& rc, CString strCaption) override;
    void Serialize(CArchive& ar) override;
    void SVG_GenFill(CString& strOut, CString str1, CString str2) override;
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override;
    void DoDrawImage(CDC* pDC) override;
    UINT GetDrawFormatType() const override;
    BOOL GetTextLayout(CString& strText, QZPRect& rc, UINT& nFormat, COLORREF& cr) const override;

    // The rectangle at the shape's top-left corner of the size given.
    QZPRect DoInitImagePos(int cx, int cy) const;
    // Loads the picture of m_strImageFile from the media folder; with bResize the shape takes
    // the picture's size at its top-left corner.
    virtual int LoadImageByName(const BOOL& bResize);
    BOOL LoadImage(const CString& strPath, const int& nType, COLORREF crBack);
    void ClearImage();

    const CString& GetImageFile() const { return m_strImageFile; }
    void SetImageFile(const CString& s) { m_strImageFile = s; }
    const CString& GetExtraText() const { return m_strExtraText; }
    void SetExtraText(const CString& s) { m_strExtraText = s; }
    CQZBitmap* GetPicture() const { return m_pImage.get(); }
    int GetImageType() const { return m_nImageType; }
    BOOL IsMultiFrame() const { return m_bMultiFrame; }

    // The caption's layout: the library keeps no alignment for this kind, so it is the
    // shape's, centred on several lines by default, and not stored.
    int GetTextHorzAlignment() const { return m_nHorzAlign; }
    void SetTextHorzAlignment(int n) { m_nHorzAlign = n; }
    int GetTextVertAlignment() const { return m_nVertAlign; }
    void SetTextVertAlignment(int n) { m_nVertAlign = n; }
    BOOL IsMultiLine() const { return m_bMultiLine; }
    void SetMultiLine(BOOL b) { m_bMultiLine = b; }
    // DrawText flags of a caption of that layout.
    static UINT FormatFor(BOOL bMultiLine, int nHorz, int nVert);

protected:
    CQZBitmap* GetAnimatedPicture() override { return m_pImage.get(); }

private:
    CString m_strExtraText;
    CString m_strImageFile;
    std::shared_ptr<CQZBitmap> m_pImage;
    int m_nImageType = 0;
    BOOL m_bMultiFrame = FALSE;
    QZImageObj m_ImageState;
    int m_nHorzAlign = 1;
    int m_nVertAlign = 1;
    BOOL m_bMultiLine = TRUE;
};
