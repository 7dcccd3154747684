/*
 * Holds a tree of heap-allocated nodes, whose addresses serve as the item handles, and shows the
 * expanded part of it as equal-height rows. VisibleRows flattens the tree, and scrolling, hit
 * testing, painting and keyboard movement all work on indexes into that list, with m_nTop as the
 * first row shown. Mouse and keyboard input ends in ChangeCaret or ExpandBy, which notify the
 * parent and then check that the window and the item still exist. A change to the rows or their
 * height must be followed by UpdateScroll, which keeps m_nTop in range.
 */
#include "platform/win/TreeCtrl.h"

#include "platform/automation/HandleRegistry.h"
#include "platform/gdiplus/CDC.h"
#include "platform/gdiplus/SysColors.h"
#include "platform/win/ImageList.h"
#include "platform/win/PaintDC.h"

#include <QImage>

#include <algorithm>
#include <functional>

IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)

struct QmTreeNode {
    CTreeCtrl* pTree = nullptr;
    QmTreeNode* pParent = nullptr;
    // Owned by this node: FreeNode deletes them together with it. Their order is the display
    // order.
    std::vector<QmTreeNode*> children;
    CString text;
    int nImage = 0;
    int nSelectedImage = 0;
    // Holds the TVIS_ bits. For selection m_pCaret decides, and the getters add TVIS_SELECTED from
    // it.
    UINT state = 0;
    int cChildren = 0;  // the has-children flag (1: the button shows without children)
    LPARAM lParam = 0;
};

namespace {
// Button box of an expandable item, odd so that its centre lines up with the lines
constexpr int kButton = 9;

int Depth(const QmTreeNode* n)
{
    // A top-level item has depth 0, its children 1.
    int d = 0;
    for (const QmTreeNode* p = n->pParent; p; p = p->pParent)
        ++d;
    return d;
}

bool HasChildren(const QmTreeNode* n) { return !n->children.empty() || n->cChildren > 0; }
bool IsExpanded(const QmTreeNode* n) { return n->state & TVIS_EXPANDED; }
}  // namespace

CTreeCtrl::CTreeCtrl()
    : m_crBack(GetSysColor(COLOR_WINDOW)), m_crText(GetSysColor(COLOR_WINDOWTEXT)), m_crLine(RGB(128, 128, 128))
{
}

CTreeCtrl::~CTreeCtrl()
{
    // FreeNode also drops each item's script handle, so the nodes are not simply deleted.
    for (QmTreeNode* n : m_roots)
        FreeNode(n);
    m_roots.clear();
}

BOOL CTreeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // UpdateScroll drives a scroll bar only when this style is set.
    if (!(dwStyle & TVS_NOSCROLL))
        dwStyle |= WS_VSCROLL;
    if (!CWnd::Create(nullptr, nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID))
        return FALSE;
    // Items can be inserted before the window exists; UpdateScroll does nothing until then, so the
    // bar is set up here.
    UpdateScroll();
    return TRUE;
}

void CTreeCtrl::OnDestroy()
{
    CWnd::OnDestroy();
}

// ---- items ----------------------------------------------------------------------------------

QmTreeNode* CTreeCtrl::Node(HTREEITEM h) const
{
    // The TVI_ values are markers, not nodes, and must not be dereferenced. Callers that give
    // TVI_ROOT a meaning test for it themselves.
    if (!h || h == TVI_ROOT || h == TVI_FIRST || h == TVI_LAST)
        return nullptr;
    return IsItem(h) ? h : nullptr;
}

BOOL CTreeCtrl::IsItem(HTREEITEM hItem) const
{
    if (!hItem || hItem == TVI_ROOT || hItem == TVI_FIRST || hItem == TVI_LAST)
        return FALSE;
    // Handles are checked against the tree, never trusted: a stale one names nothing
    std::function<bool(const std::vector<QmTreeNode*>&)> find = [&](const std::vector<QmTreeNode*>& list) {
        // The handle is only compared, never dereferenced, so a freed one can be tested. The
        // search walks the whole tree in the worst case.
        for (QmTreeNode* n : list)
            if (n == hItem || find(n->children))
                return true;
        return false;
    };
    return find(m_roots);
}

// A null parent stands for the top level, so root items and children share the same code for
// inserting, deleting and finding siblings.
std::vector<QmTreeNode*>& CTreeCtrl::ChildrenOf(QmTreeNode* parent) { return parent ? parent->children : m_roots; }

const std::vector<QmTreeNode*>& CTreeCtrl::ChildrenOf(QmTreeNode* parent) const
{
    return parent ? parent->children : m_roots;
}

HTREEITEM CTreeCtrl::InsertItem(const TVINSERTSTRUCT* ins)
{
    if (!ins)
        return nullptr;
    QmTreeNode* parent = nullptr;
    // A null parent or TVI_ROOT inserts at the top level. An unknown parent handle fails instead
    // of falling back to it.
    if (ins->hParent && ins->hParent != TVI_ROOT) {
        parent = Node(ins->hParent);
        if (!parent)
            return nullptr;
    }
    std::vector<QmTreeNode*>& list = ChildrenOf(parent);
    size_t at = list.size();
    if (ins->hInsertAfter == TVI_FIRST)
        at = 0;
    else if (ins->hInsertAfter && ins->hInsertAfter != TVI_LAST && ins->hInsertAfter != TVI_ROOT) {
        // In a list A, B, C, inserting after A gives index 1, before B. A handle that is not among
        // these siblings leaves the item at the end.
        auto it = std::find(list.begin(), list.end(), ins->hInsertAfter);
        if (it != list.end())
            at = size_t(it - list.begin()) + 1;
    }
    auto* n = new QmTreeNode;
    n->pTree = this;
    n->pParent = parent;
    const TVITEM& it = ins->item;
    if (it.mask & TVIF_TEXT)
        n->text = it.pszText ? it.pszText : "";
    if (it.mask & TVIF_IMAGE)
        n->nImage = it.iImage;
    if (it.mask & TVIF_SELECTEDIMAGE)
        n->nSelectedImage = it.iSelectedImage;
    // The selection bit is dropped because selecting goes through ChangeCaret, which notifies the
    // parent and moves m_pCaret.
    if (it.mask & TVIF_STATE)
        n->state = (it.state & it.stateMask) & ~TVIS_SELECTED;
    if (it.mask & TVIF_CHILDREN)
        n->cChildren = it.cChildren;
    if (it.mask & TVIF_PARAM)
        n->lParam = it.lParam;
    list.insert(list.begin() + long(at), n);
    ++m_nCount;
    UpdateScroll();
    Invalidate(FALSE);
    return n;
}

HTREEITEM CTreeCtrl::InsertItem(UINT nMask, LPCTSTR lpszItem, int nImage, int nSelectedImage, UINT nState,
                                UINT nStateMask, LPARAM lParam, HTREEITEM hParent, HTREEITEM hInsertAfter)
{
    TVINSERTSTRUCT ins;
    ins.hParent = hParent;
    ins.hInsertAfter = hInsertAfter;
    ins.item.mask = nMask;
    // The cast only fits the structure's type; the insertion reads the text and does not write to
    // it.
    ins.item.pszText = const_cast<LPTSTR>(lpszItem);
    ins.item.iImage = nImage;
    ins.item.iSelectedImage = nSelectedImage;
    ins.item.state = nState;
    ins.item.stateMask = nStateMask;
    ins.item.lParam = lParam;
    return InsertItem(&ins);
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent,
                                HTREEITEM hInsertAfter)
{
    return InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, lpszItem, nImage, nSelectedImage, 0, 0, 0,
                      hParent, hInsertAfter);
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR lpszItem, HTREEITEM hParent, HTREEITEM hInsertAfter)
{
    return InsertItem(TVIF_TEXT, lpszItem, 0, 0, 0, 0, 0, hParent, hInsertAfter);
}

void CTreeCtrl::FreeNode(QmTreeNode* node)
{
    // Children go first, since their list dies with the node. The node is not removed from its
    // parent's list and m_pCaret is not touched, so the caller has to see to both.
    for (QmTreeNode* c : node->children)
        FreeNode(c);
    --m_nCount;
    // A script's handle to the item dies with it, so a later item at the same address is not
    // taken for it
    automation::HandleRegistry::Global().Unregister(node);
    delete node;
}

bool CTreeCtrl::Contains(QmTreeNode* ancestor, QmTreeNode* node) const
{
    // Counts the node as its own ancestor, so deleting the selected item itself is caught too.
    for (QmTreeNode* p = node; p; p = p->pParent)
        if (p == ancestor)
            return true;
    return false;
}

BOOL CTreeCtrl::DeleteItem(HTREEITEM hItem)
{
    if (hItem == TVI_ROOT)
        return DeleteAllItems();
    QmTreeNode* n = Node(hItem);
    if (!n)
        return FALSE;
    // The selection is cleared without a notification, and before the nodes are freed, because
    // m_pCaret would otherwise point at freed memory.
    if (m_pCaret && Contains(n, m_pCaret))
        m_pCaret = nullptr;
    std::vector<QmTreeNode*>& list = ChildrenOf(n->pParent);
    // Taken out of the list before it is freed, so the row walk in UpdateScroll cannot meet it.
    list.erase(std::find(list.begin(), list.end(), n));
    FreeNode(n);
    UpdateScroll();
    Invalidate(FALSE);
    return TRUE;
}

BOOL CTreeCtrl::DeleteAllItems()
{
    // As in DeleteItem, the selection goes first and no selection change is sent.
    m_pCaret = nullptr;
    for (QmTreeNode* n : m_roots)
        FreeNode(n);
    m_roots.clear();
    m_nTop = 0;
    UpdateScroll();
    Invalidate(FALSE);
    return TRUE;
}

UINT CTreeCtrl::GetCount() const { return m_nCount; }

std::vector<QmTreeNode*> CTreeCtrl::VisibleRows() const
{
    std::vector<QmTreeNode*> rows;
    // Walks depth first and enters only expanded items: with A open over A1 and B closed over B1
    // the rows are A, A1, B. Rows scrolled out of the window are included. The list is built anew
    // on each call.
    std::function<void(const std::vector<QmTreeNode*>&)> walk = [&](const std::vector<QmTreeNode*>& list) {
        for (QmTreeNode* n : list) {
            rows.push_back(n);
            if (IsExpanded(n))
                walk(n->children);
        }
    };
    walk(m_roots);
    return rows;
}

HTREEITEM CTreeCtrl::GetNextItem(HTREEITEM hItem, UINT nCode) const
{
    QmTreeNode* n = Node(hItem);
    switch (nCode) {
    case TVGN_ROOT: return m_roots.empty() ? nullptr : m_roots.front();
    case TVGN_CARET: return m_pCaret;
    case TVGN_CHILD: {
        const auto& list = (!hItem || hItem == TVI_ROOT) ? m_roots : (n ? n->children : m_roots);
        // An unknown handle must not be taken for the root, although the line above falls back to
        // m_roots for it.
        if (hItem && hItem != TVI_ROOT && !n)
            return nullptr;
        return list.empty() ? nullptr : list.front();
    }
    case TVGN_PARENT: return n ? n->pParent : nullptr;
    // Siblings are found by searching the parent's list, as a node does not know its own index.
    case TVGN_NEXT:
    case TVGN_PREVIOUS: {
        if (!n)
            return nullptr;
        const auto& list = ChildrenOf(n->pParent);
        auto it = std::find(list.begin(), list.end(), n);
        if (nCode == TVGN_NEXT)
            return it + 1 == list.end() ? nullptr : *(it + 1);
        return it == list.begin() ? nullptr : *(it - 1);
    }
    case TVGN_FIRSTVISIBLE: {
        const auto rows = VisibleRows();
        return m_nTop < int(rows.size()) ? rows[size_t(m_nTop)] : nullptr;
    }
    case TVGN_LASTVISIBLE: {
        const auto rows = VisibleRows();
        // The last row of the expanded tree, even when it lies below the window's lower edge.
        return rows.empty() ? nullptr : rows.back();
    }
    case TVGN_NEXTVISIBLE:
    case TVGN_PREVIOUSVISIBLE: {
        if (!n)
            return nullptr;
        const auto rows = VisibleRows();
        auto it = std::find(rows.begin(), rows.end(), n);
        // An item inside a collapsed branch has no row, and so no visible neighbour.
        if (it == rows.end())
            return nullptr;
        if (nCode == TVGN_NEXTVISIBLE)
            return it + 1 == rows.end() ? nullptr : *(it + 1);
        return it == rows.begin() ? nullptr : *(it - 1);
    }
    default: return nullptr;
    }
}

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM hItem) const
{
    QmTreeNode* n = Node(hItem);
    return n && HasChildren(n);
}

void CTreeCtrl::FillItem(const QmTreeNode* n, TVITEM& item, UINT mask) const
{
    item.mask = mask;
    item.hItem = const_cast<QmTreeNode*>(n);
    // With no item, as when nothing is selected, only the mask and a null handle are set.
    if (!n)
        return;
    // TVIS_SELECTED is added from m_pCaret, so the answer follows the selection.
    item.state = n->state | (n == m_pCaret ? TVIS_SELECTED : 0);
    item.stateMask = 0xFFFF;
    item.iImage = n->nImage;
    item.iSelectedImage = n->nSelectedImage;
    item.cChildren = HasChildren(n) ? 1 : 0;
    item.lParam = n->lParam;
}

BOOL CTreeCtrl::GetItem(TVITEM* pItem) const
{
    QmTreeNode* n = pItem ? Node(pItem->hItem) : nullptr;
    if (!n)
        return FALSE;
    // The request is saved first because FillItem overwrites stateMask. Afterwards the state is
    // cut to the bits the caller asked for, so a stateMask of 0 yields no state.
    const UINT mask = pItem->mask;
    LPTSTR buf = pItem->pszText;
    const int max = pItem->cchTextMax;
    const UINT want = pItem->stateMask;
    FillItem(n, *pItem, mask);
    pItem->stateMask = want;
    pItem->state &= want;
    pItem->pszText = buf;
    pItem->cchTextMax = max;
    if ((mask & TVIF_TEXT) && buf && max > 0) {
        // One place is kept for the terminator: "Folder" with a cchTextMax of 4 is copied as
        // "Fol".
        const int len = std::min(n->text.GetLength(), max - 1);
        std::copy(n->text.GetString(), n->text.GetString() + len, buf);
        buf[len] = '\0';
    }
    return TRUE;
}

BOOL CTreeCtrl::SetItem(TVITEM* pItem)
{
    QmTreeNode* n = pItem ? Node(pItem->hItem) : nullptr;
    if (!n)
        return FALSE;
    if (pItem->mask & TVIF_TEXT)
        n->text = pItem->pszText ? pItem->pszText : "";
    if (pItem->mask & TVIF_IMAGE)
        n->nImage = pItem->iImage;
    if (pItem->mask & TVIF_SELECTEDIMAGE)
        n->nSelectedImage = pItem->iSelectedImage;
    // Bits outside stateMask keep their values. Setting TVIS_EXPANDED this way opens or closes the
    // item without the expansion notifications.
    if (pItem->mask & TVIF_STATE)
        n->state = (n->state & ~pItem->stateMask) | (pItem->state & pItem->stateMask);
    if (pItem->mask & TVIF_CHILDREN)
        n->cChildren = pItem->cChildren;
    if (pItem->mask & TVIF_PARAM)
        n->lParam = pItem->lParam;
    // A changed expansion bit changes the number of rows.
    UpdateScroll();
    Invalidate(FALSE);
    return TRUE;
}

CString CTreeCtrl::GetItemText(HTREEITEM hItem) const
{
    QmTreeNode* n = Node(hItem);
    return n ? n->text : CString();
}

BOOL CTreeCtrl::SetItemText(HTREEITEM hItem, LPCTSTR lpszItem)
{
    TVITEM it;
    it.mask = TVIF_TEXT;
    it.hItem = hItem;
    // SetItem only reads the text, so casting away const changes nothing for the caller.
    it.pszText = const_cast<LPTSTR>(lpszItem);
    return SetItem(&it);
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM hItem) const
{
    QmTreeNode* n = Node(hItem);
    return n ? DWORD_PTR(n->lParam) : 0;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM hItem, DWORD_PTR dwData)
{
    QmTreeNode* n = Node(hItem);
    if (!n)
        return FALSE;
    // Stores the value without the repaint that SetItem makes for TVIF_PARAM.
    n->lParam = LPARAM(dwData);
    return TRUE;
}

UINT CTreeCtrl::GetItemState(HTREEITEM hItem, UINT nStateMask) const
{
    QmTreeNode* n = Node(hItem);
    if (!n)
        return 0;
    return (n->state | (n == m_pCaret ? TVIS_SELECTED : 0)) & nStateMask;
}

BOOL CTreeCtrl::SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask)
{
    TVITEM it;
    it.mask = TVIF_STATE;
    it.hItem = hItem;
    it.state = nState;
    it.stateMask = nStateMask;
    return SetItem(&it);
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const
{
    QmTreeNode* n = Node(hItem);
    if (!n)
        return FALSE;
    nImage = n->nImage;
    nSelectedImage = n->nSelectedImage;
    return TRUE;
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage)
{
    TVITEM it;
    it.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    it.hItem = hItem;
    it.iImage = nImage;
    it.iSelectedImage = nSelectedImage;
    return SetItem(&it);
}

int CTreeCtrl::GetItemLevel(HTREEITEM hItem) const
{
    QmTreeNode* n = Node(hItem);
    // Top-level items answer 0, so -1 is free to mean that the handle names no item.
    return n ? Depth(n) : -1;
}

// ---- selection and expansion ----------------------------------------------------------------

BOOL CTreeCtrl::ChangeCaret(QmTreeNode* node, UINT action)
{
    // Moves the selection, or clears it when node is null. Selecting the current item again
    // succeeds without notifications.
    if (node == m_pCaret)
        return TRUE;
    NMTREEVIEW nm;
    nm.hdr.code = TVN_SELCHANGING;
    nm.action = action;
    // itemOld is filled now and reused for TVN_SELCHANGED, so the second notification still
    // describes the item as it was before the change.
    FillItem(m_pCaret, nm.itemOld, TVIF_HANDLE | TVIF_STATE | TVIF_PARAM);
    FillItem(node, nm.itemNew, TVIF_HANDLE | TVIF_STATE | TVIF_PARAM);
    // A local copy, so that the window can be tested after a handler has run without reading a
    // member of this object.
    const HWND self = m_hWnd;
    // A nonzero answer refuses the change. Without a window nobody is asked and the change goes
    // ahead.
    if (self && QmSendNotify(this, &nm.hdr) != 0)
        return FALSE;
    if (self && !IsWindow(self))
        return FALSE;
    if (node && !IsItem(node))
        return FALSE;  // the handler took the item away
    // m_pCaret is read again here because the handler may have moved the selection or deleted the
    // old item.
    if (m_pCaret && IsItem(m_pCaret))
        m_pCaret->state &= ~TVIS_SELECTED;
    m_pCaret = node;
    if (node) {
        node->state |= TVIS_SELECTED;
        // Selecting an item opens its collapsed ancestors and scrolls it into view, for program
        // calls as well as for input.
        EnsureVisible(node);
    }
    Invalidate(FALSE);
    nm.hdr.code = TVN_SELCHANGED;
    FillItem(m_pCaret, nm.itemNew, TVIF_HANDLE | TVIF_STATE | TVIF_PARAM);
    if (self)
        QmSendNotify(this, &nm.hdr);
    return TRUE;
}

BOOL CTreeCtrl::SelectItem(HTREEITEM hItem)
{
    QmTreeNode* n = Node(hItem);
    // A null handle clears the selection, while TVI_ROOT or a stale handle fails instead of
    // clearing it.
    if (hItem && !n)
        return FALSE;
    return ChangeCaret(n, TVC_UNKNOWN);
}

BOOL CTreeCtrl::ExpandBy(QmTreeNode* n, UINT nCode, bool byOperator)
{
    // Opens or closes one item. With byOperator set, for mouse and keyboard input, the parent is
    // told before and after; Expand passes false, so those two notifications are left out.
    if (!n)
        return FALSE;
    const bool open = IsExpanded(n);
    // Keeps only the basic action (collapse, expand or toggle) and drops modifier flags in the
    // higher bits.
    const UINT code = nCode & 0x3;
    const bool toOpen = code == TVE_EXPAND || (code == TVE_TOGGLE && !open);
    // An item already in the wanted state counts as success and sends nothing. No action at all
    // answers FALSE.
    if (code == 0 || toOpen == open)
        return code != 0;
    NMTREEVIEW nm;
    nm.action = toOpen ? TVE_EXPAND : TVE_COLLAPSE;
    FillItem(n, nm.itemNew, TVIF_HANDLE | TVIF_STATE | TVIF_PARAM);
    const HWND self = m_hWnd;
    if (byOperator) {
        nm.hdr.code = TVN_ITEMEXPANDING;
        // The handler may refuse, close the window or delete the item. It may also add children at
        // this point, which is what the has-children flag allows for.
        if (QmSendNotify(this, &nm.hdr) != 0 || !IsWindow(self) || !IsItem(n))
            return FALSE;
    }
    // TVIS_EXPANDEDONCE stays set after a later collapse.
    if (toOpen)
        n->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
    else
        n->state &= ~TVIS_EXPANDED;
    UpdateScroll();
    Invalidate(FALSE);
    // The selection must not stay hidden inside the closed branch, so it moves up to the closed
    // item. That goes through ChangeCaret, so the parent is notified and may refuse even when a
    // program call closed the branch.
    if (!toOpen && m_pCaret && m_pCaret != n && Contains(n, m_pCaret))
        ChangeCaret(n, byOperator ? TVC_BYMOUSE : TVC_UNKNOWN);
    // Checked again because the selection change above may have run handlers too.
    if (byOperator && IsWindow(self) && IsItem(n)) {
        nm.hdr.code = TVN_ITEMEXPANDED;
        FillItem(n, nm.itemNew, TVIF_HANDLE | TVIF_STATE | TVIF_PARAM);
        QmSendNotify(this, &nm.hdr);
    }
    return TRUE;
}

BOOL CTreeCtrl::Expand(HTREEITEM hItem, UINT nCode) { return ExpandBy(Node(hItem), nCode, false); }

BOOL CTreeCtrl::EnsureVisible(HTREEITEM hItem)
{
    QmTreeNode* n = Node(hItem);
    if (!n)
        return FALSE;
    // Ancestors are opened directly, without expansion notifications. Once they are open the item
    // is sure to have a row.
    for (QmTreeNode* p = n->pParent; p; p = p->pParent)
        if (!IsExpanded(p))
            p->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
    UpdateScroll();
    const auto rows = VisibleRows();
    const int row = int(std::find(rows.begin(), rows.end(), n) - rows.begin());
    // At least one row, so the arithmetic also holds in a window lower than one row.
    const int page = std::max(1, ClientRows());
    if (row < m_nTop)
        ScrollTo(row);
    else if (row >= m_nTop + page)
        ScrollTo(row - page + 1);
    return TRUE;
}

// ---- geometry -------------------------------------------------------------------------------

int CTreeCtrl::RowHeight() const
{
    // The one-pixel image only provides a device context to measure the font with, so no window or
    // paint context is needed.
    QImage probe(1, 1, QImage::Format_ARGB32);
    CDC dc(&probe);
    if (CFont* f = GetFont())
        dc.SelectObject(f);
    TEXTMETRIC tm;
    dc.GetTextMetrics(&tm);
    int h = int(tm.tmHeight) + 3;
    if (m_pNormal && m_pNormal->GetImageCount() > 0) {
        h = std::max(h, m_pNormal->GetImageHeight());
    }
    // The tallest of the text plus 3 pixels, the normal images and 16. A text height of 13 gives
    // 16, and 32-pixel images give 32. Since the result is never below 16, callers can divide by
    // it.
    return std::max(h, 16);
}

int CTreeCtrl::GetItemHeight() const { return RowHeight(); }

int CTreeCtrl::ClientRows() const
{
    CRect rc;
    GetClientRect(&rc);
    // Counts whole rows only: 100 pixels at 16 per row give 6, although OnPaint also draws the
    // partly visible seventh.
    return rc.Height() / RowHeight();
}

UINT CTreeCtrl::GetVisibleCount() const { return UINT(std::max(0, ClientRows())); }

void CTreeCtrl::UpdateScroll()
{
    if (!m_hWnd)
        return;
    const int rows = int(VisibleRows().size());
    const int page = std::max(1, ClientRows());
    // The last page stays filled when there are enough rows: 30 rows and a page of 10 allow a top
    // of 20 at most. After a deletion or a collapse this pulls the view back up.
    m_nTop = std::clamp(m_nTop, 0, std::max(0, rows - page));
    if (GetStyle() & WS_VSCROLL) {
        SCROLLINFO si;
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        si.nMin = 0;
        // The range is inclusive and counted in rows, so a thumb position can be used directly as
        // a top row.
        si.nMax = std::max(0, rows - 1);
        si.nPage = UINT(page);
        si.nPos = m_nTop;
        SetScrollInfo(SB_VERT, &si, TRUE);
    }
}

void CTreeCtrl::ScrollTo(int top)
{
    const int rows = int(VisibleRows().size());
    const int page = std::max(1, ClientRows());
    // Callers may pass values out of range, such as a top of -1 or the full row count, and rely on
    // this clamp.
    const int clamped = std::clamp(top, 0, std::max(0, rows - page));
    if (clamped == m_nTop)
        return;
    m_nTop = clamped;
    // Passes the new top row on to the scroll bar.
    UpdateScroll();
    Invalidate(FALSE);
}

namespace {
// Horizontal layout of one row in client pixels, shared by painting and hit testing so that a
// click lands on what is drawn.
struct RowLayout {
    int x0 = 0;       // where the image (or the text) starts
    int button = 0;   // centre of the button column (valid when column >= 1)
    int column = 0;   // the indent columns before x0
};
}  // namespace

static RowLayout LayoutOf(const QmTreeNode* n, DWORD style, int indent)
{
    RowLayout l;
    // Top-level items get a column of their own only when lines or buttons are shown at the root.
    // Without it their column is 0, and they have neither button nor lines.
    const bool rootColumn = (style & TVS_LINESATROOT) && (style & (TVS_HASLINES | TVS_HASBUTTONS));
    l.column = Depth(n) + (rootColumn ? 1 : 0);
    // With an indent of 19 and a root column, a top-level item has column 1, its content at 21 and
    // its button centre at 21 - 9 - 1 = 11.
    l.x0 = l.column * indent + 2;
    l.button = l.x0 - indent / 2 - 1;
    return l;
}

BOOL CTreeCtrl::GetItemRect(HTREEITEM hItem, LPRECT lpRect, BOOL bTextOnly) const
{
    QmTreeNode* n = Node(hItem);
    if (!n || !lpRect)
        return FALSE;
    const auto rows = VisibleRows();
    auto it = std::find(rows.begin(), rows.end(), n);
    // An item under a collapsed ancestor has no rectangle. One that is merely scrolled away has,
    // possibly with a negative top.
    if (it == rows.end())
        return FALSE;
    const int h = RowHeight();
    // Row 5 with row 3 at the top and 16-pixel rows starts at 32.
    const int y = (int(it - rows.begin()) - m_nTop) * h;
    CRect rc;
    GetClientRect(&rc);
    if (!bTextOnly) {
        *lpRect = RECT{0, y, rc.Width(), y + h};
        return TRUE;
    }
    const RowLayout l = LayoutOf(n, GetStyle(), m_nIndent);
    int x = l.x0;
    if (m_pNormal && m_pNormal->GetImageCount() > 0) {
        // The 3-pixel gap after the image and the 4 pixels added to the text width must match
        // OnPaint, or clicks would miss the edges of the label.
        x += m_pNormal->GetImageWidth() + 3;
    }
    QImage probe(1, 1, QImage::Format_ARGB32);
    CDC dc(&probe);
    if (CFont* f = GetFont())
        dc.SelectObject(f);
    const CSize ext = dc.GetTextExtent(n->text);
    *lpRect = RECT{x, y, x + ext.cx + 4, y + h};
    return TRUE;
}

HTREEITEM CTreeCtrl::HitTest(CPoint pt, UINT* pFlags) const
{
    TVHITTESTINFO info;
    info.pt = pt;
    HTREEITEM h = HitTest(&info);
    if (pFlags)
        *pFlags = info.flags;
    return h;
}

HTREEITEM CTreeCtrl::HitTest(TVHITTESTINFO* info) const
{
    if (!info)
        return nullptr;
    info->flags = TVHT_NOWHERE;
    info->hItem = nullptr;
    const int h = RowHeight();
    // Tested before the division, which rounds towards zero: -5 / 16 is 0 and would name the top
    // row.
    if (info->pt.y < 0)
        return nullptr;
    const auto rows = VisibleRows();
    const int row = m_nTop + info->pt.y / h;
    // Below the last row there is no item, and the flags stay TVHT_NOWHERE.
    if (row >= int(rows.size()))
        return nullptr;
    QmTreeNode* n = rows[size_t(row)];
    const RowLayout l = LayoutOf(n, GetStyle(), m_nIndent);
    CRect text;
    GetItemRect(n, &text, TRUE);
    info->hItem = n;
    const int x = info->pt.x;
    // The button comes first because it lies inside the indent. Its target is one pixel wider on
    // each side than the 9-pixel box, so 5 pixels either way from the centre count.
    if ((GetStyle() & TVS_HASBUTTONS) && l.column >= 1 && HasChildren(n) && x >= l.button - kButton / 2 - 1 &&
        x <= l.button + kButton / 2 + 1)
        info->flags = TVHT_ONITEMBUTTON;
    else if (x < l.x0)
        info->flags = TVHT_ONITEMINDENT;
    else if (x < text.left)
        info->flags = TVHT_ONITEMICON;
    else if (x < text.right)
        info->flags = TVHT_ONITEMLABEL;
    else
        info->flags = TVHT_ONITEMRIGHT;
    return n;
}

// ---- look -----------------------------------------------------------------------------------

CImageList* CTreeCtrl::SetImageList(CImageList* pImageList, int nImageList)
{
    // Goes through the message, whose handler in DefWindowProc stores the pointer and answers the
    // previous list. The tree does not delete image lists, so a list must outlive its use here.
    return reinterpret_cast<CImageList*>(SendMessage(TVM_SETIMAGELIST, WPARAM(nImageList), LPARAM(pImageList)));
}

CImageList* CTreeCtrl::GetImageList(int nImageList) const
{
    return nImageList == TVSIL_STATE ? m_pState : nImageList == TVSIL_NORMAL ? m_pNormal : nullptr;
}

COLORREF CTreeCtrl::SetBkColor(COLORREF clr) { return COLORREF(SendMessage(TVM_SETBKCOLOR, 0, LPARAM(clr))); }
COLORREF CTreeCtrl::SetTextColor(COLORREF clr) { return COLORREF(SendMessage(TVM_SETTEXTCOLOR, 0, LPARAM(clr))); }
COLORREF CTreeCtrl::SetLineColor(COLORREF clr) { return COLORREF(SendMessage(TVM_SETLINECOLOR, 0, LPARAM(clr))); }

LRESULT CTreeCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A colour of -1 (CLR_NONE) or CLR_DEFAULT goes back to the system's
    auto colour = [](LPARAM l, COLORREF def) {
        const COLORREF c = COLORREF(l);
        return (c == CLR_NONE || c == CLR_DEFAULT) ? def : c;
    };
    switch (message) {
    case TVM_SETIMAGELIST: {
        // Any kind other than TVSIL_STATE lands in the normal slot.
        CImageList*& slot = wParam == TVSIL_STATE ? m_pState : m_pNormal;
        CImageList* old = slot;
        slot = reinterpret_cast<CImageList*>(lParam);
        // Taller or shorter images change the row height, and with it the number of rows that fit.
        UpdateScroll();
        Invalidate(FALSE);
        return LRESULT(old);
    }
    case TVM_SETBKCOLOR: {
        const COLORREF old = m_crBack;
        m_crBack = colour(lParam, GetSysColor(COLOR_WINDOW));
        Invalidate(TRUE);
        return LRESULT(old);
    }
    case TVM_SETTEXTCOLOR: {
        const COLORREF old = m_crText;
        m_crText = colour(lParam, GetSysColor(COLOR_WINDOWTEXT));
        Invalidate(FALSE);
        return LRESULT(old);
    }
    case TVM_SETLINECOLOR: {
        const COLORREF old = m_crLine;
        // The lines have no system colour here; their default is the same grey the constructor
        // sets.
        m_crLine = colour(lParam, RGB(128, 128, 128));
        Invalidate(FALSE);
        return LRESULT(old);
    }
    case TVM_GETBKCOLOR: return LRESULT(m_crBack);
    case TVM_GETTEXTCOLOR: return LRESULT(m_crText);
    case TVM_GETLINECOLOR: return LRESULT(m_crLine);
    default: return CWnd::DefWindowProc(message, wParam, lParam);
    }
}

BOOL CTreeCtrl::OnEraseBkgnd(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    CBrush back(m_crBack);
    pDC->FillRect(&rc, &back);
    // Tells the caller that the background is done. OnPaint calls this as well, so each paint
    // starts from a filled client area.
    return TRUE;
}

void CTreeCtrl::OnPaint()
{
    CPaintDC dc(this);
    OnEraseBkgnd(&dc);
    CRect client;
    GetClientRect(&client);
    if (CFont* f = GetFont())
        dc.SelectObject(f);

    NMTVCUSTOMDRAW cd;
    cd.nmcd.hdr.code = NM_CUSTOMDRAW;
    cd.nmcd.dwDrawStage = CDDS_PREPAINT;
    cd.nmcd.hdc = &dc;
    cd.nmcd.rc = client;
    // The answer decides whether the parent is asked again for each row: only with
    // CDRF_NOTIFYITEMDRAW in it does the loop below send item notifications.
    const LRESULT asked = QmSendNotify(this, &cd.nmcd.hdr);

    const DWORD style = GetStyle();
    const bool focused = GetFocus() == this;
    const auto rows = VisibleRows();
    const int h = RowHeight();
    const bool images = m_pNormal && m_pNormal->GetImageCount() > 0;
    const int cx = images ? m_pNormal->GetImageWidth() : 0, cy = images ? m_pNormal->GetImageHeight() : 0;
    CPen dots(PS_DOT, 1, m_crLine);
    CPen frame(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    CPen sign(PS_SOLID, 1, RGB(0, 0, 0));
    CBrush white(RGB(255, 255, 255));

    for (int r = m_nTop; r < int(rows.size()); ++r) {
        const int y = (r - m_nTop) * h;
        // A row that is cut off by the lower edge is still drawn; the loop stops at the first one
        // wholly outside.
        if (y >= client.bottom)
            break;
        QmTreeNode* n = rows[size_t(r)];
        const RowLayout l = LayoutOf(n, style, m_nIndent);
        const int mid = y + h / 2;

        if ((style & TVS_HASLINES) && l.column >= 1) {
            CPen* old = dc.SelectObject(&dots);
            const auto& siblings = ChildrenOf(n->pParent);
            // Only the very first top-level item has nothing above it, so its vertical line starts
            // at the middle. A last sibling's line ends there, and others run through the full
            // row.
            const bool first = !n->pParent && siblings.front() == n;
            const bool last = siblings.back() == n;
            dc.MoveTo(l.button, mid);
            dc.LineTo(l.x0, mid);
            dc.MoveTo(l.button, first ? mid : y);
            dc.LineTo(l.button, last ? mid + 1 : y + h);
            // The lines of the ancestors that have siblings below
            for (const QmTreeNode* a = n->pParent; a; a = a->pParent) {
                const RowLayout la = LayoutOf(a, style, m_nIndent);
                const auto& around = ChildrenOf(a->pParent);
                // An ancestor that is the last of its siblings has no line to continue, so its
                // column stays empty.
                if (la.column >= 1 && around.back() != a) {
                    dc.MoveTo(la.button, y);
                    dc.LineTo(la.button, y + h);
                }
            }
            dc.SelectObject(old);
        }
        if ((style & TVS_HASBUTTONS) && l.column >= 1 && HasChildren(n)) {
            // The box reaches 4 pixels to each side of the centre. The extra 1 is there because
            // right and bottom edges are exclusive.
            const CRect box(l.button - kButton / 2, mid - kButton / 2, l.button + kButton / 2 + 1,
                            mid + kButton / 2 + 1);
            dc.FillRect(&box, &white);
            CPen* old = dc.SelectObject(&frame);
            // The hollow brush lets Rectangle draw only the frame and leave the white filling.
            CGdiObject* oldBrush = dc.SelectStockObject(NULL_BRUSH);
            dc.Rectangle(&box);
            dc.SelectObject(&sign);
            dc.MoveTo(l.button - 2, mid);
            // LineTo leaves out its end point, so -2 to +3 draws five pixels centred on the
            // button. A closed item gets the vertical stroke as well, turning the minus into a
            // plus.
            dc.LineTo(l.button + 3, mid);
            if (!IsExpanded(n)) {
                dc.MoveTo(l.button, mid - 2);
                dc.LineTo(l.button, mid + 3);
            }
            dc.SelectObject(oldBrush);
            dc.SelectObject(old);
        }

        const bool caret = n == m_pCaret;
        // Without the focus the selection is shown only with TVS_SHOWSELALWAYS, and then in the
        // button-face colour instead of the highlight.
        const bool showSel = caret && (focused || (style & TVS_SHOWSELALWAYS));
        cd.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
        cd.nmcd.dwItemSpec = DWORD_PTR(n);
        cd.nmcd.uItemState = (caret ? CDIS_SELECTED : 0) | (caret && focused ? CDIS_FOCUS : 0);
        cd.nmcd.lItemlParam = n->lParam;
        cd.nmcd.rc = RECT{0, y, client.right, y + h};
        // Set afresh for each row, since a handler may change the colours in cd and the label
        // below is drawn with whatever cd then holds.
        cd.clrText = showSel ? GetSysColor(focused ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT) : m_crText;
        cd.clrTextBk = showSel ? GetSysColor(focused ? COLOR_HIGHLIGHT : COLOR_BTNFACE) : m_crBack;
        cd.iLevel = Depth(n);
        if (asked & CDRF_NOTIFYITEMDRAW) {
            const LRESULT answer = QmSendNotify(this, &cd.nmcd.hdr);
            // Skips only the image and label; the row's lines and button have already been drawn.
            if (answer & CDRF_SKIPDEFAULT)
                continue;
        }
        int x = l.x0;
        if (images) {
            // The selected image follows the caret even when the highlight is hidden. Images lower
            // than the row are centred in it.
            m_pNormal->Draw(&dc, caret ? n->nSelectedImage : n->nImage, POINT{x, y + (h - cy) / 2}, ILD_TRANSPARENT);
            x += cx + 3;
        }
        const CSize ext = dc.GetTextExtent(n->text);
        // The same box as GetItemRect answers for the text, with the label 2 pixels in from its
        // left edge.
        const CRect text(x, y, x + ext.cx + 4, y + h);
        CBrush textBack(cd.clrTextBk);
        dc.FillRect(&text, &textBack);
        const int oldMode = dc.SetBkMode(TRANSPARENT);
        const COLORREF oldText = dc.SetTextColor(cd.clrText);
        dc.TextOut(x + 2, y + (h - ext.cy) / 2, n->text);
        dc.SetTextColor(oldText);
        dc.SetBkMode(oldMode);
        if (caret && focused)
            dc.DrawFocusRect(&text);
    }
}

// ---- input ----------------------------------------------------------------------------------

void CTreeCtrl::OnLButtonDown(UINT, CPoint point)
{
    // Kept for the test below, because the handlers run by the expansion or the selection change
    // may destroy the window.
    const HWND self = m_hWnd;
    SetFocus();
    UINT flags = 0;
    QmTreeNode* n = HitTest(point, &flags);
    if (n && (flags & TVHT_ONITEMBUTTON))
        ExpandBy(n, TVE_TOGGLE, true);
    else if (n && (flags & (TVHT_ONITEM | ((GetStyle() & TVS_FULLROWSELECT) ? TVHT_ONITEMRIGHT : 0))))
        ChangeCaret(n, TVC_BYMOUSE);
    if (IsWindow(self)) {
        NMHDR click;
        // Sent wherever the press landed, and even when the selection change was refused.
        click.code = NM_CLICK;
        QmSendNotify(this, &click);
    }
}

void CTreeCtrl::OnLButtonDblClk(UINT, CPoint point)
{
    UINT flags = 0;
    QmTreeNode* n = HitTest(point, &flags);
    NMHDR dbl;
    dbl.code = NM_DBLCLK;
    const HWND self = m_hWnd;
    // The parent hears of the double click first, and a nonzero answer suppresses the expansion.
    if (QmSendNotify(this, &dbl) != 0 || !IsWindow(self))
        return;
    // The item was found before the notification, so it is looked up again in case the handler
    // deleted it.
    if (n && IsItem(n) && (flags & TVHT_ONITEM))
        ExpandBy(n, TVE_TOGGLE, true);
}

void CTreeCtrl::OnKeyDown(UINT nChar, UINT, UINT)
{
    const auto rows = VisibleRows();
    if (rows.empty())
        return;
    auto at = std::find(rows.begin(), rows.end(), m_pCaret);
    // -1 when nothing is selected or the selected item has no row; the down key then starts at row
    // 0.
    const int row = at == rows.end() ? -1 : int(at - rows.begin());
    const int page = std::max(1, ClientRows());
    const int last = int(rows.size()) - 1;
    // Movement beyond either end stops at the first or last row.
    auto go = [&](int r) { ChangeCaret(rows[size_t(std::clamp(r, 0, last))], TVC_BYKEYBOARD); };
    switch (nChar) {
    case VK_UP: go(row < 0 ? 0 : row - 1); break;
    case VK_DOWN: go(row + 1); break;
    case VK_HOME: go(0); break;
    case VK_END: go(last); break;
    // Paging moves by one row less than a page: from row 25 with a page of 10 it goes to 16, or
    // down to 34.
    case VK_PRIOR: go(row - page + 1); break;
    case VK_NEXT: go(row + page - 1); break;
    case VK_RIGHT:
        if (m_pCaret && HasChildren(m_pCaret)) {
            // The first press opens a closed item, the next one goes to its first child. An item
            // with only the has-children flag is opened too, which lets the parent supply
            // children.
            if (!IsExpanded(m_pCaret))
                ExpandBy(m_pCaret, TVE_EXPAND, true);
            else if (!m_pCaret->children.empty())
                ChangeCaret(m_pCaret->children.front(), TVC_BYKEYBOARD);
        }
        break;
    case VK_LEFT:
        // Closes an open item first; on a closed or childless one the key goes to the parent item.
        if (m_pCaret && IsExpanded(m_pCaret) && HasChildren(m_pCaret))
            ExpandBy(m_pCaret, TVE_COLLAPSE, true);
        else if (m_pCaret && m_pCaret->pParent)
            ChangeCaret(m_pCaret->pParent, TVC_BYKEYBOARD);
        break;
    default: break;
    }
}

BOOL CTreeCtrl::OnMouseWheel(UINT, short zDelta, CPoint)
{
    // A full notch of 120 scrolls 3 rows, upwards for a positive delta. Smaller deltas get one
    // extra row, so that a delta of 10, which alone would round to 0, still moves by 1.
    ScrollTo(m_nTop - 3 * zDelta / 120 - (zDelta % 120 != 0 && std::abs(zDelta) < 120 ? (zDelta > 0 ? 1 : -1) : 0));
    return TRUE;
}

void CTreeCtrl::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*)
{
    const int page = std::max(1, ClientRows());
    switch (nSBCode) {
    case SB_LINEUP: ScrollTo(m_nTop - 1); break;
    case SB_LINEDOWN: ScrollTo(m_nTop + 1); break;
    case SB_PAGEUP: ScrollTo(m_nTop - page); break;
    case SB_PAGEDOWN: ScrollTo(m_nTop + page); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: ScrollTo(int(nPos)); break;
    case SB_TOP: ScrollTo(0); break;
    // The row count lies beyond the last valid top, and ScrollTo cuts it to the last full page.
    case SB_BOTTOM: ScrollTo(int(VisibleRows().size())); break;
    default: break;
    }
}

// A new height changes the page, and a taller window may need a smaller m_nTop to stay filled.
void CTreeCtrl::OnSize(UINT, int, int) { UpdateScroll(); }
