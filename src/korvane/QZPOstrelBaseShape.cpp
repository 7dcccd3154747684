// Record layout: QZFormat.h.
#include "korvane/QZPOstrelBaseShape.h"

#include "korvane/QZRecordVersion.h"
#include "platform/archive/CArchive.h"

IMPLEMENT_SERIAL(CQZPOstrelBaseShape, CQZRectShape, 0)

namespace {
constexpr int kRecordVersion = 1;
}

CQZPOstrelBaseShape::CQZPOstrelBaseShape()
{
    m_nType = QZ_TYPE_FORM_FIELD;
}

CQZPOstrelBaseShape& CQZPOstrelBaseShape::operator=(const CQZPOstrelBaseShape& src)
{
    CQZRectShape::operator=(src);
    m_strEditText = src.m_strEditText;
    m_strCurrentText = src.m_strCurrentText;
    m_strChoiceList = src.m_strChoiceList;
    m_bLeftBorder = src.m_bLeftBorder;
    m_bTopBorder = src.m_bTopBorder;
    m_bRightBorder = src.m_bRightBorder;
    m_bBottomBorder = src.m_bBottomBorder;
    m_bAllowPrintBorder = src.m_bAllowPrintBorder;
    return *this;
}

void CQZPOstrelBaseShape::SetEditText(const char* lpszText)
{
    m_strEditText = lpszText ? lpszText : "";
}

CString CQZPOstrelBaseShape::GetCurrentText()
{
    return m_strCurrentText;
}

void CQZPOstrelBaseShape::SetCurrentText(const CString& strText)
{
    m_strCurrentText = strText;
}

void CQZPOstrelBaseShape::Serialize(CArchive& ar)
{
    CQZRectShape::Serialize(ar);
    QZSerializeRecordVersion(ar, kRecordVersion, "CQZPOstrelBaseShape");
    if (ar.IsStoring()) {
        ar << m_strEditText << m_strCurrentText << m_strChoiceList;
        ar << m_bLeftBorder << m_bTopBorder << m_bRightBorder << m_bBottomBorder << m_bAllowPrintBorder;
        return;
    }
    ar >> m_strEditText >> m_strCurrentText >> m_strChoiceList;
    ar >> m_bLeftBorder >> m_bTopBorder >> m_bRightBorder >> m_bBottomBorder >> m_bAllowPrintBorder;
}
