#pragma once
// The list shape: a box with a title band (its caption) and one band per field below it, as a
// table of a data model is drawn. Each field has a port at its left and one at its right edge
// (CQZListPortShape), so links join fields of two list shapes. The bands share the box's height
// equally; adding a field makes the box one band taller.
//
// Fields carry two flags: a key field is drawn with a key mark before its caption, a required
// field with "*" after it.
//
// Record (after the rectangle's, whose ports include the field ports): version 1, the field
// count n, then n x (CString caption, int key flag, int required flag). A list port's record
// is the port's, then version 1, int field index, int side (0 left, 1 right). Counts read back
// are held to kMaxFields, and each field takes at least its 12 bytes, so a damaged file cannot
// ask for a huge list.
#include "korvane/QZRectShape.h"

#include <vector>

// Type ids of these classes (the library's ids, after those in QZFormat.h).
enum : unsigned { QZ_TYPE_LIST_CTRL = 940, QZ_TYPE_LIST_PORT = 941 };

class CQZListItem {
public:
    CQZListItem() = default;
    CQZListItem(const CString& strCaption, BOOL bKey, BOOL bRequired)
        : m_strCaption(strCaption), m_bKey(bKey), m_bRequired(bRequired) {}
    const CString& GetCaption() const { return m_strCaption; }
    void SetCaption(const CString& s) { m_strCaption = s; }
    BOOL IsKey() const { return m_bKey; }
    BOOL IsRequired() const { return m_bRequired; }

private:
    CString m_strCaption;
    BOOL m_bKey = FALSE;
    BOOL m_bRequired = FALSE;
};

class CQZListPortShape : public CQZPortShape {
    DECLARE_SERIAL(CQZListPortShape)
public:
    CQZListPortShape();
    CQZListPortShape(const CQZListPortShape& src) : CQZPortShape() { *this = src; }
    CQZListPortShape& operator=(const CQZListPortShape& src);
    CQZDrawShape* Copy() override { return new CQZListPortShape(*this); }
    void Serialize(CArchive& ar) override;

    int GetFieldIndex() const { return m_nField; }
    void SetFieldIndex(int n) { m_nField = n; }
    BOOL IsRightSide() const { return m_bRight; }
    void SetRightSide(BOOL b) { m_bRight = b; }

private:
    int m_nField = 0;
    BOOL m_bRight = FALSE;
};

class CQZListCtrlShape : public CQZRectShape {
    DECLARE_SERIAL(CQZListCtrlShape)
public:
    static constexpr int kMaxFields = 1000;
    // The height a field band gets when a field is added
    static constexpr int kRowHeight = 22;

    CQZListCtrlShape();
    CQZListCtrlShape(const CQZListCtrlShape& src) : CQZRectShape() { *this = src; }
    CQZListCtrlShape& operator=(const CQZListCtrlShape& src);
    CQZDrawShape* Copy() override { return new CQZListCtrlShape(*this); }

    // A list without fields has no ports.
    BOOL Create(const QZPRect& rc, CString strCaption) override;

    // Inserts a field before the one at nIndex (out of range: at the end) with its two ports;
    // FALSE when the list is full.
    BOOL AddField(int nIndex, BOOL bKey, BOOL bRequired, const CString& strCaption);
    // The port of the field at nIndex on its right (bRight) or left side, or null.
    CQZListPortShape* FindPortFromIndex(int nIndex, BOOL bRight) const;
    // The field at nIndex, or null.
    const CQZListItem* GetFieldAt(int nIndex) const;
    const std::vector<CQZListItem>& GetObjects() const { return m_fields; }

    void Serialize(CArchive& ar) override;
    void OnDrawFlat(CDC* pDC) override;
    BOOL GetTextLayout(CString& strText, QZPRect& rc, UINT& nFormat, COLORREF& cr) const override;
    BOOL SVG_DrawsFigure() const override { return FALSE; }

private:
    // The band of row i (0 the title) in the unturned rectangle
    QZPRect BandRect(int i) const;
    // Puts every field port at the middle of its band's edge.
    void PlaceFieldPorts();
    std::vector<CQZListItem> m_fields;
};
