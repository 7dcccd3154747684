#pragma once
// A desktop for the test: a virtual X server (Xvfb picks a free display itself and tells its
// number) with the openbox window manager on it, both started here and stopped by their own
// process ids; the operator's clicks and keys through xdotool; screenshots through
// ImageMagick's import. Every wait polls with a time limit, never a fixed sleep, so a loaded
// machine is slower but not wrong.
#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>

namespace desktop_test {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Long enough for a loaded CI machine; a wait that succeeds returns at once
constexpr milliseconds kWindowWait{20000};

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    int Right() const { return x + w; }
    int Bottom() const { return y + h; }
};

// What the window manager's frame adds on each side of a window
struct Extents {
    int left = 0, right = 0, top = 0, bottom = 0;
};

// Polls fn every 50 ms until it answers true or the time is up
bool WaitUntil(const std::function<bool()>& fn, milliseconds limit);

class XSession {
public:
    XSession() = default;
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    // Xvfb with one screen of the size, then openbox; false (with the reason) when either
    // cannot start
    bool Start(int width, int height, QString& error);
    void Stop();
    QString Display() const { return m_display; }

    // A tool on the display: its exit code, and its output in out when given; -1 when it
    // could not run or took longer than 10 s
    int Tool(const QString& program, const QStringList& args, QString* out = nullptr) const;

    // Visible windows whose title is exactly title, oldest first
    QList<qulonglong> Windows(const QString& title) const;
    // The first visible window of that title within the limit, or 0
    qulonglong WaitWindow(const QString& title, milliseconds limit = kWindowWait) const;
    bool WaitGone(const QString& title, milliseconds limit = kWindowWait) const;
    // The window that has the focus, or 0
    qulonglong ActiveWindow() const;
    bool Viewable(qulonglong window) const;
    // The window's client area on the screen
    Rect Geometry(qulonglong window) const;
    Extents FrameExtents(qulonglong window) const;
    // The _NET_WM_STATE atoms of the window ("_NET_WM_STATE_FULLSCREEN", ...)
    QString State(qulonglong window) const;

    bool Activate(qulonglong window) const;
    bool Key(const QString& keys) const;     // "alt+F4", "Escape", "alt+f w"
    bool Type(const QString& text) const;
    bool Click(int x, int y) const;
    // The title-bar close button of a window that openbox frames (the right-most button)
    bool ClickCloseButton(qulonglong window) const;

    QImage Shot() const;

private:
    QProcessEnvironment Environment() const;

    QProcess m_xvfb;
    QProcess m_wm;
    QString m_display;
};

} // namespace desktop_test
