/*
 * Converts tagged script values between types, and supplies the counted object pointers and the
 * arrays they can hold. The To... methods read the stored value directly where they can, otherwise
 * go through ChangeType and fall back to zero, false or empty text when it fails. ChangeType turns
 * text and numbers into a double, then rounds and range-checks it for the target type. Currency is
 * a 64-bit count of ten-thousandths, and plain decimal text reaches it without passing through a
 * double.
 */
#include "platform/automation/Variant.h"

#include <QRegularExpression>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "platform/base/CNumber.h"
#include "platform/automation/Dispatch.h"
#include "platform/base/COleDateTime.h"
#include "platform/codepage/CodePage.h"

namespace automation {

// ---- DispatchPtr ----
DispatchPtr::DispatchPtr(IDispatch* p) : m_p(p)
{
    if (m_p) m_p->AddRef();
}
DispatchPtr::DispatchPtr(const DispatchPtr& o) : m_p(o.m_p)
{
    if (m_p) m_p->AddRef();
}
DispatchPtr::~DispatchPtr()
{
    if (m_p) m_p->Release();
}
DispatchPtr& DispatchPtr::operator=(const DispatchPtr& o)
{
    // The new pointer is counted before the old one is released, so assigning a pointer to itself
    // cannot drop the last reference. m_p is switched before Release, because the object's
    // teardown may run code that reads this pointer again.
    if (o.m_p) o.m_p->AddRef();
    IDispatch* old = m_p;
    m_p = o.m_p;
    if (old) old->Release();
    return *this;
}
DispatchPtr& DispatchPtr::operator=(DispatchPtr&& o) noexcept
{
    // The reference moves over without a count change. Without this test a self-move would null
    // m_p and release the object.
    if (this != &o) {
        IDispatch* old = m_p;
        m_p = o.m_p;
        o.m_p = nullptr;
        if (old) old->Release();
    }
    return *this;
}

// ---- Variant ----
Variant Variant::Array(std::shared_ptr<SafeArray> a)
{
    Variant v;
    v.m_vt = VT_ARRAY | VT_VARIANT;
    v.m_arr = std::move(a);
    return v;
}

bool Variant::IsNumeric() const
{
    // Tells whether the tag itself is numeric, not whether a conversion would work: Empty and the
    // text "12" are refused here although ChangeType turns both into numbers.
    switch (m_vt) {
    case VT_I2: case VT_I4: case VT_R4: case VT_R8: case VT_BOOL: case VT_UI1: case VT_DATE: case VT_CY: case VT_ERROR:
        return true;
    default:
        return false;
    }
}

double Variant::ToDouble() const
{
    if (m_vt == VT_R8 || m_vt == VT_R4 || m_vt == VT_DATE) return m_d;
    if (m_vt == VT_I4 || m_vt == VT_I2 || m_vt == VT_UI1 || m_vt == VT_BOOL) return m_i;
    Variant r;
    // Currency, Error, Empty, text and objects take this path. Null and arrays cannot be converted
    // and give 0.
    return SUCCEEDED(ChangeType(r, *this, VT_R8)) ? r.m_d : 0.0;
}
std::int32_t Variant::ToLong() const
{
    if (m_vt == VT_I4 || m_vt == VT_I2 || m_vt == VT_UI1 || m_vt == VT_BOOL) return m_i;
    Variant r;
    // Fractions round half to even, so 2.5 gives 2. A value outside 32 bits, such as 3000000000,
    // gives 0 rather than the nearest limit.
    return SUCCEEDED(ChangeType(r, *this, VT_I4)) ? r.m_i : 0;
}
bool Variant::ToBool() const
{
    Variant r;
    return SUCCEEDED(ChangeType(r, *this, VT_BOOL)) && r.m_i != 0;
}
QString Variant::ToString() const
{
    if (m_vt == VT_BSTR) return m_s;
    Variant r;
    return SUCCEEDED(ChangeType(r, *this, VT_BSTR)) ? r.m_s : QString();
}

// ---- SafeArray ----
std::shared_ptr<SafeArray> SafeArray::Create(const std::vector<Bound>& bounds)
{
    // The limit is tested after each multiplication, so n is at most kMaxElements when the next
    // count comes in. A count of 0 is allowed and makes the whole array empty.
    std::int64_t n = 1;
    for (const auto& b : bounds) {
        if (b.count < 0) return nullptr;
        n *= b.count;
        if (n > kMaxElements) return nullptr;
        // GetUBound works in 32 bits, so the last index must fit: a lower bound of 2147483647 with
        // count 2 would end at 2147483648 and is refused.
        if (static_cast<std::int64_t>(b.lBound) + b.count - 1 > std::numeric_limits<std::int32_t>::max()) return nullptr;
    }
    auto a = std::make_shared<SafeArray>();
    a->m_bounds = bounds;
    // With no dimensions n is still 1, but such an array holds no elements.
    a->m_data.resize(bounds.empty() ? 0 : static_cast<std::size_t>(n));
    return a;
}
std::shared_ptr<SafeArray> SafeArray::CreateVector(std::int32_t lBound, std::int32_t count)
{
    return Create({Bound{lBound, count}});
}
bool SafeArray::GetLBound(int dim, std::int32_t& out) const
{
    if (dim < 1 || dim > GetDim()) return false;
    out = m_bounds[dim - 1].lBound;
    return true;
}
bool SafeArray::GetUBound(int dim, std::int32_t& out) const
{
    if (dim < 1 || dim > GetDim()) return false;
    // An empty dimension ends one below its start: lower bound 0 with count 0 gives -1.
    out = m_bounds[dim - 1].lBound + m_bounds[dim - 1].count - 1;
    return true;
}
bool SafeArray::Offset(const std::int32_t* idx, int n, std::size_t& off) const
{
    // Turns one index per dimension into a position in m_data, with the last index running
    // fastest. For bounds 0 to 2 and 1 to 4, index (2, 3) has the relative parts 2 and 2, giving 2
    // * 4 + 2 = 10. On failure off is not written.
    if (n != GetDim() || n == 0) return false;
    std::size_t o = 0;
    for (int d = 0; d < n; ++d) {
        // The subtraction is done in 64 bits, since an index and a lower bound at opposite ends of
        // the 32-bit range would overflow.
        const std::int64_t rel = static_cast<std::int64_t>(idx[d]) - m_bounds[d].lBound;
        if (rel < 0 || rel >= m_bounds[d].count) return false;
        o = o * static_cast<std::size_t>(m_bounds[d].count) + static_cast<std::size_t>(rel);
    }
    off = o;
    return true;
}
HRESULT SafeArray::PutElement(const std::int32_t* idx, int n, const Variant& v)
{
    std::size_t off;
    if (!Offset(idx, n, off)) return DISP_E_BADINDEX;
    m_data[off] = v;
    return S_OK;
}
HRESULT SafeArray::GetElement(const std::int32_t* idx, int n, Variant& v) const
{
    std::size_t off;
    if (!Offset(idx, n, off)) return DISP_E_BADINDEX;
    v = m_data[off];
    return S_OK;
}
Variant* SafeArray::ElementPtr(const std::int32_t* idx, int n)
{
    std::size_t off;
    // The pointer leads into m_data, so a successful Redim makes it invalid.
    return Offset(idx, n, off) ? &m_data[off] : nullptr;
}
bool SafeArray::Redim(const std::vector<Bound>& bounds, bool preserve)
{
    // The new array is built and checked apart from this one, so a refused Redim leaves bounds and
    // elements unchanged.
    auto fresh = Create(bounds);
    if (!fresh) return false;
    if (preserve && !m_bounds.empty()) {
        if (bounds.size() != m_bounds.size()) return false;
        for (std::size_t d = 0; d + 1 < bounds.size(); ++d)
            if (bounds[d].lBound != m_bounds[d].lBound || bounds[d].count != m_bounds[d].count) return false;
        // Only the last dimension changes, so each run of the old last dimension maps over.
        const std::int32_t oldLast = m_bounds.back().count, newLast = bounds.back().count;
        // Shrinking two rows of three to two rows of two keeps old elements 0, 1, 3 and 4, which
        // land at 0, 1, 2 and 3. When the rows grow, the added places keep the default value from
        // Create.
        const std::int32_t keep = std::min(oldLast, newLast);
        // An old last dimension of count 0 has nothing to move and must not become a divisor.
        const std::size_t rows = oldLast ? m_data.size() / static_cast<std::size_t>(oldLast) : 0;
        for (std::size_t r = 0; r < rows; ++r)
            for (std::int32_t i = 0; i < keep; ++i)
                fresh->m_data[r * newLast + i] = std::move(m_data[r * oldLast + i]);
    }
    m_bounds = std::move(fresh->m_bounds);
    m_data = std::move(fresh->m_data);
    return true;
}
std::shared_ptr<SafeArray> SafeArray::Clone() const
{
    auto a = std::make_shared<SafeArray>(*this);
    // Copying the elements can leave nested arrays shared with the original, so each of them is
    // cloned in turn.
    for (auto& v : a->m_data)
        if (v.IsArray() && v.arrVal()) v = Variant::Array(v.arrVal()->Clone());
    return a;
}

// ---- numbers and text ----
double RoundHalfEven(double d)
{
    if (!std::isfinite(d)) return d;
    const double f = std::floor(d);
    const double diff = d - f;
    if (diff > 0.5) return f + 1.0;
    if (diff < 0.5) return f;
    // An exact half goes to the even neighbour: 2.5 has floor 2 and stays 2, 3.5 becomes 4, and
    // -2.5 has the odd floor -3 and becomes -2.
    return std::fmod(f, 2.0) == 0.0 ? f : f + 1.0;
}

bool ParseNumber(const QString& s, double& out)
{
    const QString t = s.trimmed();
    if (t.isEmpty()) return false;
    if (t.size() > 2 && t[0] == u'&' && (t[1] == u'H' || t[1] == u'h' || t[1] == u'O' || t[1] == u'o')) {
        const bool hex = t[1] == u'H' || t[1] == u'h';
        bool ok = false;
        const qulonglong v = t.mid(2).toULongLong(&ok, hex ? 16 : 8);
        // More than 32 bits is refused. Hex text of at most six characters, prefix included, is
        // read as 16 bits, so &HFFFF is -1 while &H0FFFF is 65535. Octal is read as 32 bits
        // whatever its length, so &O177777 is 65535.
        if (!ok || v > 0xFFFFFFFFull) return false;
        // &H forms are 16 or 32 bit two's complement, as in the script languages
        out = v <= 0xFFFF && t.size() <= 6 && hex ? static_cast<double>(static_cast<std::int16_t>(v))
                                                  : static_cast<double>(static_cast<std::int32_t>(v));
        return true;
    }
    // C locale: digits, one '.', optional exponent; nothing else
    const QByteArray b = t.toLatin1();
    // The byte array ends in a zero byte, which stops each scan below without a length test.
    const char* p = b.constData();
    int i = 0;
    if (p[i] == '+' || p[i] == '-') ++i;
    int digits = 0;
    while (p[i] >= '0' && p[i] <= '9') ++i, ++digits;
    if (p[i] == '.') {
        ++i;
        while (p[i] >= '0' && p[i] <= '9') ++i, ++digits;
    }
    // Digits on either side of the point are enough: "5." and ".5" pass, "." and "-" do not.
    if (!digits) return false;
    if (p[i] == 'e' || p[i] == 'E') {
        int j = i + 1;
        if (p[j] == '+' || p[j] == '-') ++j;
        // An exponent mark needs at least one digit after it, so "1e" is refused instead of being
        // read as 1.
        if (!(p[j] >= '0' && p[j] <= '9')) return false;
        while (p[j] >= '0' && p[j] <= '9') ++j;
        i = j;
    }
    // Whatever the scan did not reach makes the text no number, as in "12abc".
    if (i != b.size()) return false;
    out = CStrToD(p, nullptr);
    // A result that is not finite counts as failure, though out has already been written by then.
    return std::isfinite(out);
}

bool DoubleToCy(double d, std::int64_t& scaled)
{
    if (!std::isfinite(d)) return false;
    // The limits as doubles lie just outside the range: 2^63 is refused, everything below it fits
    const double r = RoundHalfEven(d * 10000.0);
    // Scaling can itself overflow to infinity for a very large d; RoundHalfEven passes that on and
    // it is refused here, before the cast, which would be undefined for it.
    if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0)) return false;
    scaled = static_cast<std::int64_t>(r);
    return true;
}

namespace {
// A plain decimal text ("-12.34567", blanks around) as Currency, exactly: the double a longer
// text would pass through cannot hold Currency's 19 digits. Rounded half to even at the fourth
// decimal. False for a text of another form (an exponent, &H) or out of range.
bool ParseCyText(const QString& text, std::int64_t& scaled, bool& overflow)
{
    // Out of range is reported by returning true with overflow set and scaled unwritten. False
    // means only that the text has another form, which lets ChangeType go on to ParseNumber.
    overflow = false;
    const QString t = text.trimmed();
    qsizetype i = 0;
    const bool neg = i < t.size() && t[i] == u'-';
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) ++i;
    QString whole, frac;
    bool point = false;
    for (; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        if (c == u'.' && !point) point = true;
        else if (c >= u'0' && c <= u'9') (point ? frac : whole) += t[i];
        else return false;
    }
    if (whole.isEmpty() && frac.isEmpty()) return false;
    while (whole.size() > 1 && whole[0] == u'0') whole.remove(0, 1);
    // The largest Currency value has 15 whole digits. Stopping here also keeps v to 20 digits,
    // well within 128 bits; leading zeros are stripped first so that they do not count.
    if (whole.size() > 16) { // beyond any Currency value
        overflow = true;
        return true;
    }
    // Padding makes the fraction at least four digits long, so whole and kept together read as
    // ten-thousandths: "1.5" gives "1" and "5000", which is 15000.
    const QString kept = (frac + QStringLiteral("0000")).left(4);
    const QString rest = frac.mid(4);
    __int128 v = 0;
    for (QChar c : whole + kept) v = v * 10 + (c.unicode() - u'0');
    if (!rest.isEmpty()) {
        const bool above = rest.mid(1).contains(QRegularExpression(QStringLiteral("[1-9]")));
        // "12.34567" has v = 123456 and rest "7", so it becomes 123457. On an exact half only an
        // odd v goes up: "0.00005" gives 0 and "0.00015" gives 2, but "0.000051" is above the half
        // and gives 1.
        if (rest[0] > u'5' || (rest[0] == u'5' && (above || (v & 1) != 0))) ++v;
    }
    if (neg) v = -v;
    // The range is tested with the sign applied, because the negative side reaches one further:
    // -922337203685477.5808 fits, while the same value without the sign overflows.
    if (v > INT64_MAX || v < INT64_MIN) {
        overflow = true;
        return true;
    }
    scaled = static_cast<std::int64_t>(v);
    return true;
}
} // namespace

QString CyToString(std::int64_t scaled)
{
    const bool neg = scaled < 0;
    // the magnitude as unsigned, which holds the most negative value too
    const std::uint64_t m = neg ? 0 - static_cast<std::uint64_t>(scaled) : static_cast<std::uint64_t>(scaled);
    QString s = QString::number(m / 10000);
    std::uint64_t frac = m % 10000;
    if (frac) {
        // Padding to four digits keeps the zeros after the point: 10500 leaves a fraction of 500,
        // which becomes "0500" and then "05", giving "1.05".
        QString f = QStringLiteral("%1").arg(frac, 4, 10, QLatin1Char('0'));
        while (f.endsWith(QLatin1Char('0'))) f.chop(1);
        s += QLatin1Char('.') + f;
    }
    return neg ? QLatin1Char('-') + s : s;
}

QString FormatDouble(double d)
{
    // Negative zero also compares equal to 0.0, so it prints without a sign.
    if (d == 0.0) return QStringLiteral("0");
    if (std::isnan(d)) return QStringLiteral("NaN");
    if (std::isinf(d)) return d > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    char buf[64];
    // Fifteen significant digits hide the binary rounding error: the sum of 0.1 and 0.2 prints as
    // 0.3.
    std::snprintf(buf, sizeof buf, "%.15G", d);
    QString s = QString::fromLatin1(buf);
    // "1E+20" rather than printf's "1E+20" already; drop leading exponent zeros: 1E-05 -> 1E-05
    return s;
}

QString FormatDate(DATE d)
{
    COleDateTime t(d);
    return ToQString(t.Format());
}

QString TypeNameOf(const Variant& v)
{
    // Arrays are answered before the switch, because their tag combines VT_ARRAY with the element
    // type and matches no case below.
    if (v.IsArray()) return QStringLiteral("Variant()");
    switch (v.vt()) {
    case VT_EMPTY: return QStringLiteral("Empty");
    case VT_NULL: return QStringLiteral("Null");
    case VT_I2: return QStringLiteral("Integer");
    case VT_I4: return QStringLiteral("Long");
    case VT_R4: return QStringLiteral("Single");
    case VT_R8: return QStringLiteral("Double");
    case VT_CY: return QStringLiteral("Currency");
    case VT_DATE: return QStringLiteral("Date");
    case VT_BSTR: return QStringLiteral("String");
    case VT_DISPATCH: return v.dispVal() ? v.dispVal()->GetTypeName() : QStringLiteral("Nothing");
    case VT_ERROR: return QStringLiteral("Error");
    case VT_BOOL: return QStringLiteral("Boolean");
    case VT_UI1: return QStringLiteral("Byte");
    default: return QStringLiteral("Unknown");
    }
}

namespace {
bool NumericValue(const Variant& in, double& d)
{
    // Empty counts as 0. Text, Null, arrays and objects are refused, so ChangeType has to deal
    // with them before it calls this.
    switch (in.vt()) {
    case VT_EMPTY: d = 0; return true;
    case VT_I2: case VT_I4: case VT_UI1: case VT_BOOL: case VT_ERROR: d = in.intVal(); return true;
    case VT_R4: case VT_R8: case VT_DATE: case VT_CY: d = in.dblVal(); return true;
    default: return false;
    }
}
constexpr double kMinDate = -657434.0;     // 100-01-01
constexpr double kMaxDate = 2958465.999999; // 9999-12-31 23:59:59
} // namespace

// Works in stages, each settling what the later ones cannot handle: equal types, Empty and Null
// targets, objects, text targets, and last the numeric targets by way of d. A failed call leaves
// out as it was.
HRESULT ChangeType(Variant& out, const Variant& in, VARTYPE vt)
{
    if (vt == VT_VARIANT || vt == in.vt()) {
        out = in;
        return S_OK;
    }
    if (vt == VT_EMPTY) {
        out = Variant();
        return S_OK;
    }
    if (vt == VT_NULL) {
        out = Variant::Null();
        return S_OK;
    }
    // Null converts to nothing but itself and Empty, both settled above. The same holds for
    // arrays, which can also become Null.
    if (in.IsNull() || in.IsArray() || (vt & VT_ARRAY)) return DISP_E_TYPEMISMATCH;
    if (in.vt() == VT_DISPATCH) {
        if (vt == VT_DISPATCH) {
            out = in;
            return S_OK;
        }
        // An object stands for its default (DISPID 0) value where it has one.
        if (!in.dispVal()) return DISP_E_TYPEMISMATCH;
        Variant dv;
        ExcepInfo ex;
        // A default value that is itself an object is refused, so the recursion below goes one
        // level deep at most.
        if (FAILED(in.dispVal()->Invoke(DISPID_VALUE, DISPATCH_PROPERTYGET, nullptr, 0, &dv, &ex)) || dv.IsObject())
            return DISP_E_TYPEMISMATCH;
        return ChangeType(out, dv, vt);
    }
    if (vt == VT_DISPATCH) return DISP_E_TYPEMISMATCH;

    if (vt == VT_BSTR) {
        switch (in.vt()) {
        case VT_EMPTY: out = Variant::Str(QString()); return S_OK;
        case VT_BOOL: out = Variant::Str(in.intVal() ? QStringLiteral("True") : QStringLiteral("False")); return S_OK;
        case VT_I2: case VT_I4: case VT_UI1: case VT_ERROR: out = Variant::Str(QString::number(in.intVal())); return S_OK;
        case VT_R4: {
            char buf[48];
            // Seven digits suit a Single. The fifteen of FormatDouble would show 0.1 as
            // 0.100000001490116.
            std::snprintf(buf, sizeof buf, "%.7G", in.dblVal());
            out = Variant::Str(QString::fromLatin1(buf));
            return S_OK;
        }
        case VT_R8: out = Variant::Str(FormatDouble(in.dblVal())); return S_OK;
        case VT_CY: out = Variant::Str(CyToString(in.cyVal())); return S_OK;
        case VT_DATE: out = Variant::Str(FormatDate(in.dblVal())); return S_OK;
        default: return DISP_E_TYPEMISMATCH;
        }
    }

    double d = 0;
    if (in.vt() == VT_BSTR) {
        // Only these two words are special. Other text falls through to ParseNumber, so "5"
        // becomes True and "yes" is a type mismatch.
        if (vt == VT_BOOL) {
            const QString t = in.strVal().trimmed();
            if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) { out = Variant::Bool(true); return S_OK; }
            if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) { out = Variant::Bool(false); return S_OK; }
        }
        // ParseDateTime alone decides on date text: if it fails, the text is not tried as a day
        // number.
        if (vt == VT_DATE) {
            COleDateTime t;
            const CString text = FromQString(in.strVal().trimmed());
            if (t.ParseDateTime(text.GetString())) {
                out = Variant::Date(t.m_dt);
                return S_OK;
            }
            return DISP_E_TYPEMISMATCH;
        }
        // Text that ParseCyText does not recognise goes on to ParseNumber and through a double:
        // "1e3" becomes 1000 and is scaled to 10000000 further down.
        if (vt == VT_CY) {
            std::int64_t scaled = 0;
            bool overflow = false;
            if (ParseCyText(in.strVal(), scaled, overflow)) {
                if (overflow) return DISP_E_OVERFLOW;
                out = Variant::Cy(scaled);
                return S_OK;
            }
        }
        if (!ParseNumber(in.strVal(), d)) return DISP_E_TYPEMISMATCH;
    } else if (!NumericValue(in, d)) {
        return DISP_E_TYPEMISMATCH;
    }

    switch (vt) {
    case VT_I2: {
        const double r = RoundHalfEven(d);
        // The range is tested after rounding: 32767.4 fits as 32767, while 32767.5 rounds to 32768
        // and overflows. Writing the test as a negated "inside" also refuses NaN, for which each
        // comparison is false.
        if (!(r >= -32768.0 && r <= 32767.0)) return DISP_E_OVERFLOW;
        out = Variant::I2(static_cast<std::int16_t>(r));
        return S_OK;
    }
    case VT_I4: case VT_ERROR: {
        const double r = RoundHalfEven(d);
        if (!(r >= -2147483648.0 && r <= 2147483647.0)) return DISP_E_OVERFLOW;
        out = vt == VT_I4 ? Variant::I4(static_cast<std::int32_t>(r)) : Variant::Error(static_cast<std::int32_t>(r));
        return S_OK;
    }
    case VT_UI1: {
        const double r = RoundHalfEven(d);
        if (!(r >= 0.0 && r <= 255.0)) return DISP_E_OVERFLOW;
        out = Variant::UI1(static_cast<std::uint8_t>(r));
        return S_OK;
    }
    case VT_R4:
        // Infinity and NaN pass through, as a float can hold them. A finite value beyond FLT_MAX
        // is refused.
        if (std::isfinite(d) && std::fabs(d) > FLT_MAX) return DISP_E_OVERFLOW;
        out = Variant::R4(static_cast<float>(d));
        return S_OK;
    case VT_R8:
        out = Variant::R8(d);
        return S_OK;
    case VT_CY: {
        std::int64_t scaled = 0;
        if (in.vt() == VT_I2 || in.vt() == VT_I4 || in.vt() == VT_UI1 || in.vt() == VT_BOOL)
            scaled = static_cast<std::int64_t>(in.intVal()) * 10000; // exact, whatever the double says
        else if (!DoubleToCy(d, scaled))
            return DISP_E_OVERFLOW;
        out = Variant::Cy(scaled);
        return S_OK;
    }
    case VT_BOOL:
        // There is no rounding first, so 0.1 is True.
        out = Variant::Bool(d != 0.0);
        return S_OK;
    case VT_DATE:
        // Both limits are included, and NaN fails the test as well.
        if (!(d >= kMinDate && d <= kMaxDate)) return DISP_E_OVERFLOW;
        out = Variant::Date(d);
        return S_OK;
    default:
        return DISP_E_TYPEMISMATCH;
    }
}

} // namespace automation
