#pragma once
// Cursors: the standard shapes by id, the cursor of the moment (SetCursor), and the wait
// cursor, which counts levels as the framework's does: it shows while more begins than ends
// have happened, and an end without a begin is ignored.
#include "platform/win/WinDefs.h"

#include <QCursor>

// A standard cursor by its IDC_ id, or a cursor resource of the player by its id (res::Cursor);
// null when neither exists. Resource cursors are loaded once and live for the run.
HCURSOR LoadCursor(HINSTANCE hInstance, LPCTSTR lpCursorName);
// Sets the application's cursor (null hides nothing and restores the arrow); returns the last
HCURSOR SetCursor(HCURSOR hCursor);
HCURSOR GetCursor();
// The Qt::CursorShape of a cursor handle (tests, the view's cursor handling); Qt::BitmapCursor
// for a resource cursor
int QmCursorShape(HCURSOR hCursor);
// The cursor of a handle, for a widget's own cursor (the arrow for null)
QCursor QmCursorOf(HCURSOR hCursor);

void AfxBeginWaitCursor();
void AfxEndWaitCursor();
void AfxRestoreWaitCursor();
int AfxWaitCursorLevel();

class CWaitCursor {
public:
    CWaitCursor() { AfxBeginWaitCursor(); }
    ~CWaitCursor() { AfxEndWaitCursor(); }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
    void Restore() { AfxRestoreWaitCursor(); }
};
