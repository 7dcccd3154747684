#pragma once
// An item of the library's lists: two texts (what the list shows and what the item stands for,
// for instance a file name) and its number in the list.
#include "platform/archive/CObject.h"
#include "platform/base/CString.h"

class CArchive;

class CQZListItemObj : public CObject {
    DECLARE_SERIAL(CQZListItemObj)
public:
    CQZListItemObj() = default;
    CQZListItemObj(const CString& strText1, const CString& strText2, int nIndex)
        : m_strText1(strText1), m_strText2(strText2), m_nIndex(nIndex)
    {
    }

    // Layout: CString first text, CString second text, int index.
    void Serialize(CArchive& ar) override;

    CString m_strText1;
    CString m_strText2;
    int m_nIndex = 0;
};
