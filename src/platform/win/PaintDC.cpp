#include "platform/win/PaintDC.h"

#include "platform/win/CWnd.h"
#include "platform/win/WndBridge.h"

#include <QPainter>

CPaintDC::CPaintDC(CWnd* pWnd) : m_pWnd(pWnd)
{
    QWidget* w = pWnd ? pWnd->GetWidget() : nullptr;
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
    QWidget* w = m_pWnd && IsWindow(m_pWnd->m_hWnd) ? m_pWnd->GetWidget() : nullptr;
    if (!w)
        return;
    auto* host = qobject_cast<QmWndHost*>(w);
    if (host && host->InPaint()) {
        QPainter p(w);
        p.drawImage(0, 0, m_image);
    } else {
        w->update();
    }
}
