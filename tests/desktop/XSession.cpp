/*
 * Runs a private X display with a window manager and drives it through command-line tools, each
 * started as a child process with DISPLAY pointing at that display. Start must succeed before
 * anything else, because it fills in m_display, which Environment hands to each tool. Queries run
 * a tool through Tool and pick their answer out of its printed text, so a window that has gone
 * mostly reads as 0, false or an empty list. The waiting calls repeat such queries through
 * WaitUntil.
 */
#include "XSession.h"

#include <QRegularExpression>

#include <thread>

namespace desktop_test {

// The condition is tried before the clock is looked at, so it runs at least once even with a limit
// of 0. The limit does not interrupt fn: a slow call can overrun it, and its true answer still
// counts.
bool WaitUntil(const std::function<bool()>& fn, milliseconds limit)
{
    const auto end = Clock::now() + limit;
    for (;;) {
        if (fn())
            return true;
        if (Clock::now() >= end)
            return false;
        std::this_thread::sleep_for(milliseconds(50));
    }
}

namespace {

// Stops a process of ours by its own id: politely first
void StopProcess(QProcess& p)
{
    if (p.state() == QProcess::NotRunning)
        return;
    // Allows 5 s for a clean exit and another 5 s after the kill, so stopping one process can take
    // about 10 s. Waiting also lets QProcess collect the ended child.
    p.terminate();
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished(5000);
    }
}

// xdotool takes POSIX regular expressions for titles
QString ExactTitle(const QString& title)
{
    // Without the anchors the search would also find titles that merely contain the text. For
    // example, "Plant (1)" becomes "^Plant \(1\)$".
    QString escaped;
    for (QChar c : title) {
        if (QStringLiteral(".[]()*+?{}|^$\\").contains(c))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return QLatin1Char('^') + escaped + QLatin1Char('$');
}

QList<qulonglong> Ids(const QString& out)
{
    QList<qulonglong> ids;
    for (const QString& line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qulonglong id = line.trimmed().toULongLong(&ok);
        // Lines that are not plain decimal numbers are dropped, so messages mixed into the output
        // do not turn into window ids.
        if (ok)
            ids << id;
    }
    return ids;
}

} // namespace

XSession::~XSession() { Stop(); }

// A copy of the test's own environment with only DISPLAY replaced, so PATH and the rest still
// reach the tools while the operator's real display is left alone.
QProcessEnvironment XSession::Environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    return env;
}

bool XSession::Start(int width, int height, QString& error)
{
    // Xvfb picks a display nobody uses and writes its number once it accepts clients
    m_xvfb.setProcessChannelMode(QProcess::SeparateChannels);
    // The display number comes on standard output, which is why the error channel is kept
    // separate. With -noreset the server does not reset itself when its last client leaves, which
    // matters as the tools connect and leave one after another.
    m_xvfb.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                          QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(width).arg(height),
                                          QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-noreset")});
    if (!m_xvfb.waitForStarted(5000)) {
        error = QStringLiteral("Xvfb does not start: ") + m_xvfb.errorString();
        return false;
    }
    QByteArray number;
    WaitUntil(
        [&] {
            m_xvfb.waitForReadyRead(100);
            // The number may arrive in pieces, so it is collected until the line end; "99" without
            // it could be the start of a longer number. A server that has exited ends the wait
            // early.
            number += m_xvfb.readAllStandardOutput();
            return number.contains('\n') || m_xvfb.state() == QProcess::NotRunning;
        },
        milliseconds(15000));
    if (!number.contains('\n')) {
        error = QStringLiteral("Xvfb named no display: ") + QString::fromLocal8Bit(m_xvfb.readAllStandardError());
        Stop();
        return false;
    }
    // The line "99\n" gives the display ":99". It must be set before Environment is called for the
    // window manager below.
    m_display = QLatin1Char(':') + QString::fromLatin1(number.trimmed());

    m_wm.setProcessEnvironment(Environment());
    m_wm.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_wm.setStandardOutputFile(QProcess::nullDevice());
    m_wm.start(QStringLiteral("openbox"), {});
    if (!m_wm.waitForStarted(5000)) {
        error = QStringLiteral("openbox does not start: ") + m_wm.errorString();
        Stop();
        return false;
    }
    // The window manager is there once it has put up its check window
    QString out;
    // The exit code alone does not tell that the property is set, so the output must name a window
    // id too.
    if (!WaitUntil([&] { return Tool(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")}, &out) == 0 && out.contains(QLatin1String("window id")); },
                   milliseconds(15000))) {
        error = QStringLiteral("openbox did not take the display");
        Stop();
        return false;
    }
    return true;
}

void XSession::Stop()
{
    // The window manager goes first, while its display still exists. Processes that are not
    // running are skipped, so the destructor may follow an earlier Stop.
    StopProcess(m_wm);
    StopProcess(m_xvfb);
}

// When the tool cannot start or runs out of time, out keeps its former content. A tool that
// crashes also gives -1, but what it printed is still stored.
int XSession::Tool(const QString& program, const QStringList& args, QString* out) const
{
    QProcess p;
    p.setProcessEnvironment(Environment());
    p.start(program, args);
    if (!p.waitForStarted(5000))
        return -1;
    if (!p.waitForFinished(10000)) {
        p.kill();
        p.waitForFinished(2000);
        return -1;
    }
    if (out)
        *out = QString::fromLocal8Bit(p.readAllStandardOutput());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

QList<qulonglong> XSession::Windows(const QString& title) const
{
    QString out;
    // The exit code is not used: without printed ids the list is simply empty.
    Tool(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), ExactTitle(title)}, &out);
    return Ids(out);
}

qulonglong XSession::WaitWindow(const QString& title, milliseconds limit) const
{
    qulonglong found = 0;
    WaitUntil(
        [&] {
            const QList<qulonglong> ids = Windows(title);
            // Taken anew on each poll, so a window that appears and goes again between polls
            // leaves no old id behind.
            found = ids.isEmpty() ? 0 : ids.front();
            return found != 0;
        },
        limit);
    return found;
}

bool XSession::WaitGone(const QString& title, milliseconds limit) const
{
    return WaitUntil([&] { return Windows(title).isEmpty(); }, limit);
}

qulonglong XSession::ActiveWindow() const
{
    QString out;
    Tool(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")}, &out);
    // Empty or unreadable output converts to 0, which serves as "no window".
    return out.trimmed().toULongLong();
}

bool XSession::Viewable(qulonglong window) const
{
    QString out;
    Tool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window)}, &out);
    return out.contains(QLatin1String("Map State: IsViewable"));
}

Rect XSession::Geometry(qulonglong window) const
{
    // xwininfo's absolute corner: xdotool's geometry of a framed window counts the frame twice
    QString out;
    Tool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window)}, &out);
    // A missing field gives 0, so a vanished window yields an empty Rect. The match keeps to upper
    // and lower case, so "Width" does not hit the "Border width" line, and the minus sign is
    // allowed for windows beyond the left or top edge.
    auto field = [&out](const char* name) {
        const QRegularExpressionMatch m =
            QRegularExpression(QString::fromLatin1(name) + QStringLiteral(":\\s*(-?\\d+)")).match(out);
        return m.hasMatch() ? m.captured(1).toInt() : 0;
    };
    return Rect{field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"), field("Height")};
}

Extents XSession::FrameExtents(qulonglong window) const
{
    QString out;
    Tool(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window), QStringLiteral("_NET_FRAME_EXTENTS")}, &out);
    // The property lists left, right, top, bottom, the order of the members of Extents: "= 1, 1,
    // 20, 5" means a title bar side of 20. A window without the property gets four zeros.
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("=\\s*(\\d+),\\s*(\\d+),\\s*(\\d+),\\s*(\\d+)")).match(out);
    if (!m.hasMatch())
        return {};
    return Extents{m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt()};
}

QString XSession::State(qulonglong window) const
{
    // The whole xprop line is returned, property name included, so callers should search for a
    // full atom name.
    QString out;
    Tool(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window), QStringLiteral("_NET_WM_STATE")}, &out);
    return out;
}

bool XSession::Activate(qulonglong window) const
{
    // With --sync the tool returns only once the window is active; if that does not happen, Tool's
    // time limit turns it into false.
    return Tool(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(window)}) == 0;
}

bool XSession::Key(const QString& keys) const
{
    QStringList args{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("60")};
    // Each blank-separated part is its own argument, pressed in turn: "alt+f w" opens with alt+f
    // and then presses w.
    args << keys.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return Tool(QStringLiteral("xdotool"), args) == 0;
}

bool XSession::Type(const QString& text) const
{
    // The text is passed as one argument without a shell, so blanks and quotes in it are typed as
    // they are.
    return Tool(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text}) == 0;
}

bool XSession::Click(int x, int y) const
{
    // Not --sync: that waits for a move, and the pointer may be there already
    return Tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(x), QString::number(y),
                                            QStringLiteral("sleep"), QStringLiteral("0.1"), QStringLiteral("click"),
                                            QStringLiteral("1")}) == 0;
}

bool XSession::ClickCloseButton(qulonglong window) const
{
    const Rect g = Geometry(window);
    const Extents e = FrameExtents(window);
    // A window that is gone or has no title bar offers nothing to click.
    if (g.w <= 0 || e.top <= 0)
        return false;
    // openbox puts the close button last on the right of the title bar
    return Click(g.Right() + e.right - e.top / 2, g.y - e.top / 2);
}

QImage XSession::Shot() const
{
    QProcess p;
    p.setProcessEnvironment(Environment());
    p.start(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("png:-")});
    // A null image is returned on a timeout, and also when the output does not decode as PNG.
    if (!p.waitForFinished(15000))
        return {};
    return QImage::fromData(p.readAllStandardOutput(), "PNG");
}

} // namespace desktop_test
