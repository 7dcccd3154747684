// The library's drawing window.
#include "korvane/drawwnd/QZPDrawWnd.h"

#include "korvane/QZDataModel.h"
#include "platform/win/PaintDC.h"

#include <algorithm>
#include <climits>

IMPLEMENT_DYNCREATE(CQZPDrawWnd, CWnd)

CQZPDrawWnd::CQZPDrawWnd() = default;

CQZPDrawWnd::~CQZPDrawWnd()
{
    // The canvas goes with the window object; it must not call into a window being destroyed
    Unbind();
}

void CQZPDrawWnd::Unbind()
{
    m_canvas.SetInvalidateSink(nullptr);
    m_canvas.SetCanvasWnd(nullptr);
}

void CQZPDrawWnd::SetCurrentModel(CQZDataModel* pModel)
{
    m_canvas.SetCurrentModel(pModel);
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

BOOL CQZPDrawWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    // The windows of window-control shapes are children that paint themselves
    cs.style |= WS_CLIPCHILDREN;
    return CWnd::PreCreateWindow(cs);
}

int CQZPDrawWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    m_canvas.SetCanvasWnd(this);
    m_canvas.SetInvalidateSink([this](const QZPRect& rc) {
        if (!GetSafeHwnd())
            return;
        // A shape far past the page is held to what a window rectangle can say
        const long long z = m_canvas.GetZoomPercent();
        auto edge = [z](int v, int pad) { return int(std::clamp<long long>(v * z / 100 + pad, INT_MIN, INT_MAX)); };
        RECT r{edge(rc.left, -1), edge(rc.top, -1), edge(rc.right, 2), edge(rc.bottom, 2)};
        InvalidateRect(&r, FALSE);
    });
    return 0;
}

void CQZPDrawWnd::OnDestroy()
{
    Unbind();
    CWnd::OnDestroy();
}

void CQZPDrawWnd::OnPaint()
{
    CPaintDC dc(this);
    if (!m_canvas.GetCurrentModel())
        return;
    const int zoom = m_canvas.GetZoomPercent();
    if (zoom == 100) {
        m_canvas.Draw(&dc);
        return;
    }
    const int saved = dc.SaveDC();
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(100, 100);
    dc.SetViewportExt(zoom, zoom);
    m_canvas.Draw(&dc);
    dc.RestoreDC(saved);
}

LRESULT CQZPDrawWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SYSKEYDOWN) {
        OnSysKeyDown(UINT(wParam), LOWORD(UINT_PTR(lParam)), HIWORD(UINT_PTR(lParam)));
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

void CQZPDrawWnd::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) { CWnd::OnKeyDown(nChar, nRepCnt, nFlags); }

void CQZPDrawWnd::OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    DefWindowProc(WM_SYSKEYDOWN, nChar, MAKELPARAM(WORD(nRepCnt), WORD(nFlags)));
}

void CQZPDrawWnd::OnTimer(UINT_PTR nIDEvent)
{
    m_canvas.DoTimerEvent(UINT(nIDEvent));
    CWnd::OnTimer(nIDEvent);
}

void CQZPDrawWnd::AssertValid() const { CWnd::AssertValid(); }

void CQZPDrawWnd::Dump(std::ostream& dc) const
{
    CWnd::Dump(dc);
    dc << "zoom " << m_canvas.GetZoomPercent() << "%, " << (m_canvas.GetCurrentModel() ? "a model" : "no model") << "\n";
}
