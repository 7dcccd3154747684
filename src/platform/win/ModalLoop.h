#pragma once
// The one nested event loop of every modal wait: message boxes, DoModal, file and print
// dialogs, popup menus. Timers, posted messages and queued calls keep running inside it, as
// they do in a modal loop under Windows, so the main frame's polling and the views' timers do
// not stop while an operator answers a question.
//
// With QUILLMARK_ANSWER=default in the environment, message boxes and the file and print
// dialogs do not wait at all: they process pending events once, log their text and take their
// default answer. Dialogs of the player itself are driven by tests through OnNextModal.
//
// Without a display (the offscreen platform) nobody can answer a modal wait. Unless
// QUILLMARK_ANSWER=default says how, or a test has queued its driver, such a wait does not
// start: the run ends, with the wait's text on the log and the exit status
// kExitNobodyToAnswer, instead of waiting for ever. In the player program (not a test) a
// dialog that QUILLMARK_ANSWER=default does not answer (the login, a popup screen) ends the
// run the same way.
#include "platform/base/CString.h"
#include "platform/base/Types.h"
#include "platform/win/WinDefs.h"

#include <QEventLoop>

#include <functional>

class CWnd;
class QDialog;
class QWidget;

namespace win {

// The exit status of a run that ended on a modal wait nobody could answer.
constexpr int kExitNobodyToAnswer = 3;

class ModalLoop {
public:
    // what: the wait as the log names it ("the dialog \"Login\"", "Quillmark: Are you sure…")
    explicit ModalLoop(CString what = CString()) : m_strWhat(std::move(what)) {}
    ModalLoop(const ModalLoop&) = delete;
    ModalLoop& operator=(const ModalLoop&) = delete;

    // Runs events until End; returns End's code at once when End came first. The window, when
    // given, is the one the loop is modal for (handed to the OnNextModal callbacks). When
    // nobody can answer (see above), the run ends and Run returns nCodeUnanswered at once.
    int Run(CWnd* pModalFor = nullptr, int nCodeUnanswered = IDCANCEL);
    // The loop of a control that tracks a held mouse button (a scroll bar's arrow or thumb):
    // the release ends it, so it starts even where nobody could answer a question. Tests
    // drive it through OnNextModal as any other wait.
    int RunWhileHeld(CWnd* pModalFor);
    void End(int nCode);
    bool IsRunning() const { return m_bRunning; }
    bool HasEnded() const { return m_bEnded; }
    int Code() const { return m_nCode; }

private:
    QEventLoop m_loop;
    CString m_strWhat;
    int m_nCode = 0;
    bool m_bEnded = false;
    bool m_bRunning = false;
    bool m_bHeld = false;
};

// The widget a modal window of pOwner sits over: the owner's, else the main frame's, if any
QWidget* ModalOwner(CWnd* pOwner);
// Shows a Qt dialog application-modal and waits for it in a ModalLoop modal for pModalFor;
// IDOK when the dialog was accepted, IDCANCEL otherwise. The dialog is hidden again on return.
// A dialog that only shows something (bDefaultCloses) does not wait under
// QUILLMARK_ANSWER=default: it is shown, pending events are processed once, its title is
// logged and it closes with IDCANCEL.
int RunDialog(QDialog& dlg, CWnd* pModalFor, bool bDefaultCloses = false);

// The nesting depth of modal loops running now
int ModalDepth();

// True when QUILLMARK_ANSWER is "default" (read each time, so a test may change it)
bool AnswerDefault();
// False on the offscreen platform, where no window is seen and no key is pressed
bool HasDisplay();
// A wait of the text would find nobody to answer it: no display, no default answers, no test
// driver queued. Ends the run (once; the text goes to the log) and answers TRUE.
bool EndRunWhenNobodyAnswers(const CString& what);
// The run was ended that way; the program's exit status is then kExitNobodyToAnswer
bool RunEndedUnanswered();
// The program says that no test drives its dialogs (tests drive them through OnNextModal or
// their own timers, so a test program leaves this alone)
void SetNoTestDrivesDialogs();
// Processes the pending events once without waiting
void ProcessEventsOnce();

// A callback run once, inside the next modal loop that starts, after its window is shown
// (for tests that drive a dialog: type, click, end). Callbacks queue up in order; each loop
// takes one.
void OnNextModal(std::function<void(CWnd* pModalFor)> fn);
void ClearModalCallbacks();

} // namespace win
