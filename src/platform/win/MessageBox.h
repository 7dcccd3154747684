#pragma once
// Message boxes with the Win32 flags and results. The buttons are those of the MB_ type, the
// icon that of the MB_ICON bits, the default button that of MB_DEFBUTTONn; the caption is the
// application's name unless one is given. The box waits in the one modal loop (timers keep
// running). With QUILLMARK_ANSWER=default it does not wait: after one pass over pending
// events it prints "<caption>: <text>" on standard error and answers its default button.
#include "platform/base/CString.h"
#include "platform/win/WinDefs.h"

#include <functional>

class CWnd;

int QmMessageBox(CWnd* pOwner, LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType);
int AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
// The text of string resource nIDPrompt
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = (UINT)-1);
int MessageBox(HWND hWnd, LPCTSTR lpText, LPCTSTR lpCaption, UINT uType);

// The result a box of the type gives when its default button is taken
int DefaultMessageBoxAnswer(UINT nType);

// Every message box shown is also reported here (tests record questions and answers); the
// recorder may return an answer (> 0) to take instead of showing the box.
using MessageBoxRecorder = std::function<int(const CString& text, const CString& caption, UINT nType)>;
void SetMessageBoxRecorder(MessageBoxRecorder recorder); // empty function removes it

// The system's warning sounds (MB_OK, MB_ICONEXCLAMATION, ...). Every beep is also reported to
// the recorder (tests count them); without one the desktop's bell sounds.
BOOL MessageBeep(UINT uType);
using MessageBeepRecorder = std::function<void(UINT uType)>;
void SetMessageBeepRecorder(MessageBeepRecorder recorder); // empty function removes it
