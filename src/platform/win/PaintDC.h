#pragma once
// The device context of a window's paint: a CDC on a fresh ARGB32 image of the client size,
// white as the window background, put on the window when the CPaintDC goes. Made in OnPaint
// (inside the window's paint event); made elsewhere it draws nothing and asks for a repaint.
// A window that keeps its pixels (CWnd::RetainSurface) paints on them instead, clipped to the
// region that was invalidated (rcPaint is that region's box).
#include "platform/gdiplus/CDC.h"

#include <QImage>

class CWnd;
class QmWndSurface;

struct PAINTSTRUCT {
    HDC hdc = nullptr;
    BOOL fErase = TRUE;
    RECT rcPaint;
};

class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;

    PAINTSTRUCT m_ps;
    // The surface being painted (tests, or callers that blit it themselves)
    QImage& Surface() { return m_image; }

private:
    CWnd* m_pWnd;
    QImage m_image;
    QmWndSurface* m_pSurface = nullptr;
};
