// The rubber band: a QRubberBand over the window, fed by an event filter inside the modal loop.
#include "platform/win/RectTracker.h"

#include "platform/win/CWnd.h"
#include "platform/win/ModalLoop.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRubberBand>

namespace {

// Installed on the application, it sees events meant for other widgets too, so positions go
// through global coordinates into those of the tracked window. It ends the loop it was given;
// TrackRubberBand then reads End().
class BandFilter : public QObject {
public:
    BandFilter(QWidget* w, CPoint start, win::ModalLoop& loop) : m_widget(w), m_start(start), m_end(start), m_loop(loop)
    {
        m_band = new QRubberBand(QRubberBand::Rectangle, w);
        m_band->setGeometry(QRect(QPoint(start.x, start.y), QSize(1, 1)));
        m_band->show();
    }
    ~BandFilter() override { delete m_band; }
    CPoint End() const { return m_end; }

    bool eventFilter(QObject* obj, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonPress: {
            auto* me = static_cast<QMouseEvent*>(e);
            const QPoint at = m_widget->mapFromGlobal(me->globalPosition().toPoint());
            m_end = CPoint(at.x(), at.y());
            // The band needs a normalised rectangle to show when the mouse is above or left of the
            // start; m_end keeps the raw point.
            m_band->setGeometry(QRect(QPoint(m_start.x, m_start.y), at).normalized());
            if (e->type() == QEvent::MouseButtonRelease && me->button() == Qt::LeftButton)
                m_loop.End(IDOK);
            else if (e->type() == QEvent::MouseButtonPress && me->button() == Qt::RightButton)
                m_loop.End(IDCANCEL);
            // Swallowed whichever button it was, so nothing under the pointer reacts during the
            // drag.
            return true;
        }
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
                m_loop.End(IDCANCEL);
                return true;
            }
            break;
        default:
            break;
        }
        return QObject::eventFilter(obj, e);
    }

private:
    QWidget* m_widget;
    QRubberBand* m_band = nullptr;
    CPoint m_start, m_end;
    win::ModalLoop& m_loop;
};

} // namespace

BOOL CRectTracker::TrackRubberBand(CWnd* pWnd, CPoint point, BOOL bAllowInvert)
{
    // Emptied first, so each return of FALSE leaves an empty rectangle.
    m_rect.SetRectEmpty();
    QWidget* w = pWnd ? pWnd->GetWidget() : nullptr;
    if (!w)
        return FALSE;
    win::ModalLoop loop("the rubber band");
    BandFilter filter(w, point, loop);
    qApp->installEventFilter(&filter);
    const int code = loop.RunWhileHeld(pWnd);
    qApp->removeEventFilter(&filter);
    if (code != IDOK)
        return FALSE;
    // From (50,40) to a release at (20,10) this is left 50, top 40, right 20, bottom 10;
    // normalising makes it 20, 10, 50, 40.
    m_rect = CRect(point, filter.End());
    if (!bAllowInvert)
        m_rect.NormalizeRect();
    return TRUE;
}
