// The tooltip's tracking tool: a small tip window of its own, placed where the caller says.
#include "platform/win/Controls.h"

#include "platform/codepage/CodePage.h"

#include <QLabel>

CToolTipCtrl::~CToolTipCtrl()
{
    // The tip is created without a Qt parent, so it has to be deleted here.
    delete m_pTrackTip;
}

void CToolTipCtrl::TrackActivate(BOOL bActivate, CWnd* pWnd, UINT_PTR nIDTool)
{
    // Tracking needs both the flag and a window; otherwise an existing tip is hidden, not
    // destroyed.
    m_bTracking = bActivate && pWnd;
    m_hTrackWnd = pWnd ? pWnd->m_hWnd : nullptr;
    m_nTrackTool = nIDTool;
    if (!m_bTracking) {
        if (m_pTrackTip)
            m_pTrackTip->hide();
        return;
    }
    ShowTracking();
}

void CToolTipCtrl::TrackPosition(int xScreen, int yScreen)
{
    // Remembered while tracking is off too, so a later activation appears at this place.
    m_ptTrack = QPoint(xScreen, yScreen);
    if (m_bTracking)
        ShowTracking();
}

CString CToolTipCtrl::GetTrackingText() const
{
    if (!m_bTracking)
        return CString();
    // Looked up at each showing, so a changed tool text appears at the next one.
    for (const TOOLINFO& ti : m_tools)
        if (ti.hwnd == m_hTrackWnd && ti.uId == m_nTrackTool)
            return ti.text;
    return CString();
}

void CToolTipCtrl::ShowTracking() const
{
    auto* self = const_cast<CToolTipCtrl*>(this);
    if (!m_pTrackTip) {
        auto* tip = new QLabel(nullptr, Qt::ToolTip);
        // Keeps the tip from taking activation from the window in use.
        tip->setAttribute(Qt::WA_ShowWithoutActivating);
        tip->setMargin(2);
        self->m_pTrackTip = tip;
    }
    auto* tip = static_cast<QLabel*>(m_pTrackTip.data());
    tip->setText(ToQString(GetTrackingText()));
    tip->adjustSize();
    tip->move(m_ptTrack);
    tip->show();
}
