// FormatNumber, FormatCurrency, FormatPercent and FormatDateTime.
//
// The "regional settings" these functions default to are the player's own, the same on every
// station: a point as the decimal sign (whatever the process locale, as CStr writes numbers), a
// comma between groups of three digits, two decimals, a leading zero, negative numbers with a
// minus sign in front ("-$1,234.50"), "$" as the currency sign, and the date and time forms of
// the user date locale (COleDateTime.h). The optional arguments override them one by one:
// digits after the point (-1: the default), then the tristates leading digit, parentheses for
// negative numbers and grouping (-1 true, 0 false, -2 the default).
//
// Numbers are rounded half away from zero at the last digit shown, on the value's decimal form
// of 15 significant digits (2.675 shows as 2.68); Currency values on their exact four decimals.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/base/COleDateTime.h"
#include "platform/scriptctl/vbscript/VbRuntime.h"

namespace vbscript {

using namespace scriptctl;

namespace {
using Args = std::vector<Variant>;
using I_ = Interpreter::Impl;

bool Given(const Args& a, std::size_t i) { return a.size() > i && !a[i].IsEmpty() && a[i].vt() != VT_ERROR; }

// A number as decimal digits: `digits` holds them without sign or point, the point standing
// after the first `whole` of them (whole may be 0 or negative: leading zeros of a fraction)
struct Decimal {
    QString digits;
    int whole = 0;
    bool negative = false;
};

Decimal FromDouble(double x)
{
    if (!std::isfinite(x)) Raise(err::Overflow);
    Decimal d;
    d.negative = x < 0;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(x)); // d.dddddddddddddde±XX, C locale digits
    const char* e = std::strchr(buf, 'e');
    for (const char* p = buf; p < e; ++p)
        if (*p >= '0' && *p <= '9') d.digits += QLatin1Char(*p);
    d.whole = std::atoi(e + 1) + 1;
    if (x == 0) d.whole = 1;
    return d;
}

Decimal FromCurrency(std::int64_t scaled)
{
    Decimal d;
    d.negative = scaled < 0;
    const std::uint64_t m = d.negative ? 0 - static_cast<std::uint64_t>(scaled) : static_cast<std::uint64_t>(scaled);
    d.digits = QString::number(m).rightJustified(5, QLatin1Char('0'));
    d.whole = static_cast<int>(d.digits.size()) - 4;
    return d;
}

// The integer and fraction texts of d rounded (half away from zero) to `decimals` places
void Rounded(Decimal d, int decimals, QString& integer, QString& fraction)
{
    const int keep = d.whole + decimals; // digits that stay
    if (keep < 0) {
        d.digits = QStringLiteral("0");
        d.whole = 1;
    } else if (keep < d.digits.size()) {
        const bool up = d.digits[keep] >= u'5';
        d.digits.truncate(keep);
        if (up) {
            int i = keep - 1;
            for (; i >= 0; --i) {
                if (d.digits[i] == u'9') {
                    d.digits[i] = u'0';
                    continue;
                }
                d.digits[i] = QChar(d.digits[i].unicode() + 1);
                break;
            }
            if (i < 0) { // carried past the first digit
                d.digits.prepend(QLatin1Char('1'));
                ++d.whole;
            }
        }
    }
    // pad to the place of the last decimal
    while (d.digits.size() < d.whole + decimals) d.digits += QLatin1Char('0');
    if (d.whole <= 0) {
        integer = QStringLiteral("0");
        fraction = QString(-d.whole, QLatin1Char('0')) + d.digits;
    } else {
        integer = d.digits.left(d.whole);
        fraction = d.digits.mid(d.whole);
    }
    fraction.truncate(decimals);
    while (integer.size() > 1 && integer[0] == u'0') integer.remove(0, 1);
}

struct Style {
    int decimals = 2;
    bool leadingZero = true;
    bool parens = false;
    bool group = true;
};

bool Tristate(const Args& a, std::size_t i, bool byDefault)
{
    if (!Given(a, i)) return byDefault;
    const std::int32_t v = ToLong(a[i]);
    return v == -2 ? byDefault : v != 0;
}

Style StyleOf(const Args& a, bool parensByDefault)
{
    Style s;
    if (Given(a, 1)) {
        const std::int32_t n = ToLong(a[1]);
        if (n < -1 || n > 255) Raise(err::InvalidCall);
        if (n >= 0) s.decimals = n;
    }
    s.leadingZero = Tristate(a, 2, true);
    s.parens = Tristate(a, 3, parensByDefault);
    s.group = Tristate(a, 4, true);
    return s;
}

// The number's text with the style; prefix and suffix sit inside the sign or parentheses
QString Styled(const Decimal& d, const Style& s, const QString& prefix, const QString& suffix)
{
    QString integer, fraction;
    Rounded(d, s.decimals, integer, fraction);
    if (s.group)
        for (qsizetype i = integer.size() - 3; i > 0; i -= 3) integer.insert(i, QLatin1Char(','));
    QString body = integer;
    if (!fraction.isEmpty()) {
        if (!s.leadingZero && integer == QLatin1String("0")) body.clear();
        body += QLatin1Char('.') + fraction;
    }
    body = prefix + body + suffix;
    // a value that rounds to zero shows no sign
    bool nonZero = false;
    for (QChar c : integer + fraction) nonZero = nonZero || (c != u'0' && c != u',');
    const bool negative = d.negative && nonZero;
    if (!negative) return body;
    return s.parens ? QLatin1Char('(') + body + QLatin1Char(')') : QLatin1Char('-') + body;
}

Decimal NumberOf(const Variant& v0)
{
    const Variant v = Deref(v0);
    if (v.vt() == VT_CY) return FromCurrency(v.cyVal());
    return FromDouble(ToNum(v));
}

} // namespace

Variant FormatNumber(I_&, Args& a) { return Variant::Str(Styled(NumberOf(a[0]), StyleOf(a, false), QString(), QString())); }

Variant FormatCurrency(I_&, Args& a)
{
    return Variant::Str(Styled(NumberOf(a[0]), StyleOf(a, false), QStringLiteral("$"), QString()));
}

Variant FormatPercent(I_&, Args& a)
{
    const Variant v = Deref(a[0]);
    Decimal d = v.vt() == VT_CY ? FromCurrency(v.cyVal()) : FromDouble(ToNum(v));
    d.whole += 2; // times 100, exactly
    return Variant::Str(Styled(d, StyleOf(a, false), QString(), QStringLiteral("%")));
}

Variant FormatDateTime(I_&, Args& a)
{
    const COleDateTime t(ToDate(a[0]));
    const std::int32_t form = Given(a, 1) ? ToLong(a[1]) : 0;
    const UserDateLocale loc = GetUserDateLocale();
    switch (form) {
    // the forms write ASCII only (names in English)
    case 0: return Variant::Str(automation::FormatDate(t.m_dt)); // the general form, as CStr writes a date
    case 1: return Variant::Str(QString::fromLatin1(t.Format(loc.longDateFormat.c_str()).GetString()));
    case 2: return Variant::Str(QString::fromLatin1(t.Format(loc.dateFormat.c_str()).GetString()));
    case 3: return Variant::Str(QString::fromLatin1(t.Format(loc.timeFormat.c_str()).GetString()));
    case 4: return Variant::Str(QString::fromLatin1(t.Format(loc.shortTimeFormat.c_str()).GetString()));
    default: Raise(err::InvalidCall);
    }
}

} // namespace vbscript
