#pragma once
// Between Qt's events and the framework's messages: the widget a plain CWnd owns (its painting
// and input reach the CWnd's handlers), and one event filter that turns the events of every
// widget with a CWnd into messages (close requests, size, activation, focus, the parent
// notification of a click) and gives key presses to PreTranslateMessage first, from the
// window that has the focus up to the application object, as the message loop does.
#include "platform/win/WinDefs.h"

#include <QEvent>
#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QWidget>

class CWnd;

class QmWndHost : public QWidget {
    Q_OBJECT
public:
    explicit QmWndHost(QWidget* parent = nullptr);
    // True while the CWnd's OnPaint runs inside this widget's paint event
    bool InPaint() const { return m_bInPaint; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;

private:
    bool m_bInPaint = false;
};

class QmWndBridge : public QObject {
    Q_OBJECT
public:
    // The one event filter, on the application in use: every widget's events pass it, so
    // widgets need no filter of their own
    static QmWndBridge* Instance();

    // Runs the pre-translation walk for a message aimed at the window; TRUE when consumed
    static BOOL PreTranslate(CWnd* pTarget, MSG* pMsg);
    // The window that lost the input focus last (the old window of WM_SETFOCUS), if it lives
    static HWND LastFocusLost();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QmWndBridge();
    bool FilterKey(QObject* watched, QEvent* event);
    const QEvent* m_pLastKey = nullptr;
    QEvent::Type m_lastKeyType = QEvent::None;
    const QEvent* m_pLastPress = nullptr;
    QPointer<QCoreApplication> m_pFilteredApp;
};

// Windows' virtual-key code of a Qt key (0 when it has none)
UINT QtKeyToVk(int qtKey);
// The MK_ flags of Qt's buttons and modifiers
UINT QtMouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods);
