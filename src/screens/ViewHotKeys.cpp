// The project's function keys: F1 to F12, alone or with Alt, Ctrl and Shift, each bound to an
// assignment list and an action of the click switch.
//
// The platform layer reports a key pressed with Alt held as WM_SYSKEYDOWN, as Windows does, and
// only WM_KEYDOWN is looked at here: a hot key that asks for Alt never fires from the keyboard.
// F10 alone arrives as WM_KEYDOWN here (there is no menu-bar key convention to keep on this
// desktop), so a hot key on F10 fires like any other.
#include "screens/QuillmarkView.h"

#include "app/Quillmark.h"

BOOL CQuillmarkView::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg && pMsg->message == WM_KEYDOWN && RunHotKey(UINT(pMsg->wParam & 0xFF)))
        return TRUE;
    return CView::PreTranslateMessage(pMsg);
}

BOOL CQuillmarkView::RunHotKey(UINT nVirtKey)
{
    // The modifiers held at this moment, not those of the message
    const BOOL alt = (GetKeyState(VK_MENU) & 0x8000) != 0;
    const BOOL ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    const BOOL shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    const int index = CQuillmarkApp::FunctionKeyIndex(char(nVirtKey));
    if (index < 0)
        return FALSE;
    CQuillmarkApp* app = GetQuillmarkApp();
    CWorkSpaceObj* ws = app ? app->m_pWorkSpace : nullptr;
    if (!ws)
        return FALSE;
    for (CKeyObj* key : ws->m_Keys) {
        if (!key || key->KeyPressed != index || (key->AltKey != 0) != alt || (key->CtrlKey != 0) != ctrl ||
            (key->ShiftKey != 0) != shift)
            continue;
        // Copies: the assignment list or the action may change the project's keys
        const CString expression = key->KeyExpression;
        const CString script = key->KeyScript;
        const int action = key->KeyEventType - 1;
        app->RunAssignmentScript(expression);
        if (script.IsEmpty())
            return FALSE;
        GetCanvas().DoEventAtAllGeometryUp(nullptr, action, script);
        return TRUE;
    }
    return FALSE;
}
