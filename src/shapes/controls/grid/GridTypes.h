#pragma once
// The small records the grid classes pass between them: a cell's colours, edges and focus frame,
// its drawing style and its text, the grid's style bits and the messages it sends its parent.
#include "platform/base/CString.h"
#include "platform/gdiplus/GdiDefs.h"
#include "platform/win/WinDefs.h"

class CDC;
class CFont;

// A bitmap or icon handle, as a cell hands its picture to the painter
using HANDLE = void*;

// Low style bits of the grid window, read at each use
constexpr DWORD GRID_STYLE_FLAT_BORDERS = 0x01, GRID_STYLE_CURRENT_ROW = 0x02, GRID_STYLE_3D_HEADERS = 0x04,
                GRID_STYLE_KEEP_HEADER_HEIGHT = 0x08, GRID_STYLE_KEEP_FIXED_WIDTH = 0x10,
                GRID_STYLE_RANGE_SELECT = 0x20;

// Messages to the parent of the grid window
constexpr UINT WM_GRID_CURCELLCHANGED = 1925, WM_GRID_COLRESIZED = 1926, WM_GRID_CELLEDITED = 1927,
               WM_GRID_ROWCOUNT = 1928, WM_GRID_SELCHANGED = 1930;

// Edit commands the grid window carries out on the current cell's editor
constexpr UINT ID_EDIT_COPY = 57634, ID_EDIT_CUT = 57635, ID_EDIT_PASTE = 57637, ID_EDIT_UNDO = 57643;

// The colours of the four edges of a cell
struct CGridCellBorder {
    COLORREF crLeft = 0, crTop = 0, crRight = 0, crBottom = 0;
    BYTE bOverlap = 0;

    static void DrawEdges(CDC* pDC, CRect rc, COLORREF crLeft, COLORREF crTop, COLORREF crRight, COLORREF crBottom,
                          BOOL bOverlap);
    void Draw(CDC* pDC, CRect rc) const { DrawEdges(pDC, rc, crLeft, crTop, crRight, crBottom, bOverlap); }
};

// The frame of the current cell and of the focus row
struct CGridFocusFrame {
    COLORREF crFrame = 0;
    COLORREF crFocus = RGB(0, 100, 200);
    BOOL bSolid = TRUE;

    void Draw(CDC* pDC, const CRect& rc) const;
};

struct CGridCellColors {
    COLORREF crLine = 0, crWindowText = 0, crCurBack = 0, crCurText = 0, crSelBack = 0, crSelText = 0;
    CGridCellBorder border;
    CGridFocusFrame focus;
    CFont* pCurFont = nullptr;
    CFont* pCellFont = nullptr;

    // The colours of the desktop's colour scheme
    void LoadSystemColors();
};

struct CGridCellStyle {
    DWORD nFormat = DT_CENTER | DT_VCENTER;
    DWORD nCtrlType = 0;  // 0 plain text, else a DrawFrameControl type
    DWORD nCtrlState = 0; // DFCS_ flags
    DWORD nReserved = 0;
};

// A cell's text and one value: a header caption's DrawText format, a check box's state, a combo
// box entry's item data; -1 when there is none
struct CGridCellText {
    CString strText;
    int nValue = -1;
};
