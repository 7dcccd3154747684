#include "platform/odbc/SqlDialect.h"

#include <cctype>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <unordered_map>

namespace odbc {

Dialect DialectFromDbmsName(const char* dbms)
{
    CString s(dbms ? dbms : "");
    s.MakeLower();
    if (s.Find("sqlite") >= 0)
        return Dialect::SQLite;
    if (s.Find("postgres") >= 0)
        return Dialect::PostgreSQL;
    return Dialect::Other;
}

namespace {

bool IsIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

bool EqualsNoCase(std::string_view a, const char* b)
{
    size_t n = std::char_traits<char>::length(b);
    if (a.size() != n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool LooksLikeDateLiteral(std::string_view s)
{
    if (s.empty())
        return false;
    for (char c : s)
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '/' || c == ':' || c == ' ' || c == '.'))
            return false;
    return std::isdigit(static_cast<unsigned char>(s.front()));
}

// The last character written that is not white space
char LastSignificant(const std::string& out)
{
    for (size_t i = out.size(); i-- > 0;)
        if (!std::isspace(static_cast<unsigned char>(out[i])))
            return out[i];
    return '\0';
}

bool InValuePosition(const std::string& out)
{
    char c = LastSignificant(out);
    return c == ',' || c == '(' || c == '=' || c == '<' || c == '>';
}

bool IsNanWord(std::string_view w) { return EqualsNoCase(w, "nan"); }
bool IsInfWord(std::string_view w) { return EqualsNoCase(w, "inf") || EqualsNoCase(w, "infinity"); }

// Whether a statement defines a table (where type names are rewritten)
bool IsDefinition(const char* sql)
{
    while (*sql && std::isspace(static_cast<unsigned char>(*sql)))
        ++sql;
    std::string_view v(sql);
    auto starts = [&](const char* kw) {
        size_t n = std::char_traits<char>::length(kw);
        return v.size() >= n && EqualsNoCase(v.substr(0, n), kw);
    };
    return starts("CREATE") || starts("ALTER");
}

} // namespace

CString AdaptSql(Dialect dialect, const char* sql)
{
    if (!sql)
        return CString();
    const std::string_view in(sql);
    const bool definition = IsDefinition(sql);
    std::string out;
    out.reserve(in.size() + 16);
    size_t i = 0;
    const size_t n = in.size();
    while (i < n) {
        char c = in[i];
        if (c == '\'' || c == '"') { // literal or quoted name, '' and "" doubled inside
            size_t j = i + 1;
            while (j < n) {
                if (in[j] == c) {
                    if (j + 1 < n && in[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            j = j < n ? j + 1 : n;
            out.append(in.substr(i, j - i));
            i = j;
        } else if (c == '-' && i + 1 < n && in[i + 1] == '-') { // comment to end of line
            size_t j = in.find('\n', i);
            j = j == std::string_view::npos ? n : j;
            out.append(in.substr(i, j - i));
            i = j;
        } else if (c == '/' && i + 1 < n && in[i + 1] == '*') {
            size_t j = in.find("*/", i + 2);
            j = j == std::string_view::npos ? n : j + 2;
            out.append(in.substr(i, j - i));
            i = j;
        } else if (c == '[') {
            size_t j = in.find(']', i + 1);
            if (j == std::string_view::npos) {
                out.append(in.substr(i));
                break;
            }
            std::string_view name = in.substr(i + 1, j - i - 1);
            if (dialect == Dialect::PostgreSQL) {
                bool plain = !name.empty() && IsIdentStart(name[0]);
                for (char ch : name)
                    plain = plain && IsIdentChar(ch);
                if (plain) {
                    out.append(name);
                } else {
                    out.push_back('"');
                    for (char ch : name) {
                        if (ch == '"')
                            out.push_back('"');
                        out.push_back(ch);
                    }
                    out.push_back('"');
                }
            } else {
                out.append(in.substr(i, j + 1 - i));
            }
            i = j + 1;
        } else if (c == '#') {
            size_t j = in.find('#', i + 1);
            if (j != std::string_view::npos && LooksLikeDateLiteral(in.substr(i + 1, j - i - 1))) {
                out.push_back('\'');
                out.append(in.substr(i + 1, j - i - 1));
                out.push_back('\'');
                i = j + 1;
            } else {
                out.push_back(c);
                ++i;
            }
        } else if ((c == '-' || c == '+') && InValuePosition(out)) {
            // a signed nan or inf as printf writes it
            size_t j = i + 1;
            while (j < n && std::isspace(static_cast<unsigned char>(in[j])))
                ++j;
            size_t k = j;
            while (k < n && IsIdentChar(in[k]))
                ++k;
            std::string_view w = in.substr(j, k - j);
            if (IsNanWord(w)) {
                out.append("NULL");
                i = k;
            } else if (IsInfWord(w)) {
                const bool neg = c == '-';
                if (dialect == Dialect::PostgreSQL)
                    out.append(neg ? "'-Infinity'" : "'Infinity'");
                else
                    out.append(neg ? "-9e999" : "9e999");
                i = k;
            } else {
                out.push_back(c);
                ++i;
            }
        } else if (IsIdentStart(c)) {
            size_t j = i;
            while (j < n && IsIdentChar(in[j]))
                ++j;
            std::string_view w = in.substr(i, j - i);
            if (IsNanWord(w) && InValuePosition(out)) {
                out.append("NULL");
            } else if (IsInfWord(w) && InValuePosition(out)) {
                out.append(dialect == Dialect::PostgreSQL ? "'Infinity'" : "9e999");
            } else if (definition && EqualsNoCase(w, "AUTOINCREMENT") && dialect != Dialect::Other) {
                out.append(dialect == Dialect::PostgreSQL ? "SERIAL" : "INTEGER");
            } else if (definition && dialect == Dialect::PostgreSQL && EqualsNoCase(w, "DATETIME")) {
                out.append("TIMESTAMP");
            } else {
                out.append(w);
            }
            i = j;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            // a number, so that the letters of 1e5 are not taken for a word
            size_t j = i;
            while (j < n && (IsIdentChar(in[j]) || in[j] == '.' ||
                             ((in[j] == '+' || in[j] == '-') && (in[j - 1] == 'e' || in[j - 1] == 'E'))))
                ++j;
            out.append(in.substr(i, j - i));
            i = j;
        } else {
            out.push_back(c);
            ++i;
        }
    }
    return CString(std::move(out));
}

namespace {
struct Spellings {
    std::shared_mutex lock;
    std::unordered_map<std::string, std::string> byLower;
};
Spellings& TheSpellings()
{
    static Spellings s;
    return s;
}
std::string Lower(const char* s)
{
    std::string r(s ? s : "");
    for (char& ch : r)
        ch = char(std::tolower(static_cast<unsigned char>(ch)));
    return r;
}
} // namespace

void RegisterColumnSpellings(std::initializer_list<const char*> names)
{
    Spellings& s = TheSpellings();
    std::unique_lock g(s.lock);
    for (const char* name : names)
        s.byLower.emplace(Lower(name), name);
}

CString CanonicalColumnName(const char* reported)
{
    Spellings& s = TheSpellings();
    std::shared_lock g(s.lock);
    auto it = s.byLower.find(Lower(reported));
    return it == s.byLower.end() ? CString(reported ? reported : "") : CString(it->second);
}

} // namespace odbc
