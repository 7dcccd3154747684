/*
 * Keeps a list of command handlers per object and lets user-interface items ask it for their
 * state. The Map functions append entries, OnCmdMsg searches them by id and code, and
 * CCmdUI::DoUpdate calls OnCmdMsg to run an update handler or merely to look for a command
 * handler. The handler answers through the CCmdUI, which passes the state on to a menu item or
 * another window.
 */
#include "platform/win/CCmdTarget.h"

#include "platform/win/CMenu.h"
#include "platform/win/CWnd.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo)
{
    // Entries are tried in the order they were mapped and the first match ends the search: with
    // the range 100 to 110 mapped before 105, command 105 goes to the range.
    for (const CommandEntry& e : m_commands) {
        if (nID < e.first || nID > e.last)
            continue;
        if (nCode == CN_UPDATE_COMMAND_UI && e.code == CN_UPDATE_COMMAND_UI && e.update) {
            if (auto* ui = static_cast<CCmdUI*>(pExtra); ui && !pHandlerInfo)
                e.update(ui);
            return TRUE;
        }
        if (nCode != CN_UPDATE_COMMAND_UI && e.code == nCode && e.fn) {
            if (!pHandlerInfo)
                e.fn(nID);
            return TRUE;
        }
    }
    return FALSE;
}

void CCmdTarget::MapCommand(UINT nID, std::function<void()> fn)
{
    m_commands.push_back({nID, nID, CN_COMMAND, [fn](UINT) { fn(); }, nullptr});
}
void CCmdTarget::MapCommandRange(UINT nFirst, UINT nLast, std::function<void(UINT)> fn)
{
    m_commands.push_back({nFirst, nLast, CN_COMMAND, std::move(fn), nullptr});
}
void CCmdTarget::MapNotify(UINT nCode, UINT nID, std::function<void()> fn)
{
    m_commands.push_back({nID, nID, int(nCode), [fn](UINT) { fn(); }, nullptr});
}
void CCmdTarget::MapUpdateCommandUI(UINT nID, std::function<void(CCmdUI*)> fn)
{
    m_commands.push_back({nID, nID, CN_UPDATE_COMMAND_UI, nullptr, std::move(fn)});
}

// --- command user interface ----------------------------------------------------------------

void CCmdUI::Enable(BOOL bOn)
{
    if (m_pMenu)
        m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : MF_GRAYED));
    else if (m_pOther)
        m_pOther->EnableWindow(bOn);
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int nCheck)
{
    if (m_pMenu)
        m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (nCheck ? MF_CHECKED : MF_UNCHECKED));
}

void CCmdUI::SetText(LPCTSTR lpszText)
{
    if (m_pMenu)
        m_pMenu->ModifyMenu(m_nIndex, MF_BYPOSITION | MF_STRING, m_nID, lpszText);
    else if (m_pOther)
        m_pOther->SetWindowText(lpszText);
}

BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    m_bEnableChanged = FALSE;
    m_bContinueRouting = FALSE;
    BOOL handled = pTarget && pTarget->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr);
    // A handler that called ContinueRouting counts as none, so the default below may still apply.
    if (handled && m_bContinueRouting)
        handled = FALSE;
    // The non-null last argument makes this a probe: the command handler is looked up but not run.
    // If the update handler already called Enable, its choice stands.
    if (!handled && bDisableIfNoHndler && !m_bEnableChanged)
        Enable(pTarget && pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, this));
    return handled;
}
