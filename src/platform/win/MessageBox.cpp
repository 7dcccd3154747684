/*
 * Puts a question to the operator and returns the ID of the chosen button. AfxMessageBox and
 * MessageBox go through QmMessageBox, which tries in order: the recorder's answer, the default
 * answer, a call over to the user-interface thread, and last a Qt box waiting in a ModalLoop.
 * ButtonsOf settles which IDs a type has; the default answer and the box's buttons both come from
 * it.
 */
#include "platform/win/MessageBox.h"

#include "platform/codepage/CodePage.h"
#include "platform/win/CWinApp.h"
#include "platform/win/CWnd.h"
#include "platform/win/ModalLoop.h"

#include "platform/win/Res.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>

#include <algorithm>
#include <vector>

// Built on first use, so a recorder set during static initialisation finds it constructed.
static MessageBoxRecorder& Recorder()
{
    static MessageBoxRecorder r;
    return r;
}

void SetMessageBoxRecorder(MessageBoxRecorder recorder) { Recorder() = std::move(recorder); }

// The order counts, as MB_DEFBUTTONn picks by position. The list is never empty: an unknown type
// gives OK alone, so callers may take the first entry.
static std::vector<int> ButtonsOf(UINT nType)
{
    switch (nType & MB_TYPEMASK) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    default: return {IDOK};
    }
}

int DefaultMessageBoxAnswer(UINT nType)
{
    std::vector<int> b = ButtonsOf(nType);
    // MB_DEFBUTTON2 is 0x100, so with MB_YESNO the index is 1, IDNO; MB_DEFBUTTON3 gives 2, past
    // the end of that pair, and falls back to IDYES.
    size_t i = (nType & MB_DEFMASK) >> 8;
    return b[i < b.size() ? i : 0];
}

static const char* ButtonText(int id)
{
    switch (id) {
    case IDOK: return "OK";
    case IDCANCEL: return "Cancel";
    case IDABORT: return "&Abort";
    case IDRETRY: return "&Retry";
    case IDIGNORE: return "&Ignore";
    case IDYES: return "&Yes";
    case IDNO: return "&No";
    default: return "?";
    }
}

// The button's text without its mnemonic mark, for the log
static CString ButtonName(int id)
{
    CString name = ButtonText(id);
    name.Replace("&", "");
    return name;
}

int QmMessageBox(CWnd* pOwner, LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType)
{
    CString text = lpszText ? lpszText : "";
    CString caption = lpszCaption ? CString(lpszCaption)
                                  : (AfxGetApp() ? AfxGetApp()->m_strAppName : CString("Quillmark"));
    if (Recorder())
        if (int answer = Recorder()(text, caption, nType); answer > 0)
            return answer;
    if (win::AnswerDefault() || !qApp) {
        win::ProcessEventsOnce();
        const int answer = DefaultMessageBoxAnswer(nType);
        qInfo("message box \"%s\": %s [answered %s]", caption.GetString(), text.GetString(),
              ButtonName(answer).GetString());
        return answer;
    }
    if (QThread::currentThread() != qApp->thread()) {
        // Widgets live on the user-interface thread: a box asked for elsewhere is shown there
        // while the asking thread waits, as the box's own loop would keep it waiting
        int answer = IDCANCEL;
        HWND hOwner = pOwner ? pOwner->m_hWnd : nullptr;
        // Capturing by reference holds because this thread stays blocked until the call has
        // finished. The thread check above is needed: a blocking call to the thread's own queue
        // would deadlock.
        QMetaObject::invokeMethod(
            qApp, [&] { answer = QmMessageBox(CWnd::FromHandle(hOwner), text, caption, nType); },
            Qt::BlockingQueuedConnection);
        return answer;
    }
    // Owned by the window in front (a modal dialog, the active frame), so that the window
    // manager keeps the box above whatever asked
    QWidget* owner = win::ModalOwner(pOwner);
    QMessageBox box(owner);
    box.setWindowTitle(ToQString(caption));
    box.setText(ToQString(text));
    switch (nType & MB_ICONMASK) {
    case MB_ICONSTOP: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    if (nType & (MB_TOPMOST | MB_SYSTEMMODAL))
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    const std::vector<int> ids = ButtonsOf(nType);
    const int def = DefaultMessageBoxAnswer(nType);
    bool canEscape = false;
    for (int id : ids) {
        // With ActionRole throughout, Qt finds no reject or No role from which to choose an escape
        // button itself. A click reports the button, so the ID travels with it as a property.
        QPushButton* b = box.addButton(QString::fromLatin1(ButtonText(id)), QMessageBox::ActionRole);
        b->setProperty("qm_id", id);
        if (id == def)
            box.setDefaultButton(b);
        // MB_YESNO and MB_ABORTRETRYIGNORE match neither case, so Escape does not answer them.
        if (id == IDCANCEL || (ids.size() == 1 && id == IDOK)) {
            box.setEscapeButton(b);
            canEscape = true;
        }
    }
    if (!canEscape)
        box.setEscapeButton(static_cast<QAbstractButton*>(nullptr));
    box.setWindowModality(Qt::ApplicationModal);
    win::ModalLoop loop("message box \"" + caption + "\": " + text);
    QObject::connect(&box, &QMessageBox::buttonClicked, &box, [&](QAbstractButton* b) { loop.End(b->property("qm_id").toInt()); });
    // After a click the loop has ended and the clicked ID stands. Rejected without a click, a lone
    // OK gives IDOK, a box with Cancel IDCANCEL, the others their default.
    QObject::connect(&box, &QDialog::rejected, &box, [&] {
        if (!loop.HasEnded())
            loop.End(canEscape ? (ids.size() == 1 ? IDOK : IDCANCEL) : def);
    });
    LinkToOwner(&box);
    box.show();
    // Unanswered, a box takes the answer that does least: Cancel, No, else OK
    const int unanswered = std::find(ids.begin(), ids.end(), IDCANCEL) != ids.end() ? IDCANCEL
                           : std::find(ids.begin(), ids.end(), IDNO) != ids.end() ? IDNO
                                                                                   : ids.front();
    // The second argument comes back when nobody can answer and the run is ended; for
    // MB_ABORTRETRYIGNORE it is IDABORT, the first button. OnNextModal callbacks get a null window
    // here.
    int r = loop.Run(nullptr, unanswered);
    box.hide();
    return r;
}

// A null owner lets ModalOwner pick the window in front.
int AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT nIDHelp)
{
    return QmMessageBox(nullptr, lpszText, nullptr, nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp)
{
    return QmMessageBox(nullptr, res::String(nIDPrompt), nullptr, nType);
}

int MessageBox(HWND hWnd, LPCTSTR lpText, LPCTSTR lpCaption, UINT uType)
{
    return QmMessageBox(CWnd::FromHandle(hWnd), lpText, lpCaption, uType);
}

static MessageBeepRecorder& BeepRecorder()
{
    static MessageBeepRecorder r;
    return r;
}

void SetMessageBeepRecorder(MessageBeepRecorder recorder) { BeepRecorder() = std::move(recorder); }

BOOL MessageBeep(UINT uType)
{
    // A recorder replaces the bell; with neither recorder nor application the call is silent and
    // still answers TRUE.
    if (BeepRecorder())
        BeepRecorder()(uType);
    else if (qApp)
        QApplication::beep();
    return TRUE;
}
