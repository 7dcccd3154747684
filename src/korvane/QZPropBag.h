#pragma once
// Custom properties: values of any QZ_VALUE type stored under an integer id on a shape or on a
// model, and the declaration records (QZP_CUST_PROP) through which shape classes and the
// visual proxy announce the properties a shape carries with their defaults.
//
// Reads take the caller's preset: a typed read (GetPropBoolValue and its siblings) looks in the
// bag, then among the declared records, and leaves the caller's value untouched when the id is
// in neither. Values are converted to the type asked for: numbers between bool, int, unsigned,
// colour, float and double (bool is non-zero), text to and from numbers only through the text
// reads; a text read of a number property leaves the preset.
#include "korvane/value/QZ_VALUE.h"
#include "platform/base/CString.h"
#include "platform/base/Types.h"

#include <cstdint>
#include <map>
#include <vector>

class CArchive;

struct QZP_CUST_PROP {
    int nID = 0;
    QZ_VALUE value;
    CString strText;
};
using QZPCustPropArray = std::vector<QZP_CUST_PROP>;

// Value makers and readers over QZ_VALUE's type codes.
QZ_VALUE QZMakeBoolValue(BOOL b);
QZ_VALUE QZMakeIntValue(int n);
QZ_VALUE QZMakeStringValue(const CString& s);
QZ_VALUE QZMakeDoubleValue(double d);
QZ_VALUE QZMakeColorValue(COLORREF cr);
QZ_VALUE QZMakeFloatValue(float f);
QZ_VALUE QZMakeDateValue(const COleDateTime& dt);
QZ_VALUE QZMakeDWordValue(DWORD dw);
int QZValueType(const QZ_VALUE& v);
// FALSE when the value cannot be read as that kind (text as a number, number as text).
BOOL QZValueAsDouble(const QZ_VALUE& v, double& d);
BOOL QZValueAsString(const QZ_VALUE& v, CString& s);
// Converts src into the type code that dst carries; FALSE (dst untouched) when impossible.
BOOL QZValueConvertInto(const QZ_VALUE& src, QZ_VALUE& dst);
bool QZValueEqual(const QZ_VALUE& a, const QZ_VALUE& b);

class CQZPropertyBag {
public:
    const QZ_VALUE* Find(int nID) const;
    BOOL Has(int nID) const { return Find(nID) != nullptr; }
    void Put(int nID, const QZ_VALUE& v)
    {
        m_map[nID] = v;
        Touch();
    }
    void Remove(int nID)
    {
        m_map.erase(nID);
        Touch();
    }
    void RemoveAll()
    {
        m_map.clear();
        Touch();
    }
    // A stamp that moves with every change of the bag and is never given to two different
    // contents, so that a reader may keep what it derived from the properties (the refresh
    // pass's parsed expressions) until the stamp moves. A copy carries the stamp with the
    // contents.
    std::uint64_t GetVersion() const { return m_nVersion; }
    void NoteChange() { Touch(); }
    int GetCount() const { return int(m_map.size()); }
    const std::map<int, QZ_VALUE>& Items() const { return m_map; }

    // Layout: count, then (int id, QZ_VALUE) in ascending id order.
    void Serialize(CArchive& ar);
    bool operator==(const CQZPropertyBag& o) const;

private:
    static std::uint64_t NextVersion();
    void Touch() { m_nVersion = NextVersion(); }

    std::map<int, QZ_VALUE> m_map;
    std::uint64_t m_nVersion = NextVersion();
};

// Typed reads over a bag and its declarations; preset semantics as above.
BOOL QZReadProp(const CQZPropertyBag& bag, const QZPCustPropArray* pDecl, int nID, QZ_VALUE& v);
