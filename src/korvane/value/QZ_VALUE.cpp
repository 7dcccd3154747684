#include "korvane/value/QZ_VALUE.h"

#include "platform/base/CNumber.h"
#include <cstdlib>

double QZ_VALUE::ToDouble() const
{
    switch (m_nType) {
    case QZ_VT_BOOL: return m_bValue ? 1.0 : 0.0;
    case QZ_VT_STRING: return CAtoF(m_strValue.GetString());
    case QZ_VT_INT: return double(m_nValue);
    case QZ_VT_FLOAT: return double(m_fValue);
    case QZ_VT_DOUBLE: return m_dValue;
    case QZ_VT_DWORD: return double(m_dwValue);
    case QZ_VT_DATETIME: return m_dtValue.m_dt;
    case QZ_VT_COLOR: return double(m_crValue);
    }
    return 0.0;
}

CString QZ_VALUE::ToText() const
{
    CString s;
    switch (m_nType) {
    case QZ_VT_BOOL: s.Format("%d", m_bValue); break;
    case QZ_VT_STRING: s = m_strValue; break;
    case QZ_VT_INT: s.Format("%d", m_nValue); break;
    case QZ_VT_FLOAT: s.Format("%.6f", double(m_fValue)); break;
    case QZ_VT_DOUBLE: s.Format("%.6f", m_dValue); break;
    case QZ_VT_DWORD: s.Format("%d", int(m_dwValue)); break;
    case QZ_VT_DATETIME: s = m_dtValue.Format(); break;
    case QZ_VT_COLOR: s.Format("%d", int(m_crValue)); break;
    }
    return s;
}

bool QZ_VALUE::operator==(const QZ_VALUE& o) const
{
    if (m_nType != o.m_nType)
        return false;
    switch (m_nType) {
    case QZ_VT_BOOL: return m_bValue == o.m_bValue;
    case QZ_VT_STRING: return m_strValue == o.m_strValue;
    case QZ_VT_INT: return m_nValue == o.m_nValue;
    case QZ_VT_FLOAT: return m_fValue == o.m_fValue;
    case QZ_VT_DOUBLE: return m_dValue == o.m_dValue;
    case QZ_VT_DWORD: return m_dwValue == o.m_dwValue;
    case QZ_VT_DATETIME: return m_dtValue == o.m_dtValue;
    case QZ_VT_COLOR: return m_crValue == o.m_crValue;
    }
    return true;
}

void QZ_VALUE::SerializeNew(CArchive& ar)
{
    if (ar.IsStoring()) {
        if (!IsKnownType(m_nType))
            ar.ThrowError(CArchiveException::genericException, ar.GetPosition(),
                          "typed value with the unknown type code " + std::to_string(m_nType));
        ar << m_nType;
        switch (m_nType) {
        case QZ_VT_BOOL: ar << m_bValue; break;
        case QZ_VT_STRING: ar << m_strValue; break;
        case QZ_VT_INT: ar << m_nValue; break;
        case QZ_VT_FLOAT: ar << m_fValue; break;
        case QZ_VT_DOUBLE: ar << m_dValue; break;
        case QZ_VT_DWORD: ar << m_dwValue; break;
        case QZ_VT_DATETIME: ar << m_dtValue.m_dt; break;
        case QZ_VT_COLOR: ar << m_crValue; break;
        }
        return;
    }
    const ULONGLONG nOffset = ar.GetPosition();
    int nType;
    ar >> nType;
    if (!IsKnownType(nType))
        ar.ThrowError(CArchiveException::genericException, nOffset,
                      "typed value with the unknown type code " + std::to_string(nType));
    // Read into a copy so that a short stream leaves this value as it was.
    QZ_VALUE v = *this;
    v.m_nType = nType;
    switch (nType) {
    case QZ_VT_BOOL: ar >> v.m_bValue; break;
    case QZ_VT_STRING: ar >> v.m_strValue; break;
    case QZ_VT_INT: ar >> v.m_nValue; break;
    case QZ_VT_FLOAT: ar >> v.m_fValue; break;
    case QZ_VT_DOUBLE: ar >> v.m_dValue; break;
    case QZ_VT_DWORD: ar >> v.m_dwValue; break;
    case QZ_VT_DATETIME: {
        DATE dt;
        ar >> dt;
        v.m_dtValue = COleDateTime(dt);
        break;
    }
    case QZ_VT_COLOR: ar >> v.m_crValue; break;
    }
    *this = std::move(v);
}
