#pragma once
// The tree of the tree shape and its host window.
//
// CHMIShapeTreeView: a tree with colours of its own (background and text, -1 for the tree's
// defaults, applied to selected items too), lines in 0xDEDEDE, a text search over the whole tree
// (FindItem, wrapping once), and a multiple-selection mode that nothing in the player turns on.
// A changed selection with a non-empty item text goes to the owner shape's DoClickSelItem.
//
// CHMITreeHelperWnd: a plain child window that keeps its tree over its whole client area on a
// light grey (0xF0F0F0) background; it owns the tree.
#include "platform/win/ImageList.h"
#include "platform/win/TreeCtrl.h"

#include <list>

class CQZDrawShape;

class CHMIShapeTreeView : public CTreeCtrl {
    DECLARE_DYNAMIC(CHMIShapeTreeView)
public:
    static constexpr COLORREF kLineColor = 0xDEDEDE;

    CHMIShapeTreeView();

    // The view's colours to the tree, then the window redrawn at once.
    void ApplyColors();
    // In multiple-selection mode the item becomes the caret and is selected.
    BOOL SelectItem(HTREEITEM hItem);
    // From the start item (else the selected one, else the root), depth-first down or up,
    // wrapping once; null when nothing matches. Whole-word: the occurrence is neither preceded
    // nor followed by a letter or an underscore.
    HTREEITEM FindItem(const CString& str, BOOL bCaseSensitive, BOOL bDownDir, BOOL bWholeWord, HTREEITEM hItem);
    HTREEITEM FindInSubtree(const CString& str, BOOL bCaseSensitive, BOOL bWholeWord, HTREEITEM hParent);
    virtual BOOL IsFindValid(HTREEITEM) { return TRUE; }
    // Whether the text holds the (already case-folded) pattern under the match rules.
    static BOOL TextMatches(const CString& text, const CString& pattern, BOOL bWholeWord);
    HTREEITEM GetNextTreeItem(HTREEITEM hItem) const;
    HTREEITEM GetPrevTreeItem(HTREEITEM hItem) const;
    HTREEITEM GetLastTreeItem(HTREEITEM hItem) const;

    // ---- multiple selection: the platform's single selected item is the caret; the set of
    // selected items is those whose TVIS_SELECTED bit is set.
    void SetMultiSelect(BOOL b);
    BOOL IsMultiSelect() const { return m_bMultiSelect; }
    BOOL IsSelected(HTREEITEM hItem) const { return GetItemState(hItem, TVIS_SELECTED) != 0; }
    // The platform state for the mask without bit 0, with bit 0 for the caret.
    UINT GetItemStateEx(HTREEITEM hItem, UINT nMask) const;
    BOOL SetItemStateEx(HTREEITEM hItem, UINT nState, UINT nMask);
    HTREEITEM GetFirstSelectedItem() const;
    HTREEITEM GetNextSelectedItem(HTREEITEM hItem) const;
    HTREEITEM GetPrevSelectedItem(HTREEITEM hItem) const;
    int CountSelectedItems() const;
    HTREEITEM GetFocusedItem() const;
    BOOL SetFocusedItem(HTREEITEM hItem);
    void SelectAllFrom(BOOL bSelect, HTREEITEM hStart);
    void SelectAllExcept(BOOL bSelect, HTREEITEM hExcept);
    void SelectRange(HTREEITEM hFirst, HTREEITEM hSecond, BOOL bOnly);
    void SelectChildren(HTREEITEM hParent, BOOL bSelect, BOOL bRecurse);
    void GetSelectedList(std::list<HTREEITEM>& list) const;
    LRESULT SendTreeNotify(NMHDR* pHeader);
    // Check-box style only; it puts no image in the list, so items show no check boxes.
    void UpdateCheckImages();

    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    CQZDrawShape* m_pOwnerShape = nullptr;  // not owned
    COLORREF m_crBack;
    COLORREF m_crText = 0;
    CImageList m_StateImages;
    BOOL m_bCustomStateImages = FALSE;
    BOOL m_bMultiSelect = FALSE;

private:
    LRESULT OnCustomDraw(NMTVCUSTOMDRAW* cd);
    void OnSelChanged(NMTREEVIEW* nm);
    // Sets the selected bit with the TVN_SELCHANGING / TVN_SELCHANGED pair; FALSE when refused.
    BOOL NotifySelect(HTREEITEM hItem, BOOL bSelect);
};

class CHMITreeHelperWnd : public CWnd {
    DECLARE_DYNCREATE(CHMITreeHelperWnd)
public:
    static constexpr COLORREF kBack = 0xF0F0F0;
    static constexpr UINT kTreeID = 1441;
    static constexpr DWORD kTreeStyle = 0x50010027;

    CHMITreeHelperWnd();
    ~CHMITreeHelperWnd() override;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    CHMIShapeTreeView* GetTree() const { return m_pTree; }

    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnPaint() override;
    void OnSize(UINT nType, int cx, int cy) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    COLORREF m_crBack = 0xFFFFFF;
    COLORREF m_crText = 0;
    CBrush m_brBack;

private:
    void CreateTree();
    CHMIShapeTreeView* m_pTree = nullptr;  // owned
};
