#pragma once
// A toolbox page: an ordered set of items, each a named template (a composite shape) that a
// screen can take a copy of. Pages are kept in page files of their own (layout at the top of
// QZToolBoxPage.cpp), which the toolbox window shows and the application's script entries load.
#include "platform/archive/CObject.h"
#include "platform/base/CString.h"

#include <memory>
#include <vector>

class CArchive;
class CQZCompositeShape;

class CQZToolBoxItem {
public:
    CQZToolBoxItem() = default;
    // Takes one reference to the template (null: an item without a shape).
    CQZToolBoxItem(const CString& strName, int nImage, CQZCompositeShape* pShape);
    ~CQZToolBoxItem();
    CQZToolBoxItem(const CQZToolBoxItem&) = delete;
    CQZToolBoxItem& operator=(const CQZToolBoxItem&) = delete;

    const CString& GetName() const { return m_strName; }
    void SetName(const CString& s) { m_strName = s; }
    int GetImage() const { return m_nImage; }
    void SetImage(int n) { m_nImage = n; }
    CQZCompositeShape* GetShape() const { return m_pShape; }
    // Gives up the template held and takes one reference to the new one.
    void SetShape(CQZCompositeShape* pShape);

private:
    CString m_strName;
    int m_nImage = 0;
    CQZCompositeShape* m_pShape = nullptr;
};

class CQZToolBoxItemSet {
public:
    int GetCount() const { return int(m_items.size()); }
    // The item at the index, or null.
    CQZToolBoxItem* GetAt(int i) const;
    // Takes the item over and appends it.
    CQZToolBoxItem* Add(CQZToolBoxItem* pItem);
    void RemoveAll() { m_items.clear(); }

private:
    std::vector<std::unique_ptr<CQZToolBoxItem>> m_items;
};

class CQZToolBoxPage : public CObject {
    DECLARE_SERIAL(CQZToolBoxPage)
public:
    CQZToolBoxPage();
    ~CQZToolBoxPage() override;
    CQZToolBoxPage(const CQZToolBoxPage&) = delete;
    CQZToolBoxPage& operator=(const CQZToolBoxPage&) = delete;

    const CString& GetObjectCaption() const { return m_strCaption; }
    void SetObjectCaption(const CString& s) { m_strCaption = s; }
    CQZToolBoxItemSet& GetItemList() { return m_items; }
    const CQZToolBoxItemSet& GetItemList() const { return m_items; }
    // Appends an item holding the template (one reference taken).
    CQZToolBoxItem* AddItem(const CString& strName, CQZCompositeShape* pShape, int nImage = 0);

    void Serialize(CArchive& ar) override;
    // A page file. A load reads the whole file before it replaces what the page holds: a
    // missing, empty or damaged file answers FALSE and leaves the page as it was, and the last
    // failure's text (file, offset, what was expected) is kept.
    BOOL OpenDocument(const char* lpszPathName);
    BOOL SaveDocument(const char* lpszPathName);
    const CString& GetLastError() const { return m_strLastError; }

private:
    CString m_strCaption;
    CQZToolBoxItemSet m_items;
    CString m_strLastError;
};
