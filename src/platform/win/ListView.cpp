// The list view's window: its layout (frame, header, client area, scroll bars), the painting of
// the visible rows and the default handling of the operator's mouse and keys.
#include "platform/win/ListCtrl.h"

#include "platform/codepage/CodePage.h"
#include "platform/gdiplus/CDC.h"
#include "platform/gdiplus/FontMap.h"
#include "platform/gdiplus/SysColors.h"
#include "platform/win/ImageList.h"
#include "platform/win/OpaqueImage.h"
#include "platform/win/WndBridge.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>

#include <algorithm>

namespace {

// Each coordinate goes through short so that a negative value keeps its sign in 16 bits: x = -3 is
// packed as 0xFFFD and reads back as -3 through a signed word. Such points occur when a drag
// leaves the client to the left or above.
LPARAM PointParam(const QPoint& p) { return MAKELPARAM(WORD(short(p.x())), WORD(short(p.y()))); }

} // namespace

// The area below the header where the rows are drawn; its events go to the list's CWnd.
class QmListClient : public QWidget {
public:
    QmListClient(QmListView* view) : QWidget(view), m_view(view)
    {
        // The client, not the view, takes the keyboard; the view hands its own focus here through
        // setFocusProxy.
        setFocusPolicy(Qt::StrongFocus);
        // Without tracking Qt reports moves only while a button is held, so WM_MOUSEMOVE reaches
        // the list during drags and not on plain hovering.
        setMouseTracking(false);
        // Qt does not clear the area before a paint event, so OnPaint has to cover the whole of
        // paintRect itself.
        setAttribute(Qt::WA_OpaquePaintEvent, true);
    }
    // Area of the paint event in progress, null at other times. OnPaint reads it and returns at
    // once when it is null, so a WM_PAINT sent from elsewhere draws nothing.
    QRect paintRect;
    QImage cache;  // the last painting, shown while redrawing is held

protected:
    // The lookup is made with the view, so events of this widget arrive at the list's CWnd. It is
    // repeated for each event, and callers must expect null.
    CWnd* Target() const { return CWnd::FromWidget(m_view, false); }
    void paintEvent(QPaintEvent* e) override
    {
        // SendMessage runs OnPaint before it returns, which is why the rectangle can be passed in
        // a member and cleared straight after.
        paintRect = e->rect();
        if (CWnd* w = Target())
            SendMessage(w->m_hWnd, WM_PAINT, 0, 0);
        paintRect = QRect();
    }
    // The button in extra is merged into the key flags, so a press or double-click message names
    // its own button among those held down.
    void SendMouse(UINT msg, QMouseEvent* e, Qt::MouseButtons extra = Qt::NoButton)
    {
        if (CWnd* w = Target())
            SendMessage(w->m_hWnd, msg, QtMouseFlags(e->buttons() | extra, e->modifiers()), PointParam(e->position().toPoint()));
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        // Buttons other than right and middle, side buttons included, arrive as the left button.
        const UINT msg = e->button() == Qt::RightButton    ? WM_RBUTTONDOWN
                         : e->button() == Qt::MiddleButton ? WM_MBUTTONDOWN
                                                           : WM_LBUTTONDOWN;
        SendMouse(msg, e, e->button());
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        // Qt sends this event in place of the second press, so the list sees down, up,
        // double-click, up. The list's double-click handlers therefore do the work of a press
        // themselves.
        const UINT msg = e->button() == Qt::RightButton    ? WM_RBUTTONDBLCLK
                         : e->button() == Qt::MiddleButton ? WM_MBUTTONDBLCLK
                                                           : WM_LBUTTONDBLCLK;
        SendMouse(msg, e, e->button());
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        CWnd* w = Target();
        if (!w)
            return;
        // The handle is copied before sending because a handler may destroy the list; after that
        // only IsWindow(h) may be asked, not w.
        HWND h = w->m_hWnd;
        const UINT msg = e->button() == Qt::RightButton ? WM_RBUTTONUP : WM_LBUTTONUP;
        if (e->button() == Qt::MiddleButton)
            return;
        // On release, buttons() no longer holds the released button, which matches the flags of a
        // Windows button-up message.
        SendMessage(h, msg, QtMouseFlags(e->buttons(), e->modifiers()), PointParam(e->position().toPoint()));
        // The context menu message follows the button-up, so NM_RCLICK reaches the owner first.
        // Its point is in screen coordinates, unlike those of the button messages.
        if (msg == WM_RBUTTONUP && IsWindow(h)) {
            const QPoint g = e->globalPosition().toPoint();
            SendMessage(h, WM_CONTEXTMENU, WPARAM(h), PointParam(g));
        }
    }
    void mouseMoveEvent(QMouseEvent* e) override { SendMouse(WM_MOUSEMOVE, e); }
    void wheelEvent(QWheelEvent* e) override
    {
        CWnd* w = Target();
        if (w) {
            // The wheel message is only shown to PreTranslateMessage, and its result is not used;
            // the scrolling itself is done below through the scroll bar.
            MSG m;
            m.hwnd = w->m_hWnd;
            m.message = WM_MOUSEWHEEL;
            w->PreTranslateMessage(&m);
        }
        // A layout still pending would leave the old range on the scroll bar, and setValue would
        // clamp the new position to it.
        m_view->SettleLayout();
        // One notch of a usual wheel is 120 units, so 120 / 40 moves three rows. Turning away from
        // the user gives a positive delta and lowers the top row.
        if (IsWindow(w ? w->m_hWnd : nullptr))
            m_view->vbar->setValue(m_view->vbar->value() - e->angleDelta().y() / 40);
        m_view->Changed();
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        CWnd* w = Target();
        if (!w)
            return;
        HWND h = w->m_hWnd;
        // The key message goes before the character, as on Windows. Keys without a virtual key
        // code skip it but may still produce a WM_CHAR.
        if (UINT vk = QtKeyToVk(e->key()))
            SendMessage(h, WM_KEYDOWN, vk, MAKELPARAM(1, 0));
        const QByteArray text = e->text().toLatin1();
        // Control characters below 0x20, such as those of Enter, Tab and Escape, give no WM_CHAR.
        // The window is tested again because the key handler may have destroyed it.
        if (!text.isEmpty() && IsWindow(h) && BYTE(text[0]) >= 0x20)
            SendMessage(h, WM_CHAR, BYTE(text[0]), MAKELPARAM(1, 0));
    }
    void keyReleaseEvent(QKeyEvent* e) override
    {
        if (CWnd* w = Target())
            if (UINT vk = QtKeyToVk(e->key()))
                SendMessage(w->m_hWnd, WM_KEYUP, vk, MAKELPARAM(1, 0xC000));
    }
    void focusInEvent(QFocusEvent*) override
    {
        if (CWnd* w = Target())
            SendMessage(w->m_hWnd, WM_SETFOCUS, 0, 0);
        // Selection colours and the focus rectangle depend on the focus, so the rows must be
        // painted again.
        update();
    }
    void focusOutEvent(QFocusEvent*) override
    {
        if (CWnd* w = Target())
            SendMessage(w->m_hWnd, WM_KILLFOCUS, 0, 0);
        // Selected rows now turn to the button colour, or lose their highlight when
        // LVS_SHOWSELALWAYS is not set.
        update();
    }

private:
    QmListView* m_view;
};

QmListView::QmListView(QWidget* parent, DWORD style) : QWidget(parent)
{
    crBack = GetSysColor(COLOR_WINDOW);
    crTextBack = GetSysColor(COLOR_WINDOW);
    crText = GetSysColor(COLOR_WINDOWTEXT);
    LOGFONT lf{};
    lf.lfHeight = -11;  // 8 points at 96 dots per inch
    lf.lfWeight = 400;
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", "MS Sans Serif");
    listFont.CreateFontIndirect(&lf);
    setFont(FontFromLogFont(lf));
    client = new QmListClient(this);
    // Focus given to the view lands on the client, where the key events are turned into messages.
    setFocusProxy(client);
    // The header is a child of the client and lies over its top; the rows therefore start at
    // HeaderHeight(), not at 0.
    header = new QmHeaderWidget(client);
    // This wrapper makes the header reachable as a CHeaderCtrl from the start. It does not own the
    // widget, so the destructor detaches it.
    defaultHeader = std::make_unique<CHeaderCtrl>();
    defaultHeader->Attach(header);
    defaultHeader->SetDlgCtrlID(0);
    defaultHeader->ModifyStyle(0, (style & LVS_NOSORTHEADER) ? HDS_HORZ : HDS_BUTTONS);
    defaultHeader->SetFont(&listFont, FALSE);
    vbar = new QScrollBar(Qt::Vertical, this);
    hbar = new QScrollBar(Qt::Horizontal, this);
    vbar->hide();
    hbar->hide();
    // The filter lets eventFilter report presses on the bars as non-client presses of the list.
    vbar->installEventFilter(this);
    hbar->installEventFilter(this);
    QObject::connect(vbar, &QScrollBar::valueChanged, client, [this] { Changed(); });
    // Horizontal scrolling needs a new layout because the header is scrolled by moving its widget;
    // vertical scrolling only needs the rows repainted.
    QObject::connect(hbar, &QScrollBar::valueChanged, client, [this] {
        Relayout();
        Changed();
    });
    setAttribute(Qt::WA_OpaquePaintEvent, true);
}

QmListView::~QmListView()
{
    // The label editor's window is a child of the client, which goes with this widget
    if (pEditor)
        pEditor->Detach();
    // The header widget is deleted by its parent, the client, so the wrapper must let go of it
    // first.
    if (defaultHeader)
        defaultHeader->Detach();
}

CListCtrl* QmListView::Control() const
{
    // Null when no CWnd belongs to the widget or when it is not a CListCtrl; callers test for both
    // at once.
    return dynamic_cast<CListCtrl*>(CWnd::FromWidget(this, false));
}

CHeaderCtrl* QmListView::HeaderControl() const
{
    return dynamic_cast<CHeaderCtrl*>(CWnd::FromWidget(header, false));
}

int QmListView::FrameWidth() const
{
    CWnd* w = CWnd::FromWidget(this, false);
    if (!w)
        return 0;
    // The client edge wins over a plain border when both styles are set. The result, 0, 1 or 2
    // pixels, is also what paintEvent uses to choose the kind of frame.
    if (w->GetExStyle() & WS_EX_CLIENTEDGE)
        return 2;
    return (w->GetStyle() & WS_BORDER) ? 1 : 0;
}

int QmListView::HeaderHeight() const
{
    CWnd* w = CWnd::FromWidget(this, false);
    if (!header || (w && (w->GetStyle() & LVS_NOCOLUMNHEADER)))
        return 0;
    CHeaderCtrl* h = HeaderControl();
    if (!h)
        return 0;
    // The header is asked for its place inside the current client rectangle, so LayOut has to size
    // the client before it calls this. The bottom of the returned position serves as the height
    // because the header starts at 0.
    RECT area = CRect(0, 0, client->width(), client->height());
    RECT pos = CRect();
    HDLAYOUT l;
    l.prc = &area;
    l.pwpos = &pos;
    h->Layout(&l);
    return std::max(0, int(pos.bottom));
}

int QmListView::RowHeight() const
{
    // A value above zero is the cached result. It must be reset to zero when the font, the image
    // lists or the owner's measure change, or the old height stays in use.
    if (nRowHeight > 0)
        return nRowHeight;
    // Rows fit the text plus 4 pixels and each image list plus 1. With a 13 pixel font and 16
    // pixel images that is max(17, 17) = 17; with 24 pixel images it is 25.
    int h = QFontMetrics(QWidget::font()).height() + 4;
    if (pSmall && pSmall->GetImageHeight() > 0)
        h = std::max(h, pSmall->GetImageHeight() + 1);
    if (pState && pState->GetImageHeight() > 0)
        h = std::max(h, pState->GetImageHeight() + 1);
    CListCtrl* c = Control();
    // An owner-drawn list may replace the height by a larger or smaller one. The computed height
    // is put in beforehand, so an unanswered message leaves it as it is.
    if (c && (c->GetStyle() & LVS_OWNERDRAWFIXED)) {
        MEASUREITEMSTRUCT mis;
        mis.CtlType = ODT_LISTVIEW;
        mis.CtlID = UINT(c->GetDlgCtrlID());
        mis.itemHeight = UINT(h);
        c->Dispatch(WM_MEASUREITEM, 0, LPARAM(&mis));
        if (mis.itemHeight > 0)
            h = int(mis.itemHeight);
    }
    // At least 1, because the page and row computations divide by this value.
    const_cast<QmListView*>(this)->nRowHeight = std::max(1, h);
    return nRowHeight;
}

int QmListView::TopIndex() const
{
    SettleLayout();
    // The vertical bar counts rows, not pixels, so its value is the index of the first visible
    // row.
    return vbar->value();
}
// In client coordinates. With a 20 pixel header, 17 pixel rows and top row 5, row 7 starts at 20 +
// 2 * 17 = 54; rows above the top row give smaller values than the header height.
int QmListView::RowTop(int row) const { return HeaderHeight() + (row - TopIndex()) * RowHeight(); }
// Unlike the vertical bar, the horizontal one counts pixels.
int QmListView::ScrollX() const { return hbar->value(); }

int QmListView::CountPerPage() const
{
    SettleLayout();
    // Counts whole rows only: a 200 pixel client with a 20 pixel header and 17 pixel rows gives
    // 10. It can be 0 in a very low window, so callers that step by pages raise it to 1.
    return std::max(0, (client->height() - HeaderHeight()) / RowHeight());
}

int QmListView::TotalWidth() const
{
    int w = 0;
    for (const auto& it : header->items)
        w += it.width;
    return w;
}

int QmListView::ColumnLeft(int col) const
{
    int x = 0;
    // Widths are summed in display order, which can differ from the column index. With order 2, 0,
    // 1 and widths 50, 60, 70 for columns 0 to 2, column 0 starts at 70. The offset excludes
    // scrolling, and an unknown column gives the total width.
    for (int idx : header->order) {
        if (idx == col)
            return x;
        x += header->items[size_t(idx)].width;
    }
    return x;
}

int QmListView::ColumnWidth(int col) const
{
    // An index out of range has width 0, which DrawRow treats as nothing to draw.
    return col >= 0 && col < int(header->items.size()) ? header->items[size_t(col)].width : 0;
}

void QmListView::Relayout()
{
    // While redrawing is held (many rows going in or out as one change) the layout waits for the
    // end of the change, or for the first question that needs it
    if (!bRedraw || nLockCount > 0) {
        m_bLayoutPending = true;
        return;
    }
    LayOut();
}

void QmListView::SettleLayout() const
{
    // Runs the layout even while redrawing is still held, since the caller needs valid scroll
    // positions now. The const_cast is there because questions such as TopIndex are const.
    if (m_bLayoutPending)
        const_cast<QmListView*>(this)->LayOut();
}

void QmListView::LayOut()
{
    // Cleared first, so that a question asked during the layout does not start it again through
    // SettleLayout.
    m_bLayoutPending = false;
    // Setting a range below can change a bar's value, and its signal leads back here through
    // Relayout; the flag ends that loop.
    if (m_bInLayout)
        return;
    m_bInLayout = true;
    CWnd* w = CWnd::FromWidget(this, false);
    const bool noScroll = w && (w->GetStyle() & LVS_NOSCROLL);
    const int f = FrameWidth();
    const int sb = 16;
    const QRect inner = rect().adjusted(f, f, -f, -f);
    bool showV = false, showH = false;
    // Twice: a vertical bar narrows the client, which may call for a horizontal one
    for (int pass = 0; pass < 2; ++pass) {
        // Example: inner area 300 x 200, 20 pixel header, 17 pixel rows, 11 rows, columns 290
        // wide. The first pass has a page of 10, so the vertical bar appears, and 290 > 300 - 16
        // brings the horizontal one. The second pass then works with 284 x 184 and a page of 9.
        const int cw = inner.width() - (showV ? sb : 0), ch = inner.height() - (showH ? sb : 0);
        client->setGeometry(inner.x(), inner.y(), std::max(0, cw), std::max(0, ch));
        const int hh = HeaderHeight();
        const int page = std::max(1, (ch - hh) / RowHeight());
        showV = !noScroll && int(items.size()) > page;
        // In the first pass cw was taken before the vertical bar was known, so its width is
        // subtracted here; in the second pass cw already accounts for it.
        showH = !noScroll && TotalWidth() > cw - (showV && pass == 0 ? sb : 0);
    }
    const int cw = inner.width() - (showV ? sb : 0), ch = inner.height() - (showH ? sb : 0);
    // The last pass may have changed which bars are shown, so the client and page are worked out
    // once more from the final answer.
    client->setGeometry(inner.x(), inner.y(), std::max(0, cw), std::max(0, ch));
    const int hh = HeaderHeight();
    const int page = std::max(1, (ch - hh) / RowHeight());
    // The last position shows a full page: 30 rows with a page of 9 give 0 to 21. setRange also
    // pulls the current value back into range after rows were removed.
    vbar->setRange(0, std::max(0, int(items.size()) - page));
    vbar->setPageStep(page);
    vbar->setSingleStep(1);
    hbar->setRange(0, std::max(0, TotalWidth() - cw));
    hbar->setPageStep(std::max(1, cw));
    hbar->setSingleStep(10);
    // QRect::right() is the last pixel inside, hence the + 1: an inner area from x = 2 with width
    // 296 ends at 297, and the bar starts at 282.
    vbar->setGeometry(inner.right() + 1 - sb, inner.y(), sb, ch);
    hbar->setGeometry(inner.x(), inner.bottom() + 1 - sb, cw, sb);
    vbar->setVisible(showV);
    hbar->setVisible(showH);
    header->nOffset = 0;
    // The header moves left by the scroll distance and grows by the same amount, so it still
    // reaches the client's right edge. With a client of 300, columns of 500 and a scroll of 120 it
    // sits at -120 with width 620. nOffset stays 0 because the move already does the scrolling.
    header->setGeometry(-ScrollX(), 0, std::max(cw, TotalWidth()) + ScrollX(), hh);
    header->setVisible(hh > 0);
    m_bInLayout = false;
}

void QmListView::Changed()
{
    // Requests made while redrawing is held are dropped, not stored; whoever ends the hold has to
    // call this again.
    if (!bRedraw || nLockCount > 0)
        return;
    // The layout comes before the repaint so that the rows are drawn against the new scroll range
    // and client size.
    SettleLayout();
    client->update();
    header->update();
}

void QmListView::resizeEvent(QResizeEvent*)
{
    Relayout();
}

void QmListView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int f = FrameWidth();
    if (f == 0)
        return;
    auto c = [](COLORREF cr) { return QColor(GetRValue(cr), GetGValue(cr), GetBValue(cr)); };
    if (f == 1) {
        p.setPen(c(GetSysColor(COLOR_WINDOWFRAME)));
        // drawRect with a one pixel pen reaches one pixel beyond the given width and height, hence
        // the -1.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    } else {
        p.setPen(c(GetSysColor(COLOR_BTNSHADOW)));
        p.drawLine(0, 0, width() - 1, 0);
        p.drawLine(0, 0, 0, height() - 1);
        p.setPen(c(GetSysColor(COLOR_BTNHIGHLIGHT)));
        p.drawLine(0, height() - 1, width() - 1, height() - 1);
        p.drawLine(width() - 1, 0, width() - 1, height() - 1);
        p.setPen(c(GetSysColor(COLOR_3DDKSHADOW)));
        p.drawLine(1, 1, width() - 2, 1);
        p.drawLine(1, 1, 1, height() - 2);
    }
    // The corner between the two scroll bars
    if (vbar->isVisible() && hbar->isVisible())
        p.fillRect(vbar->x(), hbar->y(), vbar->width(), hbar->height(), c(GetSysColor(COLOR_BTNFACE)));
}

bool QmListView::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == vbar || watched == hbar) && event->type() == QEvent::MouseButtonPress) {
        // A press on a scroll bar is a press on the list's non-client area
        if (CWnd* w = CWnd::FromWidget(this, false)) {
            MSG m;
            m.hwnd = w->m_hWnd;
            m.message = static_cast<QMouseEvent*>(event)->button() == Qt::RightButton ? WM_NCRBUTTONDOWN : WM_NCLBUTTONDOWN;
            w->PreTranslateMessage(&m);
        }
        // Returning false lets the scroll bar handle the press as usual.
        return false;
    }
    if (pEditor && watched == pEditor->GetWidget()) {
        CListCtrl* c = Control();
        if (event->type() == QEvent::KeyPress && c) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
                // The argument means cancel: Escape drops the typed text, Enter keeps it. The key
                // is then consumed so the editor does not handle it too.
                c->EndLabelEdit(key == Qt::Key_Escape);
                return true;
            }
        }
        // Losing the focus ends the edit and keeps the text. The call is queued because the editor
        // is still handling its own event here, and bEditEnding filters out the focus loss that
        // ending the edit causes itself.
        if (event->type() == QEvent::FocusOut && c && !bEditEnding)
            QMetaObject::invokeMethod(
                client, [this] {
                    // By the time the queued call runs the control or editor may be gone, or the
                    // editor may have the focus back, so all three are checked anew.
                    if (CListCtrl* cc = Control(); cc && pEditor && !pEditor->GetWidget()->hasFocus())
                        cc->EndLabelEdit(FALSE);
                },
                Qt::QueuedConnection);
    }
    return false;
}

QWidget* QmCreateListViewWidget(DWORD style, QWidget* parent)
{
    return new QmListView(parent, style);
}

// ---- painting ---------------------------------------------------------------------------------

void CListCtrl::OnPaint()
{
    QmListView* v = ListView();
    auto* client = v ? static_cast<QmListClient*>(v->client) : nullptr;
    // Drawing happens only inside the client's paintEvent, which sets paintRect.
    if (!client || client->paintRect.isNull())
        return;
    if (client->cache.size() != client->size())
        client->cache = QImage(client->size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32);
    // While redrawing is held the rows may be half changed, so nothing is drawn into the cache and
    // the last picture is shown instead.
    if (v->bRedraw && v->nLockCount == 0) {
        CDC dc(&client->cache);
        const QRect pr = client->paintRect;
        // The + 1 turns Qt's inclusive right and bottom into the exclusive edges of a Windows
        // rectangle. Only this part of the cache is redrawn; the rest keeps its earlier content.
        dc.IntersectClipRect(pr.left(), pr.top(), pr.right() + 1, pr.bottom() + 1);
        DrawReport(&dc, CRect(pr.left(), pr.top(), pr.right() + 1, pr.bottom() + 1));
    }
    QPainter p(client);
    DrawOpaqueImage(p, client->paintRect.topLeft(), client->cache, client->paintRect);
}

BOOL CListCtrl::OnEraseBkgnd(CDC* pDC)
{
    QmListView* v = ListView();
    if (!v || !pDC)
        return FALSE;
    const CRect client(0, 0, v->client->width(), v->client->height());
    // Fills the whole client, but the clip set in OnPaint limits it to the area being painted.
    pDC->FillSolidRect(&client, v->crBack);
    return TRUE;
}

int CListCtrl::CellLeftInset(int col) const
{
    QmListView* v = ListView();
    if (!v)
        return 0;
    // Has to match the steps DrawRow takes before the text. Column 0 with 16 pixel state and small
    // images gives 16 + 16 + 2 = 34; other columns use the fixed 6 without counting a sub-item
    // image.
    if (col == 0)
        return (v->pState ? v->pState->GetImageWidth() : 0) + (v->pSmall ? v->pSmall->GetImageWidth() : 0) + 2;
    return 6;
}

void CListCtrl::DrawReport(CDC* pDC, const CRect& area)
{
    QmListView* v = ListView();
    const int hh = v->HeaderHeight(), rh = v->RowHeight();
    const CRect client(0, 0, v->client->width(), v->client->height());
    HWND self = m_hWnd;
    // The background first, as the control's erase (a derived list may leave rows out of it)
    {
        // The saved state undoes any pen, font or clip change a derived erase handler leaves
        // behind.
        const int saved = pDC->SaveDC();
        Dispatch(WM_ERASEBKGND, WPARAM(pDC), 0);
        pDC->RestoreDC(saved);
    }
    if (!IsWindow(self) || (v->columns.empty() && v->items.empty()))
        return;
    CFont* oldFont = pDC->SelectObject(&v->listFont);
    const bool ownerDraw = GetStyle() & LVS_OWNERDRAWFIXED;
    LRESULT answer = CDRF_DODEFAULT;
    // Owner-drawn lists get WM_DRAWITEM for each row instead of the custom-draw notifications.
    if (!ownerDraw) {
        NMLVCUSTOMDRAW cd;
        cd.nmcd.dwDrawStage = CDDS_PREPAINT;
        cd.nmcd.hdc = pDC;
        cd.nmcd.rc = client;
        answer = Notify(&cd.nmcd.hdr, NM_CUSTOMDRAW);
        if (!IsWindow(self))
            return;
    }
    // Only the rows of the visible page that meet the area asked for
    const int top = v->TopIndex();
    // If the area begins inside the header the quotient can be negative, so max keeps the top row.
    // With a 20 pixel header and 17 pixel rows, an area from y = 60 starts at top + 2.
    const int first = std::max(top, top + (area.top - hh) / rh);
    // Rounded up so that a partly covered row is drawn too: with the same sizes and a bottom of
    // 100, (100 - 20 + 16) / 17 = 5, so the last row is top + 4.
    const int last = std::min(int(v->items.size()) - 1, top + (area.bottom - hh + rh - 1) / rh - 1);
    if (!(answer & CDRF_SKIPDEFAULT))
        for (int row = first; row <= last; ++row) {
            DrawRow(pDC, row, area, answer);
            // The owner's handlers run during DrawRow and may destroy the list or delete rows, so
            // both are tested before going on.
            if (!IsWindow(self) || row >= int(v->items.size()))
                return;
        }
    if (v->dwExStyle & LVS_EX_GRIDLINES) {
        // Lines under every row place and between the columns, down to the bottom of the client
        CPen pen(PS_SOLID, 1, GetSysColor(COLOR_BTNFACE));
        // The grid comes after the rows because their cell fills would cover it. The pen is local
        // and has to be selected out again before it is destroyed.
        CPen* old = pDC->SelectObject(&pen);
        const int x0 = -v->ScrollX(), right = x0 + v->TotalWidth();
        for (int y = hh + rh - 1; y < client.bottom; y += rh) {
            pDC->MoveTo(x0, y);
            pDC->LineTo(std::max(right, client.right), y);
        }
        int x = x0;
        for (int idx : v->header->order) {
            x += v->header->items[size_t(idx)].width;
            pDC->MoveTo(x - 1, hh);
            pDC->LineTo(x - 1, client.bottom);
        }
        pDC->SelectObject(old);
    }
    if (oldFont)
        pDC->SelectObject(oldFont);
}

void CListCtrl::DrawRow(CDC* pDC, int row, const CRect& area, LRESULT paintAnswer)
{
    QmListView* v = ListView();
    const auto& it = v->items[size_t(row)];
    CRect bounds;
    GetItemRect(row, &bounds, LVIR_BOUNDS);
    // The label editor counts as part of the list, so the selection keeps its active colours while
    // a label is being edited.
    const bool focus = v->client->hasFocus() || (v->pEditor && v->pEditor->GetWidget() && v->pEditor->GetWidget()->hasFocus());
    const bool selected = it.state & LVIS_SELECTED;
    const bool showSel = selected && (focus || (GetStyle() & LVS_SHOWSELALWAYS));

    // The owner paints the entire row, and none of the column drawing below applies.
    if (GetStyle() & LVS_OWNERDRAWFIXED) {
        DRAWITEMSTRUCT dis;
        dis.CtlType = ODT_LISTVIEW;
        dis.CtlID = UINT(GetDlgCtrlID());
        dis.itemID = UINT(row);
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = (selected ? ODS_SELECTED : 0) | ((it.state & LVIS_FOCUSED) ? ODS_FOCUS : 0) |
                        (IsWindowEnabled() ? 0 : ODS_DISABLED);
        dis.hwndItem = m_hWnd;
        dis.hDC = pDC;
        dis.rcItem = bounds;
        dis.itemData = DWORD_PTR(it.lParam);
        const int saved = pDC->SaveDC();
        Dispatch(WM_DRAWITEM, 0, LPARAM(&dis));
        // The handler may have destroyed the list, so the device context is restored only while
        // the window still exists.
        if (IsWindow(dis.hwndItem))
            pDC->RestoreDC(saved);
        return;
    }

    HWND self = m_hWnd;
    // One custom-draw question for the row (sub -1) or one of its cells; the colours come back
    // changed when the owner says so. False when the list went away meanwhile.
    auto ask = [&](int sub, const CRect& rc, COLORREF& text, COLORREF& back, LRESULT& answer) {
        NMLVCUSTOMDRAW cd;
        cd.nmcd.dwDrawStage = sub < 0 ? CDDS_ITEMPREPAINT : (CDDS_ITEMPREPAINT | CDDS_SUBITEM);
        cd.nmcd.hdc = pDC;
        cd.nmcd.rc = rc;
        cd.nmcd.dwItemSpec = DWORD_PTR(row);
        cd.nmcd.uItemState = (selected ? CDIS_SELECTED : 0) | ((it.state & LVIS_FOCUSED) ? CDIS_FOCUS : 0);
        cd.nmcd.lItemlParam = it.lParam;
        cd.iSubItem = std::max(0, sub);
        cd.clrText = text;
        cd.clrTextBk = back;
        answer = Notify(&cd.nmcd.hdr, NM_CUSTOMDRAW);
        text = cd.clrText;
        back = cd.clrTextBk;
        // The window test comes first, so v is read only while the list still exists.
        return IsWindow(self) && row < int(v->items.size());
    };
    LRESULT itemAnswer = CDRF_DODEFAULT;
    COLORREF itemText = v->crText, itemBack = v->crTextBack;
    // The row is asked about only if the owner requested it in the paint stage. The colours it
    // returns become the starting colours of the cells.
    if ((paintAnswer & CDRF_NOTIFYITEMDRAW) && (!ask(-1, bounds, itemText, itemBack, itemAnswer) || (itemAnswer & CDRF_SKIPDEFAULT)))
        return;
    const COLORREF selBack = focus ? GetSysColor(COLOR_HIGHLIGHT) : GetSysColor(COLOR_BTNFACE);
    const COLORREF selText = focus ? GetSysColor(COLOR_HIGHLIGHTTEXT) : GetSysColor(COLOR_WINDOWTEXT);
    pDC->SetBkMode(TRANSPARENT);
    const int rowCols = int(v->columns.size());
    for (int idx : v->header->order) {
        // The header may hold more items than the list has columns; the column data read further
        // down would not exist for them.
        if (idx >= rowCols)
            continue;
        CRect cell(bounds.left + v->ColumnLeft(idx), bounds.top, 0, bounds.bottom);
        cell.right = cell.left + v->ColumnWidth(idx);
        if (cell.Width() <= 0 || cell.right <= area.left || cell.left >= area.right)
            continue;
        // Each cell starts from the row's colours again, so a change made for one cell does not
        // carry over to the next.
        COLORREF text = itemText, back = itemBack;
        if (itemAnswer & CDRF_NOTIFYSUBITEMDRAW) {
            LRESULT a = CDRF_DODEFAULT;
            if (!ask(idx, cell, text, back, a))
                return;
            if (a & CDRF_SKIPDEFAULT)
                continue;
        }
        const bool fullRow = v->dwExStyle & LVS_EX_FULLROWSELECT;
        const bool highlighted = showSel && (fullRow || idx == 0);
        // Selection colours replace those from custom draw. Without full-row select only column 0
        // is highlighted.
        if (highlighted) {
            text = selText;
            back = selBack;
        }
        CRect fill(cell);
        if (idx == 0 && !highlighted)
            fill = cell;
        // CLR_NONE leaves the background from the erase step visible behind the text.
        if (back != CLR_NONE)
            pDC->FillSolidRect(&fill, back);
        int x = cell.left;
        // Column 0 without an entry uses image 0, while other columns get -1 and show none.
        const auto image = [&](int col) { return col < int(it.images.size()) ? it.images[size_t(col)] : (col == 0 ? 0 : -1); };
        if (idx == 0) {
            if (v->pState) {
                // The state image number is stored in the state bits counting from 1, with 0 for
                // none: state 0x2000 holds 2 and draws index 1.
                const int si = int((it.state & LVIS_STATEIMAGEMASK) >> 12) - 1;
                if (si >= 0)
                    v->pState->Draw(pDC, si, CPoint(x, cell.top + (cell.Height() - v->pState->GetImageHeight()) / 2),
                                    ILD_TRANSPARENT);
                // The width is reserved even when no image was drawn, so the labels of all rows
                // stay aligned.
                x += v->pState->GetImageWidth();
            }
            if (v->pSmall) {
                const int im = image(0);
                if (im >= 0)
                    v->pSmall->Draw(pDC, im, CPoint(x, cell.top + (cell.Height() - v->pSmall->GetImageHeight()) / 2),
                                    highlighted ? ILD_SELECTED | ILD_TRANSPARENT : ILD_TRANSPARENT);
                x += v->pSmall->GetImageWidth();
            }
            x += 2;
        } else {
            if ((v->dwExStyle & LVS_EX_SUBITEMIMAGES) && v->pSmall && image(idx) >= 0) {
                v->pSmall->Draw(pDC, image(idx), CPoint(x, cell.top + (cell.Height() - v->pSmall->GetImageHeight()) / 2),
                                ILD_TRANSPARENT);
                // Unlike in column 0, space is taken only when the cell has an image.
                x += v->pSmall->GetImageWidth();
            }
            x += 6;
        }
        CRect tr(x, cell.top, cell.right - 2, cell.bottom);
        if (tr.Width() > 0 && idx < int(it.texts.size()) && !it.texts[size_t(idx)].IsEmpty()) {
            // Column 0 is drawn left-aligned whatever its format says.
            const int just = idx == 0 ? LVCFMT_LEFT : (v->columns[size_t(idx)].fmt & LVCFMT_JUSTIFYMASK);
            // DT_NOPREFIX shows an ampersand in the text as it is instead of underlining the next
            // letter.
            const UINT fmt = (just == LVCFMT_RIGHT ? DT_RIGHT : just == LVCFMT_CENTER ? DT_CENTER : DT_LEFT) |
                             DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX;
            pDC->SetTextColor(text);
            pDC->DrawText(it.texts[size_t(idx)], &tr, fmt);
        }
    }
    // The rectangle is left out during label editing, when the editor marks the row.
    if (focus && (it.state & LVIS_FOCUSED) && !v->pEditor) {
        CRect fr(bounds);
        if (!(v->dwExStyle & LVS_EX_FULLROWSELECT))
            GetItemRect(row, &fr, LVIR_LABEL);
        // Without this limit the rectangle could run on past the last column.
        fr.right = std::min(fr.right, LONG(bounds.left + v->TotalWidth()));
        pDC->DrawFocusRect(&fr);
    }
}

// ---- input ------------------------------------------------------------------------------------

void CListCtrl::SelectOnly(int item)
{
    QmListView* v = ListView();
    HWND self = m_hWnd;
    // The other rows are cleared before the new one is set. The row count is read afresh in each
    // step because a state change may lead to rows being removed.
    for (int k = 0; k < int(v->items.size()) && IsWindow(self); ++k)
        if (k != item && (v->items[size_t(k)].state & LVIS_SELECTED))
            ChangeState(k, 0, LVIS_SELECTED);
    // With -1 the selection is just cleared, and the focused row keeps its focus mark.
    if (item >= 0 && IsWindow(self))
        ChangeState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void CListCtrl::ClickRow(UINT nFlags, CPoint point, bool right)
{
    QmListView* v = ListView();
    if (!v)
        return;
    HWND self = m_hWnd;
    // An open label edit is finished first, keeping its text, since the click may be what ends it;
    // the owner may react by destroying the list, hence the test that follows.
    if (v->pEditor)
        EndLabelEdit(FALSE);
    if (!IsWindow(self))
        return;
    if (!v->client->hasFocus())
        v->client->setFocus(Qt::MouseFocusReason);
    LVHITTESTINFO ht;
    ht.pt = point;
    const int item = HitTest(&ht);
    if (item < 0) {
        // A plain left click beside the rows clears the selection. With Ctrl or Shift, or with the
        // right button, it stays.
        if (!(nFlags & (MK_CONTROL | MK_SHIFT)) && !right)
            SelectOnly(-1);
        return;
    }
    // A click on the check box toggles it and leaves selection, focus and anchor alone.
    if (!right && (ht.flags & LVHT_ONITEMSTATEICON) && (v->dwExStyle & LVS_EX_CHECKBOXES)) {
        SetCheck(item, !GetCheck(item));
        return;
    }
    const bool multi = !(GetStyle() & LVS_SINGLESEL);
    if (right) {
        // A right click inside a multiple selection keeps it, so that a menu can act on all the
        // selected rows; only the focus moves.
        if (!(v->items[size_t(item)].state & LVIS_SELECTED))
            SelectOnly(item);
        else
            ChangeState(item, LVIS_FOCUSED, LVIS_FOCUSED);
        return;
    }
    if (multi && (nFlags & MK_CONTROL)) {
        const bool was = v->items[size_t(item)].state & LVIS_SELECTED;
        // Ctrl toggles this row and leaves the others; the row also becomes the anchor for a later
        // Shift click.
        ChangeState(item, (was ? 0 : LVIS_SELECTED) | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        v->nAnchor = item;
    } else if (multi && (nFlags & MK_SHIFT) && v->nAnchor >= 0) {
        // The range replaces the old selection and the anchor stays put. With anchor 5, a Shift
        // click on row 2 selects 2 to 5, and a following one on row 8 selects 5 to 8.
        const int a = std::min(v->nAnchor, item), b = std::max(v->nAnchor, item);
        for (int k = 0; k < int(v->items.size()) && IsWindow(self); ++k)
            ChangeState(k, (k >= a && k <= b) ? LVIS_SELECTED : 0, LVIS_SELECTED);
        ChangeState(item, LVIS_FOCUSED, LVIS_FOCUSED);
    } else {
        SelectOnly(item);
        v->nAnchor = item;
    }
}

void CListCtrl::NotifyActivate(UINT code, CPoint point, UINT nFlags)
{
    NMITEMACTIVATE nm;
    LVHITTESTINFO ht;
    ht.pt = point;
    // The hit test is made again at this point, so the owner gets the row under the mouse now,
    // which may differ from the one pressed. Item data is filled in only when a row was hit.
    nm.iItem = SubItemHitTest(&ht);
    nm.iSubItem = ht.iSubItem;
    nm.ptAction = point;
    nm.uKeyFlags = ((nFlags & MK_CONTROL) ? LVKF_CONTROL : 0) | ((nFlags & MK_SHIFT) ? LVKF_SHIFT : 0);
    if (nm.iItem >= 0)
        nm.lParam = LPARAM(GetItemData(nm.iItem));
    Notify(&nm.hdr, code);
}

void CListCtrl::OnLButtonDown(UINT nFlags, CPoint point) { ClickRow(nFlags, point, false); }
// NM_CLICK is sent on release, when the selection from the press is already in place.
void CListCtrl::OnLButtonUp(UINT nFlags, CPoint point) { NotifyActivate(NM_CLICK, point, nFlags); }

void CListCtrl::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    HWND self = m_hWnd;
    // The double-click stands in for the second press, so the row is selected first and the owner
    // then finds it selected.
    ClickRow(nFlags, point, false);
    if (IsWindow(self))
        NotifyActivate(NM_DBLCLK, point, nFlags);
}

void CListCtrl::OnRButtonDown(UINT nFlags, CPoint point) { ClickRow(nFlags, point, true); }
void CListCtrl::OnRButtonUp(UINT nFlags, CPoint point) { NotifyActivate(NM_RCLICK, point, nFlags); }

void CListCtrl::OnRButtonDblClk(UINT nFlags, CPoint point)
{
    HWND self = m_hWnd;
    OnRButtonDown(nFlags, point);
    if (IsWindow(self))
        NotifyActivate(NM_RDBLCLK, point, nFlags);
}

void CListCtrl::OnMButtonDown(UINT nFlags, CPoint point)
{
    QmListView* v = ListView();
    // The middle button takes the focus but leaves the selection unchanged.
    if (v && !v->client->hasFocus())
        v->client->setFocus(Qt::MouseFocusReason);
}

void CListCtrl::OnMButtonDblClk(UINT nFlags, CPoint point) { OnMButtonDown(nFlags, point); }

// The first parameter names the window that was clicked, falling back to the list itself. The
// short casts keep negative screen coordinates, as on a monitor left of the primary one.
void CListCtrl::OnContextMenu(CWnd* pWnd, CPoint pos)
{
    // As the default window procedure does for a child: the parent may offer a menu
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_CONTEXTMENU, WPARAM(pWnd ? pWnd->m_hWnd : m_hWnd), MAKELPARAM(WORD(short(pos.x)), WORD(short(pos.y))));
}

void CListCtrl::OnSetFocus(CWnd*)
{
    NMHDR nm;
    Notify(&nm, NM_SETFOCUS);
}

void CListCtrl::OnKillFocus(CWnd*)
{
    NMHDR nm;
    Notify(&nm, NM_KILLFOCUS);
}

void CListCtrl::MoveFocus(int item, UINT nFlags)
{
    QmListView* v = ListView();
    if (item < 0 || item >= int(v->items.size()))
        return;
    // The keyboard follows the rules of a Shift click in ClickRow: the range runs from the anchor,
    // which does not move. Without Shift or an anchor, the row is selected alone and becomes the
    // anchor.
    if ((nFlags & MK_SHIFT) && !(GetStyle() & LVS_SINGLESEL) && v->nAnchor >= 0) {
        const int a = std::min(v->nAnchor, item), b = std::max(v->nAnchor, item);
        for (int k = 0; k < int(v->items.size()); ++k)
            ChangeState(k, (k >= a && k <= b) ? LVIS_SELECTED : 0, LVIS_SELECTED);
        ChangeState(item, LVIS_FOCUSED, LVIS_FOCUSED);
    } else {
        SelectOnly(item);
        v->nAnchor = item;
    }
    // Done last, so that the newly focused row is scrolled into view.
    EnsureVisible(item, FALSE);
}

void CListCtrl::OnKeyDown(UINT nChar, UINT, UINT)
{
    QmListView* v = ListView();
    if (!v)
        return;
    HWND self = m_hWnd;
    NMLVKEYDOWN kd;
    kd.wVKey = WORD(nChar);
    // The owner hears of the key before the default handling and may change or destroy the list,
    // so the window is tested and the row count read only afterwards.
    Notify(&kd.hdr, LVN_KEYDOWN);
    if (!IsWindow(self))
        return;
    const int n = int(v->items.size());
    if (n == 0)
        return;
    // Below zero when no row has the focus; Up and Down then go to row 0.
    const int focused = GetNextItem(-1, LVNI_FOCUSED);
    const UINT flags = (GetKeyState(VK_SHIFT) & 0x8000) ? MK_SHIFT : 0;
    const int page = std::max(1, v->CountPerPage());
    switch (nChar) {
    case VK_UP: MoveFocus(focused < 0 ? 0 : std::max(0, focused - 1), flags); break;
    case VK_DOWN: MoveFocus(focused < 0 ? 0 : std::min(n - 1, focused + 1), flags); break;
    case VK_HOME: MoveFocus(0, flags); break;
    case VK_END: MoveFocus(n - 1, flags); break;
    // A page step keeps one row of overlap: with a page of 10 and the focus on row 25, Page Up
    // goes to 16 and Page Down to 34, both limited to existing rows.
    case VK_PRIOR: MoveFocus(std::max(0, (focused < 0 ? 0 : focused) - page + 1), flags); break;
    case VK_NEXT: MoveFocus(std::min(n - 1, (focused < 0 ? 0 : focused) + page - 1), flags); break;
    case VK_SPACE:
        if ((v->dwExStyle & LVS_EX_CHECKBOXES) && focused >= 0)
            SetCheck(focused, !GetCheck(focused));
        break;
    default: break;
    }
}
