#include "platform/win/ModalLoop.h"

#include "platform/win/CWinApp.h"
#include "platform/win/CWnd.h"

#include <QCoreApplication>
#include <QDialog>
#include <QTimer>

#include <cstdlib>
#include <cstring>
#include <deque>

namespace win {

namespace {
int g_depth = 0;
std::deque<std::function<void(CWnd*)>>& Callbacks()
{
    static std::deque<std::function<void(CWnd*)>> q;
    return q;
}
} // namespace

int ModalLoop::Run(CWnd* pModalFor)
{
    if (m_bEnded)
        return m_nCode;
    m_bRunning = true;
    ++g_depth;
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
    if (!pOwner)
        pOwner = AfxGetMainWnd();
    return pOwner ? pOwner->GetWidget() : nullptr;
}

int RunDialog(QDialog& dlg, CWnd* pModalFor)
{
    dlg.setWindowModality(Qt::ApplicationModal);
    ModalLoop loop;
    QObject::connect(&dlg, &QDialog::finished, &dlg, [&loop](int r) { loop.End(r == QDialog::Accepted ? IDOK : IDCANCEL); });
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

void ProcessEventsOnce()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void OnNextModal(std::function<void(CWnd*)> fn) { Callbacks().push_back(std::move(fn)); }
void ClearModalCallbacks() { Callbacks().clear(); }

} // namespace win
