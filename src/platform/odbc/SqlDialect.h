#pragma once
// The player's statements are written in the Access dialect. Each connection knows the DBMS it
// talks to, and every statement passes through AdaptSql on its way there:
//
//   Access form                         SQLite                       PostgreSQL
//   <col> AUTOINCREMENT                 <col> INTEGER (with the      <col> SERIAL
//                                       table's PRIMARY KEY(<col>)
//                                       this is the rowid: numbered
//                                       on insert)
//   #2024-03-05 07:08:09#               '2024-03-05 07:08:09'        same
//   a bare nan / -nan in a value list   NULL                         NULL
//   a bare inf / -inf                   9e999 / -9e999               'Infinity' / '-Infinity'
//   DATETIME in CREATE / ALTER          kept (the driver maps it)    TIMESTAMP
//   [name]                              kept                         name, or "name" when it is
//                                                                    not a plain identifier
//
// Text inside quotes and comments is never touched. Other statements pass unchanged.
#include "platform/base/CString.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace odbc {

enum class Dialect { Other, SQLite, PostgreSQL };

// From the driver's DBMS name (SQLGetInfo SQL_DBMS_NAME)
Dialect DialectFromDbmsName(const char* dbms);

CString AdaptSql(Dialect dialect, const char* sql);

// One token of a statement, as this layer reads SQL (AdaptSql, the recordset's table, the
// INSERT splitters below):
//   Word        a letter or '_', then letters, digits and '_'
//   Number      a digit, then letters, digits, '.' and an exponent's sign ("1e-5", "0x1F")
//   Text        '...' with '' inside
//   QuotedName  "..." with "" inside, or [...]
//   Comment     -- to the end of the line, or /* ... */
//   Space       a run of white space
//   Symbol      any other one character ('#', '(', ',', ';', '-', ...)
// A quote, bracket or /* comment left open runs to the end of the statement and is marked open.
// No recursion and no backtracking: a statement of any length is read in one pass.
struct SqlToken {
    enum Kind { End, Word, Number, Text, QuotedName, Comment, Space, Symbol } kind = End;
    std::string_view text;  // as written, quotes and brackets included
    bool open = false;      // a Text, QuotedName or Comment whose end the statement lacks
};
// The token that starts at pos; pos moves past it
SqlToken NextSqlToken(std::string_view sql, size_t& pos);
// The table that a plain "SELECT ... FROM <table> [;] [WHERE|ORDER|GROUP ...]" reads (a name,
// a dotted name, [name] or "name", given without its brackets or quotes); empty for any other
// statement: a join, several tables, a sub-select in FROM, a statement that is no SELECT
std::string SelectedTable(std::string_view sql);

// A name as SQL text spells it: as it is when it is a plain identifier (ASCII letters, digits
// and '_', not starting with a digit), else in double quotes with inner quotes doubled
std::string QuoteIdentifier(std::string_view name);

// An INSERT ... VALUES(...) whose values are literals, split into a text with a '?' for each
// literal and the literals themselves, so that a connection can keep the statement prepared
// across the many INSERTs of a history flush. False for any other statement. The head up to
// VALUES holds names, space, comments and the column list's symbols only (no text, no '#',
// '?' or ';', no SELECT or DEFAULT); numbers are plain decimals ("-12", ".5", "1e-5").
struct SqlLiteral {
    enum Kind { Text, Integer, Real, Null } kind = Text;
    std::string text;   // Text: the value, quotes undone
    long long i = 0;    // Integer
    double d = 0;       // Real
};
bool ParameterizeInsert(const char* sql, std::string& templ, std::vector<SqlLiteral>& literals);

// An INSERT ... VALUES(<literals>) split into its head (through VALUES) and its one tuple, so
// that INSERTs of one head can be joined into one multi-row INSERT. The head is read as
// ParameterizeInsert reads it; the tuple holds only texts, plain decimal numbers, signs and
// NULLs (hasNull tells). False for any other statement.
bool SplitInsertTuple(std::string_view sql, std::string_view& head, std::string_view& tuple, bool& hasNull);

// Column names as the player's statements spell them. Drivers that fold case (PostgreSQL
// answers "tagname") are read back through CanonicalColumnName, so rows carry the same names,
// and hash into the same order, whatever the server.
void RegisterColumnSpellings(std::initializer_list<const char*> names);
CString CanonicalColumnName(const char* reported);

} // namespace odbc
