// Coercions and operators with VBScript's type rules.
#include <cmath>
#include <limits>

#include "platform/scriptctl/vbscript/VbRuntime.h"

using automation::ChangeType;

namespace vbscript {

using namespace scriptctl;

// Throws and does not return. The code is a plain language number such as 94, which LanguageError
// turns into the full number; an empty description is replaced by the standard text for the code.
void Raise(int code, const QString& description)
{
    VbError e;
    e.number = LanguageError(code);
    e.description = description.isEmpty() ? ErrorDescription(code) : description;
    e.source = QStringLiteral("Microsoft VBScript runtime error");
    throw e;
}

void RaiseNumber(std::int32_t number, const QString& description, const QString& source)
{
    VbError e;
    e.number = number;
    e.description = description;
    e.source = source.isEmpty() ? QStringLiteral("Microsoft VBScript runtime error") : source;
    throw e;
}

// Numbers whose high half is 0x800A show as their low half: 0x800A000D becomes 13. Others, such as
// 0x80004005, are handed back whole.
std::int32_t DisplayNumber(std::int32_t full)
{
    return (static_cast<std::uint32_t>(full) & 0xFFFF0000u) == 0x800A0000u ? (full & 0xFFFF) : full;
}
std::int32_t FullNumber(std::int32_t display)
{
    return display > 0 && display < 65536 ? LanguageError(display) : display;
}

namespace {
[[noreturn]] void RaiseHr(HRESULT hr)
{
    if (hr == DISP_E_OVERFLOW) Raise(err::Overflow);
    Raise(err::TypeMismatch);
}
// The value as type vt for the conversions that take no Null; an overflow is its own error.
Variant ChangedNotNull(const Variant& v0, VARTYPE vt)
{
    Variant tmpv;
    const Variant& v = DerefRef(v0, tmpv);
    // Null is turned away before the conversion, so that it gives its own error 94 and not a type
    // mismatch.
    if (v.IsNull()) Raise(94, QStringLiteral("Invalid use of Null"));
    Variant r;
    const HRESULT hr = ChangeType(r, v, vt);
    if (FAILED(hr)) RaiseHr(hr);
    return r;
}
bool IsIntegral(VARTYPE vt) { return vt == VT_I2 || vt == VT_I4 || vt == VT_UI1 || vt == VT_BOOL || vt == VT_EMPTY; }
bool IsSmall(VARTYPE vt) { return vt == VT_I2 || vt == VT_UI1 || vt == VT_BOOL || vt == VT_EMPTY; }
// Currency with another operand: the other is taken as Currency when it is no more precise
// (Empty, Boolean, Byte, Integer, Long, Single); a Double or a text makes the sum a Double
bool TakesCurrency(VARTYPE vt)
{
    return vt == VT_CY || vt == VT_EMPTY || vt == VT_BOOL || vt == VT_UI1 || vt == VT_I2 || vt == VT_I4 || vt == VT_R4;
}
std::int64_t AsCy(const Variant& v)
{
    if (v.vt() == VT_CY) return v.cyVal();
    Variant r;
    const HRESULT hr = ChangeType(r, v, VT_CY);
    if (FAILED(hr)) RaiseHr(hr);
    return r.cyVal();
}
// Sum, difference and product in ten-thousandths, exact; out of range is the overflow error
Variant CyArithmetic(Op op, std::int64_t x, std::int64_t y)
{
    std::int64_t r = 0;
    bool over = false;
    switch (op) {
    case Op::Add: over = __builtin_add_overflow(x, y, &r); break;
    case Op::Sub: over = __builtin_sub_overflow(x, y, &r); break;
    default: {
        // the product has eight decimals: back to four, half to even
        const __int128 p = static_cast<__int128>(x) * y;
        // Two factors scaled by 10000 give a product scaled by 10000 twice: 1.5 * 2.5 is 15000 *
        // 25000 = 375000000, and dividing once by 10000 leaves 37500, which is 3.75. The product
        // can pass 64 bits, hence the 128-bit type.
        __int128 q = p / 10000;
        const __int128 rem = p % 10000;
        const __int128 twice = (rem < 0 ? -rem : rem) * 2;
        // The division cuts toward zero, so rounding up in size means a step away from zero. A
        // product of 15000 has q = 1 and a remainder of exactly half, and the odd q moves to 2; a
        // product of 5000 has q = 0, which is even and stays. The sign comes from p because q may
        // be 0.
        if (twice > 10000 || (twice == 10000 && (q & 1) != 0)) q += p < 0 ? -1 : 1;
        over = q > INT64_MAX || q < INT64_MIN;
        r = static_cast<std::int64_t>(q);
        break;
    }
    }
    if (over) Raise(err::Overflow);
    return Variant::Cy(r);
}
// Picks the narrowest type that holds r, with Integer allowed just for small operands: 300 * 300 =
// 90000 becomes a Long, and a result past 32 bits such as 100000 * 100000 becomes a Double instead
// of raising an overflow.
Variant IntResult(long long r, bool small)
{
    if (small && r >= -32768 && r <= 32767) return Variant::I2(static_cast<std::int16_t>(r));
    if (r >= std::numeric_limits<std::int32_t>::min() && r <= std::numeric_limits<std::int32_t>::max())
        return Variant::I4(static_cast<std::int32_t>(r));
    return Variant::R8(static_cast<double>(r));
}
} // namespace

Variant Deref(const Variant& v)
{
    if (v.vt() != VT_DISPATCH) return v;
    if (!v.dispVal()) Raise(91, QStringLiteral("Object variable not set"));
    // the script's own objects directly while their interpreter runs, so that errors keep
    // their line
    if (auto* ci = dynamic_cast<ClassInstance*>(v.dispVal().get()))
        if (Interpreter::Impl* I = ci->Owner(); I && I->entry > 0) return InstanceValue(*I, *ci);
    Variant r;
    automation::ExcepInfo ex;
    const HRESULT hr = v.dispVal()->Invoke(DISPID_VALUE, DISPATCH_PROPERTYGET | DISPATCH_METHOD, nullptr, 0, &r, &ex);
    if (FAILED(hr) || r.IsObject()) Raise(err::NoSuchMember);
    return r;
}

double ToNum(const Variant& v0)
{
    Variant tmpv;
    const Variant& v = DerefRef(v0, tmpv);
    if (v.IsNull()) Raise(94, QStringLiteral("Invalid use of Null"));
    if (v.vt() == VT_BSTR) {
        double d;
        if (!automation::ParseNumber(v.strVal(), d)) Raise(err::TypeMismatch);
        return d;
    }
    if (v.IsArray()) Raise(err::TypeMismatch);
    return v.ToDouble();
}

std::int32_t ToLong(const Variant& v0) { return ChangedNotNull(v0, VT_I4).intVal(); }

std::int16_t ToInt(const Variant& v0) { return static_cast<std::int16_t>(ChangedNotNull(v0, VT_I2).intVal()); }

QString ToStr(const Variant& v0)
{
    Variant tmpv;
    const Variant& v = DerefRef(v0, tmpv);
    if (v.vt() == VT_BSTR) return v.strVal();
    if (v.IsNull()) Raise(94, QStringLiteral("Invalid use of Null"));
    Variant r;
    if (FAILED(ChangeType(r, v, VT_BSTR))) Raise(err::TypeMismatch);
    return r.strVal();
}

bool ToBoolean(const Variant& v0)
{
    Variant tmpv;
    const Variant& v = DerefRef(v0, tmpv);
    // Null counts as false here, while the other conversions raise error 94.
    if (v.IsNull()) return false;
    Variant r;
    if (FAILED(ChangeType(r, v, VT_BOOL))) Raise(err::TypeMismatch);
    return r.boolVal();
}

DATE ToDate(const Variant& v0) { return ChangedNotNull(v0, VT_DATE).dblVal(); }

bool IsNumericText(const Variant& v, double* out)
{
    double d = 0;
    bool ok = false;
    if (v.vt() == VT_BSTR) ok = automation::ParseNumber(v.strVal(), d);
    else if (v.IsNumeric() || v.IsEmpty()) {
        ok = true;
        d = v.ToDouble();
    }
    if (out) *out = d;
    return ok;
}

// Gives -1, 0 or 1 for the order of a0 and b0, and 2 when either is Null; callers must test for 2
// before they look at the sign. aLit and bLit mark literal operands, which decides how a text is
// compared with a number.
int CompareValues(const Variant& a0, const Variant& b0, bool aLit, bool bLit)
{
    Variant tmpa, tmpb;
    const Variant& a = DerefRef(a0, tmpa);
    const Variant& b = DerefRef(b0, tmpb);
    if (a.IsNull() || b.IsNull()) return 2;
    if (a.IsArray() || b.IsArray()) Raise(err::TypeMismatch);
    const bool as = a.vt() == VT_BSTR, bs = b.vt() == VT_BSTR;
    if (as && bs) {
        // The comparison goes by character code and is case-sensitive, so "B" comes before "a".
        // The result is cut to -1, 0 or 1 because compare may give other sizes, and 2 means Null
        // to the caller.
        const int c = a.strVal().compare(b.strVal());
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    auto num = [](double x, double y) { return x < y ? -1 : x > y ? 1 : 0; };
    if (a.vt() == VT_CY && b.vt() == VT_CY) return a.cyVal() < b.cyVal() ? -1 : a.cyVal() > b.cyVal() ? 1 : 0;
    if (!as && !bs) return num(a.ToDouble(), b.ToDouble());
    // one string, one number (or Empty)
    const Variant& s = as ? a : b;
    const Variant& n = as ? b : a;
    const bool sLit = as ? aLit : bLit;
    const bool nLit = as ? bLit : aLit;
    // r is the order of the number n against the text s, whichever side each came from; the return
    // flips it when the text was on the left.
    int r;
    if (n.IsEmpty()) {
        const int c = QString().compare(s.strVal());
        r = c < 0 ? -1 : c > 0 ? 1 : 0; // n compared to s
    } else if (sLit) {
        double d;
        // A literal text is read as a number, so 5 = "5" holds; a literal text that is no number
        // raises.
        if (!automation::ParseNumber(s.strVal(), d)) Raise(err::TypeMismatch);
        r = num(n.ToDouble(), d);
    } else if (nLit) {
        // A literal number is written out as text. For a variable s holding "10", s < 5 compares
        // "5" with "10", which gives r = 1 and, flipped, -1, so s counts as less.
        const int c = ToStr(n).compare(s.strVal());
        r = c < 0 ? -1 : c > 0 ? 1 : 0;
    } else {
        r = -1; // a number is less than a string
    }
    return as ? -r : r;
}

Variant UnaryOp(Op op, const Variant& a0)
{
    Variant tmpa;
    const Variant& a = DerefRef(a0, tmpa);
    if (a.IsNull()) return a;
    if (op == Op::Neg) {
        switch (a.vt()) {
        case VT_EMPTY: return Variant::I2(0);
        // Widening to 64 bits first lets the lowest value be negated: -(-32768) becomes the Long
        // 32768, and the lowest Long becomes the Double 2147483648.
        case VT_I2: case VT_BOOL: case VT_UI1: return IntResult(-static_cast<long long>(a.intVal()), true);
        case VT_I4: return IntResult(-static_cast<long long>(a.intVal()), false);
        case VT_R4: return Variant::R4(-static_cast<float>(a.dblVal()));
        case VT_CY:
            if (a.cyVal() == INT64_MIN) Raise(err::Overflow);
            return Variant::Cy(-a.cyVal());
        case VT_DATE: return Variant::Date(-a.dblVal());
        default: return Variant::R8(-ToNum(a));
        }
    }
    // Not
    if (a.vt() == VT_BOOL) return Variant::Bool(!a.boolVal());
    if (IsSmall(a.vt())) return Variant::I2(static_cast<std::int16_t>(~a.intVal()));
    return Variant::I4(~ToLong(a));
}

Variant BinaryOp(Op op, const Variant& a0, const Variant& b0, bool aLit, bool bLit, Interpreter::Impl& I)
{
    switch (op) {
    case Op::Concat: {
        Variant tmpa, tmpb;
    const Variant& a = DerefRef(a0, tmpa);
    const Variant& b = DerefRef(b0, tmpb);
        if (a.IsNull() && b.IsNull()) return a;
        QString s = a.IsNull() ? QString() : ToStr(a);
        const QString t = b.IsNull() ? QString() : ToStr(b);
        // The joined length is checked before the text is built, so an oversized result costs no
        // memory.
        I.CheckString(s.size() + t.size());
        s += t;
        return Variant::Str(s);
    }
    case Op::Eq: case Op::Ne: case Op::Lt: case Op::Gt: case Op::Le: case Op::Ge: {
        const int c = CompareValues(a0, b0, aLit, bLit);
        // 2 is the mark for Null and must not reach the tests below, where it would count as
        // greater.
        if (c == 2) return Variant::Null();
        bool r = false;
        switch (op) {
        case Op::Eq: r = c == 0; break;
        case Op::Ne: r = c != 0; break;
        case Op::Lt: r = c < 0; break;
        case Op::Gt: r = c > 0; break;
        case Op::Le: r = c <= 0; break;
        default: r = c >= 0; break;
        }
        return Variant::Bool(r);
    }
    case Op::Is: {
        // The operands are used as they are, without DerefRef, as identity is about the objects
        // and not their default values. Nothing Is Nothing gives True, both pointers being null.
        if (a0.vt() != VT_DISPATCH || b0.vt() != VT_DISPATCH) Raise(err::ObjectRequired);
        return Variant::Bool(a0.dispVal().get() == b0.dispVal().get());
    }
    default: break;
    }

    Variant tmpa, tmpb;
    const Variant& a = DerefRef(a0, tmpa);
    const Variant& b = DerefRef(b0, tmpb);
    if (op == Op::And || op == Op::Or || op == Op::Xor || op == Op::Eqv || op == Op::Imp) {
        if (a.IsNull() || b.IsNull()) {
            // the cases Null cannot change
            if (op == Op::And && ((!a.IsNull() && !ToBoolean(a)) || (!b.IsNull() && !ToBoolean(b)))) return Variant::Bool(false);
            // Or is settled only by an operand with all bits set: True Or Null is True, but 5 Or
            // Null is Null.
            if (op == Op::Or && ((!a.IsNull() && ToLong(a) == -1) || (!b.IsNull() && ToLong(b) == -1))) return Variant::Bool(true);
            return Variant::Null();
        }
        const bool bools = a.vt() == VT_BOOL && b.vt() == VT_BOOL;
        const std::int32_t x = a.vt() == VT_BOOL ? a.intVal() : ToLong(a);
        const std::int32_t y = b.vt() == VT_BOOL ? b.intVal() : ToLong(b);
        std::int32_t r = 0;
        switch (op) {
        case Op::And: r = x & y; break;
        case Op::Or: r = x | y; break;
        case Op::Xor: r = x ^ y; break;
        case Op::Eqv: r = ~(x ^ y); break;
        default: r = ~x | y; break;
        }
        // Bitwise work gives the right Boolean because True is -1, all bits set: True Eqv False is
        // ~(-1 ^ 0) = 0, so False.
        if (bools) return Variant::Bool(r != 0);
        if (IsSmall(a.vt()) && IsSmall(b.vt())) return Variant::I2(static_cast<std::int16_t>(r));
        return Variant::I4(r);
    }
    if (a.IsNull() || b.IsNull()) return Variant::Null();
    // Plus joins two texts, so "1" + "2" is "12"; a text with a number falls through to ToNum
    // below, where "1" + 2 is 3.
    if (op == Op::Add && a.vt() == VT_BSTR && b.vt() == VT_BSTR) {
        I.CheckString(a.strVal().size() + b.strVal().size());
        return Variant::Str(a.strVal() + b.strVal());
    }
    if ((op == Op::Add || op == Op::Sub || op == Op::Mul) && IsIntegral(a.vt()) && IsIntegral(b.vt())) {
        const long long x = a.intVal(), y = b.intVal();
        const long long r = op == Op::Add ? x + y : op == Op::Sub ? x - y : x * y;
        if (a.IsEmpty() && b.IsEmpty()) return Variant::I2(static_cast<std::int16_t>(r));
        return IntResult(r, IsSmall(a.vt()) && IsSmall(b.vt()));
    }
    if ((op == Op::Add || op == Op::Sub || op == Op::Mul) && (a.vt() == VT_CY || b.vt() == VT_CY) &&
        TakesCurrency(a.vt()) && TakesCurrency(b.vt()))
        return CyArithmetic(op, AsCy(a), AsCy(b));
    if (op == Op::IntDiv || op == Op::Mod) {
        const std::int32_t x = ToLong(a), y = ToLong(b);
        if (y == 0) Raise(err::DivisionByZero);
        const long long r = op == Op::IntDiv ? static_cast<long long>(x) / y : static_cast<long long>(x) % y;
        return IntResult(r, IsSmall(a.vt()) && IsSmall(b.vt()));
    }
    const double x = ToNum(a), y = ToNum(b);
    double r = 0;
    switch (op) {
    case Op::Add: r = x + y; break;
    case Op::Sub: r = x - y; break;
    case Op::Mul: r = x * y; break;
    case Op::Div:
        // 0 / 0 has no value at all; any other number over 0 is the division error
        if (y == 0) Raise(x == 0 ? err::Overflow : err::DivisionByZero);
        r = x / y;
        break;
    case Op::Pow: r = std::pow(x, y); break;
    default: Raise(err::InvalidCall);
    }
    // An infinite result, or one that is not a number, from finite operands is an overflow, as
    // with 1E300 * 1E300 or a negative base raised to a fraction.
    if (!std::isfinite(r) && std::isfinite(x) && std::isfinite(y)) Raise(err::Overflow);
    // A date plus or minus a number is a date again; two dates subtracted give a Double, the days
    // between them.
    if ((op == Op::Add || op == Op::Sub) && (a.vt() == VT_DATE || b.vt() == VT_DATE) &&
        !(op == Op::Sub && a.vt() == VT_DATE && b.vt() == VT_DATE))
        return Variant::Date(r);
    return Variant::R8(r);
}

} // namespace vbscript
