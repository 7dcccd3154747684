#pragma once
// The image push button (type 636): a button drawn from one picture, a strip of equally sized
// frames stacked top to bottom (or left to right), one frame shown at a time. In toggle mode
// (the default) the frame is the button's value and a click inside flips the value between 0
// and 1 and reports it to the canvas (DoClickEventOn with the new state, then DoEventDragSlider
// with it, which the run-time view writes into the variable); in push mode frame 1 shows while
// the button is held and the release reports a click (-1). The space key presses and releases
// it in both modes without changing the value. Made from screen files by class name only.
//
// A frame index at or past the frame count, or a count below 1, never reads outside the
// picture: the count is taken as at least 1 and the index held to the last frame.
//
// Record after the rectangle's:
//   int transparent flag, DWORD transparent colour, CString extra text (kept only),
//   CString picture name (in the media folder), int toggle mode (records of version 32 on; older
//   ones are toggle buttons), int frame count, int vertical flag
#include "korvane/QZRectShape.h"
#include "shapes/drawn/ImageButtonInput.h"
#include "shapes/gauges/ImageSlot.h"

class CHMIAdvanceImageButton : public CQZRectShape {
    DECLARE_SERIAL(CHMIAdvanceImageButton)
public:
    static constexpr UINT kTypeId = 636;
    static constexpr int kToggleModeVersion = 32;
    CHMIAdvanceImageButton();
    CHMIAdvanceImageButton(const CHMIAdvanceImageButton& src);
    CHMIAdvanceImageButton& operator=(const CHMIAdvanceImageButton& src);
    CQZDrawShape* Copy() override { return new CHMIAdvanceImageButton(*this); }

    void Serialize(CArchive& ar) override;
    void SetCurrentValue(const double& d) override;
    BOOL OnLButtonDown(UINT nFlags, const CPoint& pt) override;
    BOOL OnMouseMove(UINT nFlags, const CPoint& pt) override;
    BOOL OnLButtonUp(UINT nFlags, const CPoint& pt) override;
    BOOL OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    BOOL OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnCancelMode() override;
    void OnDrawFlat(CDC* pDC) override { OnDraw3d(pDC); }
    void OnDraw3d(CDC* pDC) override;
    void OnDrawShadow(CDC* pDC) override;
    void SVG_GenFill(CString& strOut, CString str1, CString str2) override;
    void OnCustomProperties() override {}

    // The rectangle of one frame of a width x height picture at the shape's top-left corner.
    virtual CRect CalcFrameRect(int nWidth, int nHeight);
    // Loads the picture of m_strImageFile (with bResize the shape takes one frame's size).
    virtual void LoadStateImages(const BOOL& bResize);
    // The frame shown now and where it lies in the picture (width, height, source origin).
    int GetFrameIndex() const;
    void GetFrameSource(int nIndex, int& cx, int& cy, int& xSrc, int& ySrc) const;

    int m_nFrameCount = 1;
    BOOL m_bVertical = TRUE;
    CString m_strExtraText;
    CString m_strImageFile;
    BOOL m_bPressed = FALSE;
    BOOL m_bTracking = FALSE;
    BOOL m_bToggleMode = TRUE;
    BOOL m_bTransparent = FALSE;
    DWORD m_crTransparent = 0x00FFFFFF;
    ImageSlot m_image;

private:
    void CopyFrom(const CHMIAdvanceImageButton& src);
    hmibutton::PressState Press() { return {m_bPressed, m_bTracking, m_bToggleMode}; }
    int FrameCount() const { return m_nFrameCount < 1 ? 1 : m_nFrameCount; }
};
