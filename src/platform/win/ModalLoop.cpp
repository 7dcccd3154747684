#include "platform/win/ModalLoop.h"

#include "platform/base/RunLimit.h"
#include "platform/win/CWinApp.h"
#include "platform/win/CWnd.h"
#include "platform/codepage/CodePage.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <cstring>
#include <deque>

namespace win {

namespace {
int g_depth = 0;

// A wait that starts inside a widget's paint event (a page's open script runs from the view's
// first paint) leaves that widget in its paint for as long as the wait lasts. Qt answers every
// update of a widget in its paint with an "update later" event for it, which the widget turns
// into one more such event: the wait would spin a core. While a wait runs, those events are
// dropped and the widget is updated once, whole, after it.
class DeferredUpdates : public QObject {
public:
    DeferredUpdates()
    {
        if (QCoreApplication::instance())
            QCoreApplication::instance()->installEventFilter(this);
    }
    ~DeferredUpdates() override
    {
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeEventFilter(this);
        for (const QPointer<QWidget>& w : m_widgets)
            if (w)
                w->update();
    }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::UpdateLater || !o->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(o);
        if (!w->testAttribute(Qt::WA_WState_InPaintEvent))
            return false;
        if (!m_widgets.contains(w))
            m_widgets.push_back(w);
        return true;
    }

private:
    QList<QPointer<QWidget>> m_widgets;
};
std::deque<std::function<void(CWnd*)>>& Callbacks()
{
    static std::deque<std::function<void(CWnd*)>> q;
    return q;
}
} // namespace

int ModalLoop::RunWhileHeld(CWnd* pModalFor)
{
    m_bHeld = true;
    return Run(pModalFor);
}

int ModalLoop::Run(CWnd* pModalFor, int nCodeUnanswered)
{
    if (m_bEnded)
        return m_nCode;
    if (Callbacks().empty() && !m_bHeld) {
        CString what = m_strWhat;
        if (what.IsEmpty() && pModalFor) {
            CString title;
            pModalFor->GetWindowText(title);
            what = "the window \"" + title + "\"";
        }
        if (EndRunWhenNobodyAnswers(what.IsEmpty() ? CString("a modal window") : what)) {
            m_nCode = nCodeUnanswered;
            m_bEnded = true;
            return m_nCode;
        }
    }
    m_bRunning = true;
    ++g_depth;
    // A script that opened this wait does not spend its time limit while the operator answers
    const OperatorWait waiting;
    const DeferredUpdates deferred;
    if (!Callbacks().empty()) {
        auto fn = std::move(Callbacks().front());
        Callbacks().pop_front();
        // Queued, so that it runs inside the loop, once the window is up
        QTimer::singleShot(0, m_loop.thread() ? static_cast<QObject*>(&m_loop) : nullptr,
                           [fn = std::move(fn), pModalFor] { fn(pModalFor); });
    }
    if (!m_bEnded)
        m_loop.exec(QEventLoop::AllEvents);
    --g_depth;
    m_bRunning = false;
    return m_nCode;
}

void ModalLoop::End(int nCode)
{
    m_nCode = nCode;
    m_bEnded = true;
    if (m_bRunning)
        m_loop.exit(nCode);
}

QWidget* ModalOwner(CWnd* pOwner)
{
    if (pOwner && pOwner->GetWidget())
        return pOwner->GetWidget()->window();
    // The window in front: a modal dialog that waits now, else the active window of ours
    if (qApp) {
        if (QWidget* modal = QApplication::activeModalWidget())
            return modal;
        if (QWidget* active = QApplication::activeWindow(); active && CWnd::FromWidget(active, false))
            return active;
    }
    CWnd* main = AfxGetMainWnd();
    return main ? main->GetWidget() : nullptr;
}

int RunDialog(QDialog& dlg, CWnd* pModalFor, bool bDefaultCloses)
{
    dlg.setWindowModality(Qt::ApplicationModal);
    if (bDefaultCloses && AnswerDefault() && Callbacks().empty()) {
        LinkToOwner(&dlg);
        dlg.show();
        ProcessEventsOnce();
        qInfo("the dialog \"%s\": closed at once (default answers)", dlg.windowTitle().toLocal8Bit().constData());
        dlg.hide();
        return IDCANCEL;
    }
    ModalLoop loop("the dialog \"" + FromQString(dlg.windowTitle()) + "\"");
    QObject::connect(&dlg, &QDialog::finished, &dlg, [&loop](int r) { loop.End(r == QDialog::Accepted ? IDOK : IDCANCEL); });
    LinkToOwner(&dlg);
    dlg.show();
    const int r = loop.Run(pModalFor);
    dlg.hide();
    return r;
}

int ModalDepth() { return g_depth; }

bool AnswerDefault()
{
    const char* v = std::getenv("QUILLMARK_ANSWER");
    return v && std::strcmp(v, "default") == 0;
}

bool HasDisplay()
{
    if (!QCoreApplication::instance())
        return false;
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

namespace {
bool g_bEndedUnanswered = false;
bool g_bNoTestDrivesDialogs = false;
}

void SetNoTestDrivesDialogs() { g_bNoTestDrivesDialogs = true; }

bool EndRunWhenNobodyAnswers(const CString& what)
{
    // A box or file dialog under QUILLMARK_ANSWER=default never gets here: it takes its
    // default first. What does is a dialog of the player's own.
    if (HasDisplay() || !Callbacks().empty() || (AnswerDefault() && !g_bNoTestDrivesDialogs))
        return false;
    if (!g_bEndedUnanswered) {
        g_bEndedUnanswered = true;
        if (AnswerDefault())
            qCritical("%s waits for an answer, and without a display nobody can give it: the run ends",
                      what.GetString());
        else
            qCritical("%s waits for an answer, and without a display nobody can give it: the run ends "
                      "(QUILLMARK_ANSWER=default takes the default answers of message boxes instead)",
                      what.GetString());
        // Every loop running now returns, the main loop with them; one that starts later finds
        // the run ended here
        if (QCoreApplication::instance())
            QCoreApplication::exit(kExitNobodyToAnswer);
    } else {
        qWarning("not asked, the run is ending: %s", what.GetString());
    }
    return true;
}

bool RunEndedUnanswered() { return g_bEndedUnanswered; }

void ProcessEventsOnce()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void OnNextModal(std::function<void(CWnd*)> fn) { Callbacks().push_back(std::move(fn)); }
void ClearModalCallbacks() { Callbacks().clear(); }

} // namespace win
