#include "app/BoundExpression.h"

void CBoundExpression::SetText(const CString& text)
{
    CString t(text);
    t.Trim();
    t.MakeLower();
    if (t == m_strText)
        return;
    m_strText = t;
    m_nBinding = 0;
}
