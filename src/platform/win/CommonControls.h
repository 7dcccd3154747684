#pragma once
// The records, styles, messages and notification codes of the common controls the player's
// lists are written against: the list view (report view), its header and image lists, with the
// values of the Win32 API, since callers store, compare and pass them on.
//
// Notifications reach the parent window as WM_NOTIFY (wParam the control's id, lParam the
// record, which starts with an NMHDR). A control offers each notification to itself first
// (OnNotifyReflect, the framework's message reflection); when it consumes it, the parent does
// not see it.
#include "platform/gdiplus/GdiDefs.h"
#include "platform/win/WinDefs.h"

class CWnd;

constexpr UINT WM_NOTIFY = 0x004E, WM_SETREDRAW = 0x000B, WM_DRAWITEM = 0x002B, WM_MEASUREITEM = 0x002C,
               WM_WINDOWPOSCHANGED = 0x0047, WM_NCHITTEST = 0x0084, WM_NCLBUTTONDOWN = 0x00A1,
               WM_NCRBUTTONDOWN = 0x00A4, WM_MBUTTONDOWN = 0x0207, WM_MBUTTONDBLCLK = 0x0209,
               WM_EXITSIZEMOVE = 0x0232, WM_SYSCOLORCHANGE = 0x0015, WM_ERASEBKGND = 0x0014;

struct NMHDR {
    HWND hwndFrom = nullptr;
    UINT_PTR idFrom = 0;
    UINT code = 0;
};
using LPNMHDR = NMHDR*;

// Codes common to the controls
constexpr UINT NM_CLICK = UINT(-2), NM_DBLCLK = UINT(-3), NM_RETURN = UINT(-4), NM_RCLICK = UINT(-5),
               NM_RDBLCLK = UINT(-6), NM_SETFOCUS = UINT(-7), NM_KILLFOCUS = UINT(-8), NM_CUSTOMDRAW = UINT(-12);

// ---- list view ------------------------------------------------------------------------------

constexpr DWORD LVS_ICON = 0x0, LVS_REPORT = 0x1, LVS_SMALLICON = 0x2, LVS_LIST = 0x3, LVS_TYPEMASK = 0x3,
                LVS_SINGLESEL = 0x4, LVS_SHOWSELALWAYS = 0x8, LVS_SORTASCENDING = 0x10, LVS_SORTDESCENDING = 0x20,
                LVS_SHAREIMAGELISTS = 0x40, LVS_NOLABELWRAP = 0x80, LVS_AUTOARRANGE = 0x100,
                LVS_EDITLABELS = 0x200, LVS_OWNERDATA = 0x1000, LVS_NOSCROLL = 0x2000, LVS_ALIGNLEFT = 0x800,
                LVS_OWNERDRAWFIXED = 0x400, LVS_NOCOLUMNHEADER = 0x4000, LVS_NOSORTHEADER = 0x8000;
constexpr DWORD LVS_EX_GRIDLINES = 0x1, LVS_EX_SUBITEMIMAGES = 0x2, LVS_EX_CHECKBOXES = 0x4,
                LVS_EX_TRACKSELECT = 0x8, LVS_EX_HEADERDRAGDROP = 0x10, LVS_EX_FULLROWSELECT = 0x20;

// Item masks, states and the state image index (bits 12 to 15 of the state)
constexpr UINT LVIF_TEXT = 0x1, LVIF_IMAGE = 0x2, LVIF_PARAM = 0x4, LVIF_STATE = 0x8, LVIF_INDENT = 0x10;
constexpr UINT LVIS_FOCUSED = 0x1, LVIS_SELECTED = 0x2, LVIS_CUT = 0x4, LVIS_DROPHILITED = 0x8,
               LVIS_OVERLAYMASK = 0xF00, LVIS_STATEIMAGEMASK = 0xF000;
constexpr UINT INDEXTOSTATEIMAGEMASK(UINT i) { return i << 12; }
constexpr int I_IMAGENONE = -2;

constexpr int LVCF_FMT = 0x1, LVCF_WIDTH = 0x2, LVCF_TEXT = 0x4, LVCF_SUBITEM = 0x8, LVCF_IMAGE = 0x10,
              LVCF_ORDER = 0x20;
constexpr int LVCFMT_LEFT = 0x0, LVCFMT_RIGHT = 0x1, LVCFMT_CENTER = 0x2, LVCFMT_JUSTIFYMASK = 0x3,
              LVCFMT_IMAGE = 0x800, LVCFMT_BITMAP_ON_RIGHT = 0x1000, LVCFMT_COL_HAS_IMAGES = 0x8000;
constexpr int LVSCW_AUTOSIZE = -1, LVSCW_AUTOSIZE_USEHEADER = -2;

// GetNextItem
constexpr UINT LVNI_ALL = 0x0, LVNI_FOCUSED = 0x1, LVNI_SELECTED = 0x2, LVNI_ABOVE = 0x100, LVNI_BELOW = 0x200;
// GetItemRect and GetSubItemRect
constexpr int LVIR_BOUNDS = 0, LVIR_ICON = 1, LVIR_LABEL = 2, LVIR_SELECTBOUNDS = 3;
// Hit tests
constexpr UINT LVHT_NOWHERE = 0x1, LVHT_ONITEMICON = 0x2, LVHT_ONITEMLABEL = 0x4, LVHT_ONITEMSTATEICON = 0x8,
               LVHT_ONITEM = LVHT_ONITEMICON | LVHT_ONITEMLABEL | LVHT_ONITEMSTATEICON, LVHT_ABOVE = 0x8,
               LVHT_BELOW = 0x10, LVHT_TORIGHT = 0x20, LVHT_TOLEFT = 0x40;
// Image lists of a list view
constexpr int LVSIL_NORMAL = 0, LVSIL_SMALL = 1, LVSIL_STATE = 2;
// FindItem
constexpr UINT LVFI_PARAM = 0x1, LVFI_STRING = 0x2, LVFI_PARTIAL = 0x8, LVFI_WRAP = 0x20;

struct LVITEM {
    UINT mask = 0;
    int iItem = 0;
    int iSubItem = 0;
    UINT state = 0;
    UINT stateMask = 0;
    LPTSTR pszText = nullptr;
    int cchTextMax = 0;
    int iImage = 0;
    LPARAM lParam = 0;
    int iIndent = 0;
};
using LPLVITEM = LVITEM*;

struct LVCOLUMN {
    UINT mask = 0;
    int fmt = 0;
    int cx = 0;
    LPTSTR pszText = nullptr;
    int cchTextMax = 0;
    int iSubItem = 0;
    int iImage = 0;
    int iOrder = 0;
};
using LPLVCOLUMN = LVCOLUMN*;

struct LVHITTESTINFO {
    POINT pt;
    UINT flags = 0;
    int iItem = -1;
    int iSubItem = 0;
};
using LPLVHITTESTINFO = LVHITTESTINFO*;

struct LVFINDINFO {
    UINT flags = 0;
    LPCTSTR psz = nullptr;
    LPARAM lParam = 0;
    POINT pt;
    UINT vkDirection = 0;
};

// The list view's messages; CListCtrl's operations send them to the control itself, so that a
// derived class sees (and may change) every request in its WindowProc, as subclassing does.
constexpr UINT LVM_FIRST = 0x1000;
constexpr UINT LVM_GETBKCOLOR = LVM_FIRST + 0, LVM_SETBKCOLOR = LVM_FIRST + 1, LVM_GETIMAGELIST = LVM_FIRST + 2,
               LVM_SETIMAGELIST = LVM_FIRST + 3, LVM_GETITEMCOUNT = LVM_FIRST + 4, LVM_GETITEM = LVM_FIRST + 5,
               LVM_SETITEM = LVM_FIRST + 6, LVM_INSERTITEM = LVM_FIRST + 7, LVM_DELETEITEM = LVM_FIRST + 8,
               LVM_DELETEALLITEMS = LVM_FIRST + 9, LVM_GETNEXTITEM = LVM_FIRST + 12, LVM_FINDITEM = LVM_FIRST + 13,
               LVM_GETITEMRECT = LVM_FIRST + 14, LVM_GETSTRINGWIDTH = LVM_FIRST + 17, LVM_HITTEST = LVM_FIRST + 18,
               LVM_ENSUREVISIBLE = LVM_FIRST + 19, LVM_SCROLL = LVM_FIRST + 20, LVM_REDRAWITEMS = LVM_FIRST + 21,
               LVM_EDITLABEL = LVM_FIRST + 23, LVM_GETEDITCONTROL = LVM_FIRST + 24,
               LVM_GETCOLUMN = LVM_FIRST + 25, LVM_SETCOLUMN = LVM_FIRST + 26, LVM_INSERTCOLUMN = LVM_FIRST + 27,
               LVM_DELETECOLUMN = LVM_FIRST + 28, LVM_GETCOLUMNWIDTH = LVM_FIRST + 29,
               LVM_SETCOLUMNWIDTH = LVM_FIRST + 30, LVM_GETHEADER = LVM_FIRST + 31,
               LVM_GETTEXTCOLOR = LVM_FIRST + 35, LVM_SETTEXTCOLOR = LVM_FIRST + 36,
               LVM_GETTEXTBKCOLOR = LVM_FIRST + 37, LVM_SETTEXTBKCOLOR = LVM_FIRST + 38,
               LVM_GETTOPINDEX = LVM_FIRST + 39, LVM_GETCOUNTPERPAGE = LVM_FIRST + 40,
               LVM_UPDATE = LVM_FIRST + 42, LVM_SETITEMSTATE = LVM_FIRST + 43, LVM_GETITEMSTATE = LVM_FIRST + 44,
               LVM_GETITEMTEXT = LVM_FIRST + 45, LVM_SETITEMTEXT = LVM_FIRST + 46, LVM_SORTITEMS = LVM_FIRST + 48,
               LVM_GETSELECTEDCOUNT = LVM_FIRST + 50, LVM_SETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 54,
               LVM_GETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 55, LVM_GETSUBITEMRECT = LVM_FIRST + 56,
               LVM_SUBITEMHITTEST = LVM_FIRST + 57, LVM_SETCOLUMNORDERARRAY = LVM_FIRST + 58,
               LVM_GETCOLUMNORDERARRAY = LVM_FIRST + 59;

// List view notifications
constexpr UINT LVN_FIRST = UINT(-100);
constexpr UINT LVN_ITEMCHANGING = LVN_FIRST - 0, LVN_ITEMCHANGED = LVN_FIRST - 1, LVN_INSERTITEM = LVN_FIRST - 2,
               LVN_DELETEITEM = LVN_FIRST - 3, LVN_DELETEALLITEMS = LVN_FIRST - 4,
               LVN_BEGINLABELEDIT = LVN_FIRST - 5, LVN_ENDLABELEDIT = LVN_FIRST - 6,
               LVN_COLUMNCLICK = LVN_FIRST - 8, LVN_BEGINDRAG = LVN_FIRST - 9, LVN_BEGINRDRAG = LVN_FIRST - 11,
               LVN_KEYDOWN = LVN_FIRST - 55;
constexpr UINT LVKF_ALT = 0x1, LVKF_CONTROL = 0x2, LVKF_SHIFT = 0x4;

struct NMLISTVIEW {
    NMHDR hdr;
    int iItem = -1;
    int iSubItem = 0;
    UINT uNewState = 0;
    UINT uOldState = 0;
    UINT uChanged = 0;
    POINT ptAction;
    LPARAM lParam = 0;
};
using LPNMLISTVIEW = NMLISTVIEW*;

struct NMITEMACTIVATE {
    NMHDR hdr;
    int iItem = -1;
    int iSubItem = 0;
    UINT uNewState = 0;
    UINT uOldState = 0;
    UINT uChanged = 0;
    POINT ptAction;
    LPARAM lParam = 0;
    UINT uKeyFlags = 0;
};
using LPNMITEMACTIVATE = NMITEMACTIVATE*;

struct NMLVDISPINFO {
    NMHDR hdr;
    LVITEM item;
};

struct NMLVKEYDOWN {
    NMHDR hdr;
    WORD wVKey = 0;
    UINT flags = 0;
};

// Custom draw: the stages, the answers and the records
constexpr DWORD CDDS_PREPAINT = 0x1, CDDS_POSTPAINT = 0x2, CDDS_PREERASE = 0x3, CDDS_POSTERASE = 0x4,
                CDDS_ITEM = 0x10000, CDDS_ITEMPREPAINT = CDDS_ITEM | CDDS_PREPAINT,
                CDDS_ITEMPOSTPAINT = CDDS_ITEM | CDDS_POSTPAINT, CDDS_SUBITEM = 0x20000;
constexpr LRESULT CDRF_DODEFAULT = 0x0, CDRF_NEWFONT = 0x2, CDRF_SKIPDEFAULT = 0x4, CDRF_NOTIFYPOSTPAINT = 0x10,
                  CDRF_NOTIFYITEMDRAW = 0x20, CDRF_NOTIFYSUBITEMDRAW = 0x20, CDRF_NOTIFYPOSTERASE = 0x40;
constexpr UINT CDIS_SELECTED = 0x1, CDIS_GRAYED = 0x2, CDIS_DISABLED = 0x4, CDIS_CHECKED = 0x8,
               CDIS_FOCUS = 0x10;

struct NMCUSTOMDRAW {
    NMHDR hdr;
    DWORD dwDrawStage = 0;
    HDC hdc = nullptr;
    RECT rc;
    DWORD_PTR dwItemSpec = 0;
    UINT uItemState = 0;
    LPARAM lItemlParam = 0;
};
using LPNMCUSTOMDRAW = NMCUSTOMDRAW*;

struct NMLVCUSTOMDRAW {
    NMCUSTOMDRAW nmcd;
    COLORREF clrText = 0;
    COLORREF clrTextBk = 0;
    int iSubItem = 0;
};
using LPNMLVCUSTOMDRAW = NMLVCUSTOMDRAW*;

constexpr COLORREF CLR_NONE = 0xFFFFFFFF, CLR_DEFAULT = 0xFF000000;

using PFNLVCOMPARE = int (*)(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);

// Owner drawing of a list view's rows (LVS_OWNERDRAWFIXED), through the control's DrawItem
constexpr UINT ODT_LISTVIEW = 102, ODT_HEADER = 100, ODT_BUTTON = 4;

// ---- header ---------------------------------------------------------------------------------

constexpr DWORD HDS_HORZ = 0x0, HDS_BUTTONS = 0x2, HDS_HIDDEN = 0x8, HDS_DRAGDROP = 0x40, HDS_FULLDRAG = 0x80;
constexpr UINT HDI_WIDTH = 0x1, HDI_HEIGHT = 0x1, HDI_TEXT = 0x2, HDI_FORMAT = 0x4, HDI_LPARAM = 0x8,
               HDI_BITMAP = 0x10, HDI_IMAGE = 0x20, HDI_ORDER = 0x80;
constexpr int HDF_LEFT = 0x0, HDF_RIGHT = 0x1, HDF_CENTER = 0x2, HDF_JUSTIFYMASK = 0x3, HDF_IMAGE = 0x800,
              HDF_BITMAP_ON_RIGHT = 0x1000, HDF_BITMAP = 0x2000, HDF_STRING = 0x4000, HDF_OWNERDRAW = 0x8000;
constexpr UINT HHT_NOWHERE = 0x1, HHT_ONHEADER = 0x2, HHT_ONDIVIDER = 0x4, HHT_ONDIVOPEN = 0x8, HHT_ABOVE = 0x100,
               HHT_BELOW = 0x200, HHT_TORIGHT = 0x400, HHT_TOLEFT = 0x800;

struct HDITEM {
    UINT mask = 0;
    int cxy = 0;
    LPTSTR pszText = nullptr;
    HBITMAP hbm = nullptr;
    int cchTextMax = 0;
    int fmt = 0;
    LPARAM lParam = 0;
    int iImage = 0;
    int iOrder = 0;
};
using LPHDITEM = HDITEM*;

struct HDHITTESTINFO {
    POINT pt;
    UINT flags = 0;
    int iItem = -1;
};

struct HDLAYOUT {
    RECT* prc = nullptr;     // in: the parent's rectangle; out: what is left below the header
    RECT* pwpos = nullptr;   // out: the header's own rectangle (x, y, cx, cy as left, top, right, bottom)
};

constexpr UINT HDM_FIRST = 0x1200;
constexpr UINT HDM_GETITEMCOUNT = HDM_FIRST + 0, HDM_INSERTITEM = HDM_FIRST + 1, HDM_DELETEITEM = HDM_FIRST + 2,
               HDM_GETITEM = HDM_FIRST + 3, HDM_SETITEM = HDM_FIRST + 4, HDM_LAYOUT = HDM_FIRST + 5,
               HDM_HITTEST = HDM_FIRST + 6, HDM_GETITEMRECT = HDM_FIRST + 7, HDM_SETIMAGELIST = HDM_FIRST + 8,
               HDM_GETIMAGELIST = HDM_FIRST + 9, HDM_ORDERTOINDEX = HDM_FIRST + 15,
               HDM_GETORDERARRAY = HDM_FIRST + 17, HDM_SETORDERARRAY = HDM_FIRST + 18;

constexpr UINT HDN_FIRST = UINT(-300);
constexpr UINT HDN_ITEMCHANGING = HDN_FIRST - 0, HDN_ITEMCHANGED = HDN_FIRST - 1, HDN_ITEMCLICK = HDN_FIRST - 2,
               HDN_ITEMDBLCLICK = HDN_FIRST - 3, HDN_DIVIDERDBLCLICK = HDN_FIRST - 5,
               HDN_BEGINTRACK = HDN_FIRST - 6, HDN_ENDTRACK = HDN_FIRST - 7, HDN_TRACK = HDN_FIRST - 8,
               HDN_BEGINDRAG = HDN_FIRST - 10, HDN_ENDDRAG = HDN_FIRST - 11;
// The wide-character forms carry the same records here (texts are in the project code page)
constexpr UINT HDN_ITEMCHANGINGW = HDN_FIRST - 20, HDN_ITEMCHANGEDW = HDN_FIRST - 21,
               HDN_ITEMCLICKW = HDN_FIRST - 22, HDN_DIVIDERDBLCLICKW = HDN_FIRST - 25,
               HDN_BEGINTRACKW = HDN_FIRST - 26, HDN_ENDTRACKW = HDN_FIRST - 27, HDN_TRACKW = HDN_FIRST - 28;
constexpr UINT HDN_BEGINTRACKA = HDN_BEGINTRACK, HDN_DIVIDERDBLCLICKA = HDN_DIVIDERDBLCLICK;

struct NMHEADER {
    NMHDR hdr;
    int iItem = -1;
    int iButton = 0;
    HDITEM* pitem = nullptr;
};
using LPNMHEADER = NMHEADER*;

// ---- image lists ----------------------------------------------------------------------------

constexpr UINT ILC_MASK = 0x1, ILC_COLOR = 0x0, ILC_COLOR4 = 0x4, ILC_COLOR8 = 0x8, ILC_COLOR24 = 0x18,
               ILC_COLOR32 = 0x20;
constexpr UINT ILD_NORMAL = 0x0, ILD_TRANSPARENT = 0x1, ILD_MASK = 0x10, ILD_IMAGE = 0x20, ILD_BLEND25 = 0x2,
               ILD_BLEND50 = 0x4, ILD_SELECTED = ILD_BLEND50, ILD_FOCUS = ILD_BLEND25;

// Sends a notification from a control: offered to the control itself first (reflection, as the
// message OCM_NOTIFY whose lParam is a QmReflectedNotify), then to its parent as WM_NOTIFY. The
// result is the one the handler gave, else 0. The header's hwndFrom and idFrom are filled in.
constexpr UINT OCM_NOTIFY = 0x2000 + WM_NOTIFY;
struct QmReflectedNotify {
    NMHDR* pHeader = nullptr;
    LRESULT result = 0;
    BOOL bHandled = FALSE;  // the control consumed it: the parent does not see it
};
LRESULT QmSendNotify(CWnd* pFrom, NMHDR* pHeader);
