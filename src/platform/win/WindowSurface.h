#pragma once
// The pixels a plain window keeps between its paints (CWnd::RetainSurface), as every window
// keeps them under Windows. Qt lets a widget draw only inside its own paint event, so the
// window draws on an image of its client area instead, and its paint event shows that image:
//
//   - WM_PAINT paints only what was invalidated since the last paint (InvalidateRect, a size
//     change, being shown again, pixels a ScrollWindow uncovered); its CPaintDC draws on the
//     image, clipped to that region, and everything else stays as it was painted.
//   - GetDC draws on the image at once; the screen shows it at the next pass of the event loop.
//   - ScrollWindow moves the image's pixels and invalidates what they uncover.
//
// While the window is not shown nothing is drawn at all: GetDC answers null and the pending
// region grows to the whole window, which repaints once it shows.
#include "platform/gdiplus/CDC.h"

#include <QImage>
#include <QObject>
#include <QRegion>

class QWidget;
class QPaintEvent;

class QmWndSurface : public QObject {
    Q_OBJECT
public:
    // The surface of a widget that keeps one, or null
    static QmWndSurface* Of(const QWidget* w);
    // Makes the widget keep one (once; a second call finds the first)
    static QmWndSurface* Attach(QWidget* w);

    QImage& Image() { return m_image; }
    // The pending region: what the next WM_PAINT paints
    const QRegion& PendingRegion() const { return m_invalid; }
    bool NeedsPaint() const { return !m_invalid.isEmpty() || !m_bValid; }
    void Invalidate(const QRegion& r);
    // The whole client area is painted again (resized, shown, drawn while hidden)
    void InvalidateAll() { m_bValid = false; }
    // The region the WM_PAINT in progress paints (empty outside one)
    const QRegion& PaintingRegion() const { return m_painting; }

    // The paint event of the widget: brings the image to the client size, lets the window paint
    // what is pending (sending WM_PAINT through paint), then shows the image within the event's
    // region.
    void Paint(QWidget* w, QPaintEvent* e, void (*paint)(QWidget*));

    // Moves the pixels of area by (dx, dy) within clip (both in client coordinates); the pending
    // region moves with them and what they uncover joins it.
    void Scroll(int dx, int dy, const QRect& area, const QRect& clip);
    // Whether GetDC may draw now: shown, and the image holds what was painted
    bool CanDraw(QWidget* w) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit QmWndSurface(QWidget* w);
    void Fit(QWidget* w);

    QImage m_image;
    QRegion m_invalid;
    QRegion m_painting;
    bool m_bValid = false;  // the image holds the window's pixels
};

// A device context on a window's client area outside its paint: on the kept pixels of a window
// that has them. Made by CWnd::GetDC only, which answers null when there is nothing to draw on.
class CClientDC : public CDC {
public:
    explicit CClientDC(QImage* surface) : CDC(surface) {}
};
