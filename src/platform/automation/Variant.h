#pragma once
// Automation values: the VARIANT of the script objects, its safe arrays and the coercion rules
// that the dispatch layer and both script engines share. Strings are UTF-16 (QString) as an
// automation string is; the 8-bit project text crosses over through platform/codepage.
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/Types.h"

using VARTYPE = std::uint16_t;
using DISPID = std::int32_t;
using SCODE = std::int32_t;

constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT DISP_E_UNKNOWNINTERFACE = static_cast<HRESULT>(0x80020001u);
constexpr HRESULT DISP_E_MEMBERNOTFOUND = static_cast<HRESULT>(0x80020003u);
constexpr HRESULT DISP_E_PARAMNOTFOUND = static_cast<HRESULT>(0x80020004u);
constexpr HRESULT DISP_E_TYPEMISMATCH = static_cast<HRESULT>(0x80020005u);
constexpr HRESULT DISP_E_UNKNOWNNAME = static_cast<HRESULT>(0x80020006u);
constexpr HRESULT DISP_E_EXCEPTION = static_cast<HRESULT>(0x80020009u);
constexpr HRESULT DISP_E_OVERFLOW = static_cast<HRESULT>(0x8002000Au);
constexpr HRESULT DISP_E_BADINDEX = static_cast<HRESULT>(0x8002000Bu);
constexpr HRESULT DISP_E_BADPARAMCOUNT = static_cast<HRESULT>(0x8002000Eu);
constexpr HRESULT DISP_E_DIVBYZERO = static_cast<HRESULT>(0x80020012u);

constexpr VARTYPE VT_EMPTY = 0;
constexpr VARTYPE VT_NULL = 1;
constexpr VARTYPE VT_I2 = 2;
constexpr VARTYPE VT_I4 = 3;
constexpr VARTYPE VT_R4 = 4;
constexpr VARTYPE VT_R8 = 5;
constexpr VARTYPE VT_CY = 6;
constexpr VARTYPE VT_DATE = 7;
constexpr VARTYPE VT_BSTR = 8;
constexpr VARTYPE VT_DISPATCH = 9;
constexpr VARTYPE VT_ERROR = 10;
constexpr VARTYPE VT_BOOL = 11;
constexpr VARTYPE VT_VARIANT = 12;
constexpr VARTYPE VT_UI1 = 17;
constexpr VARTYPE VT_ARRAY = 0x2000;

constexpr std::int16_t VARIANT_TRUE = -1;
constexpr std::int16_t VARIANT_FALSE = 0;

namespace automation {

class IDispatch;
class SafeArray;

// Intrusive reference to a dispatch object (AddRef on copy, Release on drop).
class DispatchPtr {
public:
    DispatchPtr() = default;
    DispatchPtr(IDispatch* p); // takes a new reference
    DispatchPtr(const DispatchPtr& o);
    DispatchPtr(DispatchPtr&& o) noexcept : m_p(o.m_p) { o.m_p = nullptr; }
    ~DispatchPtr();
    DispatchPtr& operator=(const DispatchPtr& o);
    DispatchPtr& operator=(DispatchPtr&& o) noexcept;
    IDispatch* get() const { return m_p; }
    IDispatch* operator->() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    bool operator==(const DispatchPtr& o) const { return m_p == o.m_p; }

private:
    IDispatch* m_p = nullptr;
};

class Variant {
public:
    Variant() = default;
    Variant(const Variant& o) = default;
    Variant(Variant&&) noexcept = default;
    Variant& operator=(const Variant&) = default;
    Variant& operator=(Variant&&) noexcept = default;

    static Variant Null() { Variant v; v.m_vt = VT_NULL; return v; }
    static Variant I2(std::int16_t x) { Variant v; v.m_vt = VT_I2; v.m_i = x; return v; }
    static Variant I4(std::int32_t x) { Variant v; v.m_vt = VT_I4; v.m_i = x; return v; }
    static Variant UI1(std::uint8_t x) { Variant v; v.m_vt = VT_UI1; v.m_i = x; return v; }
    static Variant R4(float x) { Variant v; v.m_vt = VT_R4; v.m_d = x; return v; }
    static Variant R8(double x) { Variant v; v.m_vt = VT_R8; v.m_d = x; return v; }
    static Variant Date(DATE x) { Variant v; v.m_vt = VT_DATE; v.m_d = x; return v; }
    static Variant Bool(bool x) { Variant v; v.m_vt = VT_BOOL; v.m_i = x ? VARIANT_TRUE : VARIANT_FALSE; return v; }
    static Variant Str(const QString& s) { Variant v; v.m_vt = VT_BSTR; v.m_s = s; return v; }
    static Variant Error(SCODE sc) { Variant v; v.m_vt = VT_ERROR; v.m_i = sc; return v; }
    static Variant Dispatch(const DispatchPtr& p) { Variant v; v.m_vt = VT_DISPATCH; v.m_disp = p; return v; }
    // Currency: a 64-bit integer count of ten-thousandths, as the automation CY holds it. The
    // double beside it (dblVal) is its nearest value, for code that reads every number as one.
    static Variant Cy(std::int64_t scaled)
    {
        Variant v;
        v.m_vt = VT_CY;
        v.m_i = scaled;
        v.m_d = static_cast<double>(scaled) / 10000.0;
        return v;
    }
    static Variant Array(std::shared_ptr<SafeArray> a); // VT_ARRAY|VT_VARIANT

    Variant(const QString& s) : m_vt(VT_BSTR), m_s(s) {}
    Variant(const char* s) : m_vt(VT_BSTR), m_s(QString::fromUtf8(s)) {}

    VARTYPE vt() const { return m_vt; }
    bool IsEmpty() const { return m_vt == VT_EMPTY; }
    bool IsNull() const { return m_vt == VT_NULL; }
    bool IsArray() const { return (m_vt & VT_ARRAY) != 0; }
    bool IsNumeric() const; // I2, I4, R4, R8, BOOL, UI1, DATE, CY
    bool IsString() const { return m_vt == VT_BSTR; }
    bool IsObject() const { return m_vt == VT_DISPATCH; }

    // Raw access for the type the variant holds
    std::int32_t intVal() const { return static_cast<std::int32_t>(m_i); }
    std::int64_t cyVal() const { return m_i; } // Currency: ten-thousandths
    double dblVal() const { return m_d; }
    const QString& strVal() const { return m_s; }
    const DispatchPtr& dispVal() const { return m_disp; }
    const std::shared_ptr<SafeArray>& arrVal() const { return m_arr; }
    bool boolVal() const { return m_i != 0; }

    // Loose reads for hosts: 0 / "" when the value cannot be coerced
    double ToDouble() const;
    std::int32_t ToLong() const;
    bool ToBool() const;
    QString ToString() const;

    void Clear() { *this = Variant(); }

private:
    VARTYPE m_vt = VT_EMPTY;
    std::int64_t m_i = 0; // 32 bits for the integer types, 64 for Currency
    double m_d = 0.0;
    QString m_s;
    DispatchPtr m_disp;
    std::shared_ptr<SafeArray> m_arr;
};

// A safe array of variants with per-dimension bounds; elements in row-major order with the
// first index varying slowest (our own order; nothing outside reads the memory).
class SafeArray {
public:
    struct Bound {
        std::int32_t lBound = 0;
        std::int32_t count = 0;
    };
    // Limits every array to this many elements so a script cannot exhaust memory in one go.
    static constexpr std::int64_t kMaxElements = 16 * 1024 * 1024;

    SafeArray() = default;
    // nullptr when the element count is negative or above the limit
    static std::shared_ptr<SafeArray> Create(const std::vector<Bound>& bounds);
    static std::shared_ptr<SafeArray> CreateVector(std::int32_t lBound, std::int32_t count);

    int GetDim() const { return static_cast<int>(m_bounds.size()); }
    // dim is 1-based as in SafeArrayGetLBound; false for a bad dimension
    bool GetLBound(int dim, std::int32_t& out) const;
    bool GetUBound(int dim, std::int32_t& out) const;
    const std::vector<Bound>& Bounds() const { return m_bounds; }
    std::size_t Size() const { return m_data.size(); }

    // DISP_E_BADINDEX for a wrong number of indices or an index out of its bounds
    HRESULT PutElement(const std::int32_t* idx, int n, const Variant& v);
    HRESULT GetElement(const std::int32_t* idx, int n, Variant& v) const;
    HRESULT PutElement(std::int32_t i, const Variant& v) { return PutElement(&i, 1, v); }
    HRESULT GetElement(std::int32_t i, Variant& v) const { return GetElement(&i, 1, v); }
    Variant* ElementPtr(const std::int32_t* idx, int n);

    // Keeps the elements that fit; with several dimensions only the last may change
    // (ReDim Preserve); false otherwise.
    bool Redim(const std::vector<Bound>& bounds, bool preserve);
    std::shared_ptr<SafeArray> Clone() const;

    // A fixed-size array (Dim a(3)) refuses ReDim
    bool fixedSize = false;

    std::vector<Variant>& Data() { return m_data; }
    const std::vector<Variant>& Data() const { return m_data; }

private:
    bool Offset(const std::int32_t* idx, int n, std::size_t& off) const;
    std::vector<Bound> m_bounds;
    std::vector<Variant> m_data;
};

// VariantChangeType: coerces by automation rules. Numbers are read from strings in the C
// locale; integers round half to even and are range checked (DISP_E_OVERFLOW); bool reads
// "True"/"False" in any letter case or a number; dates read ISO and the user's numeric form.
// DISP_E_TYPEMISMATCH for anything else (objects, arrays to scalars, Null to a scalar).
HRESULT ChangeType(Variant& out, const Variant& in, VARTYPE vt);

// Number parsing used by ChangeType and the script engines: leading and trailing blanks allowed,
// optional sign, digits with one '.', exponent, and &H / &O forms. False when not numeric.
bool ParseNumber(const QString& s, double& out);

// The string form of a double as the automation layer writes it: up to 15 significant digits,
// no trailing zeros, exponent form "1E+20" outside the plain range.
QString FormatDouble(double d);
QString FormatDate(DATE d);

// Name of a variant type as VBScript's TypeName writes it ("Integer", "String", ...)
QString TypeNameOf(const Variant& v);

double RoundHalfEven(double d);

// A number made Currency: rounded half to even at the fourth decimal; false when it lies
// outside Currency's range (the overflow error)
bool DoubleToCy(double d, std::int64_t& scaled);
// The text of a Currency value: its decimals without trailing zeros, no exponent ("-1.5")
QString CyToString(std::int64_t scaled);

} // namespace automation
