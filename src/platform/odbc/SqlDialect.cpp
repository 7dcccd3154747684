#include "platform/odbc/SqlDialect.h"

#include "platform/base/CNumber.h"
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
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

inline bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
inline bool IsIdentStart(char c) { return IsAlpha(c) || c == '_'; }
inline bool IsIdentChar(char c) { return IsAlpha(c) || IsDigit(c) || c == '_'; }

// Whether a statement holds anything AdaptSql would change: most do not, and the history
// flush sends many
bool MayNeedAdapting(std::string_view in, bool definition)
{
    if (definition)
        return true;
    for (size_t i = 0; i < in.size(); ++i) {
        char c = in[i];
        if (c == '#' || c == '[')
            return true;
        if ((c == 'n' || c == 'N' || c == 'i' || c == 'I') && i + 2 < in.size()) {
            char a = char(in[i + 1] | 0x20), b = char(in[i + 2] | 0x20);
            if ((a == 'a' && b == 'n') || (a == 'n' && b == 'f'))
                return true;
        }
    }
    return false;
}

bool EqualsNoCase(std::string_view a, const char* b)
{
    size_t n = std::char_traits<char>::length(b);
    if (a.size() != n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if ((IsAlpha(a[i]) ? (a[i] | 0x20) : a[i]) != (IsAlpha(b[i]) ? (b[i] | 0x20) : b[i]))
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

std::string QuoteIdentifier(std::string_view name)
{
    bool plain = !name.empty() && IsIdentStart(name[0]);
    for (char ch : name)
        plain = plain && IsIdentChar(ch);
    if (plain)
        return std::string(name);
    std::string out = "\"";
    for (char ch : name) {
        if (ch == '"')
            out.push_back('"');
        out.push_back(ch);
    }
    out.push_back('"');
    return out;
}

SqlToken NextSqlToken(std::string_view in, size_t& pos)
{
    const size_t n = in.size();
    const size_t i = pos;
    auto take = [&](SqlToken::Kind kind, size_t end) {
        pos = end < n ? end : n;
        return SqlToken{kind, in.substr(i, pos - i)};
    };
    if (i >= n)
        return SqlToken{SqlToken::End, std::string_view()};
    const char c = in[i];
    if (c == '\'' || c == '"') {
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
        return take(c == '"' ? SqlToken::QuotedName : SqlToken::Text, j + 1);
    }
    if (c == '[') {
        const size_t j = in.find(']', i + 1);
        return take(SqlToken::QuotedName, j == std::string_view::npos ? n : j + 1);
    }
    if (c == '-' && i + 1 < n && in[i + 1] == '-') {
        const size_t j = in.find('\n', i);
        return take(SqlToken::Comment, j == std::string_view::npos ? n : j);
    }
    if (c == '/' && i + 1 < n && in[i + 1] == '*') {
        const size_t j = in.find("*/", i + 2);
        return take(SqlToken::Comment, j == std::string_view::npos ? n : j + 2);
    }
    if (std::isspace(static_cast<unsigned char>(c))) {
        size_t j = i + 1;
        while (j < n && std::isspace(static_cast<unsigned char>(in[j])))
            ++j;
        return take(SqlToken::Space, j);
    }
    if (IsIdentStart(c)) {
        size_t j = i + 1;
        while (j < n && IsIdentChar(in[j]))
            ++j;
        return take(SqlToken::Word, j);
    }
    if (IsDigit(c)) {
        // so that the letters of 1e5 are not taken for a word
        size_t j = i + 1;
        while (j < n && (IsIdentChar(in[j]) || in[j] == '.' ||
                         ((in[j] == '+' || in[j] == '-') && (in[j - 1] == 'e' || in[j - 1] == 'E'))))
            ++j;
        return take(SqlToken::Number, j);
    }
    return take(SqlToken::Symbol, i + 1);
}

std::string SelectedTable(std::string_view sql)
{
    size_t pos = 0;
    // The next token that is neither space nor comment
    auto next = [&] {
        SqlToken t;
        do
            t = NextSqlToken(sql, pos);
        while (t.kind == SqlToken::Space || t.kind == SqlToken::Comment);
        return t;
    };
    auto isWord = [](const SqlToken& t, const char* w) { return t.kind == SqlToken::Word && EqualsNoCase(t.text, w); };
    if (!isWord(next(), "SELECT"))
        return std::string();
    // FROM of this SELECT, not of one inside parentheses
    int depth = 0;
    for (SqlToken t = next();; t = next()) {
        if (t.kind == SqlToken::End)
            return std::string();
        if (t.kind == SqlToken::Symbol && t.text == "(")
            ++depth;
        else if (t.kind == SqlToken::Symbol && t.text == ")")
            --depth;
        else if (depth == 0 && isWord(t, "FROM"))
            break;
    }
    std::string table;
    SqlToken t = next();
    if (t.kind == SqlToken::QuotedName) {
        if (t.text.size() < 3 || t.text.back() != (t.text.front() == '[' ? ']' : '"'))
            return std::string();
        table = std::string(t.text.substr(1, t.text.size() - 2));
        t = next();
    } else if (t.kind == SqlToken::Word) {
        table = std::string(t.text);
        // a dotted name: schema.table, written without spaces
        while (pos < sql.size() && sql[pos] == '.') {
            ++pos;
            size_t at = pos;
            const SqlToken part = NextSqlToken(sql, at);
            table += '.';
            if (part.kind == SqlToken::Word || part.kind == SqlToken::Number) {
                table += std::string(part.text);
                pos = at;
            }
        }
        t = next();
    } else {
        return std::string();
    }
    if (t.kind == SqlToken::Symbol && t.text == ";")
        t = next();
    if (t.kind == SqlToken::End || isWord(t, "WHERE") || isWord(t, "ORDER") || isWord(t, "GROUP"))
        return table;
    return std::string();
}

CString AdaptSql(Dialect dialect, const char* sql)
{
    if (!sql)
        return CString();
    const std::string_view in(sql);
    const bool definition = IsDefinition(sql);
    if (!MayNeedAdapting(in, definition))
        return CString(in);
    std::string out;
    out.reserve(in.size() + 16);
    size_t pos = 0;
    const size_t n = in.size();
    for (;;) {
        const SqlToken t = NextSqlToken(in, pos);
        if (t.kind == SqlToken::End)
            break;
        if (t.kind == SqlToken::QuotedName && t.text.front() == '[') {
            if (dialect == Dialect::PostgreSQL && t.text.back() == ']' && t.text.size() >= 2)
                out += QuoteIdentifier(t.text.substr(1, t.text.size() - 2));
            else
                out.append(t.text);
        } else if (t.kind == SqlToken::Symbol && t.text == "#") {
            const size_t j = in.find('#', pos);
            if (j != std::string_view::npos && LooksLikeDateLiteral(in.substr(pos, j - pos))) {
                out.push_back('\'');
                out.append(in.substr(pos, j - pos));
                out.push_back('\'');
                pos = j + 1;
            } else {
                out.push_back('#');
            }
        } else if (t.kind == SqlToken::Symbol && (t.text == "-" || t.text == "+") && InValuePosition(out)) {
            // a signed nan or inf as printf writes it
            size_t j = pos;
            while (j < n && std::isspace(static_cast<unsigned char>(in[j])))
                ++j;
            size_t k = j;
            while (k < n && IsIdentChar(in[k]))
                ++k;
            const std::string_view w = in.substr(j, k - j);
            if (IsNanWord(w)) {
                out.append("NULL");
                pos = k;
            } else if (IsInfWord(w)) {
                const bool neg = t.text == "-";
                if (dialect == Dialect::PostgreSQL)
                    out.append(neg ? "'-Infinity'" : "'Infinity'");
                else
                    out.append(neg ? "-9e999" : "9e999");
                pos = k;
            } else {
                out.append(t.text);
            }
        } else if (t.kind == SqlToken::Word) {
            const std::string_view w = t.text;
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
        } else {
            out.append(t.text);  // texts, quoted names, comments, space, numbers, other symbols
        }
    }
    return CString(std::move(out));
}

bool ParameterizeInsert(const char* sql, std::string& templ, std::vector<SqlLiteral>& literals)
{
    templ.clear();
    literals.clear();
    if (!sql)
        return false;
    const std::string_view in(sql);
    templ.reserve(in.size());
    size_t i = 0;
    const size_t n = in.size();
    while (i < n && std::isspace(static_cast<unsigned char>(in[i])))
        ++i;
    if (n - i < 6 || !EqualsNoCase(in.substr(i, 6), "INSERT"))
        return false;
    // Up to VALUES: names only, copied as they are
    bool values = false;
    while (i < n && !values) {
        char c = in[i];
        if (c == '\'' || c == '#' || c == ';')
            return false;
        if (c == '"' || c == '[') {
            size_t j = in.find(c == '"' ? '"' : ']', i + 1);
            if (j == std::string_view::npos)
                return false;
            templ.append(in.substr(i, j + 1 - i));
            i = j + 1;
        } else if (IsIdentStart(c)) {
            size_t j = i;
            while (j < n && IsIdentChar(in[j]))
                ++j;
            std::string_view w = in.substr(i, j - i);
            if (EqualsNoCase(w, "SELECT"))
                return false;
            values = EqualsNoCase(w, "VALUES");
            templ.append(w);
            i = j;
        } else {
            size_t j = i + 1;
            while (j < n && !IsIdentStart(in[j]) && in[j] != '\'' && in[j] != '"' && in[j] != '[' && in[j] != '#' &&
                   in[j] != ';')
                ++j;
            templ.append(in.substr(i, j - i));
            i = j;
        }
    }
    if (!values)
        return false;
    while (i < n) {
        char c = in[i];
        if (c == '\'') {
            SqlLiteral lit;
            size_t j = i + 1;
            for (;;) {
                size_t q = in.find('\'', j);
                if (q == std::string_view::npos)
                    return false;
                lit.text.append(in.substr(j, q - j));
                if (q + 1 < n && in[q + 1] == '\'') { // a doubled quote stands for one
                    lit.text.push_back('\'');
                    j = q + 2;
                    continue;
                }
                j = q;
                break;
            }
            literals.push_back(std::move(lit));
            templ.push_back('?');
            i = j + 1;
        } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '.' ||
                   ((c == '-' || c == '+') && InValuePosition(templ) && i + 1 < n &&
                    (std::isdigit(static_cast<unsigned char>(in[i + 1])) || in[i + 1] == '.'))) {
            size_t j = i + 1;
            bool real = c == '.';
            while (j < n) {
                char d = in[j];
                if (std::isdigit(static_cast<unsigned char>(d))) {
                } else if (d == '.' || d == 'e' || d == 'E') {
                    real = true;
                    if ((d == 'e' || d == 'E') && j + 1 < n && (in[j + 1] == '+' || in[j + 1] == '-'))
                        ++j;
                } else {
                    break;
                }
                ++j;
            }
            if (j < n && IsIdentChar(in[j]))
                return false; // not a plain number
            std::string num(in.substr(i, j - i));
            SqlLiteral lit;
            char* end = nullptr;
            if (!real) {
                errno = 0;
                lit.kind = SqlLiteral::Integer;
                lit.i = std::strtoll(num.c_str(), &end, 10);
                if (errno == ERANGE)
                    return false;
            } else {
                lit.kind = SqlLiteral::Real;
                lit.d = CStrToD(num.c_str(), &end);
                if (!std::isfinite(lit.d))
                    return false;
            }
            if (!end || *end)
                return false;
            literals.push_back(std::move(lit));
            templ.push_back('?');
            i = j;
        } else if (c == '"' || c == '[' || c == '#' || c == '?' || (c == '-' && i + 1 < n && in[i + 1] == '-') ||
                   (c == '/' && i + 1 < n && in[i + 1] == '*')) {
            return false;
        } else if (IsIdentStart(c)) {
            size_t j = i;
            while (j < n && IsIdentChar(in[j]))
                ++j;
            std::string_view w = in.substr(i, j - i);
            if (EqualsNoCase(w, "SELECT"))
                return false;
            templ.append(w);
            i = j;
        } else if (c == '-' || c == '+' || c == '/') {
            templ.push_back(c);
            ++i;
        } else {
            size_t j = i + 1;
            while (j < n) {
                char d = in[j];
                if (IsIdentChar(d) || d == '\'' || d == '.' || d == '-' || d == '+' || d == '/' || d == '"' || d == '[' ||
                    d == '#' || d == '?')
                    break;
                ++j;
            }
            templ.append(in.substr(i, j - i));
            i = j;
        }
    }
    while (!templ.empty() && (templ.back() == ';' || std::isspace(static_cast<unsigned char>(templ.back()))))
        templ.pop_back();
    return templ.find(';') == std::string::npos;
}

bool SplitInsertTuple(std::string_view in, std::string_view& head, std::string_view& tuple, bool& hasNull)
{
    hasNull = false;
    const size_t n = in.size();
    size_t i = 0;
    while (i < n && std::isspace(static_cast<unsigned char>(in[i])))
        ++i;
    const size_t start = i;
    if (n - i < 6 || !EqualsNoCase(in.substr(i, 6), "INSERT"))
        return false;
    size_t valuesEnd = std::string_view::npos;
    while (i < n) {
        char c = in[i];
        if (c == '\'' || c == '#' || c == ';' || c == '?' || c == '-' || c == '/')
            return false;
        if (c == '"' || c == '[') {
            size_t j = in.find(c == '"' ? '"' : ']', i + 1);
            if (j == std::string_view::npos)
                return false;
            i = j + 1;
        } else if (IsIdentStart(c)) {
            size_t j = i;
            while (j < n && IsIdentChar(in[j]))
                ++j;
            std::string_view w = in.substr(i, j - i);
            if (EqualsNoCase(w, "SELECT") || EqualsNoCase(w, "DEFAULT"))
                return false;
            i = j;
            if (EqualsNoCase(w, "VALUES")) {
                valuesEnd = j;
                break;
            }
        } else {
            ++i;
        }
    }
    if (valuesEnd == std::string_view::npos)
        return false;
    while (i < n && std::isspace(static_cast<unsigned char>(in[i])))
        ++i;
    if (i >= n || in[i] != '(')
        return false;
    const size_t tupleBegin = i++;
    bool closed = false;
    while (i < n && !closed) {
        char c = in[i];
        if (c == '\'') {
            for (++i;; ++i) {
                if (i >= n)
                    return false;
                if (in[i] == '\'') {
                    if (i + 1 < n && in[i + 1] == '\'') {
                        ++i;
                        continue;
                    }
                    break;
                }
            }
            ++i;
        } else if (IsDigit(c) || c == '.') {
            while (i < n && (IsDigit(in[i]) || in[i] == '.' || in[i] == 'e' || in[i] == 'E' ||
                             ((in[i] == '+' || in[i] == '-') && (in[i - 1] == 'e' || in[i - 1] == 'E'))))
                ++i;
            if (i < n && IsIdentChar(in[i]))
                return false;
        } else if (IsIdentStart(c)) {
            size_t j = i;
            while (j < n && IsIdentChar(in[j]))
                ++j;
            if (!EqualsNoCase(in.substr(i, j - i), "NULL"))
                return false; // a name or a function: not a plain value
            hasNull = true;
            i = j;
        } else if (c == ')') {
            closed = true;
            ++i;
        } else if (c == ',' || c == '+' || c == '-' || std::isspace(static_cast<unsigned char>(c))) {
            if (c == '-' && i + 1 < n && in[i + 1] == '-')
                return false;
            ++i;
        } else {
            return false;
        }
    }
    if (!closed)
        return false;
    const size_t tupleEnd = i;
    while (i < n && (std::isspace(static_cast<unsigned char>(in[i])) || in[i] == ';'))
        ++i;
    if (i != n)
        return false;
    head = in.substr(start, valuesEnd - start);
    tuple = in.substr(tupleBegin, tupleEnd - tupleBegin);
    return true;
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
