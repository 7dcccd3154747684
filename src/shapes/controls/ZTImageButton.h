#pragma once
// The image push button shape (type 816): the library's rectangle with its caption, pressed by
// the left button or the space key. In toggle mode (the default) a click inside flips the value
// between 0 and 1, shows it as a pressed or released caption and reports it to the canvas
// (DoClickEventOn, then DoEventDragSlider, which the run-time view writes into the variable of
// the button's third key); in push mode the caption sinks while the button is held and the
// release reports a click (-1). Of its six picture names, [1] is the face image, which moves
// the caption right and is part of the SVG export, and [3] a second image, loaded and kept;
// both are loaded or neither. Made from screen files by class name only.
//
// The button also carries its family's face routines, which its own drawing leaves unused and
// which draw where a caller hands them a surface: a bevelled GDI+ face (a 45-degree gradient of
// the pattern colour to its dark shade, an inner face reversed; ellipses or rounded rectangles
// after property 2380), a caption with a dark shadow, a gradient face with a right arrow in
// plain GDI, the transparency masks of both pictures and a resize to the face picture.
//
// Record after the rectangle's:
//   int transparency mode (kept only), DWORD transparent colour, 6 x CString picture names,
//   int toggle mode (records of version 32 on; older ones are toggle buttons)
#include "korvane/QZRectShape.h"
#include "shapes/drawn/ImageButtonInput.h"

class CQZBitmap;
namespace Gdiplus {
class Color;
class Graphics;
class Rect;
}  // namespace Gdiplus

class CZTImageButton : public CQZRectShape {
    DECLARE_SERIAL(CZTImageButton)
public:
    static constexpr UINT kTypeId = 816;
    static constexpr int P_ID_ELLIPSE_FACE = 2380;
    static constexpr int kToggleModeVersion = 32;
    CZTImageButton();
    CZTImageButton(const CZTImageButton& src);
    ~CZTImageButton() override;
    CZTImageButton& operator=(const CZTImageButton& src);
    CQZDrawShape* Copy() override { return new CZTImageButton(*this); }

    void Serialize(CArchive& ar) override;
    // An option of the list picked: its number becomes the state, property 2380 follows.
    using CQZRectShape::DoSubMenuChange;
    void DoSubMenuChange(const int& nIndex, const CString& strOption);
    void DoAddCustProp() override;
    void OnCustomProperties() override {}
    void SetCurrentValue(const double& d) override;
    BOOL OnLButtonDown(UINT nFlags, const CPoint& pt) override;
    BOOL OnMouseMove(UINT nFlags, const CPoint& pt) override;
    BOOL OnLButtonUp(UINT nFlags, const CPoint& pt) override;
    BOOL OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    BOOL OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnCancelMode() override;
    void SVG_GenFill(CString& strOut, CString str1, CString str2) override;
    void OnDraw(CDC* pDC) override;
    // The base's rectangle; the caption is drawn by OnDraw.
    BOOL GetTextLayout(CString&, QZPRect&, UINT&, COLORREF&) const override { return FALSE; }

    // Where the caption goes: pressed, the drawing rectangle moved by (1, 1); released, the
    // snap rectangle; a valid face image pushes its left edge right by the image's width and a
    // gap.
    QZPRect GetCaptionRect() const;
    virtual CRect GetImageRect(int nWidth, int nHeight) const;
    virtual void LoadStateImages(const int& bResize);

    int GetTransMode() const { return m_nTransMode; }
    void SetTransMode(int n);
    COLORREF GetTransparentColor() const { return m_crTransparent; }
    void SetTransparentColor(COLORREF cr);
    CQZBitmap* GetFaceImage() const { return m_pFaceImage; }
    CQZBitmap* GetSecondImage() const { return m_pSecondImage; }

    // ---- face routines (rectangles are left, top, width, height; each returns TRUE)
    virtual void DoCustomAction(int) {}
    // Each colour channel times nPercent / 100 (the percentage held to 0 ... 200), limited to
    // 0 ... 255 and truncated; 100 keeps the colour; alpha stays.
    static Gdiplus::Color ShadeColor(const Gdiplus::Color& c, int nPercent);
    // With a brush type: the solid brush and pen of the fill colour for rc; draws nothing.
    virtual BOOL PrepareFaceBrush(Gdiplus::Graphics* pGraphics, const Gdiplus::Rect& rc);
    // The outer face over rc from the pattern colour to its shade at 20 (reversed while
    // pressed), the inner face inset by 15 x scale reversed again; radii 15 and 10 x scale.
    virtual BOOL DrawBevelFace(Gdiplus::Graphics* pGraphics, const Gdiplus::Rect& rc);
    // The caption, bold at the point size x scale, centred on a point 40 left and 10 above the
    // middle of rc: in the font colour moved by the scale, then in its shade at 20 over it.
    // Captions longer than 255 characters are cut there.
    virtual BOOL DrawFaceCaption(Gdiplus::Graphics* pGraphics, const Gdiplus::Rect& rc);
    // A warm two-segment gradient with a sunken frame and an orange arrow pointing right near
    // its left edge.
    virtual void DrawArrowFace(CDC* pDC, const CRect& rc);
    // Mask (white where the picture has the transparent colour) and masked copy (those pixels
    // black) of the face or the second picture; nothing without the picture.
    void BuildFaceMasks();
    void BuildSecondMasks();
    CQZBitmap* GetFaceMask() const { return m_pFaceMask; }
    CQZBitmap* GetFaceMasked() const { return m_pFaceMasked; }
    CQZBitmap* GetSecondMask() const { return m_pSecondMask; }
    CQZBitmap* GetSecondMasked() const { return m_pSecondMasked; }
    // The shape takes the face picture's size at its top-left corner, when the picture is valid.
    void SizeToFaceImage();

    float m_fScale = 1.0f;
    CString m_strImageFile[6];
    BOOL m_bDown = FALSE;
    BOOL m_bTracking = FALSE;
    BOOL m_bRedrawOnChange = TRUE;
    BOOL m_bToggle = TRUE;

private:
    hmibutton::PressState Press() { return {m_bDown, m_bTracking, m_bToggle}; }
    void DeleteImages();
    void DeleteMasks();
    static void BuildMasks(CQZBitmap* pImage, COLORREF crTransparent, CQZBitmap*& pMask, CQZBitmap*& pMasked);

    CQZBitmap* m_pSecondImage = nullptr;
    int m_nTransMode = 0;
    COLORREF m_crTransparent = RGB(255, 255, 255);
    CQZBitmap* m_pSecondMask = nullptr;
    CQZBitmap* m_pSecondMasked = nullptr;
    CQZBitmap* m_pFaceImage = nullptr;
    CQZBitmap* m_pFaceMask = nullptr;
    CQZBitmap* m_pFaceMasked = nullptr;
};
