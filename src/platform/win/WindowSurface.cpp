/*
 * Keeps a window's painted pixels in an image, so that a paint event repaints only the pending
 * region and then shows the image. GetDC and ScrollWindow work on the same image between paints,
 * but only while CanDraw finds the widget visible, the image marked valid and its size still the
 * client's. The surface is a named child object of its widget, found again by that name and
 * deleted with it. Showing, hiding or InvalidateAll clears the valid mark, after which the next
 * Paint makes everything pending through Fit.
 */
#include "platform/win/WindowSurface.h"

#include "platform/win/CWnd.h"
#include "platform/win/OpaqueImage.h"
#include "platform/win/WndBridge.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include <cstring>

namespace {
const char* const kSurfaceName = "qm_surface";

QSize ClientSize(QWidget* w)
{
    CRect rc(0, 0, w->width(), w->height());
    if (CWnd* wnd = CWnd::FromWidget(w))
        wnd->GetClientRect(&rc);
    // At least 1 by 1, because a QImage with a zero side is null and cannot be painted on.
    return QSize(std::max(1, rc.Width()), std::max(1, rc.Height()));
}
}  // namespace

QmWndSurface::QmWndSurface(QWidget* w) : QObject(w)
{
    setObjectName(kSurfaceName);
    w->installEventFilter(this);
    // The image covers the client area, so Qt need not paint what lies below it first
    w->setAttribute(Qt::WA_OpaquePaintEvent, true);
}

QmWndSurface* QmWndSurface::Of(const QWidget* w)
{
    return w ? w->findChild<QmWndSurface*>(kSurfaceName, Qt::FindDirectChildrenOnly) : nullptr;
}

QmWndSurface* QmWndSurface::Attach(QWidget* w)
{
    if (!w)
        return nullptr;
    if (QmWndSurface* s = Of(w))
        return s;
    return new QmWndSurface(w);
}

void QmWndSurface::Invalidate(const QRegion& r)
{
    m_invalid += r;
}

bool QmWndSurface::CanDraw(QWidget* w) const
{
    return w && w->isVisible() && m_bValid && m_image.size() == ClientSize(w);
}

void QmWndSurface::Fit(QWidget* w)
{
    const QSize size = ClientSize(w);
    if (m_bValid && m_image.size() == size)
        return;
    if (m_image.size() != size) {
        m_image = QImage(size, QImage::Format_ARGB32);
        m_image.fill(Qt::white);
    }
    m_invalid = QRegion(m_image.rect());
    // Set before the window paints, so GetDC works inside WM_PAINT and an InvalidateAll made there
    // still counts for the next paint.
    m_bValid = true;
}

void QmWndSurface::Paint(QWidget* w, QPaintEvent* e, void (*paint)(QWidget*))
{
    Fit(w);
    m_invalid &= QRegion(m_image.rect());
    if (!m_invalid.isEmpty()) {
        m_painting = m_invalid;
        // Emptied before the call, so what the window invalidates while painting stays pending
        // instead of being wiped afterwards.
        m_invalid = QRegion();
        paint(w);
        m_painting = QRegion();
    }
    QPainter p(w);
    p.setClipRegion(e->region());
    DrawOpaqueImage(p, QPoint(0, 0), m_image);
}

void QmWndSurface::Scroll(int dx, int dy, const QRect& area, const QRect& clip)
{
    const QRect r = area.intersected(clip).intersected(m_image.rect());
    if (r.isEmpty() || (dx == 0 && dy == 0))
        return;
    // Row by row, in the order that reads every pixel before it is overwritten; no painter, since
    // a device context of the window may be drawing on the image at this moment
    const QRect src = r.translated(-dx, -dy).intersected(r);
    if (!src.isEmpty()) {
        const QRect dst = src.translated(dx, dy);
        const int bytes = src.width() * 4;
        const int n = src.height();
        for (int i = 0; i < n; ++i) {
            // Moving down starts at the bottom row, moving up at the top; with dy 0, memmove copes
            // with the overlap inside a row.
            const int k = dy > 0 ? n - 1 - i : i;
            const uchar* from = m_image.constScanLine(src.top() + k) + src.left() * 4;
            uchar* to = m_image.scanLine(dst.top() + k) + dst.left() * 4;
            std::memmove(to, from, size_t(bytes));
        }
    }
    const QRegion inside(r);
    const QRegion uncovered = inside.subtracted(inside.translated(dx, dy));
    // For 100 rows and dy -10, rows 10 to 99 land on 0 to 89 and 90 to 99 become pending; a
    // pending row 50 becomes row 40, and pending parts outside the area stay put.
    m_invalid = m_invalid.subtracted(inside) + (m_invalid.intersected(inside).translated(dx, dy) & inside) + uncovered;
}

bool QmWndSurface::eventFilter(QObject* watched, QEvent* event)
{
    // A window that shows again, or hid while things changed, paints itself whole
    if (event->type() == QEvent::Show || event->type() == QEvent::Hide)
        m_bValid = false;
    return QObject::eventFilter(watched, event);
}

// --- the window's side ---------------------------------------------------------------------

void CWnd::RetainSurface()
{
    if (qobject_cast<QmWndHost*>(GetWidget()))
        QmWndSurface::Attach(GetWidget());
}

CDC* CWnd::GetDC()
{
    QmWndSurface* s = QmWndSurface::Of(GetWidget());
    if (!s || !s->CanDraw(GetWidget()))
        return nullptr;
    return new CClientDC(&s->Image());
}

int CWnd::ReleaseDC(CDC* pDC)
{
    if (!pDC)
        return 0;
    // The context came from new in GetDC, so the caller must not use it again. The update adds
    // nothing to the pending region; it only brings the drawn image to the screen.
    delete pDC;
    if (QWidget* w = GetWidget())
        w->update();
    return 1;
}

void CWnd::ScrollWindow(int xAmount, int yAmount, LPCRECT lpRect, LPCRECT lpClipRect)
{
    QWidget* w = GetWidget();
    if (!w)
        return;
    CRect client;
    GetClientRect(&client);
    const QRect all(client.left, client.top, client.Width(), client.Height());
    auto rect = [](LPCRECT r) { return QRect(r->left, r->top, r->right - r->left, r->bottom - r->top); };
    const QRect area = lpRect ? rect(lpRect) : all;
    const QRect clip = lpClipRect ? rect(lpClipRect) : all;
    // Child windows move along only when the whole client area scrolls, not for a given rectangle.
    if (!lpRect && (xAmount || yAmount)) {
        for (CWnd* child : GetChildWindows())
            if (QWidget* cw = child->GetWidget(); cw && !cw->isWindow() && cw->parentWidget() == w)
                cw->move(cw->pos() + QPoint(xAmount, yAmount));
    }
    QmWndSurface* s = QmWndSurface::Of(w);
    if (!s) {
        // Without kept pixels nothing can be moved, so the whole area is repainted. QRect's right
        // and bottom are inclusive, hence the + 1: left 0 and width 100 give right() 99.
        InvalidateRect(CRect(area.intersected(clip).left(), area.intersected(clip).top(),
                             area.intersected(clip).right() + 1, area.intersected(clip).bottom() + 1));
        return;
    }
    if (!s->CanDraw(w)) {
        s->InvalidateAll();
        return;
    }
    s->Scroll(xAmount, yAmount, area, clip);
    w->update(area.intersected(clip));
}
