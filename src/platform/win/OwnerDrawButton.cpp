// The widget of an owner-drawn button (BS_OWNERDRAW): Qt's button behaviour (press, release,
// click, keyboard, a double click counting as a second press), with every paint handed to the
// CButton attached to it as DrawItem on a device context of the button's size.
#include "platform/gdiplus/CDC.h"
#include "platform/win/Controls.h"

#include <QAbstractButton>
#include <QPainter>

namespace {

class QmOwnerDrawButton : public QAbstractButton {
public:
    explicit QmOwnerDrawButton(QWidget* parent) : QAbstractButton(parent) { setFocusPolicy(Qt::StrongFocus); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QImage image(size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        auto* button = dynamic_cast<CButton*>(CWnd::FromWidget(this, false));
        if (button) {
            CDC dc(&image);
            if (CFont* f = button->GetFont())
                dc.SelectObject(f);
            DRAWITEMSTRUCT dis;
            dis.CtlType = 4;  // ODT_BUTTON
            dis.CtlID = UINT(button->GetDlgCtrlID());
            dis.itemAction = ODA_DRAWENTIRE;
            dis.itemState = (isDown() ? ODS_SELECTED : 0) | (hasFocus() ? ODS_FOCUS : 0) | (isEnabled() ? 0 : ODS_DISABLED);
            dis.hwndItem = button->m_hWnd;
            dis.hDC = &dc;
            dis.rcItem = CRect(0, 0, width(), height());
            button->DrawItem(&dis);
        }
        QPainter p(this);
        p.drawImage(0, 0, image);
    }
};

} // namespace

QWidget* QmCreateOwnerDrawButton(QWidget* parent)
{
    return new QmOwnerDrawButton(parent);
}
