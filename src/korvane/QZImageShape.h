#pragma once
// A picture from the media folder drawn into the shape's rectangle, optionally with a colour
// key made transparent.
//
// A picture of several frames (an animated GIF) is animated on the shape's canvas once
// DoStartTimer asks for it: one canvas timer at the shown frame's delay; each tick shows the next
// frame, after the last the first again, and takes the new frame's delay when it differs. Like
// every canvas timer it runs in run mode only. The frame shown is the shape's own, so shapes
// sharing one picture animate each on their own; a copy starts at the first frame with no timer.
#include "korvane/QZBitmap.h"
#include "korvane/QZRectShape.h"

class CQZImageShape : public CQZRectShape {
    DECLARE_SERIAL(CQZImageShape)
public:
    CQZImageShape();
    CQZImageShape(const CQZImageShape& src) : CQZRectShape() { *this = src; }
    // Copies the picture name and reloads the picture; the animation is not copied.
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

    // ---- animation of multi-frame pictures
    // Starts the animation when the picture has more than one frame, the shape is on a canvas
    // and no animation runs; anything else leaves it as it is.
    void DoStartTimer();
    // Gives the animation's timer back and shows the first frame again.
    void StopAnimation();
    int GetAnimateTimerID() const { return m_nAnimateTimer; }
    int GetFrameIndex() const { return m_nFrame; }
    void OnTimer(UINT nID) override;
    // A shape leaving its canvas leaves its timer there (the canvas ends it).
    void SetParentWnd(CQZPCanvasCore* pCanvas) override;

    CQZBitmap m_ImageData;

protected:
    // The picture the shape shows and animates: the library's own unless a subclass keeps its
    // picture elsewhere.
    virtual CQZBitmap* GetAnimatedPicture() { return &m_ImageData; }
    // The frame to draw now (the picture itself for a still one); null without a picture.
    CQZBitmap* GetShownFrame();
    // The shown frame back to the first (after the picture changed).
    void ResetFrame() { m_nFrame = 0; }

private:
    int m_nAnimateTimer = -1;
    int m_nTimerPeriod = 0;
    int m_nFrame = 0;
    CString m_strImageName;
    BOOL m_bTransparent = FALSE;
    COLORREF m_crKey = RGB(255, 255, 255);
    int m_nStretchMode = 0;
};
