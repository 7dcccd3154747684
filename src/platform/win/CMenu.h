#pragma once
// Menus as the framework edits them: items by position or by command, popups, check marks,
// grayed items. A CMenu holds its items itself; a window's menu bar and a popup menu are
// built from them when shown, after the owner frame's update handlers ran for every item (as
// WM_INITMENUPOPUP does), so handlers that insert or delete items (a window list) work.
//
// TrackPopupMenu waits in the one modal loop. With TPM_RETURNCMD it returns the chosen id (0
// for none); otherwise it sends WM_COMMAND with the id to the owner window after the menu has
// closed. With QUILLMARK_ANSWER=default nothing is chosen; a test may choose through
// SetPopupMenuChooser instead.
#include "platform/base/CString.h"
#include "platform/win/WinDefs.h"

#include <functional>
#include <memory>
#include <vector>

class CWnd;
class QMenu;
class QWidget;

class CMenu {
public:
    CMenu();
    ~CMenu();
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    HMENU m_hMenu = nullptr; // this, while the menu exists
    operator HMENU() const { return m_hMenu; }
    static CMenu* FromHandle(HMENU hMenu) { return static_cast<CMenu*>(hMenu); }
    HMENU GetSafeHmenu() const { return m_hMenu; }

    BOOL CreateMenu();
    BOOL CreatePopupMenu();
    BOOL DestroyMenu();
    // The menu of a menu resource (res::Menu); FALSE when there is none
    BOOL LoadMenu(UINT nIDResource);
    // The default item is drawn bold and taken on a double click
    BOOL SetDefaultItem(UINT uItem, BOOL fByPos = FALSE);
    UINT GetDefaultItem(UINT gmdiFlags, BOOL fByPos = FALSE) const;
    HMENU Detach();

    // MF_POPUP items take nIDNewItem as the handle of the popup, whose items are copied (the
    // popup object may go away afterwards, as after Detach)
    BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr);
    BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr);
    BOOL ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr);
    BOOL DeleteMenu(UINT nPosition, UINT nFlags);

    UINT GetMenuItemCount() const { return UINT(m_items.size()); }
    // The command id; 0 for a separator, (UINT)-1 for a popup or a position out of range
    UINT GetMenuItemID(int nPos) const;
    // MF_CHECKED | MF_GRAYED | MF_SEPARATOR | MF_POPUP bits, or (UINT)-1 when absent
    UINT GetMenuState(UINT nID, UINT nFlags) const;
    int GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const;
    CMenu* GetSubMenu(int nPos) const;
    // The previous state (MF_CHECKED / MF_GRAYED|MF_DISABLED), or (UINT)-1 when absent
    UINT CheckMenuItem(UINT nIDCheckItem, UINT nCheck);
    UINT EnableMenuItem(UINT nIDEnableItem, UINT nEnable);

    BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect = nullptr);

    // Runs the owner's update handlers over the items, as before the menu opens
    void UpdateItems(CWnd* pOwner, BOOL bDisableIfNoHandler = TRUE);
    // Fills a Qt menu with the items; a chosen item calls onChoose with its id
    void FillQMenu(QMenu* menu, CWnd* pOwner, const std::function<void(UINT)>& onChoose);

    struct Item {
        UINT flags = 0;
        UINT id = 0;
        CString text;
        std::unique_ptr<CMenu> popup;
    };
    const std::vector<Item>& Items() const { return m_items; }
    void CopyFrom(const CMenu& other);

private:
    int Find(UINT nPosition, UINT nFlags, CMenu** ppOwner) const;
    std::vector<Item> m_items;
};

// Tests choose from popup menus without showing them: the chooser gets the menu after the
// update handlers ran and returns the id to take (0 for none).
void SetPopupMenuChooser(std::function<UINT(CMenu& menu)> chooser);
