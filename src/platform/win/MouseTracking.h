#pragma once
// Mouse services a control asks for while it tracks the pointer itself: a WM_MOUSELEAVE once
// the pointer leaves the window (TrackMouseEvent with TME_LEAVE; asked again after each
// leave, as under Windows), and the desktop's double-click time, from which controls derive
// their auto-repeat delays.
#include "platform/base/Types.h"
#include "platform/win/WinDefs.h"

constexpr UINT WM_MOUSELEAVE = 0x02A3;
constexpr DWORD TME_HOVER = 0x1, TME_LEAVE = 0x2, TME_CANCEL = 0x80000000;

struct TRACKMOUSEEVENT {
    DWORD cbSize = sizeof(TRACKMOUSEEVENT);
    DWORD dwFlags = 0;
    HWND hwndTrack = nullptr;
    DWORD dwHoverTime = 0;
};

// TME_LEAVE (or TME_LEAVE | TME_CANCEL) on a live window; FALSE for anything else.
BOOL TrackMouseEvent(TRACKMOUSEEVENT* pTrack);
// Milliseconds; the desktop's setting (Qt's style hint), 500 without an application.
UINT GetDoubleClickTime();

// The bridge's side: the pointer left the window's widget. Sends WM_MOUSELEAVE once when the
// window asked for it.
void QmNotifyMouseLeft(HWND hWnd);
