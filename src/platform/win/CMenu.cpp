#include "platform/win/CMenu.h"

#include "platform/codepage/CodePage.h"
#include "platform/win/CCmdTarget.h"
#include "platform/win/CFrameWnd.h"
#include "platform/win/CWnd.h"
#include "platform/win/ModalLoop.h"

#include "platform/win/Res.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

#include <cstdio>

static std::function<UINT(CMenu&)>& Chooser()
{
    static std::function<UINT(CMenu&)> f;
    return f;
}
void SetPopupMenuChooser(std::function<UINT(CMenu&)> chooser) { Chooser() = std::move(chooser); }

CMenu::CMenu() = default;
CMenu::~CMenu() = default;

BOOL CMenu::CreateMenu()
{
    m_items.clear();
    m_hMenu = this;
    return TRUE;
}

BOOL CMenu::CreatePopupMenu() { return CreateMenu(); }

BOOL CMenu::DestroyMenu()
{
    m_items.clear();
    m_hMenu = nullptr;
    return TRUE;
}

static void AppendTemplate(CMenu& menu, const std::vector<res::MenuItem>& items)
{
    for (const res::MenuItem& it : items) {
        if (it.separator) {
            menu.AppendMenu(MF_SEPARATOR);
        } else if (it.isPopup) {
            CMenu sub;
            sub.CreatePopupMenu();
            AppendTemplate(sub, it.popup);
            menu.AppendMenu(MF_POPUP, UINT_PTR(sub.m_hMenu), it.text);
        } else {
            menu.AppendMenu(MF_STRING, it.id, it.text);
        }
    }
}

BOOL CMenu::LoadMenu(UINT nIDResource)
{
    if (!res::Exists(res::Kind::Menu, nIDResource))
        return FALSE;
    try {
        const res::MenuTemplate& t = res::Menu(nIDResource);
        CreateMenu();
        AppendTemplate(*this, t.items);
    } catch (const std::exception& e) {
        qWarning("%s", e.what());
        DestroyMenu();
        return FALSE;
    }
    return TRUE;
}

static constexpr UINT kDefaultFlag = 0x1000; // MF_DEFAULT

BOOL CMenu::SetDefaultItem(UINT uItem, BOOL fByPos)
{
    CMenu* owner = nullptr;
    int at = uItem == UINT(-1) ? -1 : Find(uItem, fByPos ? MF_BYPOSITION : MF_BYCOMMAND, &owner);
    if (uItem != UINT(-1) && at < 0)
        return FALSE;
    for (Item& it : m_items)
        it.flags &= ~kDefaultFlag;
    if (at >= 0)
        owner->m_items[size_t(at)].flags |= kDefaultFlag;
    return TRUE;
}

UINT CMenu::GetDefaultItem(UINT, BOOL fByPos) const
{
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].flags & kDefaultFlag)
            return fByPos ? UINT(i) : m_items[i].id;
    return UINT(-1);
}

HMENU CMenu::Detach()
{
    HMENU h = m_hMenu;
    m_hMenu = nullptr;
    return h;
}

void CMenu::CopyFrom(const CMenu& other)
{
    m_hMenu = this;
    m_items.clear();
    for (const Item& it : other.m_items) {
        Item copy;
        copy.flags = it.flags;
        copy.id = it.id;
        copy.text = it.text;
        if (it.popup) {
            copy.popup = std::make_unique<CMenu>();
            copy.popup->CopyFrom(*it.popup);
        }
        m_items.push_back(std::move(copy));
    }
}

static CMenu::Item MakeItem(UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    CMenu::Item item;
    item.flags = nFlags & ~MF_BYPOSITION;
    item.text = lpszNewItem ? lpszNewItem : "";
    if (nFlags & MF_POPUP) {
        item.popup = std::make_unique<CMenu>();
        if (CMenu* src = CMenu::FromHandle(reinterpret_cast<HMENU>(nIDNewItem)))
            item.popup->CopyFrom(*src);
        else
            item.popup->CreatePopupMenu();
        item.id = UINT(-1);
    } else if (nFlags & MF_SEPARATOR) {
        item.id = 0;
        item.text.Empty();
    } else {
        item.id = UINT(nIDNewItem);
    }
    return item;
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    if (!m_hMenu)
        return FALSE;
    m_items.push_back(MakeItem(nFlags, nIDNewItem, lpszNewItem));
    return TRUE;
}

int CMenu::Find(UINT nPosition, UINT nFlags, CMenu** ppOwner) const
{
    *ppOwner = const_cast<CMenu*>(this);
    if (nFlags & MF_BYPOSITION)
        return nPosition < m_items.size() ? int(nPosition) : -1;
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (!(m_items[i].flags & (MF_POPUP | MF_SEPARATOR)) && m_items[i].id == nPosition)
            return int(i);
        if (m_items[i].popup) {
            int j = m_items[i].popup->Find(nPosition, nFlags, ppOwner);
            if (j >= 0)
                return j;
            *ppOwner = const_cast<CMenu*>(this);
        }
    }
    return -1;
}

BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    if (!m_hMenu)
        return FALSE;
    CMenu* owner = this;
    int at;
    if (nFlags & MF_BYPOSITION)
        at = nPosition >= m_items.size() ? int(m_items.size()) : int(nPosition); // past the end appends
    else if ((at = Find(nPosition, nFlags, &owner)) < 0)
        return FALSE;
    owner->m_items.insert(owner->m_items.begin() + at, MakeItem(nFlags, nIDNewItem, lpszNewItem));
    return TRUE;
}

BOOL CMenu::ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    CMenu* owner = nullptr;
    int at = Find(nPosition, nFlags, &owner);
    if (at < 0)
        return FALSE;
    owner->m_items[size_t(at)] = MakeItem(nFlags, nIDNewItem, lpszNewItem);
    return TRUE;
}

BOOL CMenu::DeleteMenu(UINT nPosition, UINT nFlags)
{
    CMenu* owner = nullptr;
    int at = Find(nPosition, nFlags, &owner);
    if (at < 0)
        return FALSE;
    owner->m_items.erase(owner->m_items.begin() + at);
    return TRUE;
}

UINT CMenu::GetMenuItemID(int nPos) const
{
    if (nPos < 0 || size_t(nPos) >= m_items.size())
        return UINT(-1);
    return m_items[size_t(nPos)].id;
}

UINT CMenu::GetMenuState(UINT nID, UINT nFlags) const
{
    CMenu* owner = nullptr;
    int at = Find(nID, nFlags, &owner);
    if (at < 0)
        return UINT(-1);
    const Item& it = owner->m_items[size_t(at)];
    UINT s = it.flags & (MF_CHECKED | MF_GRAYED | MF_DISABLED | MF_SEPARATOR | MF_POPUP);
    if (it.popup)
        s |= it.popup->GetMenuItemCount() << 8;
    return s;
}

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const
{
    CMenu* owner = nullptr;
    int at = Find(nIDItem, nFlags, &owner);
    rString = at < 0 ? CString() : owner->m_items[size_t(at)].text;
    return rString.GetLength();
}

CMenu* CMenu::GetSubMenu(int nPos) const
{
    if (nPos < 0 || size_t(nPos) >= m_items.size())
        return nullptr;
    return m_items[size_t(nPos)].popup.get();
}

UINT CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck)
{
    CMenu* owner = nullptr;
    int at = Find(nIDCheckItem, nCheck, &owner);
    if (at < 0)
        return UINT(-1);
    Item& it = owner->m_items[size_t(at)];
    UINT old = it.flags & MF_CHECKED;
    it.flags = (it.flags & ~MF_CHECKED) | (nCheck & MF_CHECKED);
    return old;
}

UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable)
{
    CMenu* owner = nullptr;
    int at = Find(nIDEnableItem, nEnable, &owner);
    if (at < 0)
        return UINT(-1);
    Item& it = owner->m_items[size_t(at)];
    UINT old = it.flags & (MF_GRAYED | MF_DISABLED);
    it.flags = (it.flags & ~(MF_GRAYED | MF_DISABLED)) | (nEnable & (MF_GRAYED | MF_DISABLED));
    return old;
}

void CMenu::UpdateItems(CWnd* pOwner, BOOL bDisableIfNoHandler)
{
    if (!pOwner)
        return;
    // The framework's walk: a handler may insert or delete items at its position, and the
    // walk goes on after them.
    CCmdUI state;
    state.m_pMenu = this;
    state.m_nIndexMax = GetMenuItemCount();
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        state.m_nID = GetMenuItemID(int(state.m_nIndex));
        if (state.m_nID == 0)
            continue;
        if (state.m_nID == UINT(-1)) {
            if (CMenu* sub = GetSubMenu(int(state.m_nIndex)))
                sub->UpdateItems(pOwner, bDisableIfNoHandler);
            continue;
        }
        state.m_pSubMenu = nullptr;
        state.DoUpdate(pOwner, bDisableIfNoHandler && state.m_nID < 0xF000);
        UINT nCount = GetMenuItemCount();
        if (nCount < state.m_nIndexMax) {
            state.m_nIndex -= (state.m_nIndexMax - nCount);
            while (state.m_nIndex < nCount && GetMenuItemID(int(state.m_nIndex)) == state.m_nID)
                ++state.m_nIndex;
        }
        state.m_nIndexMax = nCount;
    }
}

void CMenu::FillQMenu(QMenu* menu, CWnd* pOwner, const std::function<void(UINT)>& onChoose)
{
    menu->clear();
    for (const Item& it : m_items) {
        if (it.flags & MF_SEPARATOR) {
            menu->addSeparator();
            continue;
        }
        const QString text = ToQString(it.text); // an accelerator text after a tab shows at the right, in Qt too
        if (it.popup) {
            QMenu* sub = menu->addMenu(text);
            it.popup->FillQMenu(sub, pOwner, onChoose);
            continue;
        }
        QAction* a = menu->addAction(text);
        a->setEnabled(!(it.flags & (MF_GRAYED | MF_DISABLED)));
        if (it.flags & kDefaultFlag) {
            QFont f = a->font();
            f.setBold(true);
            a->setFont(f);
        }
        if (it.flags & MF_CHECKED) {
            a->setCheckable(true);
            a->setChecked(true);
        }
        UINT id = it.id;
        QObject::connect(a, &QAction::triggered, menu, [onChoose, id] { onChoose(id); });
    }
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect)
{
    if (!m_hMenu)
        return FALSE;
    if (pWnd && pWnd->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
        UpdateItems(pWnd, TRUE);
    UINT chosen = 0;
    if (Chooser()) {
        chosen = Chooser()(*this);
    } else if (win::AnswerDefault() || !qApp) {
        win::ProcessEventsOnce();
        qInfo("popup menu of %u items: nothing chosen", GetMenuItemCount());
    } else {
        QMenu menu(pWnd ? pWnd->GetWidget() : nullptr);
        win::ModalLoop loop;
        FillQMenu(&menu, pWnd, [&chosen](UINT id) { chosen = id; });
        QObject::connect(&menu, &QMenu::aboutToHide, &menu, [&loop] { loop.End(0); });
        QPoint at(x, y);
        if (nFlags & TPM_RIGHTALIGN)
            at.rx() -= menu.sizeHint().width();
        else if (nFlags & TPM_CENTERALIGN)
            at.rx() -= menu.sizeHint().width() / 2;
        menu.popup(at);
        loop.Run(pWnd);
        menu.hide();
    }
    if (nFlags & TPM_RETURNCMD)
        return BOOL(chosen);
    if (chosen && pWnd && !(nFlags & TPM_NONOTIFY))
        pWnd->SendMessage(WM_COMMAND, MAKEWPARAM(WORD(chosen), 0), 0);
    return TRUE;
}
