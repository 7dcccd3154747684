#pragma once
// The one nested event loop of every modal wait: message boxes, DoModal, file and print
// dialogs, popup menus. Timers, posted messages and queued calls keep running inside it, as
// they do in a modal loop under Windows, so the main frame's polling and the views' timers do
// not stop while an operator answers a question.
//
// With QUILLMARK_ANSWER=default in the environment, message boxes and the file and print
// dialogs do not wait at all: they process pending events once, print their text on standard
// error and take their default answer. Dialogs of the player itself are driven by tests
// through OnNextModal.
#include "platform/base/Types.h"

#include <QEventLoop>

#include <functional>

class CWnd;
class QDialog;
class QWidget;

namespace win {

class ModalLoop {
public:
    ModalLoop() = default;
    ModalLoop(const ModalLoop&) = delete;
    ModalLoop& operator=(const ModalLoop&) = delete;

    // Runs events until End; returns End's code at once when End came first. The window, when
    // given, is the one the loop is modal for (handed to the OnNextModal callbacks).
    int Run(CWnd* pModalFor = nullptr);
    void End(int nCode);
    bool IsRunning() const { return m_bRunning; }
    bool HasEnded() const { return m_bEnded; }
    int Code() const { return m_nCode; }

private:
    QEventLoop m_loop;
    int m_nCode = 0;
    bool m_bEnded = false;
    bool m_bRunning = false;
};

// The widget a modal window of pOwner sits over: the owner's, else the main frame's, if any
QWidget* ModalOwner(CWnd* pOwner);
// Shows a Qt dialog application-modal and waits for it in a ModalLoop modal for pModalFor;
// IDOK when the dialog was accepted, IDCANCEL otherwise. The dialog is hidden again on return.
int RunDialog(QDialog& dlg, CWnd* pModalFor);

// The nesting depth of modal loops running now
int ModalDepth();

// True when QUILLMARK_ANSWER is "default" (read each time, so a test may change it)
bool AnswerDefault();
// Processes the pending events once without waiting
void ProcessEventsOnce();

// A callback run once, inside the next modal loop that starts, after its window is shown
// (for tests that drive a dialog: type, click, end). Callbacks queue up in order; each loop
// takes one.
void OnNextModal(std::function<void(CWnd* pModalFor)> fn);
void ClearModalCallbacks();

} // namespace win
