// Property bag layout: QZFormat.h.
#include "korvane/QZPropBag.h"

#include "platform/archive/CArchive.h"

#include <atomic>
#include <cmath>
#include <cstdint>

// Any nonzero BOOL is stored as TRUE, so 2 and 1 give the same value.
QZ_VALUE QZMakeBoolValue(BOOL b)
{
    return QZ_VALUE::FromBool(b ? TRUE : FALSE);
}
QZ_VALUE QZMakeIntValue(int n)
{
    return QZ_VALUE(n);
}
QZ_VALUE QZMakeStringValue(const CString& s)
{
    return QZ_VALUE(s);
}
QZ_VALUE QZMakeDoubleValue(double d)
{
    return QZ_VALUE(d);
}
// COLORREF and DWORD are the same underlying type, so overloading could not tell them apart; the
// named factory fixes the type code, here and in QZMakeDWordValue.
QZ_VALUE QZMakeColorValue(COLORREF cr)
{
    return QZ_VALUE::FromColor(cr);
}

QZ_VALUE QZMakeFloatValue(float f)
{
    return QZ_VALUE(f);
}
QZ_VALUE QZMakeDateValue(const COleDateTime& dt)
{
    return QZ_VALUE(dt);
}
QZ_VALUE QZMakeDWordValue(DWORD dw)
{
    return QZ_VALUE::FromDWord(dw);
}

int QZValueType(const QZ_VALUE& v)
{
    return v.GetType();
}

// Strings are not parsed: they take the default branch, which returns FALSE and leaves d as it
// was.
BOOL QZValueAsDouble(const QZ_VALUE& v, double& d)
{
    switch (v.GetType()) {
    case QZ_VALUE::QZ_VT_BOOL: d = v.m_bValue ? 1.0 : 0.0; return TRUE;
    case QZ_VALUE::QZ_VT_INT: d = v.m_nValue; return TRUE;
    case QZ_VALUE::QZ_VT_FLOAT: d = v.m_fValue; return TRUE;
    case QZ_VALUE::QZ_VT_DOUBLE: d = v.m_dValue; return TRUE;
    case QZ_VALUE::QZ_VT_DWORD: d = v.m_dwValue; return TRUE;
    case QZ_VALUE::QZ_VT_COLOR: d = v.m_crValue; return TRUE;
    case QZ_VALUE::QZ_VT_DATETIME: d = v.ToDouble(); return TRUE;
    default: return FALSE;
    }
}

BOOL QZValueAsString(const QZ_VALUE& v, CString& s)
{
    if (v.GetType() != QZ_VALUE::QZ_VT_STRING)
        return FALSE;
    s = v.m_strValue;
    return TRUE;
}

namespace {
// Truncates toward zero (2.9 gives 2, -2.9 gives -2) and gives 0 for NaN. The limits are tested
// before the cast because converting an out-of-range double to int is undefined.
int SaturateInt(double d)
{
    if (std::isnan(d))
        return 0;
    if (d >= 2147483647.0)
        return 2147483647;
    if (d <= -2147483648.0)
        return int(-2147483647 - 1);
    return int(d);
}
}

// The type dst holds on entry selects the conversion, so the caller must set it first. Other types
// go through a double: int 3 into a bool becomes 3.0, then TRUE. On FALSE dst is unchanged.
BOOL QZValueConvertInto(const QZ_VALUE& src, QZ_VALUE& dst)
{
    const int want = dst.GetType();
    if (want == src.GetType()) {
        dst = src;
        return TRUE;
    }
    if (want == QZ_VALUE::QZ_VT_STRING)
        return FALSE;
    double d = 0;
    if (!QZValueAsDouble(src, d))
        return FALSE;
    switch (want) {
    case QZ_VALUE::QZ_VT_BOOL: dst.SetBool(d != 0.0 ? TRUE : FALSE); return TRUE;
    case QZ_VALUE::QZ_VT_INT: dst.SetInt(SaturateInt(d)); return TRUE;
    case QZ_VALUE::QZ_VT_FLOAT: dst.SetFloat(float(d)); return TRUE;
    case QZ_VALUE::QZ_VT_DOUBLE: dst.SetDouble(d); return TRUE;
    case QZ_VALUE::QZ_VT_DWORD: dst.SetDWord(DWORD(std::int64_t(std::isnan(d) ? 0 : d))); return TRUE;
    case QZ_VALUE::QZ_VT_COLOR: dst.SetColor(COLORREF(std::int64_t(std::isnan(d) ? 0 : d))); return TRUE;
    case QZ_VALUE::QZ_VT_DATETIME: dst = QZ_VALUE::FromDate(d); return TRUE;
    default: return FALSE;
    }
}

bool QZValueEqual(const QZ_VALUE& a, const QZ_VALUE& b)
{
    return a == b;
}

// One counter serves all bags, so two bags never draw the same number; the first is 1. Relaxed
// order is enough because only uniqueness matters.
std::uint64_t CQZPropertyBag::NextVersion()
{
    static std::atomic<std::uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

// The pointer refers into the map, so it must not be kept across a load, which clears the map.
const QZ_VALUE* CQZPropertyBag::Find(int nID) const
{
    auto it = m_map.find(nID);
    return it == m_map.end() ? nullptr : &it->second;
}

void CQZPropertyBag::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(m_map.size());
        for (auto& [id, value] : m_map) {
            ar << id;
            const_cast<QZ_VALUE&>(value).SerializeNew(ar);
        }
        return;
    }
    m_map.clear();
    // The old contents are already gone, and a failed read below can leave before the second
    // Touch.
    Touch();
    // Taken before the count is read, so the error points at the count itself.
    const ULONGLONG at = ar.GetPosition();
    const DWORD_PTR n = ar.ReadCount();
    // Each property takes at least its id and its type code.
    if (ULONGLONG(n) * 8 > ar.GetRemaining())
        ar.ThrowError(CArchiveException::endOfFile, at,
                      std::to_string(n) + " custom properties, only " + std::to_string(ar.GetRemaining()) +
                          " bytes left");
    for (DWORD_PTR i = 0; i < n; ++i) {
        int id = 0;
        ar >> id;
        QZ_VALUE v;
        v.SerializeNew(ar);
        // A repeated id overwrites the earlier value.
        m_map[id] = v;
    }
    Touch();
}

bool CQZPropertyBag::operator==(const CQZPropertyBag& o) const
{
    return m_map == o.m_map;
}

// A value in the bag decides alone: if it cannot be converted, the declaration is not tried. When
// FALSE is returned, v keeps the caller's value.
BOOL QZReadProp(const CQZPropertyBag& bag, const QZPCustPropArray* pDecl, int nID, QZ_VALUE& v)
{
    if (const QZ_VALUE* p = bag.Find(nID))
        return QZValueConvertInto(*p, v);
    if (pDecl)
        for (const auto& rec : *pDecl)
            if (rec.nID == nID)
                return QZValueConvertInto(rec.value, v);
    return FALSE;
}
