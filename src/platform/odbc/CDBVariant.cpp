/*
 * Manages the payload of a variant, where m_dwType decides which union member is live and whether
 * it points to an owned object that must be deleted or copied.
 */
#include "platform/odbc/CDBVariant.h"

#include <cstring>

void CDBVariant::Clear()
{
    switch (m_dwType) {
    case DBVT_DATE: delete m_pdate; break;
    case DBVT_STRING: delete m_pstring; break;
    case DBVT_BINARY: delete m_pbinary; break;
    default: break;
    }
    m_dwType = DBVT_NULL;
    m_dblVal = 0.0;
}

void CDBVariant::SetBinary(const BYTE* p, size_t n)
{
    Clear();
    m_dwType = DBVT_BINARY;
    m_pbinary = new CLongBinary;
    if (p && n)
        m_pbinary->m_data.assign(p, p + n);
    m_pbinary->m_dwDataLength = n;
}

void CDBVariant::CopyFrom(const CDBVariant& o)
{
    switch (o.m_dwType) {
    case DBVT_DATE: m_pdate = new DBTIMESTAMP(*o.m_pdate); break;
    case DBVT_STRING: m_pstring = new CString(*o.m_pstring); break;
    case DBVT_BINARY: m_pbinary = new CLongBinary(*o.m_pbinary); break;
    // Copies the whole eight bytes of the union, whichever plain member is in use.
    default: std::memcpy(static_cast<void*>(&m_dblVal), &o.m_dblVal, sizeof m_dblVal); break;
    }
    // The tag is set last: if an allocation above throws, the assigned variant is still DBVT_NULL
    // and frees nothing.
    m_dwType = o.m_dwType;
}

void CDBVariant::MoveFrom(CDBVariant& o) noexcept
{
    m_dwType = o.m_dwType;
    std::memcpy(static_cast<void*>(&m_dblVal), &o.m_dblVal, sizeof m_dblVal);
    // The source gives up its pointer; otherwise both variants would delete it.
    o.m_dwType = DBVT_NULL;
    o.m_dblVal = 0.0;
}
