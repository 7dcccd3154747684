#pragma once
// CExtListCtrl and CExtHeaderCtrl: the second, simpler report list. Its rows are owner drawn
// with a fixed height; cells take a back colour per column or per cell (the first entry that
// matches wins, a cell's over its column's; a selected row ignores both). Its header paints
// every heading on the report lists' two-part gradient and aligns each from a code kept per
// column ("0" left, "1" centre, "2" right). Nothing in the player makes one; the classes are
// part of the list family all the same.
#include "platform/win/HeaderCtrl.h"
#include "platform/win/ListCtrl.h"

#include <vector>

class CExtHeaderCtrl : public CHeaderCtrl {
    DECLARE_DYNAMIC(CExtHeaderCtrl)
public:
    std::vector<CString> m_arrHeadings;
    CString m_strAlign;
    int m_nParam1 = 171, m_nParam2 = 199, m_nParam3 = 235, m_nParam4 = 8;
    float m_fHeightScale = 1.0f;
    int m_nExtra1 = 15, m_nExtra2 = 0;
    COLORREF m_crText = 0;

    void OnPaint() override;
    // The default layout, then the height times m_fHeightScale
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void SetOwnerDrawItems();
};

class CExtListCtrl : public CListCtrl {
    DECLARE_DYNAMIC(CExtListCtrl)
public:
    struct ColorEntry {
        int row = -1;  // cell entries only
        int col = 0;
        COLORREF color = 0;
    };

    int InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat = LVCFMT_LEFT, int nWidth = -1,
                     int nSubItem = -1);
    void PreSubclassWindow() override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    virtual void SubclassHeader();
    HWND GetHeaderCtrlHandle() const;
    void SetRowHeight(int nHeight);

    void AddColumnBackColor(int nCol, COLORREF cr) { m_lstColumnBack.push_back({-1, nCol, cr}); }
    void AddCellBackColor(int nCol, int nRow, COLORREF cr) { m_lstCellBack.push_back({nRow, nCol, cr}); }
    void AddColumnTextColor(int nCol, COLORREF cr) { m_lstColumnText.push_back({-1, nCol, cr}); }
    void AddCellTextColor(int nCol, int nRow, COLORREF cr) { m_lstCellText.push_back({nRow, nCol, cr}); }
    BOOL FindColumnBackColor(int nCol, COLORREF& cr) const { return Find(m_lstColumnBack, -1, nCol, cr); }
    BOOL FindCellBackColor(int nCol, int nRow, COLORREF& cr) const { return Find(m_lstCellBack, nRow, nCol, cr); }
    BOOL FindColumnTextColor(int nCol, COLORREF& cr) const { return Find(m_lstColumnText, -1, nCol, cr); }
    BOOL FindCellTextColor(int nCol, int nRow, COLORREF& cr) const { return Find(m_lstCellText, nRow, nCol, cr); }

    void SetHeaderParams(int a, int b, int c, int d);
    void SetHeaderHeightScale(float f) { m_header.m_fHeightScale = f; }
    void SetHeaderExtras(int a, int b);
    void SetHeaderTextColor(COLORREF cr) { m_header.m_crText = cr; }
    BOOL SetReserved1(int v) { m_nReserved1 = v; return TRUE; }
    void SetReserved23(int a, int b) { m_nReserved2 = a; m_nReserved3 = b; }

    CExtHeaderCtrl m_header;
    int m_nRowHeight = 0;
    std::vector<ColorEntry> m_lstColumnBack, m_lstCellBack, m_lstColumnText, m_lstCellText;
    int m_nReserved1 = 0, m_nReserved2 = 12, m_nReserved3 = 0;

private:
    BOOL m_bCreating = FALSE;  // Create is under way: the header is attached by OnCreate
    static BOOL Find(const std::vector<ColorEntry>& list, int row, int col, COLORREF& cr);
};
