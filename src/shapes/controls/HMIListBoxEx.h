#pragma once
// CHMILISTBOXEx: the owner-drawn, variable-height list box of the list box shape and of the
// list-box script host. Every entry has a record of four colours (text and background, normal
// and selected) and the rectangle its text is drawn in, kept under the entry's current index:
// inserting or deleting an entry renumbers the records after it, so colours move with their
// strings. Item data (SetItemData) is the list box's own and not part of the record.
//
// The list reports the operator's choice itself (reflected LBN_SELCHANGE and LBN_DBLCLK) to
// its owner shape: SetSimpleValue with the entry index, then DoClickSelItem with the entry text,
// only for a selected entry whose text is not empty. The area below the last entry (the whole
// list while it is empty) shows the back colour; one wheel step scrolls exactly one entry.
#include "platform/win/Controls.h"

#include <map>

class CHMIAdvanceListBoxShape;

class CHMILISTBOXEx : public CListBox {
    DECLARE_DYNAMIC(CHMILISTBOXEx)
public:
    struct EntryRecord {
        COLORREF crText = 0;
        COLORREF crSelText = 0;
        COLORREF crBack = 0;
        COLORREF crSelBack = 0;
        CRect rcText;  // relative to the entry's top-left corner
    };

    CHMILISTBOXEx();
    ~CHMILISTBOXEx() override;

    // The style is forced to LBS_OWNERDRAWVARIABLE (never LBS_OWNERDRAWFIXED).
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // The mask, font, tip text, image and indent leave no trace: every caller passes 0, null,
    // "", -1 and 0, and the record is made from the four colours. The index AddString or
    // InsertString gave (negative, and no record, when the list refused the string).
    int AddItem(LPCTSTR lpszText, UINT nMask, CFont* pFont, COLORREF crText, COLORREF crBack, LPCTSTR lpszTip,
                int nImage, int nIndent, COLORREF crSelText, COLORREF crSelBack);
    // Index -1 is AddItem.
    int InsertItem(int nIndex, LPCTSTR lpszText, UINT nMask, CFont* pFont, COLORREF crText, COLORREF crBack,
                   LPCTSTR lpszTip, int nImage, int nIndent, COLORREF crSelText, COLORREF crSelBack);
    // A new entry in the Windows colours of the moment (what the shape's fill and the script
    // host give every entry).
    int AddSystemColorItem(LPCTSTR lpszText);
    int InsertSystemColorItem(int nIndex, LPCTSTR lpszText);
    int DeleteString(UINT nIndex);
    void ResetContent();
    const EntryRecord* GetRecord(int nIndex) const;
    int GetRecordCount() const { return int(m_records.size()); }

    void SetBackColor(COLORREF cr);
    COLORREF GetBackColor() const { return m_crBack; }

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) override;
    void OnDestroy() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    CHMIAdvanceListBoxShape* m_pOwner = nullptr;  // not owned; receives the reports

private:
    // Records from nFrom on move by nBy indices.
    void ShiftRecords(int nFrom, int nBy);
    void StoreRecord(int nIndex, LPCTSTR lpszText, const EntryRecord& rec);
    void OnSelect();

    std::map<int, EntryRecord> m_records;
    COLORREF m_crBack;
};
