/*
 * Keeps the set of windows waiting for a leave notice: TrackMouseEvent adds or cancels a request,
 * and QmNotifyMouseLeft uses it up.
 */
#include "platform/win/MouseTracking.h"

#include "platform/win/CWnd.h"

#include <QGuiApplication>
#include <QStyleHints>

#include <set>

namespace {
std::set<HWND>& LeaveWanted()
{
    static std::set<HWND> s;
    return s;
}
} // namespace

BOOL TrackMouseEvent(TRACKMOUSEEVENT* pTrack)
{
    if (!pTrack || !IsWindow(pTrack->hwndTrack) || !(pTrack->dwFlags & TME_LEAVE))
        return FALSE;
    if (pTrack->dwFlags & TME_CANCEL)
        LeaveWanted().erase(pTrack->hwndTrack);
    else
        LeaveWanted().insert(pTrack->hwndTrack);
    return TRUE;
}

UINT GetDoubleClickTime()
{
    if (!qApp)
        return 500;
    const int ms = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    return ms > 0 ? UINT(ms) : 500;
}

void QmNotifyMouseLeft(HWND hWnd)
{
    // Erased before sending, so a request made again by the WM_MOUSELEAVE handler survives. A
    // destroyed window's entry is dropped too.
    if (!LeaveWanted().erase(hWnd) || !IsWindow(hWnd))
        return;
    SendMessage(hWnd, WM_MOUSELEAVE, 0, 0);
}
