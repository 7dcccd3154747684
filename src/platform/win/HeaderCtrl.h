#pragma once
// The header control: the row of column headings above a list view's report.
//
// Its items (text, width, format, image, bitmap, data) and their display order live in the
// header's window, not in the CWnd, as under Windows: a second CHeaderCtrl attached to the
// same window (a list's own header taken over with SubclassWindow) sees and changes the same
// items, and the window's painting and input go to the CWnd attached last. The operations send
// the HDM_ messages to the control itself, so a derived class sees every request in its
// WindowProc.
//
// Mouse: a click on an item (press and release on it, with HDS_BUTTONS) sends HDN_ITEMCLICK; a
// press on a divider (4 pixels either side of an item's right edge) asks HDN_BEGINTRACK, whose
// non-zero answer refuses the resizing, and then tracks the width (HDN_TRACK, HDN_ITEMCHANGING,
// HDN_ITEMCHANGED) until the release (HDN_ENDTRACK); a double click on a divider sends
// HDN_DIVIDERDBLCLICK. With HDS_DRAGDROP an item dragged more than 4 pixels asks HDN_BEGINDRAG
// and, on the release, HDN_ENDDRAG with the display position it was dropped at in the item's
// iOrder; a non-zero answer refuses the move, otherwise the item goes to the iOrder the record
// holds after the answer (the parent may change it).
#include "platform/win/CommonControls.h"
#include "platform/win/CWnd.h"
#include "platform/win/WndBridge.h"

#include <vector>

class CImageList;
struct DRAWITEMSTRUCT;

// The header's window, with its items.
class QmHeaderWidget : public QmWndHost {
public:
    explicit QmHeaderWidget(QWidget* parent);

    struct Item {
        CString text;
        int width = 0;
        int fmt = HDF_LEFT | HDF_STRING;
        LPARAM lParam = 0;
        int image = -1;
        HBITMAP bitmap = nullptr;
    };
    std::vector<Item> items;
    std::vector<int> order;  // display position -> item index
    CImageList* pImageList = nullptr;
    // What the default mouse handling is doing
    int nPressed = -1, nTracking = -1, nDragging = -1, nDragCandidate = -1;
    int nTrackStartX = 0, nTrackStartWidth = 0, nDragStartX = 0;
    // Added to x when the owner scrolls its report sideways (the header moves with the rows)
    int nOffset = 0;
};

class CHeaderCtrl : public CWnd {
    DECLARE_DYNAMIC(CHeaderCtrl)
public:
    CHeaderCtrl();
    ~CHeaderCtrl() override;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // Takes over an existing header window (a list view's own)
    BOOL SubclassWindow(HWND hWnd);

    int GetItemCount() const;
    BOOL GetItem(int nPos, HDITEM* pHeaderItem) const;
    BOOL SetItem(int nPos, HDITEM* pHeaderItem);
    int InsertItem(int nPos, HDITEM* phdi);
    BOOL DeleteItem(int nPos);
    BOOL GetItemRect(int nIndex, LPRECT lpRect) const;
    BOOL GetOrderArray(int* piArray, int iCount = -1) const;
    BOOL SetOrderArray(int iCount, int* piArray);
    int HitTest(HDHITTESTINFO* pInfo) const;
    CImageList* SetImageList(CImageList* pImageList);
    CImageList* GetImageList() const;
    // The height the header takes at the top of the rectangle, and the rectangle left below it
    BOOL Layout(HDLAYOUT* pLayout);

    // Windows' own painting (button-like items, owner-drawn items through DrawItem) and mouse
    // handling; derived classes that paint themselves call them where they want the default.
    void OnPaint() override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    // As the default window procedure does for a child: the list (the parent) offers the menu
    void OnContextMenu(CWnd* pWnd, CPoint pos) override;
    virtual void DrawItem(DRAWITEMSTRUCT* pDrawItemStruct) {}

    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    QmHeaderWidget* HeaderWidget() const;

protected:
    QWidget* CreateWidget(QWidget* parent, bool topLevel) override;

private:
    LRESULT Notify(UINT code, int item, HDITEM* pItem = nullptr);
    int DividerAt(CPoint point) const;
};
