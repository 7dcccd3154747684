// The seek slider, the history scroll bar and the memory device context of the trend window.
#include "charts/HMIChartControls.h"

// (The theme layer and the list controls name the image list differently; this file sees
// only the theme layer, and the slider's release is the chart window's, in its own file.)
#include "ExtSource/render/HMIThemeColors.h"
#include "ExtSource/render/HMIUxTheme.h"
#include "platform/gdiplus/SysColors.h"
#include "platform/win/CommonControls.h"
#include "platform/win/MouseTracking.h"
#include "platform/win/PaintDC.h"

#include <algorithm>

// Turns mouse input on an owner-drawn bar into scroll codes for the parent window and paints the
// bar through an off-screen bitmap. Geometry goes from the scroll info through CalcLayout into
// m_L, which hit-testing, tracking and the three painters read, so Layout has to run before them.
// A press creates m_pTrack; mouse moves, the repeat timer and the button's release work on it
// until EndTracking takes it away. The tracking code does not write m_si.nPos: the parent answers
// a code by setting the position, or the thumb falls back at the next Layout.
IMPLEMENT_DYNAMIC(CHMIScrollBar, CScrollBar)

// ---------------------------------------------------------------- the memory DC

CHMIMemDC::CHMIMemDC(CDC* pDC)
{
    // Stays in force when there is no DC at all, so that the bitmap still gets a valid 1 x 1 size.
    RECT rc{0, 0, 1, 1};
    if (auto* paint = dynamic_cast<CPaintDC*>(pDC))
        rc = paint->m_ps.rcPaint;
    else if (pDC)
        pDC->GetClipBox(&rc);
    Init(pDC, rc);
}

CHMIMemDC::CHMIMemDC(HDC hDC, const RECT& rc)
{
    Init(hDC, rc);
}

// Everything drawn here keeps the target's coordinates. For a rectangle from (40, 10) to (60, 30)
// the bitmap is 20 x 20, and the shifted window origin puts a point drawn at (40, 10) on its pixel
// (0, 0).
void CHMIMemDC::Init(CDC* pDC, const RECT& rc)
{
    m_pTarget = pDC;
    m_rc = rc;
    if (m_rc.right - m_rc.left < 1)
        m_rc.right = m_rc.left + 1;
    if (m_rc.bottom - m_rc.top < 1)
        m_rc.bottom = m_rc.top + 1;
    CreateCompatibleDC(pDC);
    // Made compatible with the target, not with this DC: a fresh memory DC holds a monochrome
    // bitmap, and a bitmap made to match it would lose the colours.
    m_bitmap.CreateCompatibleBitmap(pDC, m_rc.right - m_rc.left, m_rc.bottom - m_rc.top);
    m_pOldBitmap = SelectObject(&m_bitmap);
    SetWindowOrg(m_rc.left, m_rc.top);
}

CHMIMemDC::~CHMIMemDC()
{
    // The copy has to come before the old bitmap is selected back, while the drawn one is still in
    // this DC. Source and target share m_rc's corner because of the window origin set in Init.
    if (m_pTarget)
        m_pTarget->BitBlt(m_rc.left, m_rc.top, m_rc.right - m_rc.left, m_rc.bottom - m_rc.top, this, m_rc.left,
                          m_rc.top, SRCCOPY);
    // Frees m_bitmap from the DC, since GDI does not delete a bitmap that is still selected.
    SelectObject(m_pOldBitmap);
}

// ---------------------------------------------------------------- the scroll bar

CHMIScrollBar::CHMIScrollBar() : m_pTheme(std::make_unique<CHMIUxTheme>(TRUE)) {}

CHMIScrollBar::~CHMIScrollBar()
{
    // The tracking loop runs on the stack of OnLButtonDown, so a bar that goes in the middle of a
    // drag has to tell it to stop.
    if (m_pLoop)
        m_pLoop->End(0);
}

BOOL CHMIScrollBar::PreCreateWindow(CREATESTRUCT& cs)
{
    // A window created through this class takes its orientation from the creation style; clearing
    // the flag keeps PreSubclassWindow from reading it again. A control that is attached to an
    // existing window skips this path and is detected there.
    m_bDetectOrientation = FALSE;
    m_bVertical = (cs.style & SBS_VERT) != 0;
    return CScrollBar::PreCreateWindow(cs);
}

void CHMIScrollBar::PreSubclassWindow()
{
    if (m_bDetectOrientation)
        m_bVertical = (GetStyle() & SBS_VERT) != 0;
    CScrollBar::PreSubclassWindow();
}

int CHMIScrollBar::OnCreate(LPCREATESTRUCT cs)
{
    m_bVertical = (DWORD(cs->style) & SBS_VERT) != 0;
    LoadColours();
    return 0;
}

// Reads the arrow metrics as well as the colours, so it has to run before the first CalcLayout;
// until then the metrics are 0 and the arrows have no length. It may be called repeatedly, which
// is why the old theme handle is closed before another is opened.
void CHMIScrollBar::LoadColours()
{
    m_nCxHScroll = GetSystemMetrics(SM_CXHSCROLL);
    m_nCyHScroll = GetSystemMetrics(SM_CYHSCROLL);
    m_nCxVScroll = GetSystemMetrics(SM_CXVSCROLL);
    m_nCyVScroll = GetSystemMetrics(SM_CYVSCROLL);
    m_pTheme->CloseThemeData();
    if (m_bUseTheme)
        m_pTheme->Open(nullptr, u"SCROLLBAR");
    CHMIThemeColors& tc = CHMIThemeColors::GetInstance();
    m_crArrow = tc.GetColor(COLOR_BTNFACE);
    m_crThumb = tc.GetColor(COLOR_BTNFACE);
    m_crArrowHot = tc.BlendColor(tc.GetColor(COLOR_HIGHLIGHT), tc.GetColor(COLOR_WINDOW), 30);
    m_crThumbHot = tc.BlendColor(tc.GetColor(COLOR_HIGHLIGHT), tc.GetColor(COLOR_WINDOW), 50);
    m_crTrack = tc.GetColor(COLOR_SCROLLBAR);
}

void CHMIScrollBar::SetDrawStyle(int nStyle)
{
    m_nDrawStyle = nStyle;
    // Set before LoadColours, which opens the theme only when this flag is on. Style 0 means
    // themed with the classic look as fallback; other values draw flat.
    m_bUseTheme = nStyle == 0;
    LoadColours();
    Invalidate(FALSE);
}

// Example: a vertical bar 200 high with arrows of 17, range 0 to 99, page 10 and position 30. The
// channel between the arrows is 166, the thumb 166 * 10 / 100 = 17 rounded, the free travel 149,
// and the thumb starts at 17 + 30 * 149 / 90 = 67 rounded.
void CHMIScrollBar::CalcLayout(const RECT& rc, CHMIScrollLayout& L, const SCROLLINFO& si)
{
    L.nMin = si.nMin;
    L.nMax = si.nMax;
    L.nPage = si.nPage;
    L.nPos = si.nPos;
    L.rcBar = rc;
    L.bVert = m_bVertical;
    if (L.bVert) {
        L.nStart = rc.top;
        L.nEnd = rc.bottom;
        L.nCross = rc.right - rc.left;
    } else {
        L.nStart = rc.left;
        L.nEnd = rc.right;
        L.nCross = rc.bottom - rc.top;
    }
    const int size = L.bVert ? m_nCyVScroll : m_nCxHScroll;
    // On a short bar the arrows shrink to half the length each and so never overlap: a bar of 20
    // with a metric of 17 gets two arrows of 10.
    L.nArrow = std::min(size, (L.nEnd - L.nStart) / 2);
    L.nArrow1End = L.nStart + L.nArrow;
    L.nArrow2Start = L.nEnd - L.nArrow;
    const int range = L.nMax + 1 - L.nMin;
    L.nThumbLen = size;
    // The lower bound of half an arrow keeps the thumb big enough to grab when the range is huge.
    // With no page the thumb is as long as the arrow metric.
    if (L.nPage && range)
        L.nThumbLen = std::max(MulDiv(L.nEnd - L.nStart - 2 * L.nArrow, int(L.nPage), range), size / 2);
    L.nTrackStart = L.nStart + L.nArrow;
    L.nTrackFree = L.nEnd - L.nArrow - L.nThumbLen - L.nTrackStart;
    // Number of steps the position can take, as the last page stops at nMax. It is 0 when one page
    // covers the whole range; MulDiv would then return -1, so that case is chosen explicitly
    // below.
    const int div = range - std::max(int(L.nPage), 1);
    L.nThumbStart = div ? L.nTrackStart + MulDiv(L.nPos - L.nMin, L.nTrackFree, div) : L.nTrackStart - 1;
    L.nThumbEnd = L.nThumbStart + L.nThumbLen;
}

// Inverse of the thumb placement in CalcLayout. With the numbers given there, a thumb at 67 is 50
// into a travel of 149, and 90 * 50 / 149 rounds to position 30; from 166 on the answer is 90, the
// last position that still shows a full page.
int CHMIScrollBar::PosFromThumb(const CHMIScrollLayout& L, int t)
{
    const int pageLess = L.nPage ? int(L.nPage) - 1 : 0;
    if (t < L.nTrackStart)
        return L.nMin;
    if (t >= L.nTrackStart + L.nTrackFree)
        return L.nMax - pageLess;
    // Guards the division below.
    if (L.nTrackFree == 0)
        return L.nMin;
    return L.nMin + MulDiv(L.nMax - L.nMin - pageLess, t - L.nTrackStart, L.nTrackFree);
}

int CHMIScrollBar::HitTest(const CHMIScrollLayout& L, int x, int y)
{
    const POINT p{x, y};
    const RECT& r = L.rcBar;
    if (p.x < r.left || p.x >= r.right || p.y < r.top || p.y >= r.bottom)
        return HMISB_NONE;
    // From here only the coordinate along the bar counts. The tests run from the ends inwards, so
    // an arrow wins over a thumb or track that would reach into it.
    const int c = L.bVert ? y : x;
    if (c < L.nArrow1End)
        return HMISB_ARROW1;
    if (c >= L.nArrow2Start)
        return HMISB_ARROW2;
    if (c < L.nThumbStart)
        return HMISB_TRACK1;
    if (c < L.nThumbEnd)
        return HMISB_THUMB;
    return HMISB_TRACK2;
}

void CHMIScrollBar::Layout()
{
    // During a drag TrackThumb writes the thumb straight into m_L. Recomputing from m_si.nPos,
    // which may lag behind, would make the thumb jump away from the pointer.
    if (IsDraggingThumb())
        return;
    CRect rc;
    GetClientRect(&rc);
    CalcLayout(rc, m_L, m_si);
}

// Cuts the part out along the bar and keeps the full width across it; a code that names no part
// yields the whole bar.
RECT CHMIScrollBar::PartRect(int part) const
{
    RECT r = m_L.rcBar;
    auto span = [&](int a, int b) {
        if (m_L.bVert) {
            r.top = a;
            r.bottom = b;
        } else {
            r.left = a;
            r.right = b;
        }
    };
    switch (part) {
    case HMISB_ARROW1: span(m_L.nStart, m_L.nArrow1End); break;
    case HMISB_ARROW2: span(m_L.nArrow2Start, m_L.nEnd); break;
    case HMISB_TRACK1: span(m_L.nArrow1End, m_L.nThumbStart); break;
    case HMISB_TRACK2: span(m_L.nThumbEnd, m_L.nArrow2Start); break;
    case HMISB_THUMB: span(m_L.nThumbStart, m_L.nThumbEnd); break;
    default: break;
    }
    return r;
}

void CHMIScrollBar::Send(UINT code, int pos)
{
    // The message has room for only 16 bits of position. A parent with a larger range asks for the
    // scroll info instead, which WindowProc completes during a drag.
    if (CWnd* parent = GetParent())
        parent->SendMessage(m_bVertical ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(WORD(code), WORD(pos)), LPARAM(m_hWnd));
}

LRESULT CHMIScrollBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case SBM_SETSCROLLINFO: {
        // The redraw flag is withheld from the default handler, so it has no request to paint its
        // own bar; the repaint asked for in wParam is done here, at once, through OnPaint.
        const LRESULT r = CScrollBar::DefWindowProc(message, FALSE, lParam);
        if (wParam) {
            Invalidate(FALSE);
            UpdateWindow();
        }
        return r;
    }
    case SBM_GETSCROLLINFO: {
        const LRESULT r = CScrollBar::DefWindowProc(message, wParam, lParam);
        auto* si = reinterpret_cast<SCROLLINFO*>(lParam);
        // The default handler knows nothing of a drag run by this class, so the live position is
        // filled in afterwards.
        if (si && (si->fMask & SIF_TRACKPOS) && IsDraggingThumb())
            si->nTrackPos = m_pTrack->nPos;
        return r;
    }
    case WM_ENABLE:
        Invalidate(FALSE);
        return 0;
    case WM_SYSCOLORCHANGE:
        LoadColours();
        Invalidate(FALSE);
        return 0;
    case WM_CONTEXTMENU: {
        const LRESULT r = CScrollBar::WindowProc(message, wParam, lParam);
        Invalidate(FALSE);
        return r;
    }
    default: return CScrollBar::WindowProc(message, wParam, lParam);
    }
}

void CHMIScrollBar::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (GetStyle() & WS_TABSTOP)
        SetFocus();
    // A second press while one is being tracked is ignored; it would replace the Track object that
    // the running loop works on.
    if (m_pTrack || !IsWindowEnabled())
        return;
    Layout();
    const int part = HitTest(m_L, point.x, point.y);
    if (part == HMISB_NONE)
        return;
    auto t = std::make_unique<Track>();
    t->nPart = part;
    t->ptLast = point;
    const int c = Along(point);
    bool thumb = part == HMISB_THUMB;
    // Shift with a click in the track moves the thumb there instead of paging. For a thumb of 17
    // the grab is -8, so a click at 120 starts the thumb at 112.
    if ((part == HMISB_TRACK1 || part == HMISB_TRACK2) && (nFlags & MK_SHIFT)) {
        thumb = true;
        t->nGrab = -m_L.nThumbLen / 2;
    } else if (thumb) {
        t->nGrab = m_L.nThumbStart - c;
    }
    if (thumb) {
        // A thumb that fills the track has nowhere to go
        if (m_L.nThumbLen >= m_L.nArrow2Start - m_L.nArrow1End)
            return;
        t->bThumb = TRUE;
        t->nPart = HMISB_THUMB;
        RECT snap = m_L.rcBar;
        const int across = 8 * m_L.nCross;
        const int along = 2 * GetSystemMetrics(m_L.bVert ? SM_CYVTHUMB : SM_CXHTHUMB);
        if (m_L.bVert) {
            snap.left -= across;
            snap.right += across;
            snap.top -= along;
            snap.bottom += along;
        } else {
            snap.top -= across;
            snap.bottom += across;
            snap.left -= along;
            snap.right += along;
        }
        t->rcSnap = snap;
        // nLastPos starts at the current position, so TrackThumb reports nothing until the
        // position really changes.
        t->nStartPos = t->nPos = t->nLastPos = m_si.nPos;
        t->nStartThumb = t->nThumb = m_L.nThumbStart;
    } else {
        t->nCode = part == HMISB_ARROW1 ? SB_LINEUP : part == HMISB_ARROW2 ? SB_LINEDOWN
                 : part == HMISB_TRACK1 ? SB_PAGEUP : SB_PAGEDOWN;
    }
    m_pTrack = std::move(t);
    SetCapture();
    if (m_pTrack->bThumb) {
        // The local part still holds what was hit, while nPart in the Track has already become the
        // thumb. That tells a jump from the track apart from a press on the thumb itself.
        if (m_pTrack->nGrab == -m_L.nThumbLen / 2 && part != HMISB_THUMB)
            TrackThumb(nFlags | MK_LBUTTON, point);  // the jump: the thumb's middle under the pointer
        Send(SB_THUMBTRACK, m_pTrack->nPos);
    } else {
        TrackPart(point, true);
    }
    // Until the button comes up the bar takes the mouse in a loop of its own; timers and queued
    // calls run meanwhile.
    win::ModalLoop loop("the scroll bar's tracking");
    m_pLoop = &loop;
    // The messages sent above run the parent's code, which may have let the tracking end already.
    if (m_pTrack)
        loop.RunWhileHeld(this);
    m_pLoop = nullptr;
    // With the loop running, OnLButtonUp only stops it; the closing messages are sent from here.
    if (m_pTrack)
        EndTracking();
}

void CHMIScrollBar::TrackPart(const CPoint& pt, bool press)
{
    Track& t = *m_pTrack;
    // The parent may have moved the position since the last call, and with it the thumb that
    // bounds a track part.
    Layout();
    // The track parts end at the thumb where it is now
    t.rcPart = PartRect(t.nPart);
    const BOOL inside = pt.x >= t.rcPart.left && pt.x < t.rcPart.right && pt.y >= t.rcPart.top && pt.y < t.rcPart.bottom;
    const BOOL was = t.bInside;
    t.bInside = inside;
    if (inside != was || press)
        Invalidate(FALSE);
    // Sends on the press and again each time the pointer comes back into the part, but not for
    // moves within it; those are left to the timer.
    if (inside && (!was || press)) {
        Send(UINT(t.nCode), m_si.nPos);
        const UINT dbl = GetDoubleClickTime();
        // With a double-click time of 500 ms the first repeat comes after 400 ms, so a short click
        // gives one step. Coming back into the part goes straight to 50 ms.
        SetTimer(kRepeatTimer, press ? dbl * 4 / 5 : dbl / 10);
    }
}

void CHMIScrollBar::TrackThumb(UINT nFlags, const CPoint& pt)
{
    Track& t = *m_pTrack;
    // A move without the left button means the release went unseen, so the drag ends here instead
    // of sticking to the pointer.
    if (!(nFlags & MK_LBUTTON)) {
        if (m_pLoop)
            m_pLoop->End(0);
        return;
    }
    const bool inside = pt.x >= t.rcSnap.left && pt.x < t.rcSnap.right && pt.y >= t.rcSnap.top && pt.y < t.rcSnap.bottom;
    int start = t.nStartThumb;
    int pos = t.nStartPos;
    if (inside) {
        // nGrab keeps the pressed spot of the thumb under the pointer, and the clamp holds the
        // thumb between the arrows.
        start = std::clamp(Along(pt) + t.nGrab, m_L.nTrackStart, m_L.nTrackStart + m_L.nTrackFree);
        pos = PosFromThumb(m_L, start);
    }
    t.nThumb = start;
    m_L.nThumbStart = start;
    m_L.nThumbEnd = start + m_L.nThumbLen;
    t.nPos = pos;
    m_si.nTrackPos = pos;
    // Several pixels can stand for one position, so the parent hears only of a changed position,
    // while the thumb itself follows every pixel.
    if (pos != t.nLastPos) {
        t.nLastPos = pos;
        Send(SB_THUMBTRACK, pos);
    }
    Invalidate(FALSE);
}

void CHMIScrollBar::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_pTrack) {
        m_pTrack->ptLast = point;
        if (m_pTrack->bThumb)
            TrackThumb(nFlags, point);
        else
            TrackPart(point, false);
        return;
    }
    // Reached only when nothing is tracked. The hovered part stays as it was during a press, and
    // EndTracking works it out again.
    Layout();
    const int hover = HitTest(m_L, point.x, point.y);
    if (hover != m_nHover) {
        m_nHover = hover;
        Invalidate(FALSE);
    }
    if (m_nHover != HMISB_NONE) {
        TRACKMOUSEEVENT tme;
        tme.dwFlags = TME_LEAVE;
        tme.hwndTrack = m_hWnd;
        TrackMouseEvent(&tme);
    }
}

void CHMIScrollBar::OnLButtonUp(UINT, CPoint point)
{
    if (!m_pTrack)
        return;
    m_pTrack->ptLast = point;
    if (m_pLoop)
        m_pLoop->End(0);
    else
        EndTracking();
}

void CHMIScrollBar::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kRepeatTimer || !m_pTrack || m_pTrack->bThumb)
        return;
    Track& t = *m_pTrack;
    // Paging moves the thumb towards the pointer. Once it lies under the pointer the track part no
    // longer contains ptLast, and the repeat falls silent although the button is still down.
    Layout();
    t.rcPart = PartRect(t.nPart);
    const CPoint& pt = t.ptLast;
    t.bInside = pt.x >= t.rcPart.left && pt.x < t.rcPart.right && pt.y >= t.rcPart.top && pt.y < t.rcPart.bottom;
    if (t.bInside) {
        Send(UINT(t.nCode), m_si.nPos);
        // The same timer id replaces the running timer, which shortens the long first delay to the
        // repeat rate.
        SetTimer(kRepeatTimer, GetDoubleClickTime() / 10);
    }
}

void CHMIScrollBar::EndTracking()
{
    // Taken out of the member first, so that code called back from the release or the messages
    // below finds no tracking, and Layout computes the thumb again.
    std::unique_ptr<Track> t = std::move(m_pTrack);
    if (GetCapture() == this)
        ReleaseCapture();
    if (!t)
        return;
    if (t->bThumb)
        Send(SB_THUMBPOSITION, t->nPos);
    else
        KillTimer(kRepeatTimer);
    // Closes each tracking, after the final thumb position, so a parent can hold back costly work
    // until then.
    Send(SB_ENDSCROLL, 0);
    // The parent may have destroyed the bar while handling these messages.
    if (!IsWindow(m_hWnd))
        return;
    Layout();
    m_nHover = HitTest(m_L, t->ptLast.x, t->ptLast.y);
    Invalidate(FALSE);
}

void CHMIScrollBar::OnDestroy()
{
    if (m_pLoop)
        m_pLoop->End(0);
    m_pTheme->CloseThemeData();
}

// ---------------------------------------------------------------- painting

void CHMIScrollBar::OnPaint()
{
    CPaintDC dc(this);
    // Declared after dc and so destroyed before it: the finished picture is copied while the paint
    // DC is still valid.
    CHMIMemDC mem(&dc);
    CRect rc;
    GetClientRect(&rc);
    PaintDefault(&mem, rc);
    Layout();
    Draw(&mem, rc);
}

void CHMIScrollBar::Draw(CDC* pDC, const RECT&)
{
    if (m_bUseTheme && m_pTheme->IsOpen() && m_pTheme->IsAppThemed())
        DrawThemed(pDC);
    else if (m_nDrawStyle == 0)
        DrawClassic(pDC);
    else
        DrawFlat(pDC);
}

namespace {
// Parts and states of the theme's scroll-bar class
constexpr int SBP_ARROWBTN = 1, SBP_THUMBBTNHORZ = 2, SBP_THUMBBTNVERT = 3, SBP_LOWERTRACKHORZ = 4,
              SBP_UPPERTRACKHORZ = 5, SBP_LOWERTRACKVERT = 6, SBP_UPPERTRACKVERT = 7, SBP_GRIPPERHORZ = 8,
              SBP_GRIPPERVERT = 9;
} // namespace

void CHMIScrollBar::DrawThemed(CDC* pDC)
{
    const bool enabled = IsWindowEnabled();
    const bool hasThumb = enabled && m_L.nArrow2Start - m_L.nArrow1End > m_L.nThumbLen;
    auto state = [&](int part) {
        if (!enabled)
            return 4;
        // A dragged thumb stays pressed even outside the snap rectangle, as bInside is kept only
        // for arrows and track parts.
        if (m_pTrack && m_pTrack->nPart == part && (m_pTrack->bInside || m_pTrack->bThumb))
            return 3;
        if (!m_pTrack && m_nHover == part)
            return 2;
        return 1;
    };
    const bool v = m_L.bVert;
    RECT r = PartRect(HMISB_ARROW1);
    // The arrow states come in groups of four: up, down, left, right. A pressed down arrow is 3 +
    // 4 = 7, a hot left arrow 2 + 8 = 10.
    m_pTheme->DrawThemeBackground(pDC, SBP_ARROWBTN, state(HMISB_ARROW1) + (v ? 0 : 8), &r, nullptr);
    r = PartRect(HMISB_ARROW2);
    m_pTheme->DrawThemeBackground(pDC, SBP_ARROWBTN, state(HMISB_ARROW2) + (v ? 4 : 12), &r, nullptr);
    r = PartRect(HMISB_TRACK1);
    m_pTheme->DrawThemeBackground(pDC, v ? SBP_UPPERTRACKVERT : SBP_UPPERTRACKHORZ, state(HMISB_TRACK1), &r, nullptr);
    if (hasThumb) {
        r = PartRect(HMISB_THUMB);
        m_pTheme->DrawThemeBackground(pDC, v ? SBP_THUMBBTNVERT : SBP_THUMBBTNHORZ, state(HMISB_THUMB), &r, nullptr);
        if (m_L.nThumbLen > 13)
            m_pTheme->DrawThemeBackground(pDC, v ? SBP_GRIPPERVERT : SBP_GRIPPERHORZ, state(HMISB_THUMB), &r, nullptr);
    }
    r = PartRect(HMISB_TRACK2);
    m_pTheme->DrawThemeBackground(pDC, v ? SBP_LOWERTRACKVERT : SBP_LOWERTRACKHORZ, state(HMISB_TRACK2), &r, nullptr);
}

void CHMIScrollBar::DrawClassic(CDC* pDC)
{
    const bool enabled = IsWindowEnabled();
    const bool hasThumb = enabled && m_L.nArrow2Start - m_L.nArrow1End > m_L.nThumbLen;
    auto pressed = [&](int part) { return m_pTrack && m_pTrack->nPart == part && m_pTrack->bInside; };
    const bool v = m_L.bVert;
    RECT a1 = PartRect(HMISB_ARROW1), a2 = PartRect(HMISB_ARROW2);
    pDC->DrawFrameControl(&a1, DFC_SCROLL, (v ? DFCS_SCROLLUP : DFCS_SCROLLLEFT) | (enabled ? 0 : DFCS_INACTIVE) |
                                               (pressed(HMISB_ARROW1) ? DFCS_PUSHED : 0));
    pDC->DrawFrameControl(&a2, DFC_SCROLL, (v ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT) | (enabled ? 0 : DFCS_INACTIVE) |
                                               (pressed(HMISB_ARROW2) ? DFCS_PUSHED : 0));
    RECT track = m_L.rcBar;
    if (v) {
        track.top = m_L.nArrow1End;
        track.bottom = m_L.nArrow2Start;
    } else {
        track.left = m_L.nArrow1End;
        track.right = m_L.nArrow2Start;
    }
    CWnd* parent = GetParent();
    // The parent may choose the track's brush, as for a standard scroll bar; the brush is only
    // borrowed and not deleted here.
    auto hbr = parent ? reinterpret_cast<HBRUSH>(parent->SendMessage(WM_CTLCOLORSCROLLBAR, WPARAM(pDC), LPARAM(m_hWnd)))
                      : nullptr;
    pDC->FillRect(&track, hbr ? hbr : QmDefaultScrollBarBrush());
    if (!hasThumb)
        return;
    // Inverts the part of the track being paged through, so it has to follow the track's fill.
    for (int part : {HMISB_TRACK1, HMISB_TRACK2})
        if (pressed(part)) {
            RECT r = PartRect(part);
            pDC->InvertRect(&r);
        }
    RECT t = PartRect(HMISB_THUMB);
    pDC->FillSolidRect(&t, GetSysColor(COLOR_BTNFACE));
    pDC->DrawEdge(&t, EDGE_RAISED, BF_RECT | BF_ADJUST);
}

void CHMIScrollBar::DrawFlat(CDC* pDC)
{
    // The flat styles (nothing selects them): solid parts in the colour manager's colours, the
    // arrow glyphs as small triangles.
    const bool enabled = IsWindowEnabled();
    const bool v = m_L.bVert;
    RECT track = m_L.rcBar;
    pDC->FillSolidRect(&track, m_crTrack);
    for (int part : {HMISB_ARROW1, HMISB_ARROW2}) {
        RECT r = PartRect(part);
        pDC->FillSolidRect(&r, m_nHover == part ? m_crArrowHot : m_crArrow);
        pDC->Draw3dRect(&r, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
        const int side = std::min(r.right - r.left, r.bottom - r.top) - 4;
        if (side < 6 - 4)
            continue;
        const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2, h = std::max(2, side / 3);
        POINT tri[3];
        const bool first = part == HMISB_ARROW1;
        if (v) {
            // The sign of d turns the triangle. For an arrow of 17 x 17, side is 13 and h is 4;
            // with d = -4 the base lies at cy + 2 and the tip at cy - 2, pointing up.
            const int d = first ? -h : h;
            tri[0] = {cx - h, cy - d / 2};
            tri[1] = {cx + h, cy - d / 2};
            tri[2] = {cx, cy + d / 2};
        } else {
            const int d = first ? -h : h;
            tri[0] = {cx - d / 2, cy - h};
            tri[1] = {cx - d / 2, cy + h};
            tri[2] = {cx + d / 2, cy};
        }
        CBrush b(enabled ? RGB(0, 0, 0) : GetSysColor(COLOR_BTNSHADOW));
        CBrush* pOld = pDC->SelectObject(&b);
        pDC->Polygon(tri, 3);
        // The old brush goes back before b leaves scope, because a selected brush cannot be
        // deleted.
        pDC->SelectObject(pOld);
    }
    if (enabled && m_L.nArrow2Start - m_L.nArrow1End > m_L.nThumbLen) {
        RECT t = PartRect(HMISB_THUMB);
        pDC->FillSolidRect(&t, m_nHover == HMISB_THUMB ? m_crThumbHot : m_crThumb);
        pDC->Draw3dRect(&t, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
    }
}
