/*
 * Adapts SQL text to the database that runs it, and takes simple INSERT statements apart so that
 * their values can be bound or regrouped. The readers share one tokenizer, whose tokens join up to
 * the input without gaps, so whatever is not rewritten can be copied byte for byte. Both INSERT
 * readers first take the head up to VALUES through InsertHead, then go on from the position it
 * leaves; anything beyond plain values makes them return false. Apart from this, a table of column
 * spellings under a shared lock gives reported column names their registered case back.
 */
#include "platform/odbc/SqlDialect.h"

#include "platform/base/CNumber.h"
#include <array>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <unordered_map>

namespace odbc {

// The name is searched for a part in any case, so a longer product name still matches. Null counts
// as an empty name and gives Other.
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

// Character classes of the tokenizer, ASCII only whatever the process locale: a statement
// reads the same on every machine, and the history flush reads many
enum : unsigned char { kSpace = 1, kIdentStart = 2, kDigit = 4, kIdentChar = kIdentStart | kDigit };
// Built at compile time. Bytes above 127 have no class, so outside quotes and comments each byte
// of a UTF-8 letter comes out as a Symbol of its own, and QuoteIdentifier puts a name holding one
// in quotes.
constexpr std::array<unsigned char, 256> kCharClass = [] {
    std::array<unsigned char, 256> t{};
    for (int c = 'a'; c <= 'z'; ++c)
        t[size_t(c)] = t[size_t(c - 'a' + 'A')] = kIdentStart;
    t['_'] = kIdentStart;
    for (int c = '0'; c <= '9'; ++c)
        t[size_t(c)] = kDigit;
    for (char c : {' ', '\t', '\n', '\v', '\f', '\r'})
        t[size_t(c)] = kSpace;
    return t;
}();
inline bool Is(char c, unsigned char cls) { return (kCharClass[static_cast<unsigned char>(c)] & cls) != 0; }
inline bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool IsDigit(char c) { return Is(c, kDigit); }
inline bool IsIdentStart(char c) { return Is(c, kIdentStart); }
inline bool IsIdentChar(char c) { return Is(c, kIdentChar); }
inline bool IsSpace(char c) { return Is(c, kSpace); }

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
        // Matches inside longer words too: "finance" holds "nan". Such a false hit only costs the
        // full pass, while a miss would leave the statement unadapted, so whatever AdaptSql learns
        // to rewrite must be caught here as well. Signs need no test, as they matter only before
        // nan or inf.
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
    // Only letters are folded: setting 0x20 on every byte would make '@' equal to '`' and '['
    // equal to '{'.
    for (size_t i = 0; i < n; ++i)
        if ((IsAlpha(a[i]) ? (a[i] | 0x20) : a[i]) != (IsAlpha(b[i]) ? (b[i] | 0x20) : b[i]))
            return false;
    return true;
}

// Checks the characters, not the date: "2024-01-31 10:00" passes and so does "12", while "Jan 5"
// and an empty text do not.
bool LooksLikeDateLiteral(std::string_view s)
{
    if (s.empty())
        return false;
    for (char c : s)
        if (!(IsDigit(c) || c == '-' || c == '/' || c == ':' || c == ' ' || c == '.'))
            return false;
    return IsDigit(s.front());
}

// The last character written that is not white space
char LastSignificant(const std::string& out)
{
    for (size_t i = out.size(); i-- > 0;)
        if (!IsSpace(out[i]))
            return out[i];
    return '\0';
}

// Tells a nan or inf that is a value from one that is a name, by what has been written before it.
// "x = nan" qualifies through '=', "SELECT nan" does not. Two-character operators such as "<>" and
// ">=" are covered by their last character.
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
    while (*sql && IsSpace(*sql))
        ++sql;
    std::string_view v(sql);
    auto starts = [&](const char* kw) {
        size_t n = std::char_traits<char>::length(kw);
        return v.size() >= n && EqualsNoCase(v.substr(0, n), kw);
    };
    return starts("CREATE") || starts("ALTER");
}

} // namespace

// A plain name stays bare, so PostgreSQL folds its case as it does where the same name is written
// without quotes. Others are quoted with inner quotes doubled: Order Id becomes "Order Id", and an
// empty name becomes "".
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

namespace {
// The tokenizer itself, inlined into the readers of the history flush's statements
[[gnu::always_inline]] inline SqlToken ReadToken(std::string_view in, size_t& pos)
{
    const size_t n = in.size();
    const size_t i = pos;
    if (i >= n)
        return SqlToken{SqlToken::End, std::string_view()};
    const char c = in[i];
    SqlToken::Kind kind = SqlToken::Symbol;
    // Every token but End takes at least one character, so a loop over the tokens comes to its
    // end. A character that no branch below claims stays a Symbol of length one.
    size_t j = i + 1;
    bool open = false;
    // the common kinds first
    if (IsIdentStart(c)) {
        kind = SqlToken::Word;
        while (j < n && IsIdentChar(in[j]))
            ++j;
    } else if (IsSpace(c)) {
        kind = SqlToken::Space;
        while (j < n && IsSpace(in[j]))
            ++j;
    } else if (IsDigit(c)) {
        // so that the letters of 1e5 are not taken for a word
        kind = SqlToken::Number;
        // A sign belongs to the number only straight after an 'e': 1e-5 is one token, 3-2 is
        // three. Forms such as 0x1F or 1.2.3 also come out as one Number, and IsDecimalNumber
        // sorts them out later.
        while (j < n && (IsIdentChar(in[j]) || in[j] == '.' ||
                         ((in[j] == '+' || in[j] == '-') && (in[j - 1] == 'e' || in[j - 1] == 'E'))))
            ++j;
    } else if (c == '\'' || c == '"') {
        kind = c == '"' ? SqlToken::QuotedName : SqlToken::Text;
        for (;; j += 2) { // past a doubled quote, which stands for one
            j = in.find(c, j);
            if (j == std::string_view::npos) {
                j = n;
                open = true;
                break;
            }
            // In 'it''s' the quote after "it" is followed by another, so the search goes on two
            // characters further and ends at the last quote. A literal that never closes runs to
            // the end of the input with open set.
            if (j + 1 >= n || in[j + 1] != c) {
                ++j;
                break;
            }
        }
    } else if (c == '[') {
        kind = SqlToken::QuotedName;
        j = in.find(']', j);
        open = j == std::string_view::npos;
        j = open ? n : j + 1;
    } else if (c == '-' && j < n && in[j] == '-') {
        kind = SqlToken::Comment;
        // The newline is left for the next token, so a line comment copied to the output still
        // ends where it did. One that runs to the end of the input is complete, not open.
        j = in.find('\n', j);
        if (j == std::string_view::npos)
            j = n;
    } else if (c == '/' && j < n && in[j] == '*') {
        kind = SqlToken::Comment;
        j = in.find("*/", j + 1);
        open = j == std::string_view::npos;
        j = open ? n : j + 2;
    }
    pos = j;
    return SqlToken{kind, in.substr(i, j - i), open};
}
} // namespace

SqlToken NextSqlToken(std::string_view in, size_t& pos) { return ReadToken(in, pos); }

// Gives a name only for a SELECT whose FROM holds one table, followed by the end, a semicolon,
// WHERE, ORDER or GROUP. A second table, a JOIN or an alias gives an empty string: "SELECT a FROM
// t WHERE b=1" yields t, "SELECT a FROM t, u" yields nothing.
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
    // In "SELECT (SELECT max(x) FROM a) FROM b" the first FROM is met at depth 1 and passed over,
    // so the table is b.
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
        if (t.open || t.text.size() < 3)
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
            // A part may start with a digit, as in log.2024, hence Number. Any other token is left
            // unread: with main."t" the name stops at "main.", the quoted part then fails the test
            // at the end, and the result is empty.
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

// Works token by token, so a '#', a bracket or the word nan inside a text, a quoted name or a
// comment is never touched. A null statement gives an empty string.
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
        // SQLite accepts names in brackets itself, so only PostgreSQL needs them rewritten: [Order
        // Id] becomes "Order Id" and [Name] becomes Name. A bracket that never closes is passed on
        // for the database to report.
        if (t.kind == SqlToken::QuotedName && t.text.front() == '[') {
            if (dialect == Dialect::PostgreSQL && !t.open)
                out += QuoteIdentifier(t.text.substr(1, t.text.size() - 2));
            else
                out.append(t.text);
        } else if (t.kind == SqlToken::Symbol && t.text == "#") {
            // pos already stands behind the opening '#'. With #2024-01-31# the text up to the next
            // '#' passes as a date and comes out as '2024-01-31'. Otherwise the '#' alone is
            // written and reading goes on right behind it.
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
            // Looks ahead past space for the word without moving pos. If it is neither nan nor
            // inf, only the sign is written and the space and word are read again as ordinary
            // tokens.
            while (j < n && IsSpace(in[j]))
                ++j;
            size_t k = j;
            while (k < n && IsIdentChar(in[k]))
                ++k;
            const std::string_view w = in.substr(j, k - j);
            // The sign is dropped with the word, as NULL has none.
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
            // The whole word must match, so a column named info is left alone, and the position
            // test spares a name after SELECT. SQLite has no literal for infinity, but 9e999 is
            // beyond the range of a double and is read as one.
            if (IsNanWord(w) && InValuePosition(out)) {
                out.append("NULL");
            } else if (IsInfWord(w) && InValuePosition(out)) {
                out.append(dialect == Dialect::PostgreSQL ? "'Infinity'" : "9e999");
            } else if (definition && EqualsNoCase(w, "AUTOINCREMENT") && dialect != Dialect::Other) {
                // The word is taken as a column's type. "ID AUTOINCREMENT PRIMARY KEY" becomes "ID
                // INTEGER PRIMARY KEY" for SQLite, where such a column numbers itself, and "ID
                // SERIAL PRIMARY KEY" for PostgreSQL.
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

namespace {

// "INSERT ... VALUES" at the start of a statement: names, space, comments and the column
// list's symbols. The head from INSERT through VALUES, pos past it; empty for any other
// statement (a text or a '#' date in the head, a parameter, a second statement, a sub-select,
// DEFAULT VALUES).
std::string_view InsertHead(std::string_view sql, size_t& pos)
{
    pos = 0;
    SqlToken t = ReadToken(sql, pos);
    if (t.kind == SqlToken::Space)
        t = ReadToken(sql, pos);
    if (t.kind != SqlToken::Word || !EqualsNoCase(t.text, "INSERT"))
        return std::string_view();
    // Leading space is left out of the head, so statements that differ only in it get the same
    // head.
    const size_t start = pos - t.text.size();
    for (;;) {
        t = ReadToken(sql, pos);
        switch (t.kind) {
        case SqlToken::Word:
            // Setting 0x20 lowers a letter, so one switch on the first character spares most names
            // the full comparisons.
            switch (t.text[0] | 0x20) { // most names are none of these three
            case 'v':
                if (EqualsNoCase(t.text, "VALUES"))
                    return sql.substr(start, pos - start);
                break;
            case 's':
            case 'd':
                if (EqualsNoCase(t.text, "SELECT") || EqualsNoCase(t.text, "DEFAULT"))
                    return std::string_view();
                break;
            }
            break;
        case SqlToken::QuotedName:
        case SqlToken::Comment:
            if (t.open)
                return std::string_view();
            break;
        case SqlToken::Symbol:
            if (t.text[0] == '#' || t.text[0] == '?' || t.text[0] == ';')
                return std::string_view();
            break;
        case SqlToken::Space:
            break;
        default: // End, Text, a number
            return std::string_view();
        }
    }
}

// Whether a plain decimal: [sign] digits [. digits] [e [sign] digits], with a digit before the
// exponent. What strtod would read whole, without its hex, inf and nan forms.
bool IsDecimalNumber(std::string_view s)
{
    // Accepts "5.", ".5" and "-1e+3"; refuses ".", "1e" and "0x10".
    size_t i = 0;
    const size_t n = s.size();
    if (i < n && (s[i] == '-' || s[i] == '+'))
        ++i;
    size_t digits = 0;
    for (; i < n && IsDigit(s[i]); ++i)
        ++digits;
    if (i < n && s[i] == '.')
        for (++i; i < n && IsDigit(s[i]); ++i)
            ++digits;
    if (digits == 0)
        return false;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < n && (s[i] == '-' || s[i] == '+'))
            ++i;
        if (i >= n || !IsDigit(s[i]))
            return false;
        while (i < n && IsDigit(s[i]))
            ++i;
    }
    return i == n;
}

// The number that starts at pos, with the sign and the '.' of ".5" that the tokenizer gives as
// symbols of their own; pos moves past it. Empty when no plain decimal starts there.
std::string_view NumberAt(std::string_view sql, size_t& pos)
{
    // For "-.5" the sign and the dot are stepped over, the tokenizer gives "5", and the slice from
    // start is "-.5". pos moves even when the result is empty, so a caller must give up then or
    // restore it.
    const size_t start = pos;
    if (pos < sql.size() && (sql[pos] == '-' || sql[pos] == '+'))
        ++pos;
    if (pos < sql.size() && sql[pos] == '.')
        ++pos;
    if (ReadToken(sql, pos).kind != SqlToken::Number)
        return std::string_view();
    const std::string_view num = sql.substr(start, pos - start);
    return IsDecimalNumber(num) ? num : std::string_view();
}

// Whether nothing but space and semicolons is left
bool OnlyEndFollows(std::string_view sql, size_t pos)
{
    // pos is a copy, so the caller's position stays where it was. A trailing comment counts as
    // something left.
    for (;;) {
        const SqlToken t = ReadToken(sql, pos);
        if (t.kind == SqlToken::End)
            return true;
        if (t.kind != SqlToken::Space && !(t.kind == SqlToken::Symbol && t.text[0] == ';'))
            return false;
    }
}

// A text literal's value: the quotes undone, a doubled quote read as one
void AppendUnquoted(std::string_view quoted, std::string& out)
{
    // Needs a closed literal, since the first and last characters are cut off unseen. A quote
    // inside can only be the first of a pair, because a single one would have ended the token, so
    // the second is skipped: 'it''s' gives it's.
    const std::string_view inner = quoted.substr(1, quoted.size() - 2);
    for (size_t i = 0; i < inner.size(); ++i) {
        out.push_back(inner[i]);
        if (inner[i] == '\'')
            ++i;
    }
}

bool AppendNumber(std::string_view text, std::vector<SqlLiteral>& literals)
{
    const std::string num(text);
    SqlLiteral lit;
    char* end = nullptr;
    // The spelling decides the kind: 10 is an Integer, 10.0 and 1e1 are Real. An integer beyond 64
    // bits or a real that overflows, such as 1e999, is refused rather than bound as another value.
    if (num.find_first_of(".eE") == std::string::npos) {
        // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
        // otherwise refuse a good number.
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
    return true;
}

} // namespace

// "INSERT INTO t (a, b) VALUES (1, 'x')" becomes "INSERT INTO t (a, b) VALUES (?, ?)" with the
// literals 1 and x, in the order of their marks. NULL stays in the template as a word, so rows
// with NULL in different places get different templates. After false, templ and literals may be
// half filled and must not be used.
bool ParameterizeInsert(const char* sql, std::string& templ, std::vector<SqlLiteral>& literals)
{
    templ.clear();
    literals.clear();
    if (!sql)
        return false;
    const std::string_view in(sql);
    size_t pos = 0;
    const std::string_view head = InsertHead(in, pos);
    if (head.empty())
        return false;
    templ.reserve(in.size());
    templ.assign(head);
    // The text between literals goes into the template as it stands, a run at a time
    size_t copied = pos;
    // copied marks how far the input has reached the template. It is moved past each literal by
    // hand, so the literal's own text is never copied.
    auto copyTo = [&](size_t end) {
        templ.append(in.substr(copied, end - copied));
        copied = end;
    };
    for (;;) {
        const size_t at = pos;
        const SqlToken t = ReadToken(in, pos);
        // Inside this switch, continue goes on to the next token, while break reaches the break
        // below it and ends the loop. Only the end of the input and a final semicolon take that
        // way.
        switch (t.kind) {
        case SqlToken::End:
            copyTo(at);
            break;
        case SqlToken::Text:
            if (t.open)
                return false;
            copyTo(at);
            literals.emplace_back();
            AppendUnquoted(t.text, literals.back().text);
            templ.push_back('?');
            copied = pos;
            continue;
        case SqlToken::Word:
            if (EqualsNoCase(t.text, "SELECT"))
                return false;
            continue;
        case SqlToken::Space:
            continue;
        case SqlToken::Number:
        case SqlToken::Symbol: {
            const char sym = t.kind == SqlToken::Symbol ? t.text[0] : '\0';
            if (sym == '#' || sym == '?')
                return false;
            if (sym == ';') {
                if (!OnlyEndFollows(in, pos))
                    return false;
                copyTo(at);
                break;
            }
            if (sym == '-' || sym == '+') {
                if (pos >= in.size() || !(IsDigit(in[pos]) || in[pos] == '.'))
                    continue;
                copyTo(at);
                // The text before the sign must be in the template first, as the test looks at its
                // end. In "(-5" the sign follows '(' and belongs to the number; in "(5-1" it
                // follows a '?', so it stays an operator and the result is "(?-?".
                if (!InValuePosition(templ))
                    continue;
            } else if (sym != '.' && t.kind != SqlToken::Number) {
                continue;
            }
            copyTo(at);
            // Back to the start of the token, so that NumberAt takes in a sign or a leading dot
            // that was read as a Symbol.
            pos = at;
            const std::string_view num = NumberAt(in, pos);
            if (num.empty() || !AppendNumber(num, literals))
                return false;
            templ.push_back('?');
            copied = pos;
            continue;
        }
        default: // a name or a comment among the values
            return false;
        }
        break;
    }
    // With the semicolon already left out, this gives "... (1)" and "... (1) ; " the same
    // template.
    while (!templ.empty() && IsSpace(templ.back()))
        templ.pop_back();
    return true;
}

// "INSERT INTO t VALUES (1, NULL);" gives the head "INSERT INTO t VALUES", the tuple "(1, NULL)"
// and hasNull true. head and tuple are set only on success and point into the input, so they last
// no longer than its text. A second tuple makes the call fail, as only space and semicolons may
// follow the first.
bool SplitInsertTuple(std::string_view in, std::string_view& head, std::string_view& tuple, bool& hasNull)
{
    hasNull = false;
    size_t pos = 0;
    const std::string_view h = InsertHead(in, pos);
    if (h.empty())
        return false;
    SqlToken t = ReadToken(in, pos);
    if (t.kind == SqlToken::Space)
        t = ReadToken(in, pos);
    if (t.kind != SqlToken::Symbol || t.text[0] != '(')
        return false;
    const size_t tupleBegin = pos - 1;
    for (bool closed = false; !closed;) {
        const size_t at = pos;
        t = ReadToken(in, pos);
        switch (t.kind) {
        case SqlToken::Text:
            if (t.open)
                return false;
            break;
        case SqlToken::Space:
            break;
        case SqlToken::Word:
            if (!EqualsNoCase(t.text, "NULL"))
                return false; // a name or a function: not a plain value
            hasNull = true;
            break;
        case SqlToken::Number:
        case SqlToken::Symbol:
            if (t.kind == SqlToken::Number || t.text[0] == '.') {
                // Rereads from the token's start so that the dot of ".5" is part of the number. A
                // sign before it has already passed as a symbol of its own.
                pos = at;
                if (NumberAt(in, pos).empty())
                    return false;
            } else if (t.text[0] == ')') {
                closed = true;
            } else if (t.text[0] != ',' && t.text[0] != '+' && t.text[0] != '-') {
                return false;
            }
            break;
        default: // End, a quoted name, a comment
            return false;
        }
    }
    if (!OnlyEndFollows(in, pos))
        return false;
    head = h;
    tuple = in.substr(tupleBegin, pos - tupleBegin);
    return true;
}

namespace {
// Maps the lower-case form of a name to its registered spelling. The lock guards the map: lookups
// share it, registration holds it alone.
struct Spellings {
    std::shared_mutex lock;
    std::unordered_map<std::string, std::string> byLower;
};
Spellings& TheSpellings()
{
    // Built on first use, so a registration made while other static objects are still being set up
    // finds it ready.
    static Spellings s;
    return s;
}
std::string Lower(const char* s)
{
    std::string r(s ? s : "");
    // The cast matters: tolower is undefined for the negative values a plain char can take.
    for (char& ch : r)
        ch = char(std::tolower(static_cast<unsigned char>(ch)));
    return r;
}
} // namespace

void RegisterColumnSpellings(std::initializer_list<const char*> names)
{
    Spellings& s = TheSpellings();
    std::unique_lock g(s.lock);
    // emplace keeps an entry that is already there, so the first spelling registered wins: after
    // "UserID", a later "USERID" changes nothing.
    for (const char* name : names)
        s.byLower.emplace(Lower(name), name);
}

// With "UserID" registered, "userid" and "USERID" both come back as "UserID". A name nobody
// registered is returned as reported, and null as an empty string.
CString CanonicalColumnName(const char* reported)
{
    Spellings& s = TheSpellings();
    std::shared_lock g(s.lock);
    auto it = s.byLower.find(Lower(reported));
    return it == s.byLower.end() ? CString(reported ? reported : "") : CString(it->second);
}

} // namespace odbc
