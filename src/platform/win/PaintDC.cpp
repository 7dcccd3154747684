#include "platform/win/PaintDC.h"

#include "platform/win/CWnd.h"
#include "platform/win/OpaqueImage.h"
#include "platform/win/WindowSurface.h"
#include "platform/win/WndBridge.h"

#include <QPainter>

CPaintDC::CPaintDC(CWnd* pWnd) : m_pWnd(pWnd)
{
    QWidget* w = pWnd ? pWnd->GetWidget() : nullptr;
    auto* host = qobject_cast<QmWndHost*>(w);
    if (QmWndSurface* s = QmWndSurface::Of(w); s && host && host->InPaint()) {
        // A window that keeps its pixels paints on them, only where they were invalidated
        m_pSurface = s;
        Attach(&s->Image());
        SetSystemClip(s->PaintingRegion());
        m_ps.hdc = this;
        const QRect r = s->PaintingRegion().boundingRect();
        m_ps.rcPaint = RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
        return;
    }
    QSize size = w ? w->size() : QSize(1, 1);
    m_image = QImage(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32);
    m_image.fill(Qt::white);
    Attach(&m_image);
    m_ps.hdc = this;
    m_ps.rcPaint = RECT{0, 0, size.width(), size.height()};
}

CPaintDC::~CPaintDC()
{
    Detach();
    if (m_pSurface)
        return;  // the window's paint event shows its pixels
    QWidget* w = m_pWnd && IsWindow(m_pWnd->m_hWnd) ? m_pWnd->GetWidget() : nullptr;
    if (!w)
        return;
    auto* host = qobject_cast<QmWndHost*>(w);
    // (a control that paints itself marks its own paint event)
    if ((host && host->InPaint()) || w->property("qm_in_paint").toBool()) {
        QPainter p(w);
        DrawOpaqueImage(p, QPoint(0, 0), m_image);
    } else {
        w->update();
    }
}
