#pragma once
// Cursors: the standard shapes by id, the cursor of the moment (SetCursor), and the wait
// cursor, which counts levels as the framework's does: it shows while more begins than ends
// have happened, and an end without a begin is ignored.
#include "platform/win/WinDefs.h"

HCURSOR LoadCursor(HINSTANCE hInstance, LPCTSTR lpCursorName);
// Sets the application's cursor (null hides nothing and restores the arrow); returns the last
HCURSOR SetCursor(HCURSOR hCursor);
HCURSOR GetCursor();
// The Qt::CursorShape of a cursor handle (tests, the view's cursor handling)
int QmCursorShape(HCURSOR hCursor);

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
