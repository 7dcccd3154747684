/*
 * Shows a tree for a shape, searches it and keeps a set of selected items, inside a host window
 * that creates, sizes and deletes it. Notifications come back to the tree's WindowProc as
 * OCM_NOTIFY: custom draw hands out the colours, and a selection change passes the item's text to
 * the owner shape. In multiple-selection mode the helpers change the set through SetItemStateEx,
 * which moves the caret without disturbing the set and has NotifySelect ask the parent about a
 * selection change. The host's colours must be set before its Create, because the tree takes them
 * while it is being made.
 */
#include "shapes/controls/HMIShapeTreeView.h"

#include "app/Quillmark.h"
#include "korvane/QZDrawShape.h"
#include "platform/gdiplus/CDC.h"
#include "platform/gdiplus/SysColors.h"
#include "platform/win/PaintDC.h"

#include <cctype>

IMPLEMENT_DYNAMIC(CHMIShapeTreeView, CTreeCtrl)
IMPLEMENT_DYNCREATE(CHMITreeHelperWnd, CWnd)

// ---- the tree -------------------------------------------------------------------------------

CHMIShapeTreeView::CHMIShapeTreeView() : m_crBack(GetSysColor(COLOR_WINDOW)) {}

int CHMIShapeTreeView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // The base class comes first: the colours can only be applied to a tree whose creation has
    // succeeded.
    if (CTreeCtrl::OnCreate(lpCreateStruct) == -1)
        return -1;
    ApplyColors();
    return 0;
}

void CHMIShapeTreeView::ApplyColors()
{
    // Without a window the colours just stay in the members; OnCreate calls this again once there
    // is a handle.
    if (!m_hWnd)
        return;
    UpdateCheckImages();
    SetBkColor(m_crBack);
    SetTextColor(m_crText);
    SetLineColor(kLineColor);
    Invalidate(TRUE);
    UpdateWindow();
}

void CHMIShapeTreeView::UpdateCheckImages()
{
    // Only a check-box tree with the view's own state list; the list stays without images.
}

BOOL CHMIShapeTreeView::OnEraseBkgnd(CDC* pDC)
{
    // With -1 the tree erases itself; otherwise the whole client area is filled here, and TRUE
    // tells the caller that no further erasing is needed.
    if (m_crBack == COLORREF(-1))
        return CTreeCtrl::OnEraseBkgnd(pDC);
    CRect rc;
    GetClientRect(&rc);
    CBrush back(m_crBack);
    pDC->FillRect(&rc, &back);
    return TRUE;
}

LRESULT CHMIShapeTreeView::OnCustomDraw(NMTVCUSTOMDRAW* cd)
{
    // Replaces the tree's state images once, at the first custom draw of a check-box tree, with an
    // empty list of the same image size, so the item layout keeps its measure. IsCreated stops
    // later draws from repeating it, and a list set from outside stops it altogether.
    if (!m_bCustomStateImages && (GetStyle() & TVS_CHECKBOXES) && !m_StateImages.IsCreated()) {
        if (CImageList* state = GetImageList(TVSIL_STATE)) {
            m_StateImages.Create(state->GetImageWidth(), state->GetImageHeight(), ILC_COLOR32, 2, 0);
            SetImageList(&m_StateImages, TVSIL_STATE);
            UpdateCheckImages();
        }
    }
    switch (cd->nmcd.dwDrawStage) {
    // The item stage below is only delivered because this answer asks for it.
    case CDDS_PREPAINT: return CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT;
    case CDDS_ITEMPREPAINT:
        if (m_crBack != COLORREF(-1))
            cd->clrTextBk = m_crBack;
        if (m_crText != COLORREF(-1))
            cd->clrText = m_crText;
        return CDRF_DODEFAULT;
    default: return CDRF_DODEFAULT;
    }
}

void CHMIShapeTreeView::OnSelChanged(NMTREEVIEW* nm)
{
    // A cleared selection arrives with a null new item and is not passed to the shape.
    HTREEITEM item = nm->itemNew.hItem;
    if (!item || !m_pOwnerShape)
        return;
    const CString text = GetItemText(item);
    if (!text.IsEmpty())
        m_pOwnerShape->DoClickSelItem(text);
}

LRESULT CHMIShapeTreeView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == TVM_SETIMAGELIST) {
        const LRESULT r = CTreeCtrl::WindowProc(message, wParam, lParam);
        // The view's own list is recognised by its address and does not count as custom. Any other
        // state list does, a null one included, and from then on OnCustomDraw leaves the images
        // alone.
        if (wParam == TVSIL_STATE && reinterpret_cast<CImageList*>(lParam) != &m_StateImages)
            m_bCustomStateImages = TRUE;
        return r;
    }
    if (message == WM_ENABLE) {
        const LRESULT r = CTreeCtrl::WindowProc(message, wParam, lParam);
        UpdateCheckImages();
        return r;
    }
    // The answer to a reflected notification travels in the record: result holds the value and
    // bHandled claims the message. The return value is 0 either way, and codes not listed leave
    // the record untouched.
    if (message == OCM_NOTIFY) {
        auto* r = reinterpret_cast<QmReflectedNotify*>(lParam);
        if (!r || !r->pHeader)
            return 0;
        switch (r->pHeader->code) {
        case NM_CUSTOMDRAW:
            r->result = OnCustomDraw(reinterpret_cast<NMTVCUSTOMDRAW*>(r->pHeader));
            r->bHandled = TRUE;
            return 0;
        case TVN_SELCHANGED:
            // The record is filled in before the shape is called, so nothing is written to it
            // after the shape's handler has run.
            r->result = 0;
            r->bHandled = TRUE;
            OnSelChanged(reinterpret_cast<NMTREEVIEW*>(r->pHeader));
            return 0;
        case NM_DBLCLK:
            // Nothing of its own: the tree's double-click handling stays.
            r->result = 0;
            r->bHandled = TRUE;
            return 0;
        default: return 0;
        }
    }
    return CTreeCtrl::WindowProc(message, wParam, lParam);
}

// ---- search ---------------------------------------------------------------------------------

HTREEITEM CHMIShapeTreeView::GetNextTreeItem(HTREEITEM hItem) const
{
    // Depth-first order: the first child, else the next sibling of the item or of its nearest
    // ancestor that has one. With roots A and D, and B and C under A, the item after C is found by
    // climbing to A and is D.
    if (HTREEITEM child = GetChildItem(hItem))
        return child;
    for (HTREEITEM h = hItem; h; h = GetParentItem(h))
        if (HTREEITEM next = GetNextSiblingItem(h))
            return next;
    return nullptr;
}

HTREEITEM CHMIShapeTreeView::GetPrevTreeItem(HTREEITEM hItem) const
{
    // The exact reverse of GetNextTreeItem: the deepest last item below the previous sibling, else
    // the parent. In the same tree, D leads back to C, and B leads back to A.
    if (HTREEITEM prev = GetPrevSiblingItem(hItem))
        return GetLastTreeItem(prev);
    return GetParentItem(hItem);
}

HTREEITEM CHMIShapeTreeView::GetLastTreeItem(HTREEITEM hItem) const
{
    HTREEITEM h = hItem;
    // A null item means the whole tree, so the descent starts from the last root; an empty tree
    // gives null.
    if (!h) {
        for (HTREEITEM r = GetRootItem(); r; r = GetNextSiblingItem(r))
            h = r;
        if (!h)
            return nullptr;
    }
    // Each pass goes down one level and then along to the last sibling there, until an item has no
    // children.
    for (HTREEITEM c = GetChildItem(h); c; c = GetChildItem(h)) {
        h = c;
        while (HTREEITEM next = GetNextSiblingItem(h))
            h = next;
    }
    return h;
}

BOOL CHMIShapeTreeView::TextMatches(const CString& text, const CString& pattern, BOOL bWholeWord)
{
    // Digits are not word characters: "pump" is a whole word in "pump2" but not in "pumps" or
    // "pump_a".
    auto wordChar = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; };
    for (int from = 0;;) {
        const int at = text.Find(pattern, from);
        if (at < 0)
            return FALSE;
        if (!bWholeWord)
            return TRUE;
        const int end = at + pattern.GetLength();
        const bool before = at > 0 && wordChar(text[at - 1]);
        const bool after = end < text.GetLength() && wordChar(text[end]);
        if (!before && !after)
            return TRUE;
        // A rejected occurrence does not end the search. In "pumps pump" the hit at 0 is followed
        // by an s, so the search resumes at 4 and accepts the hit at 6. The step is the pattern's
        // length, which is why both callers keep empty patterns out.
        from = end;
    }
}

HTREEITEM CHMIShapeTreeView::FindItem(const CString& str, BOOL bCaseSensitive, BOOL bDownDir, BOOL bWholeWord,
                                      HTREEITEM hItem)
{
    if (str.IsEmpty())
        return nullptr;
    HTREEITEM start = hItem ? hItem : GetSelectedItem();
    if (!start)
        start = GetRootItem();
    if (!start)
        return nullptr;
    CString pattern = str;
    if (!bCaseSensitive)
        pattern.MakeLower();
    bool wrapped = false;
    for (HTREEITEM h = start; h;) {
        CString text = GetItemText(h);
        if (!bCaseSensitive)
            text.MakeLower();
        // The start item is tested too, so passing the last hit again returns that same hit; to
        // find the following one, start from its neighbour.
        if (TextMatches(text, pattern, bWholeWord) && IsFindValid(h))
            return h;
        h = bDownDir ? GetNextTreeItem(h) : GetPrevTreeItem(h);
        // At either end the walk continues from the opposite end. Searching A, B, C downwards from
        // B tests B, C and A, then meets B again and gives up.
        if (!h) {
            if (wrapped)
                return nullptr;
            wrapped = true;
            h = bDownDir ? GetRootItem() : GetLastTreeItem(nullptr);
        }
        if (h == start)
            return nullptr;
    }
    return nullptr;
}

HTREEITEM CHMIShapeTreeView::FindInSubtree(const CString& str, BOOL bCaseSensitive, BOOL bWholeWord,
                                           HTREEITEM hParent)
{
    CString pattern = str;
    if (!bCaseSensitive)
        pattern.MakeLower();
    for (HTREEITEM c = GetChildItem(hParent); c; c = GetNextSiblingItem(c)) {
        // Descendants are tested before the child itself, so a match deeper down wins over its own
        // parent. hParent is never tested. The unfolded str is passed on because each level folds
        // its own copy.
        if (HTREEITEM found = FindInSubtree(str, bCaseSensitive, bWholeWord, c))
            return found;
        CString text = GetItemText(c);
        if (!bCaseSensitive)
            text.MakeLower();
        if (!pattern.IsEmpty() && TextMatches(text, pattern, bWholeWord) && IsFindValid(c))
            return c;
    }
    return nullptr;
}

// ---- multiple selection ---------------------------------------------------------------------

BOOL CHMIShapeTreeView::SelectItem(HTREEITEM hItem)
{
    // The 3 joins bit 0, the caret, with TVIS_SELECTED (2). Other selected items stay selected.
    if (m_bMultiSelect)
        return SetItemStateEx(hItem, 3, 3);
    return CTreeCtrl::SelectItem(hItem);
}

void CHMIShapeTreeView::SetMultiSelect(BOOL b)
{
    // The flag is cleared before the set is reduced, so SetItemStateEx takes its plain path and
    // the parent is not asked about each item. The caret is selected again only if it belonged to
    // the set.
    m_bMultiSelect = b;
    if (b)
        return;
    HTREEITEM caret = GetSelectedItem();
    const BOOL keep = caret && IsSelected(caret);
    SelectAllExcept(FALSE, caret);
    if (caret && keep)
        CTreeCtrl::SelectItem(caret);
}

UINT CHMIShapeTreeView::GetItemStateEx(HTREEITEM hItem, UINT nMask) const
{
    // Bit 0 is this class's caret mark, so it is kept out of the platform query. With mask 3, a
    // selected caret gives 3, an unselected caret 1 and another selected item 2.
    UINT state = GetItemState(hItem, nMask & ~1u);
    // The caret's own selected bit is its membership of the set, kept apart from the caret
    if (hItem && hItem == GetSelectedItem())
        state |= 1;
    return state;
}

LRESULT CHMIShapeTreeView::SendTreeNotify(NMHDR* pHeader)
{
    // The message is sent synchronously, so the header may live on the caller's stack. Without a
    // parent the answer is 0, which NotifySelect takes as consent.
    CWnd* owner = GetParent();
    if (!owner || !pHeader)
        return 0;
    pHeader->hwndFrom = m_hWnd;
    pHeader->idFrom = UINT_PTR(GetDlgCtrlID());
    return owner->SendMessage(WM_NOTIFY, WPARAM(pHeader->idFrom), LPARAM(pHeader));
}

BOOL CHMIShapeTreeView::NotifySelect(HTREEITEM hItem, BOOL bSelect)
{
    NMTREEVIEW nm;
    nm.hdr.code = TVN_SELCHANGING;
    // An item being selected is described in itemNew, one being deselected in itemOld; state holds
    // the value it is about to get.
    TVITEM& rec = bSelect ? nm.itemNew : nm.itemOld;
    rec.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM;
    rec.hItem = hItem;
    rec.lParam = LPARAM(GetItemData(hItem));
    rec.state = bSelect ? TVIS_SELECTED : 0;
    rec.stateMask = TVIS_SELECTED;
    if (SendTreeNotify(&nm.hdr) != 0)
        return FALSE;
    // The bit changes between the two notifications: a non-zero answer to the first leaves it as
    // it was, and a handler of the second already reads the new state.
    SetItemState(hItem, bSelect ? TVIS_SELECTED : 0, TVIS_SELECTED);
    nm.hdr.code = TVN_SELCHANGED;
    SendTreeNotify(&nm.hdr);
    return TRUE;
}

BOOL CHMIShapeTreeView::SetItemStateEx(HTREEITEM hItem, UINT nState, UINT nMask)
{
    if (!m_bMultiSelect)
        return SetItemState(hItem, nState, nMask);
    if (!hItem)
        return FALSE;
    // These are read before anything moves, because the platform's SelectItem changes the selected
    // bits of both the old and the new caret.
    HTREEITEM caret = GetSelectedItem();
    const bool isCaret = hItem == caret;
    const bool caretSelected = caret && IsSelected(caret);
    const bool wasSelected = IsSelected(hItem);
    if ((nMask & 1) && (nState & 1)) {
        if (!isCaret) {
            if (!CTreeCtrl::SelectItem(hItem))
                return FALSE;
            // Gives the old caret back the bit it had, since the single-selection move takes it
            // away.
            if (caret)
                SetItemState(caret, caretSelected ? TVIS_SELECTED : 0, TVIS_SELECTED);
        }
        // When only the caret was to move, the bit the platform set on the new item is removed
        // again. With A selected as caret, moving the caret to B leaves the set at A alone.
        if (!(nMask & TVIS_SELECTED) && !wasSelected)
            SetItemState(hItem, 0, TVIS_SELECTED);
    } else if ((nMask & 1) && isCaret) {
        // Drops the caret but keeps the item in the set if it was there or is being selected by
        // this call.
        CTreeCtrl::SelectItem(nullptr);
        SetItemState(hItem, (wasSelected || (nState & TVIS_SELECTED)) ? TVIS_SELECTED : 0, TVIS_SELECTED);
    }
    // What remains of the selected bit is announced; other bits are set quietly
    if (nMask & TVIS_SELECTED) {
        const bool want = nState & TVIS_SELECTED;
        // The second test catches a bit that the caret move has already set: the item now reads as
        // selected, but it was not before, so the change must still be announced. An item that was
        // selected all along is not announced again.
        if (want != bool(IsSelected(hItem)) || want != wasSelected)
            if (!NotifySelect(hItem, want))
                return FALSE;
    }
    const UINT rest = nMask & ~(1u | TVIS_SELECTED);
    if (rest)
        SetItemState(hItem, nState, rest);
    return TRUE;
}

HTREEITEM CHMIShapeTreeView::GetFirstSelectedItem() const
{
    // The selection walks follow the platform's visible items, not GetNextTreeItem, so a selected
    // item outside that order is not reported.
    for (HTREEITEM h = GetRootItem(); h; h = GetNextVisibleItem(h))
        if (IsSelected(h))
            return h;
    return nullptr;
}

HTREEITEM CHMIShapeTreeView::GetNextSelectedItem(HTREEITEM hItem) const
{
    // Starts after hItem, so feeding each result back in, as CountSelectedItems does, moves on
    // every time.
    for (HTREEITEM h = GetNextVisibleItem(hItem); h; h = GetNextVisibleItem(h))
        if (IsSelected(h))
            return h;
    return nullptr;
}

HTREEITEM CHMIShapeTreeView::GetPrevSelectedItem(HTREEITEM hItem) const
{
    for (HTREEITEM h = GetPrevVisibleItem(hItem); h; h = GetPrevVisibleItem(h))
        if (IsSelected(h))
            return h;
    return nullptr;
}

int CHMIShapeTreeView::CountSelectedItems() const
{
    int n = 0;
    for (HTREEITEM h = GetFirstSelectedItem(); h; h = GetNextSelectedItem(h))
        ++n;
    return n;
}

HTREEITEM CHMIShapeTreeView::GetFocusedItem() const { return m_bMultiSelect ? GetSelectedItem() : nullptr; }

BOOL CHMIShapeTreeView::SetFocusedItem(HTREEITEM hItem)
{
    if (hItem)
        return SetItemStateEx(hItem, 1, 1);
    // A null item removes the caret while its selected bit survives; having no caret to remove
    // counts as success.
    HTREEITEM caret = GetSelectedItem();
    return caret ? SetItemStateEx(caret, 0, 1) : TRUE;
}

void CHMIShapeTreeView::SelectAllFrom(BOOL bSelect, HTREEITEM hStart)
{
    // Items already in the wanted state are skipped, which spares the parent needless
    // notifications.
    for (HTREEITEM h = hStart ? hStart : GetRootItem(); h; h = GetNextVisibleItem(h))
        if (bool(IsSelected(h)) != bool(bSelect))
            SetItemStateEx(h, bSelect ? TVIS_SELECTED : 0, TVIS_SELECTED);
}

void CHMIShapeTreeView::SelectAllExcept(BOOL bSelect, HTREEITEM hExcept)
{
    for (HTREEITEM h = GetRootItem(); h; h = GetNextVisibleItem(h))
        if (h != hExcept && bool(IsSelected(h)) != bool(bSelect))
            SetItemStateEx(h, bSelect ? TVIS_SELECTED : 0, TVIS_SELECTED);
}

void CHMIShapeTreeView::SelectRange(HTREEITEM hFirst, HTREEITEM hSecond, BOOL bOnly)
{
    bool inside = false;
    for (HTREEITEM h = GetRootItem(); h; h = GetNextVisibleItem(h)) {
        const bool edge = h == hFirst || h == hSecond;
        const bool was = inside;
        if (edge && !inside)
            inside = true;
        // Membership is taken after an opening edge and before a closing one, so both ends are
        // included and their order does not matter. For A to D with edges C and A: A opens, B is
        // inside, C is inside and closes, and D is outside, deselected if bOnly is set.
        const bool in = inside;
        if (edge && was)
            inside = false;
        // A single-item range opens and closes on the same item.
        if (edge && hFirst == hSecond)
            inside = false;
        if (in && !IsSelected(h))
            SetItemStateEx(h, TVIS_SELECTED, TVIS_SELECTED);
        else if (!in && bOnly && IsSelected(h))
            SetItemStateEx(h, 0, TVIS_SELECTED);
    }
}

void CHMIShapeTreeView::SelectChildren(HTREEITEM hParent, BOOL bSelect, BOOL bRecurse)
{
    // Follows child links rather than visible items, so collapsed branches are reached too;
    // hParent itself keeps its state.
    for (HTREEITEM c = GetChildItem(hParent); c; c = GetNextSiblingItem(c)) {
        if (bool(IsSelected(c)) != bool(bSelect))
            SetItemStateEx(c, bSelect ? TVIS_SELECTED : 0, TVIS_SELECTED);
        if (bRecurse && GetChildItem(c))
            SelectChildren(c, bSelect, bRecurse);
    }
}

void CHMIShapeTreeView::GetSelectedList(std::list<HTREEITEM>& list) const
{
    list.clear();
    for (HTREEITEM h = GetFirstSelectedItem(); h; h = GetNextSelectedItem(h))
        list.push_back(h);
}

// ---- the host window ------------------------------------------------------------------------

CHMITreeHelperWnd::CHMITreeHelperWnd() { m_brBack.CreateSolidBrush(kBack); }

CHMITreeHelperWnd::~CHMITreeHelperWnd()
{
    // The tree is deleted while its host object still exists; if none was made the pointer is null
    // and this does nothing.
    delete m_pTree;
    m_pTree = nullptr;
    m_brBack.DeleteObject();
}

BOOL CHMITreeHelperWnd::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // The class is registered without a background brush because OnEraseBkgnd does the filling.
    LPCTSTR cls = AfxRegisterWndClass(8, nullptr, nullptr, nullptr);
    if (!CWnd::Create(cls, "CHMITreeHelperWnd", dwStyle, rect, pParentWnd, nID)) {
        qDebug("Failed to create CHMITreeHelperWnd");
        return FALSE;
    }
    // The tree needs this window's handle as its parent, so it can only be made now.
    CreateTree();
    UpdateWindow();
    return TRUE;
}

void CHMITreeHelperWnd::CreateTree()
{
    m_pTree = new CHMIShapeTreeView;
    // Set ahead of Create because the tree's OnCreate applies them; a later change needs a call to
    // ApplyColors.
    m_pTree->m_crBack = m_crBack;
    m_pTree->m_crText = m_crText;
    // After a failure the object is kept without a window: GetTree still returns it, OnSize skips
    // it and the destructor frees it.
    if (!m_pTree->Create(kTreeStyle, CRect(0, 42, 308, 665), this, kTreeID))
        return;
    m_pTree->ModifyStyle(0, TVS_TRACKSELECT);
    if (CQuillmarkApp* app = GetQuillmarkApp()) {
        if (app->m_fontDefault.GetSafeHandle())
            m_pTree->SetFont(&app->m_fontDefault, TRUE);
        if (app->m_imageListLarge.IsCreated())
            m_pTree->SetImageList(&app->m_imageListLarge, TVSIL_NORMAL);
    }
    // Size messages that came before the tree existed could not place it, so the current client
    // size is applied by hand and replaces the rectangle given to Create.
    CRect rc;
    GetClientRect(&rc);
    OnSize(0, rc.Width(), rc.Height());
}

BOOL CHMITreeHelperWnd::OnEraseBkgnd(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    // The host's own grey; m_crBack is the colour handed to the tree.
    CBrush back(kBack);
    pDC->FillRect(&rc, &back);
    return TRUE;
}

void CHMITreeHelperWnd::OnPaint()
{
    // The paint DC also validates the update region, without which paint messages would keep
    // coming.
    CPaintDC dc(this);
    OnEraseBkgnd(&dc);
}

void CHMITreeHelperWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    // Size messages can arrive before the tree or its window exists.
    if (m_pTree && m_pTree->m_hWnd) {
        m_pTree->MoveWindow(0, 0, cx, cy, TRUE);
        m_pTree->ShowWindow(SW_SHOW);
    }
}

BOOL CHMITreeHelperWnd::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg && pMsg->message == WM_KEYDOWN) {
        // Returning TRUE ends the key's processing here. Escape is simply swallowed, and Tab puts
        // the focus back on the window that has it instead of moving on.
        if (pMsg->wParam == VK_ESCAPE)
            return TRUE;
        if (pMsg->wParam == VK_TAB) {
            if (CWnd* focus = GetFocus()) {
                focus->SetFocus();
                focus->EnableWindow(TRUE);
            }
            return TRUE;
        }
    }
    return CWnd::PreTranslateMessage(pMsg);
}
