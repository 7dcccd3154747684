// The RegExp object with its Matches, Match and SubMatches, on QRegularExpression.
//
// Patterns are written in the language's syntax (that of JScript's regular expressions) and
// handed to PCRE after a few translations where the two read the same text differently:
//   \uXXXX          -> \x{XXXX}   (PCRE has no \u)
//   \v              -> \x0B       (PCRE's \v is a class of vertical spaces)
//   \<other letter> -> the letter (an unknown escape is the character itself)
//   $ outside a class, not Multiline -> \z (PCRE's $ also matches before a final newline)
//   [] and [^]      -> (?!) and [\s\S] (PCRE reads a ']' right after '[' as a member)
//   [ inside a class -> \[        (PCRE would read "[:alpha:]" as a POSIX class)
// Positions count UTF-16 units from 0, as FirstIndex does. A search that finds an empty match
// moves on by one before it looks again, so a Global search always ends.
#include <QRegularExpression>

#include "platform/scriptctl/vbscript/VbLibrary.h"

using automation::DispatchPtr;

namespace vbscript {

using namespace scriptctl;

namespace {

constexpr int kPatternSyntax = 5017; // "Syntax error in regular expression"
// What one search or replacement may make: as many matches as an array may hold elements, a
// text as long as the interpreter's longest by default
constexpr std::size_t kMaxMatches = 4 * 1024 * 1024;
constexpr qsizetype kMaxText = 64 * 1024 * 1024;

bool IsHex(QChar c) { return c.isDigit() || (c.toLower() >= u'a' && c.toLower() <= u'f'); }

} // namespace

bool TranslatePattern(const QString& p, bool multiline, QString& out, QString& error)
{
    out.clear();
    out.reserve(p.size() + 8);
    bool inClass = false;
    for (qsizetype i = 0; i < p.size(); ++i) {
        const QChar c = p[i];
        if (c == u'\\') {
            if (i + 1 >= p.size()) {
                error = QStringLiteral("a pattern cannot end in a backslash");
                return false;
            }
            const QChar e = p[++i];
            if (e == u'u' && i + 4 < p.size() && IsHex(p[i + 1]) && IsHex(p[i + 2]) && IsHex(p[i + 3]) &&
                IsHex(p[i + 4])) {
                out += QStringLiteral("\\x{") + p.mid(i + 1, 4) + QLatin1Char('}');
                i += 4;
            } else if (e == u'v') {
                out += QStringLiteral("\\x0B");
            } else if (e.isLetter() && e.unicode() < 128 && !QStringLiteral("dDwWsSbBnrtfcx").contains(e)) {
                out += e; // an escape the language does not know stands for the letter
            } else if (e == u'b' && inClass) {
                out += QStringLiteral("\\x08"); // [\b] is the backspace
            } else {
                out += c;
                out += e;
            }
            continue;
        }
        if (inClass) {
            if (c == u']') inClass = false;
            out += c == u'[' ? QStringLiteral("\\[") : QString(c);
            continue;
        }
        if (c == u'[') {
            if (p.mid(i, 2) == QLatin1String("[]")) {
                out += QStringLiteral("(?!)");
                ++i;
                continue;
            }
            if (p.mid(i, 3) == QLatin1String("[^]")) {
                out += QStringLiteral("[\\s\\S]");
                i += 2;
                continue;
            }
            inClass = true;
            out += c;
            // a ']' or "^]" that opens a class is a member of it
            if (i + 1 < p.size() && p[i + 1] == u'^') out += p[++i];
            if (i + 1 < p.size() && p[i + 1] == u']') {
                out += QStringLiteral("\\]");
                ++i;
            }
            continue;
        }
        if (c == u'$' && !multiline) {
            out += QStringLiteral("\\z");
            continue;
        }
        out += c;
    }
    if (inClass) {
        error = QStringLiteral("a character class is not closed");
        return false;
    }
    return true;
}

namespace {

struct Found {
    qsizetype start = 0, length = 0;
    QString value;
    std::vector<Variant> groups; // Empty for a group that took no part
};

// Matches and SubMatches: a read-only list, indexed from 0, that For Each walks
class Collection : public LibraryObject, public Enumerable {
public:
    Collection(const char* typeName, std::vector<Variant> items) : m_type(typeName), m_items(std::move(items)) {}
    QString GetTypeName() override { return QString::fromLatin1(m_type); }
    std::vector<Variant> EnumItems() override { return m_items; }

protected:
    const std::vector<Member>& Members() const override
    {
        static const std::vector<Member> m = {{"Item", 0, true}, {"Count", 1, true}};
        return m;
    }
    Variant Call(DISPID id, bool put, const Variant* a, int n) override
    {
        if (put) Raise(err::IllegalAssignment);
        if (id == 1) {
            CheckCount(n, 0, 0, "Count");
            return Variant::I4(static_cast<std::int32_t>(m_items.size()));
        }
        CheckCount(n, 1, 1, "Item");
        const std::int32_t i = ToLong(a[0]);
        if (i < 0 || i >= static_cast<std::int32_t>(m_items.size())) Raise(err::InvalidCall);
        return m_items[static_cast<std::size_t>(i)];
    }

private:
    const char* m_type;
    std::vector<Variant> m_items;
};

class Match : public LibraryObject {
public:
    explicit Match(Found f) : m_f(std::move(f)) {}
    QString GetTypeName() override { return QStringLiteral("IMatch2"); }

protected:
    const std::vector<Member>& Members() const override
    {
        static const std::vector<Member> m = {
            {"Value", 0, true}, {"FirstIndex", 1, true}, {"Length", 2, true}, {"SubMatches", 3, true}};
        return m;
    }
    Variant Call(DISPID id, bool put, const Variant* a, int n) override
    {
        if (put) Raise(err::IllegalAssignment);
        switch (id) {
        case 0: CheckCount(n, 0, 0, "Value"); return Variant::Str(m_f.value);
        case 1: CheckCount(n, 0, 0, "FirstIndex"); return Variant::I4(static_cast<std::int32_t>(m_f.start));
        case 2: CheckCount(n, 0, 0, "Length"); return Variant::I4(static_cast<std::int32_t>(m_f.length));
        default: {
            // m.SubMatches(i) reads the collection's item, as its default member
            CheckCount(n, 0, 1, "SubMatches");
            DispatchPtr groups = automation::MakeDispatch<Collection>("ISubMatches", m_f.groups);
            if (n == 0) return Variant::Dispatch(groups);
            Variant r;
            automation::ExcepInfo ex;
            if (groups->Invoke(DISPID_VALUE, DISPATCH_PROPERTYGET, a, 1, &r, &ex) != S_OK)
                RaiseNumber(ex.scode, ex.description, ex.source);
            return r;
        }
        }
    }

private:
    Found m_f;
};

DispatchPtr NewMatches(std::vector<Found> found)
{
    std::vector<Variant> items;
    for (auto& f : found) items.push_back(Variant::Dispatch(automation::MakeDispatch<Match>(std::move(f))));
    return automation::MakeDispatch<Collection>("IMatchCollection2", std::move(items));
}

class RegExp : public LibraryObject {
public:
    QString GetTypeName() override { return QStringLiteral("IRegExp2"); }

protected:
    enum Id { Pattern = 1, IgnoreCase, Global, Multiline, Test, Execute, Replace };
    const std::vector<Member>& Members() const override
    {
        static const std::vector<Member> m = {
            {"Pattern", Pattern, true},     {"IgnoreCase", IgnoreCase, true}, {"Global", Global, true},
            {"Multiline", Multiline, true}, {"Test", Test, false},           {"Execute", Execute, false},
            {"Replace", Replace, false},
        };
        return m;
    }

    Variant Call(DISPID id, bool put, const Variant* a, int n) override
    {
        switch (id) {
        case Pattern:
            if (put) {
                CheckCount(n, 1, 1, "Pattern");
                m_pattern = ToStr(a[0]);
                m_compiled = false;
                return Variant();
            }
            return Variant::Str(m_pattern);
        case IgnoreCase: return Flag(m_ignoreCase, put, a, n);
        case Global: return Flag(m_global, put, a, n);
        case Multiline: return Flag(m_multiline, put, a, n);
        case Test: CheckCount(n, 1, 1, "Test"); return Variant::Bool(!Search(ToStr(a[0]), false).empty());
        case Execute:
            CheckCount(n, 1, 1, "Execute");
            return Variant::Dispatch(NewMatches(Search(ToStr(a[0]), m_global)));
        case Replace: CheckCount(n, 2, 2, "Replace"); return Variant::Str(ReplaceIn(ToStr(a[0]), ToStr(a[1])));
        default: Raise(err::NoSuchMember);
        }
    }

private:
    Variant Flag(bool& flag, bool put, const Variant* a, int n)
    {
        if (!put) return Variant::Bool(flag);
        CheckCount(n, 1, 1, "flag");
        const bool b = ToBoolean(a[0]);
        if (b != flag) m_compiled = false;
        flag = b;
        return Variant();
    }

    const QRegularExpression& Compiled()
    {
        if (m_compiled) return m_re;
        QString translated, why;
        if (!TranslatePattern(m_pattern, m_multiline, translated, why))
            Raise(kPatternSyntax, QStringLiteral("Syntax error in regular expression: %1").arg(why));
        QRegularExpression::PatternOptions o = QRegularExpression::NoPatternOption;
        if (m_ignoreCase) o |= QRegularExpression::CaseInsensitiveOption;
        if (m_multiline) o |= QRegularExpression::MultilineOption;
        m_re = QRegularExpression(translated, o);
        if (!m_re.isValid())
            Raise(kPatternSyntax, QStringLiteral("Syntax error in regular expression: %1").arg(m_re.errorString()));
        m_compiled = true;
        return m_re;
    }

    std::vector<Found> Search(const QString& s, bool all)
    {
        const QRegularExpression& re = Compiled();
        std::vector<Found> found;
        qsizetype from = 0;
        while (from <= s.size()) {
            const QRegularExpressionMatch m = re.match(s, from);
            if (!m.hasMatch()) break;
            Found f;
            f.start = m.capturedStart(0);
            f.length = m.capturedLength(0);
            f.value = m.captured(0);
            for (int g = 1; g <= re.captureCount(); ++g)
                f.groups.push_back(m.capturedStart(g) < 0 ? Variant() : Variant::Str(m.captured(g)));
            from = f.start + (f.length > 0 ? f.length : 1);
            found.push_back(std::move(f));
            if (found.size() > kMaxMatches) Raise(err::OutOfMemory);
            if (!all) break;
        }
        return found;
    }

    // $$ $& $` $' and $1 to $99 (two digits when that many groups exist); anything else as written
    static QString Expand(const QString& with, const QString& s, const Found& f)
    {
        QString out;
        for (qsizetype i = 0; i < with.size(); ++i) {
            const QChar c = with[i];
            if (c != u'$' || i + 1 >= with.size()) {
                out += c;
                continue;
            }
            const QChar d = with[i + 1];
            if (d == u'$') { out += u'$'; ++i; continue; }
            if (d == u'&') { out += f.value; ++i; continue; }
            if (d == u'`') { out += s.left(f.start); ++i; continue; }
            if (d == u'\'') { out += s.mid(f.start + f.length); ++i; continue; }
            if (d.isDigit() && d != u'0') {
                int g = d.digitValue();
                int used = 1;
                if (i + 2 < with.size() && with[i + 2].isDigit() && g * 10 + with[i + 2].digitValue() <= int(f.groups.size())) {
                    g = g * 10 + with[i + 2].digitValue();
                    used = 2;
                }
                if (g <= int(f.groups.size())) {
                    const Variant& v = f.groups[static_cast<std::size_t>(g - 1)];
                    if (v.vt() == VT_BSTR) out += v.strVal();
                    i += used;
                    continue;
                }
            }
            out += c;
        }
        return out;
    }

    QString ReplaceIn(const QString& s, const QString& with)
    {
        const std::vector<Found> found = Search(s, m_global);
        QString out;
        qsizetype at = 0;
        for (const Found& f : found) {
            out += s.mid(at, f.start - at);
            out += Expand(with, s, f);
            at = f.start + f.length;
            if (out.size() > kMaxText) Raise(err::OutOfMemory);
        }
        out += s.mid(at);
        return out;
    }

    QString m_pattern;
    bool m_ignoreCase = false, m_global = false, m_multiline = false;
    bool m_compiled = false;
    QRegularExpression m_re;
};

} // namespace

DispatchPtr NewRegExp() { return automation::MakeDispatch<RegExp>(); }

} // namespace vbscript
