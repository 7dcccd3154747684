// The built-in functions of VBScript 5 that project scripts use.
#include <QDate>
#include <QStringList>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>

#include "platform/automation/ProgIdRegistry.h"
#include "platform/base/Clock.h"
#include "platform/base/COleDateTime.h"
#include "platform/scriptctl/vbscript/VbLibrary.h"
#include "platform/scriptctl/vbscript/VbRuntime.h"

using automation::SafeArray;
using automation::Variant;

namespace vbscript {

using namespace scriptctl;

namespace {
using Args = std::vector<Variant>;
using I_ = Interpreter::Impl;

// Tells whether optional argument i was given. A list that is too short, an Empty value and a
// VT_ERROR value, the usual automation mark for a skipped argument, count as not given; Null
// counts as given.
bool Has(const Args& a, std::size_t i) { return a.size() > i && !a[i].IsEmpty() && !(a[i].vt() == VT_ERROR); }
int OptInt(const Args& a, std::size_t i, int def) { return Has(a, i) ? ToLong(a[i]) : def; }

// ---- strings ----
Variant Len(I_&, Args& a) { if (a[0].IsNull()) return a[0]; return Variant::I4(static_cast<int>(ToStr(a[0]).size())); }
Variant Left(I_&, Args& a)
{
    // Null is handed back before the length is looked at, so Left(Null, -1) is Null and not an
    // error. The negative test below is needed because QString::left takes a negative count as the
    // whole text.
    if (a[0].IsNull()) return a[0];
    const int n = ToLong(a[1]);
    if (n < 0) Raise(err::InvalidCall);
    return Variant::Str(ToStr(a[0]).left(n));
}
Variant Right(I_&, Args& a)
{
    if (a[0].IsNull()) return a[0];
    const int n = ToLong(a[1]);
    if (n < 0) Raise(err::InvalidCall);
    return Variant::Str(ToStr(a[0]).right(n));
}
Variant Mid(I_&, Args& a)
{
    if (a[0].IsNull()) return a[0];
    const QString s = ToStr(a[0]);
    // Script positions start at 1 and QString's at 0: Mid("hello", 2, 3) becomes mid(1, 3), "ell".
    // Without a length, len is -1, which QString::mid reads as up to the end, so a negative length
    // from the script has to be refused before it gets there.
    const int start = ToLong(a[1]);
    if (start < 1) Raise(err::InvalidCall);
    int len = Has(a, 2) ? ToLong(a[2]) : -1;
    if (Has(a, 2) && len < 0) Raise(err::InvalidCall);
    if (start > s.size()) return Variant::Str(QString());
    return Variant::Str(s.mid(start - 1, len));
}
Qt::CaseSensitivity Cmp(const Args& a, std::size_t i) { return Has(a, i) && ToLong(a[i]) == 1 ? Qt::CaseInsensitive : Qt::CaseSensitive; }
// The arguments of InStr and InStrB: ([start,] s1, s2[, compare]); false when s1 or s2 is Null
struct SearchArgs {
    int start = 1;
    QString s, t;
    Qt::CaseSensitivity cs = Qt::CaseSensitive;
};
bool ReadSearch(const Args& a, SearchArgs& out)
{
    std::size_t k = 0;
    // From three arguments on, the first is the start, so a compare argument needs a start before
    // it. k then points at the text to search, and the compare argument sits at k + 2.
    if (a.size() >= 3) { if (a[0].IsNull()) Raise(94); out.start = ToLong(a[0]); k = 1; }
    if (out.start < 1) Raise(err::InvalidCall);
    if (a[k].IsNull() || a[k + 1].IsNull()) return false;
    out.s = ToStr(a[k]);
    out.t = ToStr(a[k + 1]);
    out.cs = Cmp(a, k + 2);
    return true;
}
Variant InStr(I_&, Args& a)
{
    SearchArgs f;
    if (!ReadSearch(a, f)) return Variant::Null();
    // A start past the end finds nothing, except for an empty search text one place past the end,
    // which the next line answers with the start itself.
    if (f.start > f.s.size() && !(f.t.isEmpty() && f.start == f.s.size() + 1)) return Variant::I4(0);
    if (f.t.isEmpty()) return Variant::I4(f.start);
    // indexOf gives -1 for no match, so adding 1 yields both the script position and 0 for none.
    // InStr(3, "abcabc", "b") searches from index 2, finds index 4 and returns 5.
    return Variant::I4(static_cast<int>(f.s.indexOf(f.t, f.start - 1, f.cs) + 1));
}
Variant InStrRev(I_&, Args& a)
{
    if (a[0].IsNull() || a[1].IsNull()) return Variant::Null();
    const QString s = ToStr(a[0]), t = ToStr(a[1]);
    int start = OptInt(a, 2, -1);
    if (start == 0 || start < -1) Raise(err::InvalidCall);
    if (start == -1) start = static_cast<int>(s.size());
    if (start > s.size()) return Variant::I4(0);
    if (t.isEmpty()) return Variant::I4(start);
    // The whole match has to lie within the first start characters. InStrRev("abcabc", "bc", 5)
    // searches back from index 3, so it passes over the match at index 4, finds index 1 and
    // returns 2. The test for from below 0 must stay, as lastIndexOf reads a negative position as
    // counted from the end.
    const int from = start - static_cast<int>(t.size());
    if (from < 0) return Variant::I4(0);
    return Variant::I4(static_cast<int>(s.lastIndexOf(t, from, Cmp(a, 3)) + 1));
}
Variant Replace(I_& I, Args& a)
{
    if (a[0].IsNull()) return a[0];
    QString s = ToStr(a[0]);
    const QString find = ToStr(a[1]), with = ToStr(a[2]);
    const int start = OptInt(a, 3, 1);
    const int count = OptInt(a, 4, -1);
    if (start < 1 || count < -1) Raise(err::InvalidCall);
    const Qt::CaseSensitivity cs = Cmp(a, 5);
    // The result begins at start, not at the beginning of the text: Replace("aXbX", "X", "-", 3)
    // drops "aX" and gives "b-". An empty find text returns below, before the loop, where it would
    // match at the same place forever.
    QString head = s.mid(start - 1);
    if (find.isEmpty() || count == 0) return Variant::Str(head);
    QString out;
    int pos = 0, done = 0;
    for (;;) {
        // A count of -1 sets no bound. pos moves past the match in head, so inserted text is not
        // searched again and replacing "a" by "aa" comes to an end.
        if (count >= 0 && done >= count) break;
        const int i = static_cast<int>(head.indexOf(find, pos, cs));
        if (i < 0) break;
        out += head.mid(pos, i - pos);
        out += with;
        // Checked at each step, because a short find text with a long replacement can grow the
        // result far beyond the input.
        I.CheckString(out.size());
        pos = i + static_cast<int>(find.size());
        ++done;
    }
    out += head.mid(pos);
    return Variant::Str(out);
}
// Strips blanks only; tabs and line ends stay. The two loops share b and e, so a text of blanks
// alone ends with b equal to e and gives an empty text.
QString TrimSp(const QString& s, bool left, bool right)
{
    int b = 0, e = static_cast<int>(s.size());
    if (left) while (b < e && s[b] == u' ') ++b;
    if (right) while (e > b && s[e - 1] == u' ') --e;
    return s.mid(b, e - b);
}
Variant Trim(I_&, Args& a) { if (a[0].IsNull()) return a[0]; return Variant::Str(TrimSp(ToStr(a[0]), true, true)); }
Variant LTrim(I_&, Args& a) { if (a[0].IsNull()) return a[0]; return Variant::Str(TrimSp(ToStr(a[0]), true, false)); }
Variant RTrim(I_&, Args& a) { if (a[0].IsNull()) return a[0]; return Variant::Str(TrimSp(ToStr(a[0]), false, true)); }
Variant UCase(I_&, Args& a) { if (a[0].IsNull()) return a[0]; return Variant::Str(ToStr(a[0]).toUpper()); }
Variant LCase(I_&, Args& a) { if (a[0].IsNull()) return a[0]; return Variant::Str(ToStr(a[0]).toLower()); }
Variant Space(I_& I, Args& a)
{
    const int n = ToLong(a[0]);
    if (n < 0) Raise(err::InvalidCall);
    // Comes before the text is made, since n is whatever number the script passed.
    I.CheckString(n);
    return Variant::Str(QString(n, u' '));
}
Variant String_(I_& I, Args& a)
{
    const int n = ToLong(a[0]);
    if (n < 0) Raise(err::InvalidCall);
    I.CheckString(n);
    QChar c;
    // A text gives its first character; other values are character codes cut to the low byte: 321
    // is 0x141, so String(2, 321) gives "AA".
    if (a[1].vt() == VT_BSTR) {
        if (a[1].strVal().isEmpty()) Raise(err::InvalidCall);
        c = a[1].strVal()[0];
    } else {
        c = QChar(static_cast<char16_t>(ToLong(a[1]) & 0xFF));
    }
    return Variant::Str(QString(n, c));
}
Variant StrReverse(I_&, Args& a)
{
    QString s = ToStr(a[0]);
    std::reverse(s.begin(), s.end());
    return Variant::Str(s);
}
Variant StrComp(I_&, Args& a)
{
    if (a[0].IsNull() || a[1].IsNull()) return Variant::Null();
    // QString::compare promises only the sign of its result, so it is reduced to -1, 0 or 1.
    const int c = ToStr(a[0]).compare(ToStr(a[1]), Cmp(a, 2));
    return Variant::I2(static_cast<std::int16_t>(c < 0 ? -1 : c > 0 ? 1 : 0));
}
// Builds the zero-based array of texts that Split and Filter return; the pair given to NewArray is
// the lower bound and the number of elements.
Variant MakeVector(I_& I, const QStringList& l)
{
    auto arr = I.NewArray({{0, static_cast<std::int32_t>(l.size())}});
    for (int i = 0; i < l.size(); ++i) arr->Data()[i] = Variant::Str(l[i]);
    return Variant::Array(arr);
}
Variant Split(I_& I, Args& a)
{
    const QString s = ToStr(a[0]);
    const QString delim = Has(a, 1) ? ToStr(a[1]) : QStringLiteral(" ");
    const int count = OptInt(a, 2, -1);
    if (count < -1) Raise(err::InvalidCall);
    if (s.isEmpty()) return Variant::Array(I.NewArray({{0, 0}}));
    // Returned before the loop, where an empty delimiter would match without moving pos.
    if (delim.isEmpty()) return MakeVector(I, {s});
    QStringList parts;
    int pos = 0;
    for (;;) {
        // Stops one short of count so that the unsplit rest can be the last element:
        // Split("a,b,c", ",", 2) takes "a", stops with one part and then adds "b,c".
        if (count >= 0 && parts.size() == count - 1) break;
        const int i = static_cast<int>(s.indexOf(delim, pos, Cmp(a, 3)));
        if (i < 0) break;
        parts << s.mid(pos, i - pos);
        pos = i + static_cast<int>(delim.size());
    }
    if (count != 0) parts << s.mid(pos);
    return MakeVector(I, parts);
}
Variant Join(I_& I, Args& a)
{
    if (!a[0].IsArray()) Raise(err::TypeMismatch);
    const QString delim = Has(a, 1) ? ToStr(a[1]) : QStringLiteral(" ");
    QString out;
    bool first = true;
    for (const auto& v : a[0].arrVal()->Data()) {
        if (!first) out += delim;
        first = false;
        // A Null element adds nothing but keeps its delimiters: "a", Null and "b" joined with "-"
        // give "a--b".
        out += v.IsNull() ? QString() : ToStr(v);
        I.CheckString(out.size());
    }
    return Variant::Str(out);
}
Variant Filter(I_& I, Args& a)
{
    if (!a[0].IsArray()) Raise(err::TypeMismatch);
    const QString what = ToStr(a[1]);
    const bool include = Has(a, 2) ? ToBoolean(a[2]) : true;
    QStringList l;
    for (const auto& v : a[0].arrVal()->Data()) {
        const QString s = ToStr(v);
        if (s.contains(what, Cmp(a, 3)) == include) l << s;
    }
    return MakeVector(I, l);
}
Variant Asc(I_&, Args& a)
{
    const QString s = ToStr(a[0]);
    if (s.isEmpty()) Raise(err::InvalidCall);
    // The result is a 16-bit Integer, so codes above 32767 come back negative: U+9999 is 39321 and
    // gives -26215. Chr takes that number back, since its range starts at -32768 and it keeps the
    // low 16 bits, 0x9999 again.
    return Variant::I2(static_cast<std::int16_t>(s[0].unicode()));
}
Variant Chr(I_&, Args& a)
{
    const int c = ToLong(a[0]);
    if (c < -32768 || c > 65535) Raise(err::InvalidCall);
    return Variant::Str(QString(QChar(static_cast<char16_t>(c & 0xFFFF))));
}

// ---- conversion ----
Variant Conv(const Variant& v, VARTYPE vt)
{
    // The conversion functions differ only in the target type, so their rules sit here: Null fails
    // with error 94, a value outside the target's range with Overflow, and other failures with
    // Type mismatch.
    const Variant d = Deref(v);
    if (d.IsNull()) Raise(94, QStringLiteral("Invalid use of Null"));
    Variant r;
    const HRESULT hr = automation::ChangeType(r, d, vt);
    if (hr == DISP_E_OVERFLOW) Raise(err::Overflow);
    if (FAILED(hr)) Raise(err::TypeMismatch);
    return r;
}
Variant CInt(I_&, Args& a) { return Conv(a[0], VT_I2); }
Variant CLng(I_&, Args& a) { return Conv(a[0], VT_I4); }
Variant CDbl(I_&, Args& a) { return Conv(a[0], VT_R8); }
Variant CSng(I_&, Args& a) { return Conv(a[0], VT_R4); }
Variant CStr(I_&, Args& a) { return Conv(a[0], VT_BSTR); }
Variant CBool(I_&, Args& a) { return Conv(a[0], VT_BOOL); }
Variant CDate(I_&, Args& a) { return Conv(a[0], VT_DATE); }
Variant CByte(I_&, Args& a) { return Conv(a[0], VT_UI1); }
Variant CCur(I_&, Args& a) { return Conv(a[0], VT_CY); }
// Gives r the type of the argument it was computed from, so Int of a Long stays a Long. Byte and
// Boolean become Integer, and types without a case of their own, such as texts and Empty, become
// Double. The casts do not check the range, so r has to fit.
Variant KeepType(const Variant& v, double r)
{
    switch (v.vt()) {
    case VT_I2: case VT_I4: case VT_UI1: case VT_BOOL: return v.vt() == VT_I4 ? Variant::I4(static_cast<int>(r)) : Variant::I2(static_cast<std::int16_t>(r));
    case VT_R4: return Variant::R4(static_cast<float>(r));
    case VT_DATE: return Variant::Date(r);
    default: return Variant::R8(r);
    }
}
// Currency rounded to `decimals` (0 to 4) places in ten-thousandths: down, toward zero, or half
// to even
enum class CyRound { Floor, Trunc, HalfEven };
Variant CyRounded(std::int64_t x, int decimals, CyRound how)
{
    // x counts ten-thousandths, so unit is the size of the last digit kept: 10000 for 0 decimals,
    // 100 for 2, 1 for 4.
    std::int64_t unit = 1;
    for (int i = decimals; i < 4; ++i) unit *= 10;
    std::int64_t q = x / unit, r = x % unit;
    // C++ division cuts toward zero, so a negative remainder means q lies above the floor: -1.5 is
    // -15000, which gives q -1 and r -5000, and one less makes it -2.
    if (how == CyRound::Floor && r < 0) --q;
    if (how == CyRound::HalfEven) {
        const std::int64_t twice = (r < 0 ? -r : r) * 2;
        // Moves away from zero when the remainder is over half a unit, or exactly half with an odd
        // q. 2.5 gives q 2 and r 5000, an exact half with q even, and stays 2; 3.5 has q 3 and
        // becomes 4. Integer arithmetic keeps the test for a half exact.
        if (twice > unit || (twice == unit && (q & 1) != 0)) q += r < 0 ? -1 : 1;
    }
    return Variant::Cy(q * unit);
}
Variant Int_(I_&, Args& a)
{
    if (a[0].IsNull()) return a[0];
    const Variant v = Deref(a[0]);
    // Currency stays in integers, because a double has too few digits for large 64-bit amounts.
    // Other values take the floor, so Int(-1.5) is -2 where Fix gives -1.
    if (v.vt() == VT_CY) return CyRounded(v.cyVal(), 0, CyRound::Floor);
    return KeepType(v, std::floor(ToNum(v)));
}
Variant Fix(I_&, Args& a)
{
    if (a[0].IsNull()) return a[0];
    const Variant v = Deref(a[0]);
    if (v.vt() == VT_CY) return CyRounded(v.cyVal(), 0, CyRound::Trunc);
    return KeepType(v, std::trunc(ToNum(v)));
}
Variant Round(I_&, Args& a)
{
    if (a[0].IsNull()) return a[0];
    const int n = OptInt(a, 1, 0);
    if (n < 0 || n > 15) Raise(err::InvalidCall);
    if (const Variant v = Deref(a[0]); v.vt() == VT_CY) return CyRounded(v.cyVal(), std::min(n, 4), CyRound::HalfEven);
    const double x = ToNum(a[0]);
    const double p = std::pow(10.0, n);
    // Halves go to the even neighbour: Round(2.5) is 2 and Round(3.5) is 4. With decimals the
    // value is scaled first: Round(1.234, 2) rounds 123.4 to 123 and divides back to 1.23. Outside
    // Currency, only rounding to no decimals keeps the argument's type.
    const double r = automation::RoundHalfEven(x * p) / p;
    return n == 0 ? KeepType(Deref(a[0]), r) : Variant::R8(r);
}
Variant Hex(I_&, Args& a)
{
    if (a[0].IsNull()) return a[0];
    const Variant v = Deref(a[0]);
    const std::int32_t n = ToLong(v);
    // The width of a negative number follows its type: an Integer -1 gives "FFFF", a Long -1
    // "FFFFFFFF". Other types except Double take the short form too when the value lies from
    // -32768 to -1.
    if (v.vt() == VT_I2 || (n >= -32768 && n < 0 && v.vt() != VT_I4 && v.vt() != VT_R8))
        return Variant::Str(QString::number(static_cast<std::uint16_t>(n), 16).toUpper());
    return Variant::Str(QString::number(static_cast<std::uint32_t>(n), 16).toUpper());
}
// Colours in screens and shape properties are COLORREFs: red in the low byte. A component
// above 255 counts as 255, as the language has it; a negative one is an invalid call.
Variant Rgb(I_&, Args& a)
{
    std::int32_t c[3];
    for (int i = 0; i < 3; ++i) {
        c[i] = ToLong(a[i]);
        if (c[i] < 0) Raise(err::InvalidCall);
        c[i] = std::min<std::int32_t>(c[i], 255);
    }
    // RGB(255, 128, 0) gives 255 + 128 * 256 = 33023.
    return Variant::I4(c[0] | c[1] << 8 | c[2] << 16);
}
Variant Oct(I_&, Args& a)
{
    if (a[0].IsNull()) return a[0];
    const Variant v = Deref(a[0]);
    const std::int32_t n = ToLong(v);
    // An Integer is written from 16 bits and the rest from 32, so -1 gives "177777" or
    // "37777777777".
    if (v.vt() == VT_I2) return Variant::Str(QString::number(static_cast<std::uint16_t>(n), 8));
    return Variant::Str(QString::number(static_cast<std::uint32_t>(n), 8));
}
Variant IsNumeric(I_&, Args& a)
{
    const Variant& v = a[0];
    // The second test makes a date answer False even if Variant::IsNumeric accepts one.
    if (v.vt() == VT_BOOL || v.IsNumeric()) return Variant::Bool(v.vt() != VT_DATE);
    if (v.IsEmpty()) return Variant::Bool(true);
    if (v.vt() == VT_BSTR) return Variant::Bool(IsNumericText(v));
    return Variant::Bool(false);
}
Variant IsDate(I_&, Args& a)
{
    if (a[0].vt() == VT_DATE) return Variant::Bool(true);
    if (a[0].vt() != VT_BSTR) return Variant::Bool(false);
    // The same conversion as in CDate, so a text passes here exactly when CDate would take it.
    Variant r;
    return Variant::Bool(SUCCEEDED(automation::ChangeType(r, a[0], VT_DATE)));
}
Variant IsEmpty(I_&, Args& a) { return Variant::Bool(a[0].IsEmpty()); }
Variant IsNull(I_&, Args& a) { return Variant::Bool(a[0].IsNull()); }
Variant IsArray(I_&, Args& a) { return Variant::Bool(a[0].IsArray()); }
Variant IsObject(I_&, Args& a) { return Variant::Bool(a[0].vt() == VT_DISPATCH); }
Variant TypeName(I_&, Args& a) { return Variant::Str(automation::TypeNameOf(a[0])); }
Variant VarType(I_&, Args& a)
{
    // The answer is 8192 + 12 = 8204, which a script can test as vbArray + vbVariant.
    if (a[0].IsArray()) return Variant::I2(static_cast<std::int16_t>(VT_ARRAY | VT_VARIANT));
    return Variant::I2(static_cast<std::int16_t>(a[0].vt()));
}
Variant Eval_Val(I_&, Args& a)
{
    // leading number of a text, as Val reads it (blanks ignored, &H and &O forms)
    const QString s = ToStr(a[0]);
    // Blanks go first, also between digits, so "1 2" reads as 12. The steps below then move i over
    // the longest leading number, and what follows it is ignored: "12abc" is 12.
    QString t;
    for (QChar c : s) if (c != u' ' && c != u'\t') t += c;
    int i = 0;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) ++i;
    while (i < t.size() && t[i].isDigit()) ++i;
    if (i < t.size() && t[i] == u'.') { ++i; while (i < t.size() && t[i].isDigit()) ++i; }
    if (i < t.size() && (t[i] == u'e' || t[i] == u'E')) {
        // An exponent counts only when a digit follows, so j looks ahead and i moves once that is
        // sure: "1e+3x" is 1000, while "12e+" stays 12.
        int j = i + 1;
        if (j < t.size() && (t[j] == u'+' || t[j] == u'-')) ++j;
        if (j < t.size() && t[j].isDigit()) { i = j; while (i < t.size() && t[i].isDigit()) ++i; }
    }
    double d = 0;
    if (!automation::ParseNumber(t.left(i), d)) d = 0;
    return Variant::R8(d);
}

// ---- math ----
Variant Abs(I_&, Args& a)
{
    if (a[0].IsNull()) return a[0];
    const Variant v = Deref(a[0]);
    if (v.vt() == VT_I2 || v.vt() == VT_I4) {
        // Widened first, because the smallest value of each type has no positive counterpart in
        // it: Abs of the Integer -32768 becomes the Long 32768, and of the Long -2147483648 a
        // Double.
        const long long x = std::llabs(static_cast<long long>(v.intVal()));
        if (v.vt() == VT_I2 && x <= 32767) return Variant::I2(static_cast<std::int16_t>(x));
        if (x <= 2147483647LL) return Variant::I4(static_cast<std::int32_t>(x));
        return Variant::R8(static_cast<double>(x));
    }
    if (v.IsEmpty()) return Variant::I2(0);
    if (v.vt() == VT_CY) {
        // The one Currency amount whose negation does not fit 64 bits.
        if (v.cyVal() == INT64_MIN) Raise(err::Overflow);
        return Variant::Cy(v.cyVal() < 0 ? -v.cyVal() : v.cyVal());
    }
    return KeepType(v.vt() == VT_BSTR ? Variant::R8(0) : v, std::fabs(ToNum(v)));
}
Variant Sgn(I_&, Args& a) { const double x = ToNum(a[0]); return Variant::I2(static_cast<std::int16_t>(x > 0 ? 1 : x < 0 ? -1 : 0)); }
Variant Sqr(I_&, Args& a) { const double x = ToNum(a[0]); if (x < 0) Raise(err::InvalidCall); return Variant::R8(std::sqrt(x)); }
// exp leaves the range of a double a little above 709; the infinity it then returns becomes an
// Overflow error.
Variant Exp_(I_&, Args& a) { const double r = std::exp(ToNum(a[0])); if (!std::isfinite(r)) Raise(err::Overflow); return Variant::R8(r); }
Variant Log_(I_&, Args& a) { const double x = ToNum(a[0]); if (x <= 0) Raise(err::InvalidCall); return Variant::R8(std::log(x)); }
Variant Sin_(I_&, Args& a) { return Variant::R8(std::sin(ToNum(a[0]))); }
Variant Cos_(I_&, Args& a) { return Variant::R8(std::cos(ToNum(a[0]))); }
Variant Tan_(I_&, Args& a) { return Variant::R8(std::tan(ToNum(a[0]))); }
Variant Atn(I_&, Args& a) { return Variant::R8(std::atan(ToNum(a[0]))); }
// The 24-bit linear congruential generator of the Basic family
Variant Rnd(I_& I, Args& a)
{
    if (Has(a, 0)) {
        const double x = ToNum(a[0]);
        // The argument selects the mode: 0 repeats the last number, a negative one restarts the
        // sequence from its own bits, so Rnd(-1) leads to the same numbers each time, and a
        // positive or missing one goes on with the next number.
        if (x == 0) return Variant::R4(static_cast<float>(I.lastRnd));
        if (x < 0) {
            const float f = static_cast<float>(x);
            std::uint32_t bits;
            std::memcpy(&bits, &f, 4);
            I.rndState = (bits + (bits >> 24)) & 0xFFFFFF;
        }
    }
    // The mask reduces modulo 2^24, so unsigned wraparound in the product does not change the
    // result. Dividing by 16777216, which is 2^24, gives a number from 0 up to but not including
    // 1; 24 bits fit a float exactly, so the cast cannot round it up to 1.
    I.rndState = (I.rndState * 0x43FD43FDu + 0xC39EC3u) & 0xFFFFFF;
    I.lastRnd = I.rndState / 16777216.0;
    return Variant::R4(static_cast<float>(I.lastRnd));
}
Variant Randomize(I_& I, Args& a)
{
    double seed;
    if (Has(a, 0)) seed = ToNum(a[0]);
    else seed = static_cast<double>(COleDateTime::GetCurrentTime().m_dt) * 86400.0 + static_cast<double>(std::clock());
    std::uint64_t bits;
    std::memcpy(&bits, &seed, 8);
    const std::uint32_t hi = static_cast<std::uint32_t>(bits >> 32);
    // Replaces the upper 16 bits of the state and keeps the low byte, so a seed gives the same
    // numbers only from the same earlier state; calling Rnd(-1) first provides that. Only the high
    // half of the double counts: for seed 1 it is 0x3FF00000, folded to 0x3FF0, and the state
    // becomes 0x3FF000 plus the old low byte.
    I.rndState = (I.rndState & 0xFF) | (((hi ^ (hi >> 16)) & 0xFFFF) << 8);
    I.rndState &= 0xFFFFFF;
    return Variant();
}

// ---- dates ----
COleDateTime Dt(const Variant& v) { return COleDateTime(ToDate(v)); }
Variant Now(I_&, Args&) { return Variant::Date(COleDateTime::GetCurrentTime().m_dt); }
Variant Date_(I_&, Args&) { return Variant::Date(std::floor(COleDateTime::GetCurrentTime().m_dt)); }
Variant Time_(I_&, Args&)
{
    const COleDateTime n = COleDateTime::GetCurrentTime();
    COleDateTime t;
    t.SetTime(n.GetHour(), n.GetMinute(), n.GetSecond());
    return Variant::Date(t.m_dt);
}
Variant Part(const Variant& v, int which)
{
    if (v.IsNull()) return v;
    const COleDateTime t = Dt(v);
    int r = 0;
    switch (which) {
    case 0: r = t.GetYear(); break;
    case 1: r = t.GetMonth(); break;
    case 2: r = t.GetDay(); break;
    case 3: r = t.GetHour(); break;
    case 4: r = t.GetMinute(); break;
    case 5: r = t.GetSecond(); break;
    }
    return Variant::I2(static_cast<std::int16_t>(r));
}
Variant Year(I_&, Args& a) { return Part(a[0], 0); }
Variant Month(I_&, Args& a) { return Part(a[0], 1); }
Variant Day(I_&, Args& a) { return Part(a[0], 2); }
Variant Hour(I_&, Args& a) { return Part(a[0], 3); }
Variant Minute(I_&, Args& a) { return Part(a[0], 4); }
Variant Second(I_&, Args& a) { return Part(a[0], 5); }
// GetDayOfWeek counts from 1 for Sunday, and adding 7 keeps the remainder from going negative.
// With first 2, Monday, a Monday gives 1 and a Sunday (1 - 2 + 7) % 7 + 1 = 7.
int WeekdayOf(const COleDateTime& t, int first) { return (t.GetDayOfWeek() - first + 7) % 7 + 1; }
Variant Weekday(I_&, Args& a)
{
    if (a[0].IsNull()) return a[0];
    int first = OptInt(a, 1, 1);
    // 0 asks for the system's setting (vbUseSystemDayOfWeek) and is taken as Sunday.
    if (first == 0) first = 1;
    if (first < 1 || first > 7) Raise(err::InvalidCall);
    return Variant::I2(static_cast<std::int16_t>(WeekdayOf(Dt(a[0]), first)));
}
DATE Serial(int y, int m, int d)
{
    // Two-digit years: 0 to 29 mean 2000 to 2029, 30 to 99 mean 1930 to 1999. This looks at the
    // year as passed, before months carry into it.
    if (y >= 0 && y < 30) y += 2000;
    else if (y >= 30 && y < 100) y += 1900;
    // months and days outside their ranges roll over, as DateSerial does
    y += (m - 1) / 12;
    // Month 14 of 2024 has carried one year above and leaves 1, February 2025. Division cuts
    // toward zero, so month 0 carries nothing and leaves -1, which the next line turns into
    // December of the year before.
    m = (m - 1) % 12;
    if (m < 0) { m += 12; --y; }
    const QDate base(y, m + 1, 1);
    if (!base.isValid()) Raise(err::InvalidCall);
    // Days are added to the first of the month, so day 0 is the last day of the month before and
    // 32 January is 1 February. The result counts days from 30 December 1899, day 0 of automation
    // dates.
    const QDate q = base.addDays(d - 1);
    const QDate epoch(1899, 12, 30);
    return static_cast<double>(epoch.daysTo(q));
}
Variant DateSerial(I_&, Args& a) { return Variant::Date(Serial(ToLong(a[0]), ToLong(a[1]), ToLong(a[2]))); }
Variant TimeSerial(I_&, Args& a)
{
    // Worked out in doubles, so large parts cannot overflow an int, and parts past their range
    // carry by themselves: TimeSerial(0, 90, 0) is 5400 seconds, 0.0625 of a day.
    const double secs = ToLong(a[0]) * 3600.0 + ToLong(a[1]) * 60.0 + ToLong(a[2]);
    return Variant::Date(secs / 86400.0);
}
// Cut toward zero, not down: before day 0 a date is negative but its fraction still counts the
// time forward, so -1.25 is 06:00 on 29 December 1899 and its day is -1.
Variant DateValue(I_&, Args& a) { return Variant::Date(std::trunc(ToDate(a[0]))); }
Variant TimeValue(I_&, Args& a)
{
    const double d = ToDate(a[0]);
    // The size of the fraction is the time on either side of day 0: both 1.25 and -1.25 give 0.25,
    // 06:00.
    return Variant::Date(std::fabs(d - std::trunc(d)));
}
QString MonthNameOf(int m, bool abbrev)
{
    static const char* names[] = {"January", "February", "March", "April", "May", "June", "July",
                                  "August", "September", "October", "November", "December"};
    if (m < 1 || m > 12) Raise(err::InvalidCall);
    const QString n = QString::fromLatin1(names[m - 1]);
    return abbrev ? n.left(3) : n;
}
Variant MonthName(I_&, Args& a) { return Variant::Str(MonthNameOf(ToLong(a[0]), Has(a, 1) && ToBoolean(a[1]))); }
Variant WeekdayName(I_&, Args& a)
{
    static const char* names[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    const int w = ToLong(a[0]);
    int first = OptInt(a, 2, 1);
    if (first == 0) first = 1;
    if (w < 1 || w > 7 || first < 1 || first > 7) Raise(err::InvalidCall);
    // w is counted from first, so both are made 0-based and added: WeekdayName(1, False, 2) gives
    // index 0 + 1, Monday.
    const QString n = QString::fromLatin1(names[(w - 1 + first - 1) % 7]);
    return Variant::Str(Has(a, 1) && ToBoolean(a[1]) ? n.left(3) : n);
}
enum class Unit { Year, Quarter, Month, DayOfYear, Day, Weekday, Week, Hour, Minute, Second };
Unit UnitOf(const Variant& v)
{
    // Interval names match in any letter case. "m" is the month, so minutes are "n"; an unknown
    // name is an invalid call.
    const QString s = ToStr(v).toLower();
    if (s == "yyyy") return Unit::Year;
    if (s == "q") return Unit::Quarter;
    if (s == "m") return Unit::Month;
    if (s == "y") return Unit::DayOfYear;
    if (s == "d") return Unit::Day;
    if (s == "w") return Unit::Weekday;
    if (s == "ww") return Unit::Week;
    if (s == "h") return Unit::Hour;
    if (s == "n") return Unit::Minute;
    if (s == "s") return Unit::Second;
    Raise(err::InvalidCall);
}
Variant DateAdd(I_&, Args& a)
{
    const Unit u = UnitOf(a[0]);
    const double n = std::trunc(ToNum(a[1]));
    const double d = ToDate(a[2]);
    // Written as a negated comparison so that a NaN fails too. The bound also keeps the largest
    // month count, 12 times n for years, within an int.
    if (!(std::fabs(n) < 1e7)) Raise(err::InvalidCall);
    double r = d;
    const COleDateTime t(d);
    auto addMonths = [&](int months) {
        int y = t.GetYear(), m = t.GetMonth() - 1 + months;
        y += m / 12;
        m %= 12;
        if (m < 0) { m += 12; --y; }
        const QDate first(y, m + 1, 1);
        if (!first.isValid()) Raise(err::InvalidCall);
        // The day is cut to the length of the target month: 31 January 2023 plus one month gives
        // 28 February. Serial alone would roll it over into March.
        const int day = std::min(t.GetDay(), first.daysInMonth());
        const double whole = Serial(y, m + 1, day);
        const double frac = std::fabs(d - std::trunc(d));
        // Automation dates store the time of day away from zero on both sides: day -1 at 06:00 is
        // -1.25, not -0.75.
        return whole >= 0 ? whole + frac : whole - frac;
    };
    switch (u) {
    case Unit::Year: r = addMonths(static_cast<int>(n) * 12); break;
    case Unit::Quarter: r = addMonths(static_cast<int>(n) * 3); break;
    case Unit::Month: r = addMonths(static_cast<int>(n)); break;
    case Unit::DayOfYear: case Unit::Day: case Unit::Weekday:
        // Days and smaller units are added on a linear scale, because automation dates before day
        // 0 do not run evenly: adding an hour straight to -1.25, 06:00, would give 05:00.
        r = COleDateTime::DateFromLinear(COleDateTime::LinearFromDate(d) + n);
        break;
    case Unit::Week: r = COleDateTime::DateFromLinear(COleDateTime::LinearFromDate(d) + 7 * n); break;
    case Unit::Hour: r = COleDateTime::DateFromLinear(COleDateTime::LinearFromDate(d) + n / 24.0); break;
    case Unit::Minute: r = COleDateTime::DateFromLinear(COleDateTime::LinearFromDate(d) + n / 1440.0); break;
    case Unit::Second: r = COleDateTime::DateFromLinear(COleDateTime::LinearFromDate(d) + n / 86400.0); break;
    }
    Variant out;
    // Refuses a sum that cannot be held as a date.
    if (FAILED(automation::ChangeType(out, Variant::R8(r), VT_DATE))) Raise(err::InvalidCall);
    return out;
}
Variant DateDiff(I_&, Args& a)
{
    const Unit u = UnitOf(a[0]);
    const COleDateTime t1(ToDate(a[1])), t2(ToDate(a[2]));
    const double l1 = COleDateTime::LinearFromDate(t1.m_dt), l2 = COleDateTime::LinearFromDate(t2.m_dt);
    long long r = 0;
    switch (u) {
    // Years, quarters and months count calendar boundaries, not elapsed time: from 31 December to
    // 1 January the next day is one of each.
    case Unit::Year: r = t2.GetYear() - t1.GetYear(); break;
    case Unit::Quarter: r = (t2.GetYear() * 4 + (t2.GetMonth() - 1) / 3) - (t1.GetYear() * 4 + (t1.GetMonth() - 1) / 3); break;
    case Unit::Month: r = (t2.GetYear() * 12 + t2.GetMonth()) - (t1.GetYear() * 12 + t1.GetMonth()); break;
    case Unit::DayOfYear: case Unit::Day: r = static_cast<long long>(std::floor(l2) - std::floor(l1)); break;
    // Full spans of seven days, cut toward zero: 13 days give 1.
    case Unit::Weekday: r = static_cast<long long>((std::floor(l2) - std::floor(l1)) / 7); break;
    case Unit::Week: {
        int first = OptInt(a, 3, 1);
        if (first == 0) first = 1;
        // Each date is moved back to the first day of its week, so the result counts the week
        // starts crossed: with weeks from Sunday, Saturday to the next day is 1, and Sunday to the
        // Saturday after it is 0.
        const double s1 = std::floor(l1) - (WeekdayOf(t1, first) - 1);
        const double s2 = std::floor(l2) - (WeekdayOf(t2, first) - 1);
        r = static_cast<long long>((s2 - s1) / 7);
        break;
    }
    // Many clock times, such as 1/24, have no exact binary form, so a whole hour can come out a
    // hair too low; the small addition stops floor from dropping to the hour before.
    case Unit::Hour: r = static_cast<long long>(std::floor(l2 * 24 + 1e-9) - std::floor(l1 * 24 + 1e-9)); break;
    case Unit::Minute: r = static_cast<long long>(std::floor(l2 * 1440 + 1e-7) - std::floor(l1 * 1440 + 1e-7)); break;
    case Unit::Second: r = static_cast<long long>(std::llround(l2 * 86400) - std::llround(l1 * 86400)); break;
    }
    // Seconds leave the range of a Long after about 68 years.
    if (r > 2147483647LL || r < -2147483648LL) Raise(err::Overflow);
    return Variant::I4(static_cast<std::int32_t>(r));
}
Variant DatePart(I_&, Args& a)
{
    const Unit u = UnitOf(a[0]);
    const COleDateTime t(ToDate(a[1]));
    int first = OptInt(a, 2, 1);
    if (first == 0) first = 1;
    int r = 0;
    switch (u) {
    case Unit::Year: r = t.GetYear(); break;
    case Unit::Quarter: r = (t.GetMonth() - 1) / 3 + 1; break;
    case Unit::Month: r = t.GetMonth(); break;
    case Unit::DayOfYear: r = t.GetDayOfYear(); break;
    case Unit::Day: r = t.GetDay(); break;
    case Unit::Weekday: r = WeekdayOf(t, first); break;
    case Unit::Week: {
        COleDateTime jan1(t.GetYear(), 1, 1, 0, 0, 0);
        // Week 1 is the one holding 1 January, whose weekday shifts the count. If that is a
        // Wednesday, 4 counted from Sunday, then 4 January gives (3 + 3) / 7 + 1 = 1 and Sunday 5
        // January (4 + 3) / 7 + 1 = 2.
        r = (t.GetDayOfYear() - 1 + WeekdayOf(jan1, first) - 1) / 7 + 1;
        break;
    }
    case Unit::Hour: r = t.GetHour(); break;
    case Unit::Minute: r = t.GetMinute(); break;
    case Unit::Second: r = t.GetSecond(); break;
    }
    return Variant::I4(r);
}

// ---- arrays ----
Variant Array_(I_& I, Args& a)
{
    auto arr = I.NewArray({{0, static_cast<std::int32_t>(a.size())}});
    for (std::size_t i = 0; i < a.size(); ++i) arr->Data()[i] = a[i];
    return Variant::Array(arr);
}
Variant Bound(Args& a, bool upper)
{
    if (!a[0].IsArray() || !a[0].arrVal()) Raise(err::TypeMismatch);
    // The first dimension is the default; one the array does not have ends in the Subscript out of
    // range error below.
    const int dim = OptInt(a, 1, 1);
    std::int32_t b;
    if (!(upper ? a[0].arrVal()->GetUBound(dim, b) : a[0].arrVal()->GetLBound(dim, b))) Raise(err::SubscriptOutOfRange);
    return Variant::I4(b);
}
Variant UBound(I_&, Args& a) { return Bound(a, true); }
Variant LBound(I_&, Args& a) { return Bound(a, false); }

// ---- user interface through the hooks; refused when the host allows the language none ----
void CheckUI(const I_& I)
{
    // MsgBox and InputBox call this before they convert an argument, so a refusal looks the same
    // whatever they were given.
    if (!I.allowUI) Raise(err::PermissionDenied);
}
Variant MsgBox(I_& I, Args& a)
{
    CheckUI(I);
    const QString prompt = a[0].IsNull() ? QString() : ToStr(a[0]);
    const int buttons = OptInt(a, 1, 0);
    const QString title = Has(a, 2) ? ToStr(a[2]) : QString();
    return Variant::I2(static_cast<std::int16_t>(CallMsgBox(prompt, buttons, title)));
}
Variant InputBox(I_& I, Args& a)
{
    CheckUI(I);
    const QString prompt = ToStr(a[0]);
    const QString title = Has(a, 1) ? ToStr(a[1]) : QString();
    const QString def = Has(a, 2) ? ToStr(a[2]) : QString();
    return Variant::Str(CallInputBox(prompt, title, def));
}
// Objects by ProgID: the language's regular expression and dictionary, and the player's own
// objects. Nothing else: an object of the system (the file-system object, a program's
// automation server) would reach outside the program folder.
constexpr int kCannotCreate = 429;
Variant CreateObject(I_&, Args& a)
{
    const QString progId = ToStr(a[0]);
    const QString l = progId.trimmed().toLower();
    if (l == QLatin1String("scripting.dictionary")) return Variant::Dispatch(NewDictionary());
    if (l == QLatin1String("vbscript.regexp")) return Variant::Dispatch(NewRegExp());
    // Refused before the registry is asked, so an object registered under this name would not be
    // reached, and the text can point the script to the file entries instead.
    if (l == QLatin1String("scripting.filesystemobject"))
        Raise(kCannotCreate, QStringLiteral("ActiveX component can't create object: '%1' (scripts reach files through "
                                            "xmain's file entries, which keep to the program folder)").arg(progId));
    automation::DispatchPtr p = automation::ProgIdRegistry::Global().Create(progId);
    if (!p)
        Raise(kCannotCreate, QStringLiteral("ActiveX component can't create object: '%1' (scripts make only the "
                                            "language's RegExp and Scripting.Dictionary and the player's own objects)").arg(progId));
    return Variant::Dispatch(p);
}
Variant GetObject(I_&, Args& a)
{
    const QString what = Has(a, 0) ? ToStr(a[0]) : Has(a, 1) ? ToStr(a[1]) : QString();
    Raise(kCannotCreate, QStringLiteral("ActiveX component can't create object: GetObject('%1') is refused: it would "
                                        "open a file or a running program outside the program folder").arg(what));
}
Variant LoadPicture(I_&, Args&)
{
    Raise(err::PermissionDenied, QStringLiteral("Permission denied: LoadPicture (scripts load no pictures from files)"));
}
Variant GetRef(I_& I, Args& a)
{
    const QString name = ToStr(a[0]);
    // The lookup uses the trimmed lower-case name, while the message shows the name as the script
    // wrote it.
    automation::DispatchPtr p = MakeProcRef(I, name.trimmed().toLower());
    if (!p) Raise(err::InvalidCall, QStringLiteral("Invalid procedure call or argument: 'GetRef' (no procedure '%1')").arg(name));
    return Variant::Dispatch(p);
}
// Seconds since midnight of the local day, to the hundredth
Variant Timer(I_&, Args&)
{
    const auto now = GetClock().WallNow();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm {};
    localtime_r(&t, &tm);
    // tm stops at whole seconds, so the milliseconds are taken from the same now and belong to the
    // same second. 00:01:30.256 gives 90.256, cut down to 90.25.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    const double secs = tm.tm_hour * 3600.0 + tm.tm_min * 60.0 + tm.tm_sec + static_cast<double>(ms) / 1000.0;
    return Variant::R4(static_cast<float>(std::floor(secs * 100.0) / 100.0));
}
Variant ScriptEngine_(I_&, Args&) { return Variant::Str(QStringLiteral("VBScript")); }
Variant EngineMajor(I_&, Args&) { return Variant::I4(5); }
Variant EngineMinor(I_&, Args&) { return Variant::I4(8); }
Variant EngineBuild(I_&, Args&) { return Variant::I4(16384); }

// ---- locale ----
// The locale a script asks for is kept and answered; the numbers and dates the language writes
// follow the player's one rule whatever it is (see VbFormat.cpp)
struct LocaleName {
    const char* tag;
    std::int32_t lcid;
};
constexpr LocaleName kLocales[] = {{"en-us", 1033}, {"en-gb", 2057}, {"de-de", 1031}, {"fr-fr", 1036},
                                   {"it-it", 1040}, {"es-es", 3082}, {"nl-nl", 1043}, {"ja-jp", 1041},
                                   {"zh-cn", 2052}, {"ru-ru", 1049}, {"pt-br", 1046}, {"ko-kr", 1042}};
Variant GetLocale(I_& I, Args&) { return Variant::I4(I.lcid); }
Variant SetLocale(I_& I, Args& a)
{
    const std::int32_t old = I.lcid;
    // A missing argument, an empty text and 0 all ask for the default. The type is tested before
    // ToLong, so that a text such as "de-de" is not converted to a number here.
    if (!Has(a, 0) || (a[0].vt() == VT_BSTR && a[0].strVal().isEmpty()) || (a[0].vt() != VT_BSTR && ToLong(a[0]) == 0)) {
        I.lcid = 1033; // the system's: the player's own
        return Variant::I4(old);
    }
    bool found = false;
    if (a[0].vt() == VT_BSTR) {
        const QString tag = a[0].strVal().trimmed().toLower();
        for (const auto& l : kLocales)
            if (tag == QLatin1String(l.tag)) {
                I.lcid = l.lcid;
                found = true;
            }
    } else {
        const std::int32_t id = ToLong(a[0]);
        for (const auto& l : kLocales) found = found || l.lcid == id;
        if (found) I.lcid = id;
    }
    // An unknown tag or number has left the locale as it was.
    if (!found) Raise(err::InvalidCall);
    return Variant::I4(old);
}

// ---- Escape and Unescape, as the script languages' escape() ----
Variant Escape(I_& I, Args& a)
{
    if (a[0].IsNull()) return a[0];
    const QString s = ToStr(a[0]);
    QString out;
    for (QChar c : s) {
        const char16_t u = c.unicode();
        // Letters, digits and these signs stay; a blank gives %20 and U+20AC gives %u20AC. A
        // character outside the basic plane is two UTF-16 units and so gives two %u groups.
        const bool plain = (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') ||
                           QStringLiteral("@*_+-./").contains(c);
        if (plain) out += c;
        else if (u < 256) out += QLatin1Char('%') + QString::number(u, 16).rightJustified(2, QLatin1Char('0')).toUpper();
        else out += QStringLiteral("%u") + QString::number(u, 16).rightJustified(4, QLatin1Char('0')).toUpper();
        I.CheckString(out.size());
    }
    return Variant::Str(out);
}
Variant Unescape(I_&, Args& a)
{
    if (a[0].IsNull()) return a[0];
    const QString s = ToStr(a[0]);
    QString out;
    auto hex = [&s](qsizetype at, int n, char16_t& v) {
        if (at + n > s.size()) return false;
        bool ok = false;
        v = static_cast<char16_t>(s.mid(at, n).toUInt(&ok, 16));
        // toUInt alone is too lenient: it skips blanks around a number, so "% 1" would decode as
        // character 1.
        for (qsizetype i = at; i < at + n; ++i) ok = ok && s[i].isLetterOrNumber() && s[i].unicode() < 128;
        return ok;
    };
    for (qsizetype i = 0; i < s.size(); ++i) {
        char16_t v = 0;
        // The long form is tried first. A % that starts neither form, as in "100%" or "%zz", is
        // copied as it stands. Decoding never lengthens the text, so no CheckString is needed as
        // in Escape.
        if (s[i] == u'%' && i + 1 < s.size() && s[i + 1] == u'u' && hex(i + 2, 4, v)) {
            out += QChar(v);
            // Five here and one from the loop step over the six characters of the long form.
            i += 5;
        } else if (s[i] == u'%' && hex(i + 1, 2, v)) {
            out += QChar(v);
            i += 2;
        } else {
            out += s[i];
        }
    }
    return Variant::Str(out);
}

// ---- the byte functions ----
// Our texts are UTF-16 throughout, two bytes a character (the low byte first), as the
// language's are; a lone byte (ChrB, an odd count) stands as one character holding that byte.
Variant LenB(I_&, Args& a) { if (a[0].IsNull()) return a[0]; return Variant::I4(static_cast<int>(ToStr(a[0]).size()) * 2); }
Variant AscB(I_&, Args& a)
{
    const QString s = ToStr(a[0]);
    if (s.isEmpty()) Raise(err::InvalidCall);
    return Variant::I2(static_cast<std::int16_t>(s[0].unicode() & 0xFF));
}
Variant ChrB(I_&, Args& a)
{
    const int c = ToLong(a[0]);
    if (c < 0 || c > 255) Raise(err::InvalidCall);
    return Variant::Str(QString(QChar(static_cast<char16_t>(c))));
}
// The characters that hold bytes [from, from + n) (0-based, n < 0: to the end)
QString Bytes(const QString& s, qsizetype from, qsizetype n)
{
    const qsizetype total = s.size() * 2;
    if (from >= total) return QString();
    const qsizetype end = n < 0 ? total : std::min(total, from + n);
    QString out;
    for (qsizetype b = from; b < end;) {
        const char16_t u = s[b / 2].unicode();
        // A character is copied whole when b is even and both its bytes are wanted. Otherwise one
        // byte stands alone, the low one at an even b, the high one at an odd b. LeftB("AB", 3)
        // gives "A" whole and then the low byte of "B", 0x42; MidB("AB", 2, 1) gives the high byte
        // of "A", 0.
        if (b % 2 == 0 && b + 1 < end) {
            out += QChar(u);
            b += 2;
        } else {
            out += QChar(static_cast<char16_t>(b % 2 == 0 ? u & 0xFF : u >> 8));
            ++b;
        }
    }
    return out;
}
Variant LeftB(I_&, Args& a)
{
    if (a[0].IsNull()) return a[0];
    const int n = ToLong(a[1]);
    if (n < 0) Raise(err::InvalidCall);
    return Variant::Str(Bytes(ToStr(a[0]), 0, n));
}
Variant RightB(I_&, Args& a)
{
    if (a[0].IsNull()) return a[0];
    const QString s = ToStr(a[0]);
    const int n = ToLong(a[1]);
    if (n < 0) Raise(err::InvalidCall);
    const qsizetype total = s.size() * 2;
    // Asking for more bytes than there are starts at 0; asking for none starts at the end, where
    // Bytes gives an empty text.
    return Variant::Str(Bytes(s, std::max<qsizetype>(0, total - n), -1));
}
Variant MidB(I_&, Args& a)
{
    if (a[0].IsNull()) return a[0];
    const int start = ToLong(a[1]);
    if (start < 1) Raise(err::InvalidCall);
    const int n = Has(a, 2) ? ToLong(a[2]) : -1;
    if (Has(a, 2) && n < 0) Raise(err::InvalidCall);
    return Variant::Str(Bytes(ToStr(a[0]), start - 1, n));
}
Variant InStrB(I_&, Args& a)
{
    // the byte position of a match of whole characters; a start inside a character starts
    // at the next one
    SearchArgs f;
    if (!ReadSearch(a, f)) return Variant::Null();
    if (f.t.isEmpty()) return Variant::I4(f.start);
    // Turns the 1-based byte start into a character index: byte 1 gives 0, bytes 2 and 3 give 1.
    // The way back is at * 2 + 1, so InStrB("abc", "c") finds index 2 and returns 5.
    const qsizetype at = f.s.indexOf(f.t, f.start / 2, f.cs);
    return Variant::I4(at < 0 ? 0 : static_cast<int>(at * 2 + 1));
}
} // namespace

// Maps a lower-case name to its fewest and most arguments and its function. The functions read
// required arguments such as a[0] without testing the size, so the minimum has to cover each index
// they use unconditionally. Names can share a function, as Chr and ChrW do. The table is built on
// the first call and kept until the program ends, so the reference stays valid.
const QHash<QString, Builtin>& Builtins()
{
    static const QHash<QString, Builtin> table = {
        {"len", {1, 1, Len}}, {"left", {2, 2, Left}}, {"right", {2, 2, Right}}, {"mid", {2, 3, Mid}},
        {"instr", {2, 4, InStr}}, {"instrrev", {2, 4, InStrRev}}, {"replace", {3, 6, Replace}},
        {"trim", {1, 1, Trim}}, {"ltrim", {1, 1, LTrim}}, {"rtrim", {1, 1, RTrim}}, {"ucase", {1, 1, UCase}},
        {"lcase", {1, 1, LCase}}, {"space", {1, 1, Space}}, {"string", {2, 2, String_}},
        {"strreverse", {1, 1, StrReverse}}, {"strcomp", {2, 3, StrComp}}, {"split", {1, 4, Split}},
        {"join", {1, 2, Join}}, {"asc", {1, 1, Asc}}, {"ascw", {1, 1, Asc}}, {"chr", {1, 1, Chr}},
        {"chrw", {1, 1, Chr}}, {"filter", {2, 4, Filter}},
        {"cint", {1, 1, CInt}}, {"clng", {1, 1, CLng}}, {"cdbl", {1, 1, CDbl}}, {"csng", {1, 1, CSng}},
        {"cstr", {1, 1, CStr}}, {"cbool", {1, 1, CBool}}, {"cdate", {1, 1, CDate}}, {"cbyte", {1, 1, CByte}},
        {"int", {1, 1, Int_}}, {"fix", {1, 1, Fix}}, {"round", {1, 2, Round}}, {"hex", {1, 1, Hex}},
        {"oct", {1, 1, Oct}}, {"rgb", {3, 3, Rgb}}, {"isnumeric", {1, 1, IsNumeric}}, {"isdate", {1, 1, IsDate}},
        {"isempty", {1, 1, IsEmpty}}, {"isnull", {1, 1, IsNull}}, {"isarray", {1, 1, IsArray}},
        {"isobject", {1, 1, IsObject}}, {"typename", {1, 1, TypeName}}, {"vartype", {1, 1, VarType}},
        {"formatnumber", {1, 5, FormatNumber}}, {"val", {1, 1, Eval_Val}},
        {"abs", {1, 1, Abs}}, {"sgn", {1, 1, Sgn}}, {"sqr", {1, 1, Sqr}}, {"exp", {1, 1, Exp_}},
        {"log", {1, 1, Log_}}, {"sin", {1, 1, Sin_}}, {"cos", {1, 1, Cos_}}, {"tan", {1, 1, Tan_}},
        {"atn", {1, 1, Atn}}, {"rnd", {0, 1, Rnd}}, {"randomize", {0, 1, Randomize}},
        {"now", {0, 0, Now}}, {"date", {0, 0, Date_}}, {"time", {0, 0, Time_}}, {"year", {1, 1, Year}},
        {"month", {1, 1, Month}}, {"day", {1, 1, Day}}, {"hour", {1, 1, Hour}}, {"minute", {1, 1, Minute}},
        {"second", {1, 1, Second}}, {"weekday", {1, 2, Weekday}}, {"dateadd", {3, 3, DateAdd}},
        {"datediff", {3, 5, DateDiff}}, {"datepart", {2, 4, DatePart}}, {"dateserial", {3, 3, DateSerial}},
        {"timeserial", {3, 3, TimeSerial}}, {"datevalue", {1, 1, DateValue}}, {"timevalue", {1, 1, TimeValue}},
        {"monthname", {1, 2, MonthName}}, {"weekdayname", {1, 3, WeekdayName}},
        {"array", {0, 1 << 20, Array_}}, {"ubound", {1, 2, UBound}}, {"lbound", {1, 2, LBound}},
        {"msgbox", {1, 5, MsgBox}}, {"inputbox", {1, 7, InputBox}}, {"scriptengine", {0, 0, ScriptEngine_}},
        {"scriptenginemajorversion", {0, 0, EngineMajor}}, {"scriptengineminorversion", {0, 0, EngineMinor}},
        {"scriptenginebuildversion", {0, 0, EngineBuild}},
        {"createobject", {1, 2, CreateObject}}, {"getobject", {0, 2, GetObject}}, {"loadpicture", {1, 1, LoadPicture}},
        {"getref", {1, 1, GetRef}}, {"timer", {0, 0, Timer}}, {"ccur", {1, 1, CCur}},
        {"formatcurrency", {1, 5, FormatCurrency}}, {"formatpercent", {1, 5, FormatPercent}},
        {"formatdatetime", {1, 2, FormatDateTime}},
        {"getlocale", {0, 0, GetLocale}}, {"setlocale", {0, 1, SetLocale}},
        {"escape", {1, 1, Escape}}, {"unescape", {1, 1, Unescape}},
        {"lenb", {1, 1, LenB}}, {"ascb", {1, 1, AscB}}, {"chrb", {1, 1, ChrB}}, {"leftb", {2, 2, LeftB}},
        {"rightb", {2, 2, RightB}}, {"midb", {2, 3, MidB}}, {"instrb", {2, 4, InStrB}},
    };
    return table;
}

// lname has to be in lower case already, as the keys are. The pointer leads into a static table
// that does not change once built, so it can be kept; null means there is no such constant.
const Variant* FindConstant(const QString& lname)
{
    static const QHash<QString, Variant> table = [] {
        QHash<QString, Variant> t;
        const auto text = [&](const char* n, const QString& v) { t.insert(QLatin1String(n), Variant::Str(v)); };
        // i2 makes an Integer and i4 a Long; the colours need i4, as 0xFFFFFF does not fit 16
        // bits.
        const auto i2 = [&](const char* n, int v) { t.insert(QLatin1String(n), Variant::I2(static_cast<std::int16_t>(v))); };
        const auto i4 = [&](const char* n, std::int32_t v) { t.insert(QLatin1String(n), Variant::I4(v)); };
        text("vbcr", QStringLiteral("\r"));
        text("vblf", QStringLiteral("\n"));
        text("vbcrlf", QStringLiteral("\r\n"));
        text("vbnewline", QStringLiteral("\r\n"));
        text("vbtab", QStringLiteral("\t"));
        text("vbback", QStringLiteral("\b"));
        text("vbformfeed", QStringLiteral("\f"));
        text("vbverticaltab", QStringLiteral("\v"));
        // One character with code 0, unlike vbNullString, which has length 0.
        text("vbnullchar", QString(QChar(0)));
        text("vbnullstring", QString());
        i2("vbtrue", -1), i2("vbfalse", 0), i2("vbusedefault", -2);
        i2("vbbinarycompare", 0), i2("vbtextcompare", 1);
        // 0x80040000 as a signed number, the base to which scripts add their own error numbers.
        i4("vbobjecterror", -2147221504);
        i4("vbblack", 0x000000), i4("vbred", 0x0000FF), i4("vbgreen", 0x00FF00), i4("vbyellow", 0x00FFFF);
        i4("vbblue", 0xFF0000), i4("vbmagenta", 0xFF00FF), i4("vbcyan", 0xFFFF00), i4("vbwhite", 0xFFFFFF);
        i2("vbokonly", 0), i2("vbokcancel", 1), i2("vbabortretryignore", 2), i2("vbyesnocancel", 3);
        i2("vbyesno", 4), i2("vbretrycancel", 5), i2("vbcritical", 16), i2("vbquestion", 32);
        i2("vbexclamation", 48), i2("vbinformation", 64), i2("vbdefaultbutton1", 0), i2("vbdefaultbutton2", 256);
        i2("vbdefaultbutton3", 512), i2("vbdefaultbutton4", 768), i2("vbapplicationmodal", 0), i2("vbsystemmodal", 4096);
        i4("vbmsgboxhelpbutton", 16384), i4("vbmsgboxsetforeground", 65536), i4("vbmsgboxright", 524288);
        i4("vbmsgboxrtlreading", 1048576);
        i2("vbok", 1), i2("vbcancel", 2), i2("vbabort", 3), i2("vbretry", 4), i2("vbignore", 5), i2("vbyes", 6), i2("vbno", 7);
        i2("vbempty", 0), i2("vbnull", 1), i2("vbinteger", 2), i2("vblong", 3), i2("vbsingle", 4), i2("vbdouble", 5);
        i2("vbcurrency", 6), i2("vbdate", 7), i2("vbstring", 8), i2("vbobject", 9), i2("vberror", 10), i2("vbboolean", 11);
        i2("vbvariant", 12), i2("vbdataobject", 13), i2("vbdecimal", 14), i2("vbbyte", 17), i2("vbarray", 8192);
        i2("vbsunday", 1), i2("vbmonday", 2), i2("vbtuesday", 3), i2("vbwednesday", 4), i2("vbthursday", 5);
        i2("vbfriday", 6), i2("vbsaturday", 7), i2("vbusesystemdayofweek", 0), i2("vbusesystem", 0);
        i2("vbfirstjan1", 1), i2("vbfirstfourdays", 2), i2("vbfirstfullweek", 3);
        i2("vbgeneraldate", 0), i2("vblongdate", 1), i2("vbshortdate", 2), i2("vblongtime", 3), i2("vbshorttime", 4);
        return t;
    }();
    auto it = table.constFind(lname);
    return it == table.constEnd() ? nullptr : &it.value();
}

} // namespace vbscript
