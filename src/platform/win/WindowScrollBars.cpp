// A plain window's own scroll bars (WS_VSCROLL, WS_HSCROLL). Under Windows they lie in the
// non-client area; here they are child scroll-bar widgets at the right and bottom edges of the
// window's widget, and GetClientRect leaves their room out. Each bar keeps the Win32 state
// (range, page, position, the thumb's track position) itself and shows it in its Qt slider:
// Qt's own moves of the slider are only requests that go to the window as WM_VSCROLL or
// WM_HSCROLL, and the slider goes back to the position the window sets, as the Windows bar does.
#include "platform/win/CWnd.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>

#include <algorithm>

namespace {

class QmWndScrollBar : public QScrollBar {
public:
    QmWndScrollBar(QWidget* parent, bool vertical)
        : QScrollBar(vertical ? Qt::Vertical : Qt::Horizontal, parent), m_bVertical(vertical)
    {
        setObjectName(vertical ? "qm_vscroll" : "qm_hscroll");
        setFocusPolicy(Qt::NoFocus);
        setRange(0, 0);
        connect(this, &QAbstractSlider::actionTriggered, this, [this](int action) { OnAction(action); });
        connect(this, &QAbstractSlider::sliderReleased, this, [this] {
            Send(SB_THUMBPOSITION, m_nTrackPos);
            Send(SB_ENDSCROLL, 0);
            ShowState();
        });
    }

    static QmWndScrollBar* Of(const QWidget* w, bool vertical)
    {
        return w ? w->findChild<QmWndScrollBar*>(vertical ? "qm_vscroll" : "qm_hscroll", Qt::FindDirectChildrenOnly)
                 : nullptr;
    }

    // Win32 state
    int m_nMin = 0, m_nMax = 100;
    UINT m_nPage = 0;
    int m_nPos = 0, m_nTrackPos = 0;

    int MaxPos() const { return std::max(m_nMin, m_nMax - std::max(int(m_nPage) - 1, 0)); }
    int Clamp(int pos) const { return std::clamp(pos, m_nMin, MaxPos()); }
    // Something to scroll: the page does not cover the range
    bool Needed() const { return m_nMax > m_nMin && (m_nPage == 0 || m_nPage <= UINT(m_nMax - m_nMin)); }

    void ShowState()
    {
        m_bSetting = true;
        setRange(m_nMin, MaxPos());
        setPageStep(std::max(1, int(m_nPage)));
        setSingleStep(1);
        setSliderPosition(m_nPos);
        setValue(m_nPos);
        m_bSetting = false;
    }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        const bool dragging = isSliderDown();
        QScrollBar::mouseReleaseEvent(e);
        if (!dragging)
            Send(SB_ENDSCROLL, 0);  // (a drag ends through sliderReleased)
    }

private:
    void OnAction(int action)
    {
        if (m_bSetting)
            return;
        UINT code = SB_ENDSCROLL;
        switch (action) {
        case SliderSingleStepAdd: code = SB_LINEDOWN; break;
        case SliderSingleStepSub: code = SB_LINEUP; break;
        case SliderPageStepAdd: code = SB_PAGEDOWN; break;
        case SliderPageStepSub: code = SB_PAGEUP; break;
        case SliderToMinimum: code = SB_TOP; break;
        case SliderToMaximum: code = SB_BOTTOM; break;
        case SliderMove:
            // The thumb follows the pointer while the window hears where it is
            m_nTrackPos = sliderPosition();
            Send(SB_THUMBTRACK, m_nTrackPos);
            return;
        default: return;
        }
        Send(code, 0);
        // The slider shows what the window made of it, not Qt's own step
        m_bSetting = true;
        setSliderPosition(m_nPos);
        m_bSetting = false;
    }

    void Send(UINT code, int pos)
    {
        CWnd* w = CWnd::FromWidget(parentWidget());
        if (!w)
            return;
        ::SendMessage(w->m_hWnd, m_bVertical ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(WORD(code), WORD(pos)), 0);
    }

    bool m_bVertical;
    bool m_bSetting = false;
};

// Keeps the bars at their edges as the window's widget changes size
class QmScrollBarPlacer : public QObject {
public:
    explicit QmScrollBarPlacer(QWidget* w) : QObject(w)
    {
        setObjectName("qm_scroll_placer");
        w->installEventFilter(this);
    }
    static void Place(QWidget* w)
    {
        QmWndScrollBar* v = QmWndScrollBar::Of(w, true);
        QmWndScrollBar* h = QmWndScrollBar::Of(w, false);
        const bool showV = v && !v->isHidden(), showH = h && !h->isHidden();
        const int cx = GetSystemMetrics(SM_CXVSCROLL), cy = GetSystemMetrics(SM_CYHSCROLL);
        if (showV)
            v->setGeometry(std::max(0, w->width() - cx), 0, cx, std::max(0, w->height() - (showH ? cy : 0)));
        if (showH)
            h->setGeometry(0, std::max(0, w->height() - cy), std::max(0, w->width() - (showV ? cx : 0)), cy);
        if (showV)
            v->raise();
        if (showH)
            h->raise();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            Place(static_cast<QWidget*>(watched));
        return false;
    }
};

bool IsPlainWindow(const CWnd* w)
{
    return w->GetWidget() && w->GetWidget()->inherits("QmWndHost");
}

}  // namespace

void CWnd::SyncScrollBars()
{
    QWidget* w = GetWidget();
    if (!w || !IsPlainWindow(this))
        return;
    bool placed = false;
    for (bool vertical : {true, false}) {
        const bool want = GetStyle() & (vertical ? WS_VSCROLL : WS_HSCROLL);
        QmWndScrollBar* bar = QmWndScrollBar::Of(w, vertical);
        if (!bar && !want)
            continue;
        if (!bar) {
            bar = new QmWndScrollBar(w, vertical);
            bar->ShowState();
        }
        bar->setVisible(want);
        placed = true;
    }
    if (!placed)
        return;
    if (!w->findChild<QObject*>("qm_scroll_placer", Qt::FindDirectChildrenOnly))
        new QmScrollBarPlacer(w);
    QmScrollBarPlacer::Place(w);
}

static QmWndScrollBar* BarOf(const CWnd* w, int nBar)
{
    if (nBar != SB_VERT && nBar != SB_HORZ)
        return nullptr;
    return QmWndScrollBar::Of(w->GetWidget(), nBar == SB_VERT);
}

// The window's own bar, made (hidden) on first use so that its state can be set before it shows
static QmWndScrollBar* MakeBarOf(CWnd* w, int nBar)
{
    if (QmWndScrollBar* bar = BarOf(w, nBar))
        return bar;
    if ((nBar != SB_VERT && nBar != SB_HORZ) || !IsPlainWindow(w))
        return nullptr;
    auto* bar = new QmWndScrollBar(w->GetWidget(), nBar == SB_VERT);
    bar->setVisible(false);
    bar->ShowState();
    return bar;
}

void CWnd::ShowScrollBar(UINT nBar, BOOL bShow)
{
    DWORD bits = 0;
    if (nBar == UINT(SB_VERT) || nBar == UINT(SB_BOTH))
        bits |= WS_VSCROLL;
    if (nBar == UINT(SB_HORZ) || nBar == UINT(SB_BOTH))
        bits |= WS_HSCROLL;
    if (bits)
        ModifyStyle(bShow ? 0 : bits, bShow ? bits : 0);
}

void CWnd::EnableScrollBarCtrl(int nBar, BOOL bEnable)
{
    // Without a separate control, enabling the window's own bar means showing it
    if (nBar == SB_BOTH) {
        EnableScrollBarCtrl(SB_HORZ, bEnable);
        EnableScrollBarCtrl(SB_VERT, bEnable);
        return;
    }
    if (CScrollBar* ctrl = GetScrollBarCtrl(nBar)) {
        reinterpret_cast<CWnd*>(ctrl)->EnableWindow(bEnable);
        return;
    }
    ShowScrollBar(UINT(nBar), bEnable);
}

BOOL CWnd::SetScrollInfo(int nBar, LPSCROLLINFO si, BOOL bRedraw)
{
    QmWndScrollBar* bar = si ? MakeBarOf(this, nBar) : nullptr;
    if (!bar)
        return FALSE;
    if (si->fMask & SIF_RANGE) {
        bar->m_nMin = si->nMin;
        bar->m_nMax = std::max(si->nMin, si->nMax);
    }
    if (si->fMask & SIF_PAGE)
        bar->m_nPage = std::min<UINT>(si->nPage, UINT(bar->m_nMax - bar->m_nMin + 1));
    if (si->fMask & SIF_POS)
        bar->m_nPos = si->nPos;
    bar->m_nPos = bar->Clamp(bar->m_nPos);
    if (si->fMask & (SIF_RANGE | SIF_PAGE)) {
        // A bar with nothing to scroll goes (or stays, disabled, with SIF_DISABLENOSCROLL)
        const bool needed = bar->Needed();
        if (si->fMask & SIF_DISABLENOSCROLL) {
            bar->setEnabled(needed);
            ShowScrollBar(UINT(nBar), TRUE);
        } else {
            bar->setEnabled(true);
            ShowScrollBar(UINT(nBar), needed);
        }
    }
    bar->ShowState();
    return TRUE;
}

BOOL CWnd::GetScrollInfo(int nBar, LPSCROLLINFO si, UINT nMask) const
{
    QmWndScrollBar* bar = si ? BarOf(this, nBar) : nullptr;
    if (!bar)
        return FALSE;
    si->fMask = nMask;
    if (nMask & SIF_RANGE)
        si->nMin = bar->m_nMin, si->nMax = bar->m_nMax;
    if (nMask & SIF_PAGE)
        si->nPage = bar->m_nPage;
    if (nMask & SIF_POS)
        si->nPos = bar->m_nPos;
    if (nMask & SIF_TRACKPOS)
        si->nTrackPos = bar->isSliderDown() ? bar->m_nTrackPos : bar->m_nPos;
    return TRUE;
}

int CWnd::SetScrollPos(int nBar, int nPos, BOOL bRedraw)
{
    QmWndScrollBar* bar = MakeBarOf(this, nBar);
    if (!bar)
        return 0;
    const int old = bar->m_nPos;
    bar->m_nPos = bar->Clamp(nPos);
    if (!bar->isSliderDown())  // a dragged thumb stays under the pointer
        bar->ShowState();
    return old;
}

int CWnd::GetScrollPos(int nBar) const
{
    QmWndScrollBar* bar = BarOf(this, nBar);
    return bar ? bar->m_nPos : 0;
}

void CWnd::SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw)
{
    SCROLLINFO si;
    si.fMask = SIF_RANGE;
    si.nMin = nMinPos;
    si.nMax = nMaxPos;
    SetScrollInfo(nBar, &si, bRedraw);
}

BOOL SystemParametersInfo(UINT uiAction, UINT, void* pvParam, UINT)
{
    if (uiAction != SPI_GETWHEELSCROLLLINES || !pvParam)
        return FALSE;
    *static_cast<UINT*>(pvParam) = qApp ? UINT(QApplication::wheelScrollLines()) : 3u;
    return TRUE;
}
