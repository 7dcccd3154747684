#pragma once
// The desktop shell's application bars, kept by the player itself: Linux desktops have no
// shell that docks a program's bar and hands out its work area, so the calls a bar makes
// (SHAppBarMessage with ABM_*) are answered here for the bars of this process. A bar is a
// frameless top-level window; it registers, may ask for the auto-hide place of one edge
// (one bar per edge), and reports its moves and activations. No work area is reserved: the
// proposed rectangle is given back as it came (ABM_QUERYPOS), and ABM_SETPOS is accepted
// without moving anything else.
#include "platform/win/WinDefs.h"

constexpr UINT ABM_NEW = 0x0, ABM_REMOVE = 0x1, ABM_QUERYPOS = 0x2, ABM_SETPOS = 0x3, ABM_GETSTATE = 0x4,
               ABM_GETTASKBARPOS = 0x5, ABM_ACTIVATE = 0x6, ABM_GETAUTOHIDEBAR = 0x7, ABM_SETAUTOHIDEBAR = 0x8,
               ABM_WINDOWPOSCHANGED = 0x9;
constexpr UINT ABE_LEFT = 0, ABE_TOP = 1, ABE_RIGHT = 2, ABE_BOTTOM = 3;

struct APPBARDATA {
    DWORD cbSize = sizeof(APPBARDATA);
    HWND hWnd = nullptr;
    UINT uCallbackMessage = 0;
    UINT uEdge = 0;
    RECT rc{};
    LPARAM lParam = 0;
};
using PAPPBARDATA = APPBARDATA*;

// ABM_NEW: TRUE when registered (FALSE when the window is registered already);
// ABM_REMOVE: TRUE; ABM_GETAUTOHIDEBAR: the edge's auto-hide bar or 0; ABM_SETAUTOHIDEBAR:
// lParam TRUE takes the edge when free (FALSE when another bar has it), FALSE gives it up;
// the others TRUE.
UINT_PTR SHAppBarMessage(DWORD dwMessage, PAPPBARDATA pData);
// Whether the window is a registered bar (tests and the bar's own checks)
BOOL IsAppBarRegistered(HWND hWnd);
