#include "platform/win/WndBridge.h"

#include "platform/win/CWinApp.h"
#include "platform/win/CWnd.h"
#include "platform/win/MouseTracking.h"
#include "platform/win/WindowSurface.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QWheelEvent>

UINT QtKeyToVk(int k)
{
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return UINT('A' + (k - Qt::Key_A));
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return UINT('0' + (k - Qt::Key_0));
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24)
        return VK_F1 + UINT(k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_End: return VK_END;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Pause: return VK_PAUSE;
    case Qt::Key_CapsLock: return VK_CAPITAL;
    default: return 0;
    }
}

UINT QtMouseFlags(Qt::MouseButtons b, Qt::KeyboardModifiers m)
{
    UINT f = 0;
    if (b & Qt::LeftButton) f |= MK_LBUTTON;
    if (b & Qt::RightButton) f |= MK_RBUTTON;
    if (b & Qt::MiddleButton) f |= MK_MBUTTON;
    if (m & Qt::ShiftModifier) f |= MK_SHIFT;
    if (m & Qt::ControlModifier) f |= MK_CONTROL;
    return f;
}

static LPARAM PointParam(const QPointF& p) { return MAKELPARAM(WORD(short(p.x())), WORD(short(p.y()))); }

namespace {
HWND g_focusLost = nullptr;  // the window that lost the focus last
}

HWND QmWndBridge::LastFocusLost() { return IsWindow(g_focusLost) ? g_focusLost : nullptr; }

QmWndHost::QmWndHost(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

void QmWndHost::paintEvent(QPaintEvent* e)
{
    CWnd* w = CWnd::FromWidget(this);
    if (!w)
        return;
    auto paint = [](QWidget* self) {
        auto* host = static_cast<QmWndHost*>(self);
        if (CWnd* wnd = CWnd::FromWidget(host)) {
            host->m_bInPaint = true;
            SendMessage(wnd->m_hWnd, WM_PAINT, 0, 0);
            host->m_bInPaint = false;
        }
    };
    if (QmWndSurface* s = QmWndSurface::Of(this))
        s->Paint(this, e, paint);
    else
        paint(this);
}

static void SendMouse(QWidget* self, UINT msg, QMouseEvent* e)
{
    if (CWnd* w = CWnd::FromWidget(self))
        SendMessage(w->m_hWnd, msg, QtMouseFlags(e->buttons() | e->button(), e->modifiers()), PointParam(e->position()));
}

// Another window that took the mouse capture while this one was pressed (a button pressed by a
// message posted to it) gets the moves and the release, as Windows' capture gives them to it.
static bool SendToCapture(QWidget* self, UINT msg, QMouseEvent* e, Qt::MouseButtons buttons)
{
    CWnd* cap = CWnd::GetCapture();
    if (!cap || !cap->GetWidget() || cap == CWnd::FromWidget(self))
        return false;
    const QPointF p = cap->GetWidget()->mapFromGlobal(e->globalPosition());
    SendMessage(cap->m_hWnd, msg, QtMouseFlags(buttons, e->modifiers()), PointParam(p));
    return true;
}

void QmWndHost::mousePressEvent(QMouseEvent* e)
{
    SendMouse(this, e->button() == Qt::RightButton ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, e);
}
void QmWndHost::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && SendToCapture(this, WM_LBUTTONUP, e, e->buttons()))
        return;
    if (CWnd* w = CWnd::FromWidget(this)) {
        UINT msg = e->button() == Qt::RightButton ? WM_RBUTTONUP : WM_LBUTTONUP;
        HWND h = w->m_hWnd;
        SendMessage(h, msg, QtMouseFlags(e->buttons(), e->modifiers()), PointParam(e->position()));
        if (msg == WM_RBUTTONUP && IsWindow(h)) {
            QPoint g = e->globalPosition().toPoint();
            SendMessage(h, WM_CONTEXTMENU, WPARAM(h), MAKELPARAM(WORD(short(g.x())), WORD(short(g.y()))));
        }
    }
}
void QmWndHost::mouseDoubleClickEvent(QMouseEvent* e)
{
    SendMouse(this, e->button() == Qt::RightButton ? WM_RBUTTONDOWN : WM_LBUTTONDBLCLK, e);
}
void QmWndHost::mouseMoveEvent(QMouseEvent* e)
{
    // The window sets the cursor for the point first, as Windows asks before every move
    if (CWnd* w = CWnd::FromWidget(this)) {
        HWND h = w->m_hWnd;
        SendMessage(h, WM_SETCURSOR, WPARAM(h), MAKELPARAM(WORD(HTCLIENT), WORD(WM_MOUSEMOVE)));
        if (!IsWindow(h))
            return;
    }
    if (SendToCapture(this, WM_MOUSEMOVE, e, e->buttons()))
        return;
    SendMouse(this, WM_MOUSEMOVE, e);
}
void QmWndHost::wheelEvent(QWheelEvent* e)
{
    if (CWnd* w = CWnd::FromWidget(this)) {
        QPoint g = e->globalPosition().toPoint();
        WPARAM wp = MAKEWPARAM(WORD(QtMouseFlags(e->buttons(), e->modifiers())), WORD(short(e->angleDelta().y())));
        SendMessage(w->m_hWnd, WM_MOUSEWHEEL, wp, MAKELPARAM(WORD(short(g.x())), WORD(short(g.y()))));
    }
}
void QmWndHost::keyPressEvent(QKeyEvent* e)
{
    CWnd* w = CWnd::FromWidget(this);
    if (!w)
        return;
    HWND h = w->m_hWnd;
    UINT vk = QtKeyToVk(e->key());
    // With Alt held a key is a system key, as Windows sends it, and types no character
    const bool alt = e->modifiers() & Qt::AltModifier;
    if (vk)
        SendMessage(h, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, MAKELPARAM(1, alt ? 0x2000 : 0));
    QByteArray text = e->text().toLatin1();
    if (!alt && !text.isEmpty() && IsWindow(h) && BYTE(text[0]) >= 0x20)
        SendMessage(h, WM_CHAR, BYTE(text[0]), MAKELPARAM(1, 0));
}
void QmWndHost::keyReleaseEvent(QKeyEvent* e)
{
    const bool alt = e->modifiers() & Qt::AltModifier;
    if (CWnd* w = CWnd::FromWidget(this))
        if (UINT vk = QtKeyToVk(e->key()))
            SendMessage(w->m_hWnd, alt ? WM_SYSKEYUP : WM_KEYUP, vk, MAKELPARAM(1, alt ? 0xE000 : 0xC000));
}

// ---------------------------------------------------------------------------------------------

QmWndBridge::QmWndBridge() = default;

QmWndBridge* QmWndBridge::Instance()
{
    static QmWndBridge* bridge = new QmWndBridge; // lives until the process ends
    if (qApp && bridge->m_pFilteredApp != qApp) {
        // (again for a new application object, after the first one was deleted)
        qApp->installEventFilter(bridge);
        bridge->m_pFilteredApp = qApp;
    }
    return bridge;
}

BOOL QmWndBridge::PreTranslate(CWnd* pTarget, MSG* pMsg)
{
    if (CWinApp* app = AfxGetApp())
        return app->PreTranslateMessage(pMsg);
    return CWinApp::WalkPreTranslateTree(pTarget, pMsg);
}

bool QmWndBridge::FilterKey(QObject* watched, QEvent* event)
{
    // A key event travels from the focus widget up its parents; handle it once.
    if (event == m_pLastKey && event->type() == m_lastKeyType)
        return false;
    m_pLastKey = event;
    m_lastKeyType = event->type();
    auto* ke = static_cast<QKeyEvent*>(event);
    UINT vk = QtKeyToVk(ke->key());
    if (!vk)
        return false;
    auto* w = qobject_cast<QWidget*>(watched);
    // Keys for windows of Qt's own (message boxes, file dialogs, menus) are theirs, as a
    // message box's loop does not run the frame's pre-translation either
    if (!w || !CWnd::FromWidget(w->window(), false))
        return false;
    CWnd* target = CWnd::FromWidget(w, true);
    if (!target)
        return false;
    const bool alt = ke->modifiers() & Qt::AltModifier;
    MSG msg;
    msg.hwnd = target->m_hWnd;
    msg.message = event->type() == QEvent::KeyPress ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP);
    msg.wParam = vk;
    msg.lParam = MAKELPARAM(1, alt ? 0x2000 : 0);
    if (PreTranslate(target, &msg))
        return true;
    // Alt+F4 asks the top-level window to close, as the default window procedure does
    if (msg.message == WM_SYSKEYDOWN && vk == VK_F4) {
        if (CWnd* top = CWnd::FromWidget(w->window(), false))
            SendMessage(top->m_hWnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        return true;
    }
    return false;
}

// WM_PARENTNOTIFY goes up from the clicked child window through its parents, up to and
// including the first top-level window; a click on a top-level window notifies nobody.
static void NotifyParents(CWnd* clicked, QMouseEvent* me)
{
    if (!clicked->GetWidget() || clicked->GetWidget()->isWindow())
        return;
    const UINT what = me->button() == Qt::RightButton ? WM_RBUTTONDOWN : WM_LBUTTONDOWN;
    for (CWnd* p = clicked->GetParent(); p; p = p->GetParent()) {
        HWND h = p->m_hWnd;
        SendMessage(h, WM_PARENTNOTIFY, what, PointParam(me->position()));
        if (!IsWindow(h) || !p->GetWidget() || p->GetWidget()->isWindow())
            break;
    }
}

bool QmWndBridge::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
        if (watched->isWidgetType())
            return FilterKey(watched, event);
        return false;
    }
    // An event propagated to the parents is the same object; a new event may take the address
    // of one already delivered, which these resets tell apart.
    if (type == QEvent::ShortcutOverride)
        m_pLastKey = nullptr;
    if (type == QEvent::MouseButtonRelease)
        m_pLastPress = nullptr;
    if (!watched->isWidgetType())
        return false;
    auto* w = static_cast<QWidget*>(watched);
    CWnd* wnd = CWnd::FromWidget(w, false);
    if (!wnd) {
        // A click into a part of a control (the edit field of a combo box) counts as a click
        // into the control, within the same window
        if (type == QEvent::MouseButtonPress && event != m_pLastPress) {
            for (QWidget* p = w->parentWidget(); p && !w->isWindow(); p = p->parentWidget()) {
                if (CWnd* up = CWnd::FromWidget(p, false)) {
                    m_pLastPress = event;
                    NotifyParents(up, static_cast<QMouseEvent*>(event));
                    break;
                }
                if (p->isWindow())
                    break;
            }
        }
        return false;
    }
    HWND h = wnd->m_hWnd;
    switch (type) {
    case QEvent::Leave:
        QmNotifyMouseLeft(h);
        return false;
    case QEvent::Close: {
        // The close box: the system command SC_CLOSE, whose default sends WM_CLOSE, whose
        // default destroys the window. The Qt close itself never goes through.
        event->ignore();
        SendMessage(h, WM_SYSCOMMAND, SC_CLOSE, 0);
        return true;
    }
    case QEvent::Resize: {
        // WM_SIZE carries the client area (a frame's lies below its menu bar)
        UINT kind = w->isMinimized() ? SIZE_MINIMIZED : w->isMaximized() ? SIZE_MAXIMIZED : SIZE_RESTORED;
        CRect client;
        wnd->GetClientRect(&client);
        SendMessage(h, WM_SIZE, kind, MAKELPARAM(WORD(client.Width()), WORD(client.Height())));
        return false;
    }
    case QEvent::Move:
        SendMessage(h, WM_MOVE, 0, MAKELPARAM(WORD(short(w->x())), WORD(short(w->y()))));
        return false;
    case QEvent::Show:
        SendMessage(h, WM_SHOWWINDOW, TRUE, 0);
        return false;
    case QEvent::Hide:
        SendMessage(h, WM_SHOWWINDOW, FALSE, 0);
        return false;
    case QEvent::FocusIn:
        // (an edit that routes its messages sends this itself, after its own focus handling)
        if (!w->property("qm_focus_message").toBool())
            SendMessage(h, WM_SETFOCUS, WPARAM(LastFocusLost()), 0);
        return false;
    case QEvent::FocusOut:
        g_focusLost = h;
        SendMessage(h, WM_KILLFOCUS, 0, 0);
        return false;
    case QEvent::WindowActivate:
        if (w->isWindow()) {
            SendMessage(h, WM_NCACTIVATE, TRUE, 0);
            if (IsWindow(h))
                SendMessage(h, WM_ACTIVATE, WA_ACTIVE, 0);
        }
        return false;
    case QEvent::WindowDeactivate:
        if (w->isWindow()) {
            SendMessage(h, WM_NCACTIVATE, FALSE, 0);
            if (IsWindow(h))
                SendMessage(h, WM_ACTIVATE, WA_INACTIVE, 0);
        }
        return false;
    case QEvent::MouseButtonPress:
        if (event != m_pLastPress) {
            m_pLastPress = event;
            NotifyParents(wnd, static_cast<QMouseEvent*>(event));
        }
        return false;
    case QEvent::ContextMenu:
        if (!qobject_cast<QmWndHost*>(w)) {
            auto* ce = static_cast<QContextMenuEvent*>(event);
            SendMessage(h, WM_CONTEXTMENU, WPARAM(h), MAKELPARAM(WORD(short(ce->globalPos().x())), WORD(short(ce->globalPos().y()))));
        }
        return false;
    default:
        return false;
    }
}
