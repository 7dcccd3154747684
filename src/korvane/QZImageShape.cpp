// Record layout: QZFormat.h.
#include "korvane/QZImageShape.h"

#include "korvane/QZDrawHelper.h"
#include "korvane/QZPVisualProxy.h"
#include "platform/archive/CArchive.h"
#include "platform/gdiplus/CDC.h"

// Draws a picture, or the current frame of an animated one, over an optional rectangle body.
// DoStartTimer registers a timer, OnTimer advances m_nFrame and asks for a repaint, and drawing
// fetches the frame through GetShownFrame. They all reach the picture through GetAnimatedPicture,
// so a subclass that overrides it changes both drawing and animation.
IMPLEMENT_SERIAL(CQZImageShape, CQZRectShape, 0)

CQZImageShape::CQZImageShape()
{
    m_nType = QZ_TYPE_IMAGE;
    // No brush and no pen make OnDrawFlat skip the rectangle, so by default only the picture is
    // drawn.
    m_nBrushType = 0;
    m_bNullPen = TRUE;
}

CQZImageShape& CQZImageShape::operator=(const CQZImageShape& src)
{
    CQZRectShape::operator=(src);
    m_bTransparent = src.m_bTransparent;
    m_crKey = src.m_crKey;
    m_nStretchMode = src.m_nStretchMode;
    m_strImageName = src.m_strImageName;
    m_ImageData = src.m_ImageData;
    // Gives back the timer this shape itself was running; a newly constructed copy has none, so
    // only its frame is reset.
    StopAnimation();
    return *this;
}

BOOL CQZImageShape::LoadImageA(const CString& strName)
{
    m_strImageName = strName;
    // A running timer is left alone: its next tick animates the new picture, or stops if that is a
    // still one.
    m_nFrame = 0;
    return m_ImageData.ReadMedia(strName);
}

void CQZImageShape::Serialize(CArchive& ar)
{
    CQZRectShape::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_strImageName << int(m_bTransparent) << UINT(m_crKey) << m_nStretchMode;
        return;
    }
    int transparent = 0;
    UINT key = 0;
    ar >> m_strImageName >> transparent >> key >> m_nStretchMode;
    m_bTransparent = transparent != 0;
    m_crKey = key;
    // A missing picture leaves the shape drawn empty; the name is kept for the next save.
    m_nFrame = 0;
    m_ImageData.ReadMedia(m_strImageName);
}

void CQZImageShape::OnDrawFlat(CDC* pDC)
{
    if (m_nBrushType != 0 || !IsNullPen())
        CQZRectShape::OnDrawFlat(pDC);
    DoDrawImage(pDC);
}

void CQZImageShape::DoDrawImage(CDC* pDC)
{
    CQZBitmap* pFrame = GetShownFrame();
    if (!pFrame || !pFrame->IsValidate())
        return;
    const int sx = 0, sy = 0, cx = pFrame->GetWidth(), cy = pFrame->GetHeight();
    const int key = m_bTransparent ? 1 : 0;
    YJDraw()->DoDrawBitmap(pDC, pFrame, CRect(m_rcPosition), sx, sy, cx, cy, key, m_crKey, m_nRotate);
}

CQZBitmap* CQZImageShape::GetShownFrame()
{
    CQZBitmap* pPicture = GetAnimatedPicture();
    if (!pPicture)
        return nullptr;
    const int n = pPicture->GetFrameCount();
    if (n <= 1)
        return pPicture;
    // The remainder keeps the index valid when the picture now has fewer frames: frame 4 of a
    // 3-frame picture draws frame 1.
    return pPicture->GetFrame(m_nFrame % n);
}

void CQZImageShape::DoStartTimer()
{
    // An id above 0 means a timer is running, so a second call does not register another.
    if (m_nAnimateTimer > 0 || !GetParentWnd())
        return;
    CQZBitmap* pPicture = GetAnimatedPicture();
    const int n = pPicture ? pPicture->GetFrameCount() : 0;
    if (n <= 1)
        return;
    m_nFrame %= n;
    m_nTimerPeriod = pPicture->GetFrameDelay(m_nFrame);
    m_nAnimateTimer = RegisterTimerEvent(this, m_nTimerPeriod);
}

void CQZImageShape::StopAnimation()
{
    if (m_nAnimateTimer > 0)
        UnregisterTimerEvent(m_nAnimateTimer);
    m_nAnimateTimer = -1;
    m_nFrame = 0;
}

void CQZImageShape::OnTimer(UINT nID)
{
    if (m_nAnimateTimer <= 0 || nID != UINT(m_nAnimateTimer)) {
        CQZRectShape::OnTimer(nID);
        return;
    }
    CQZBitmap* pPicture = GetAnimatedPicture();
    const int n = pPicture ? pPicture->GetFrameCount() : 0;
    if (n <= 1) {
        // The picture changed to a still one: nothing left to animate
        StopAnimation();
        UpdateControl();
        return;
    }
    // With 3 frames the index runs 0, 1, 2 and back to 0.
    m_nFrame = (m_nFrame + 1) % n;
    const int period = pPicture->GetFrameDelay(m_nFrame);
    // The timer is registered for one period, so a frame with another delay needs a new one, and
    // GetAnimateTimerID may change during an animation.
    if (period != m_nTimerPeriod) {
        UnregisterTimerEvent(m_nAnimateTimer);
        m_nTimerPeriod = period;
        m_nAnimateTimer = RegisterTimerEvent(this, period);
    }
    UpdateControl();
}

void CQZImageShape::SetParentWnd(CQZPCanvasCore* pCanvas)
{
    // Must come before the base call, while GetParentWnd still gives the old canvas. The id is
    // only forgotten, so DoStartTimer can register on the new canvas; setting the same canvas
    // again keeps the timer.
    if (GetParentWnd() && GetParentWnd() != pCanvas)
        m_nAnimateTimer = -1;
    CQZRectShape::SetParentWnd(pCanvas);
}

