#pragma once
// The handles a shape offers for editing: a kind and a place in canvas coordinates. A shape
// adds its extra handles to a list when the library asks for them (GetPlusSpotLocation); the
// list owns what is added to it.
#include "korvane/QZPGeometry.h"

#include <memory>
#include <vector>

// Handle kinds the shapes name.
enum : int {
    QZP_HANDLE_ANCHOR = 14,         // the anchor (label) point
    QZP_HANDLE_EXT_ANCHOR = 15,     // the second text point
    QZP_HANDLE_ROTATE_CENTER = 20,  // the rotation centre
};

class CQZPHandle {
public:
    CQZPHandle() = default;
    CQZPHandle(int nKind, const POINT& pt) : m_nKind(nKind), m_pt(pt) {}
    virtual ~CQZPHandle() = default;

    int GetKind() const { return m_nKind; }
    void SetKind(int n) { m_nKind = n; }
    QZPPoint GetPoint() const { return m_pt; }
    void SetPoint(const POINT& pt) { m_pt = pt; }
    // The flag the handle was added with.
    int GetFlag() const { return m_nFlag; }
    void SetFlag(int n) { m_nFlag = n; }

private:
    int m_nKind = 0;
    QZPPoint m_pt;
    int m_nFlag = 0;
};

class CQZPHandleList {
public:
    // Takes the handle over (a null handle is ignored) and keeps the flag with it; handles stay
    // in the order they were added.
    void AddHandle(CQZPHandle* pHandle, int nFlag);
    int GetCount() const { return int(m_handles.size()); }
    CQZPHandle* GetAt(int i) const;
    // The first handle of the kind, or null.
    CQZPHandle* FindKind(int nKind) const;
    void RemoveAll() { m_handles.clear(); }

private:
    std::vector<std::unique_ptr<CQZPHandle>> m_handles;
};
