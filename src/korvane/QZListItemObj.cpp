/*
 * Stores and reads an item's two texts and index, in the same order both ways.
 */
#include "korvane/QZListItemObj.h"

#include "platform/archive/CArchive.h"

IMPLEMENT_SERIAL(CQZListItemObj, CObject, 0)

void CQZListItemObj::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << m_strText1 << m_strText2 << m_nIndex;
    else
        ar >> m_strText1 >> m_strText2 >> m_nIndex;
}
