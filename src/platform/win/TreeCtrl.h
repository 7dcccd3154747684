#pragma once
// The tree view control as the player's tree shape and its script host use it: items in a
// hierarchy, each with a text, a normal and a selected image from the normal image list, a
// state (selected, expanded, expanded once, a state image index), the has-children flag (the
// expand button shows although the item has no children yet) and the caller's data.
//
// The tree paints itself on a plain window: a row per visible item, indented by level, with the
// connecting lines (TVS_HASLINES, dotted, in the line colour, which is this layer's to draw since
// Qt's styles draw none), expand buttons (TVS_HASBUTTONS; TVS_LINESATROOT gives top-level items
// theirs), the image and the text on the text background colour, the caret item highlighted
// (while the tree has the focus, or always with TVS_SHOWSELALWAYS). Each paint asks NM_CUSTOMDRAW
// per paint and per item (CDRF_NOTIFYITEMDRAW; the item's clrText and clrTextBk are honoured,
// for the selected item too). The background is OnEraseBkgnd's (the tree's colour by default).
//
// Notifications go through QmSendNotify (reflected to the tree first): TVN_SELCHANGING (a
// non-zero answer keeps the old caret) and TVN_SELCHANGED for every change of the caret, by
// SelectItem (TVC_UNKNOWN) or by the operator (TVC_BYMOUSE, TVC_BYKEYBOARD);
// TVN_ITEMEXPANDING and TVN_ITEMEXPANDED for the operator's expanding and collapsing; NM_CLICK,
// NM_DBLCLK. Input: a click on an item selects it, on its button toggles it, a double click on
// an item toggles it; Up, Down, Home, End, Page Up and Page Down move the caret over the
// visible items, Right expands (or goes to the first child), Left collapses (or goes to the
// parent). A collapse that hides the caret moves it to the collapsed item; deleting the caret
// item (or one above it) leaves no caret and sends nothing.
//
// The tree's colours and image lists are set through its messages (TVM_SETBKCOLOR,
// TVM_SETTEXTCOLOR, TVM_SETLINECOLOR, TVM_SETIMAGELIST), so that a derived class sees each in
// WindowProc; DefWindowProc does the work.
#include "platform/gdiplus/GdiObjects.h"
#include "platform/win/CommonControls.h"
#include "platform/win/CWnd.h"

#include <memory>
#include <vector>

class CImageList;

struct QmTreeNode;
using HTREEITEM = QmTreeNode*;
inline const HTREEITEM TVI_ROOT = reinterpret_cast<HTREEITEM>(~uintptr_t(0xFFFF));
inline const HTREEITEM TVI_FIRST = reinterpret_cast<HTREEITEM>(~uintptr_t(0xFFFE));
inline const HTREEITEM TVI_LAST = reinterpret_cast<HTREEITEM>(~uintptr_t(0xFFFD));

constexpr DWORD TVS_HASBUTTONS = 0x1, TVS_HASLINES = 0x2, TVS_LINESATROOT = 0x4, TVS_EDITLABELS = 0x8,
                TVS_DISABLEDRAGDROP = 0x10, TVS_SHOWSELALWAYS = 0x20, TVS_CHECKBOXES = 0x100,
                TVS_TRACKSELECT = 0x200, TVS_SINGLEEXPAND = 0x400, TVS_FULLROWSELECT = 0x1000,
                TVS_NOSCROLL = 0x2000;
constexpr UINT TVIF_TEXT = 0x1, TVIF_IMAGE = 0x2, TVIF_PARAM = 0x4, TVIF_STATE = 0x8, TVIF_HANDLE = 0x10,
               TVIF_SELECTEDIMAGE = 0x20, TVIF_CHILDREN = 0x40;
constexpr UINT TVIS_SELECTED = 0x2, TVIS_CUT = 0x4, TVIS_DROPHILITED = 0x8, TVIS_BOLD = 0x10,
               TVIS_EXPANDED = 0x20, TVIS_EXPANDEDONCE = 0x40, TVIS_STATEIMAGEMASK = 0xF000;
constexpr UINT TVE_COLLAPSE = 0x1, TVE_EXPAND = 0x2, TVE_TOGGLE = 0x3;
constexpr UINT TVGN_ROOT = 0x0, TVGN_NEXT = 0x1, TVGN_PREVIOUS = 0x2, TVGN_PARENT = 0x3, TVGN_CHILD = 0x4,
               TVGN_FIRSTVISIBLE = 0x5, TVGN_NEXTVISIBLE = 0x6, TVGN_PREVIOUSVISIBLE = 0x7, TVGN_CARET = 0x9,
               TVGN_LASTVISIBLE = 0xA;
constexpr int TVSIL_NORMAL = 0, TVSIL_STATE = 2;
constexpr UINT TVC_UNKNOWN = 0x0, TVC_BYMOUSE = 0x1, TVC_BYKEYBOARD = 0x2;
constexpr UINT TVHT_NOWHERE = 0x1, TVHT_ONITEMICON = 0x2, TVHT_ONITEMLABEL = 0x4, TVHT_ONITEMINDENT = 0x8,
               TVHT_ONITEMBUTTON = 0x10, TVHT_ONITEMRIGHT = 0x20, TVHT_ONITEMSTATEICON = 0x40,
               TVHT_ONITEM = TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON;

constexpr UINT TVN_FIRST = UINT(-400);
constexpr UINT TVN_SELCHANGING = TVN_FIRST - 1, TVN_SELCHANGED = TVN_FIRST - 2,
               TVN_ITEMEXPANDING = TVN_FIRST - 5, TVN_ITEMEXPANDED = TVN_FIRST - 6;

constexpr UINT TV_FIRST = 0x1100;
constexpr UINT TVM_SETIMAGELIST = TV_FIRST + 9, TVM_SETBKCOLOR = TV_FIRST + 29, TVM_SETTEXTCOLOR = TV_FIRST + 30,
               TVM_GETBKCOLOR = TV_FIRST + 31, TVM_GETTEXTCOLOR = TV_FIRST + 32, TVM_SETLINECOLOR = TV_FIRST + 40,
               TVM_GETLINECOLOR = TV_FIRST + 41;

struct TVITEM {
    UINT mask = 0;
    HTREEITEM hItem = nullptr;
    UINT state = 0;
    UINT stateMask = 0;
    LPTSTR pszText = nullptr;
    int cchTextMax = 0;
    int iImage = 0;
    int iSelectedImage = 0;
    int cChildren = 0;
    LPARAM lParam = 0;
};
using LPTVITEM = TVITEM*;

struct TVINSERTSTRUCT {
    HTREEITEM hParent = nullptr;
    HTREEITEM hInsertAfter = nullptr;
    TVITEM item;
};

struct NMTREEVIEW {
    NMHDR hdr;
    UINT action = 0;
    TVITEM itemOld;
    TVITEM itemNew;
    POINT ptDrag;
};
using LPNMTREEVIEW = NMTREEVIEW*;

struct NMTVCUSTOMDRAW {
    NMCUSTOMDRAW nmcd;
    COLORREF clrText = 0;
    COLORREF clrTextBk = 0;
    int iLevel = 0;
};
using LPNMTVCUSTOMDRAW = NMTVCUSTOMDRAW*;

struct TVHITTESTINFO {
    POINT pt;
    UINT flags = 0;
    HTREEITEM hItem = nullptr;
};

class CTreeCtrl : public CWnd {
    DECLARE_DYNAMIC(CTreeCtrl)
public:
    CTreeCtrl();
    ~CTreeCtrl() override;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // ---- items
    HTREEITEM InsertItem(const TVINSERTSTRUCT* lpInsertStruct);
    HTREEITEM InsertItem(UINT nMask, LPCTSTR lpszItem, int nImage, int nSelectedImage, UINT nState, UINT nStateMask,
                         LPARAM lParam, HTREEITEM hParent, HTREEITEM hInsertAfter);
    HTREEITEM InsertItem(LPCTSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent = TVI_ROOT,
                         HTREEITEM hInsertAfter = TVI_LAST);
    HTREEITEM InsertItem(LPCTSTR lpszItem, HTREEITEM hParent = TVI_ROOT, HTREEITEM hInsertAfter = TVI_LAST);
    BOOL DeleteItem(HTREEITEM hItem);
    BOOL DeleteAllItems();
    UINT GetCount() const;
    // Whether the handle names a live item of this tree
    BOOL IsItem(HTREEITEM hItem) const;

    HTREEITEM GetNextItem(HTREEITEM hItem, UINT nCode) const;
    HTREEITEM GetRootItem() const { return GetNextItem(nullptr, TVGN_ROOT); }
    HTREEITEM GetChildItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_CHILD); }
    HTREEITEM GetNextSiblingItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_NEXT); }
    HTREEITEM GetPrevSiblingItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_PREVIOUS); }
    HTREEITEM GetParentItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_PARENT); }
    HTREEITEM GetFirstVisibleItem() const { return GetNextItem(nullptr, TVGN_FIRSTVISIBLE); }
    HTREEITEM GetNextVisibleItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_NEXTVISIBLE); }
    HTREEITEM GetPrevVisibleItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_PREVIOUSVISIBLE); }
    HTREEITEM GetSelectedItem() const { return GetNextItem(nullptr, TVGN_CARET); }
    BOOL ItemHasChildren(HTREEITEM hItem) const;

    BOOL GetItem(TVITEM* pItem) const;
    BOOL SetItem(TVITEM* pItem);
    CString GetItemText(HTREEITEM hItem) const;
    BOOL SetItemText(HTREEITEM hItem, LPCTSTR lpszItem);
    DWORD_PTR GetItemData(HTREEITEM hItem) const;
    BOOL SetItemData(HTREEITEM hItem, DWORD_PTR dwData);
    UINT GetItemState(HTREEITEM hItem, UINT nStateMask) const;
    // Sets the bits only: the selected bit is not the caret (SelectItem moves that)
    BOOL SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask);
    BOOL GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const;
    BOOL SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage);
    int GetItemLevel(HTREEITEM hItem) const;

    // Moves the caret (null removes it); FALSE when TVN_SELCHANGING refused it
    BOOL SelectItem(HTREEITEM hItem);
    BOOL Expand(HTREEITEM hItem, UINT nCode);
    BOOL EnsureVisible(HTREEITEM hItem);
    HTREEITEM HitTest(CPoint pt, UINT* pFlags = nullptr) const;
    HTREEITEM HitTest(TVHITTESTINFO* pHitTestInfo) const;
    // The item's row (bTextOnly: its image and text only); FALSE when it is not shown
    BOOL GetItemRect(HTREEITEM hItem, LPRECT lpRect, BOOL bTextOnly) const;
    UINT GetVisibleCount() const;
    int GetItemHeight() const;
    UINT GetIndent() const { return UINT(m_nIndent); }

    // ---- look (through the tree's messages)
    CImageList* SetImageList(CImageList* pImageList, int nImageList);
    CImageList* GetImageList(int nImageList) const;
    COLORREF SetBkColor(COLORREF clr);
    COLORREF GetBkColor() const { return m_crBack; }
    COLORREF SetTextColor(COLORREF clr);
    COLORREF GetTextColor() const { return m_crText; }
    COLORREF SetLineColor(COLORREF clr = CLR_DEFAULT);
    COLORREF GetLineColor() const { return m_crLine; }

    // ---- the window's handlers
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) override;
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnSetFocus(CWnd* pOldWnd) override { Invalidate(FALSE); }
    void OnKillFocus(CWnd* pNewWnd) override { Invalidate(FALSE); }
    void OnDestroy() override;

private:
    QmTreeNode* Node(HTREEITEM h) const;
    std::vector<QmTreeNode*>& ChildrenOf(QmTreeNode* parent);
    const std::vector<QmTreeNode*>& ChildrenOf(QmTreeNode* parent) const;
    // The visible rows in order (expanded parents' children)
    std::vector<QmTreeNode*> VisibleRows() const;
    void FreeNode(QmTreeNode* node);
    bool Contains(QmTreeNode* ancestor, QmTreeNode* node) const;
    BOOL ChangeCaret(QmTreeNode* node, UINT action);
    BOOL ExpandBy(QmTreeNode* node, UINT nCode, bool byOperator);
    void FillItem(const QmTreeNode* node, TVITEM& item, UINT mask) const;
    void UpdateScroll();
    void ScrollTo(int top);
    int RowHeight() const;
    int ClientRows() const;

    std::vector<QmTreeNode*> m_roots;
    QmTreeNode* m_pCaret = nullptr;
    CImageList* m_pNormal = nullptr;
    CImageList* m_pState = nullptr;
    COLORREF m_crBack;
    COLORREF m_crText;
    COLORREF m_crLine;
    int m_nIndent = 19;
    int m_nTop = 0;  // the first visible row shown
    UINT m_nCount = 0;
};
