#pragma once
// The command table of a window, document or the application object. A class maps its
// handlers at construction (MapCommand for a menu command, MapNotify for a control's
// notification, MapUpdateCommandUI for the item state of a menu), and OnCmdMsg finds them; a
// frame routes a command through its view, the view's document and itself to the application
// object.
#include "platform/archive/CObject.h"
#include "platform/win/WinDefs.h"

#include <functional>
#include <vector>

class CCmdUI;

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget() = default;

    // TRUE when a handler exists; it runs unless pHandlerInfo is given (a probe).
    // nCode: CN_COMMAND, CN_UPDATE_COMMAND_UI (pExtra is the CCmdUI) or a notification code.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo);

    void MapCommand(UINT nID, std::function<void()> fn);
    void MapCommandRange(UINT nFirst, UINT nLast, std::function<void(UINT)> fn);
    void MapNotify(UINT nCode, UINT nID, std::function<void()> fn);
    void MapUpdateCommandUI(UINT nID, std::function<void(CCmdUI*)> fn);

private:
    struct CommandEntry {
        UINT first, last;
        int code;
        std::function<void(UINT)> fn;
        std::function<void(CCmdUI*)> update;
    };
    std::vector<CommandEntry> m_commands;
};

// The update record of one menu item (or other user-interface element) for a command
class CMenu;
class CWnd;
class CCmdUI {
public:
    UINT m_nID = 0;
    UINT m_nIndex = 0;
    UINT m_nIndexMax = 0;
    CMenu* m_pMenu = nullptr;
    CMenu* m_pSubMenu = nullptr;
    CWnd* m_pOther = nullptr;
    BOOL m_bEnableChanged = FALSE;
    BOOL m_bContinueRouting = FALSE;

    virtual ~CCmdUI() = default;
    virtual void Enable(BOOL bOn = TRUE);
    virtual void SetCheck(int nCheck = 1);
    virtual void SetText(LPCTSTR lpszText);
    void ContinueRouting() { m_bContinueRouting = TRUE; }
    // Runs the target's update handler for this item; TRUE when one handled it. Without one,
    // and with bDisableIfNoHndler, the item is enabled exactly when a command handler exists.
    BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);
};
