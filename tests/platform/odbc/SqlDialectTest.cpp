/*
 * Pins down, as input and expected output, how SQL text is rewritten and taken apart; no
 * connection is opened here. Most tests walk a table of cases and print the input on a mismatch,
 * and in the tables of the two INSERT splitters a null expectation means that the statement must
 * be refused. The same awkward inputs, such as doubled quotes, bracketed names, comments and
 * unclosed text, go through several of the functions, since each has to find where a literal, a
 * name or a statement ends. Connection-string quoting, ODBC type codes and column-name spelling
 * are checked alongside.
 */
#include "platform/odbc/SqlDialect.h"
#include "platform/odbc/OdbcInstaller.h"
#include "platform/odbc/OdbcTypes.h"

#include <gtest/gtest.h>

using namespace odbc;

namespace {

// One rewrite: the text in, adapted for the dialect, must come out as out. Both point to string
// literals, so the copies of a case that GoogleTest keeps stay valid.
struct AdaptCase {
    Dialect dialect;
    const char* in;
    const char* out;
};

class AdaptSqlTest : public ::testing::TestWithParam<AdaptCase> {};

// GoogleTest names each run by its position, from Rewrites/0 on, so a row put in the middle of the
// list renumbers those after it.
TEST_P(AdaptSqlTest, Rewrites)
{
    const AdaptCase& c = GetParam();
    EXPECT_EQ(AdaptSql(c.dialect, c.in), c.out);
}

// In SQLite a column typed INTEGER that is the table's PRIMARY KEY numbers itself, so
// AUTOINCREMENT can become plain INTEGER there, while PostgreSQL needs SERIAL. For an infinity
// SQLite gets 9e999, which is too large for a double and reads as infinity; PostgreSQL takes the
// quoted word. The sign goes with nan, so -nan gives NULL and not -NULL. SQLite accepts bracketed
// names and they stay; for PostgreSQL [Alarm] loses its brackets and [my table], with its blank,
// gets double quotes.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdaptSqlTest,
    ::testing::Values(
        AdaptCase{Dialect::SQLite, "CREATE TABLE T( ID AUTOINCREMENT,V FLOAT,PRIMARY KEY(ID));",
                  "CREATE TABLE T( ID INTEGER,V FLOAT,PRIMARY KEY(ID));"},
        AdaptCase{Dialect::PostgreSQL, "CREATE TABLE T( ID AUTOINCREMENT,E DATETIME NOT NULL,PRIMARY KEY(ID));",
                  "CREATE TABLE T( ID SERIAL,E TIMESTAMP NOT NULL,PRIMARY KEY(ID));"},
        // only definitions change type names
        AdaptCase{Dialect::PostgreSQL, "SELECT DATETIME FROM T", "SELECT DATETIME FROM T"},
        AdaptCase{Dialect::SQLite, "SELECT * FROM R WHERE E >= #2024-03-05 07:08:09# AND E <= #2024/03/06#",
                  "SELECT * FROM R WHERE E >= '2024-03-05 07:08:09' AND E <= '2024/03/06'"},
        // a # that is no date, and one inside a literal, stay
        AdaptCase{Dialect::SQLite, "SELECT '#2024-01-01#', a#b FROM T", "SELECT '#2024-01-01#', a#b FROM T"},
        AdaptCase{Dialect::SQLite, "INSERT INTO R VALUES('a', nan, -nan, 1.5, inf, -inf)",
                  "INSERT INTO R VALUES('a', NULL, NULL, 1.5, 9e999, -9e999)"},
        AdaptCase{Dialect::PostgreSQL, "INSERT INTO R VALUES(nan,inf,-inf)",
                  "INSERT INTO R VALUES(NULL,'Infinity','-Infinity')"},
        // names and texts that merely contain the words are left alone
        AdaptCase{Dialect::SQLite, "SELECT nan_count, 'nan' FROM T WHERE x = 'inf'",
                  "SELECT nan_count, 'nan' FROM T WHERE x = 'inf'"},
        AdaptCase{Dialect::SQLite, "INSERT INTO T VALUES('it''s nan', 1e-5, -2)", "INSERT INTO T VALUES('it''s nan', 1e-5, -2)"},
        AdaptCase{Dialect::PostgreSQL, "SELECT * FROM [Alarm] JOIN [my table] ON 1=1",
                  "SELECT * FROM Alarm JOIN \"my table\" ON 1=1"},
        AdaptCase{Dialect::SQLite, "SELECT * FROM [Alarm]", "SELECT * FROM [Alarm]"},
        AdaptCase{Dialect::SQLite, "SELECT 1 -- nan #1#\n", "SELECT 1 -- nan #1#\n"}));

TEST(ParameterizeInsert, SplitsLiteralsFromTheShape)
{
    std::string templ;
    std::vector<SqlLiteral> lits;
    ASSERT_TRUE(ParameterizeInsert("INSERT INTO R (A, B, C, D) VALUES('O''Brien', '2024-03-05 07:08:09', -12, 0.25);", templ, lits));
    // The closing semicolon is dropped and the blanks after the commas are kept: the template is
    // the statement's own text with a ? where each literal stood.
    EXPECT_EQ(templ, "INSERT INTO R (A, B, C, D) VALUES(?, ?, ?, ?)");
    ASSERT_EQ(lits.size(), 4u);
    EXPECT_EQ(lits[0].kind, SqlLiteral::Text);
    // The literal holds the value itself: the quotes around it are gone and the doubled one inside
    // is single again.
    EXPECT_EQ(lits[0].text, "O'Brien");
    EXPECT_EQ(lits[2].kind, SqlLiteral::Integer);
    // The minus sign belongs to the literal, which is why the template has ? and not -? in its
    // place.
    EXPECT_EQ(lits[2].i, -12);
    EXPECT_EQ(lits[3].kind, SqlLiteral::Real);
    // 0.25 has an exact binary form, so plain equality holds.
    EXPECT_EQ(lits[3].d, 0.25);
    // NULL stays in the shape
    ASSERT_TRUE(ParameterizeInsert("INSERT INTO R (A) VALUES(NULL)", templ, lits));
    // Two rows that differ in which cells are NULL therefore give different templates.
    EXPECT_EQ(templ, "INSERT INTO R (A) VALUES(NULL)");

    // Refused in turn: two statements without a VALUES list, a second statement, a ? that could
    // not be told from the generated ones, a comment among the values, a quote that is never
    // closed, an integer of 23 digits that no 64-bit type holds, and a hexadecimal number.
    const char* refused[] = {
        "SELECT 1",
        "INSERT INTO R SELECT * FROM S",
        "INSERT INTO R VALUES(1); DELETE FROM R",
        "INSERT INTO R VALUES(?)",
        "INSERT INTO R VALUES(1 -- comment\n)",
        "INSERT INTO R VALUES('unterminated)",
        "INSERT INTO R VALUES(99999999999999999999999)",
        "INSERT INTO R VALUES(0x10)",
    };
    for (const char* sql : refused)
        EXPECT_FALSE(ParameterizeInsert(sql, templ, lits)) << sql;
}

// Names and comments are read by the dialect's one tokenizer, so what is inside them is never
// taken for a literal, a second statement or the VALUES of the statement
TEST(ParameterizeInsert, QuotedNamesAndCommentsAreReadWhole)
{
    const struct {
        const char* sql;
        const char* templ; // nullptr: refused
    } cases[] = {
        {"INSERT INTO [a;b] ([c,d], \"e\"\"f\") VALUES(1, 'x')", "INSERT INTO [a;b] ([c,d], \"e\"\"f\") VALUES(?, ?)"},
        {"INSERT INTO R /* it's VALUES */ (A) VALUES(1);", "INSERT INTO R /* it's VALUES */ (A) VALUES(?)"},
        {"INSERT INTO R -- SELECT #1#\n(A) VALUES(2)", "INSERT INTO R -- SELECT #1#\n(A) VALUES(?)"},
        {"INSERT INTO R (\"a\"\") VALUES(1)", nullptr},        // the name is never closed
        {"INSERT INTO R (A) /* VALUES(1)", nullptr},             // nor the comment
        {"INSERT INTO R (A) VALUES(1) /* ; */", nullptr},        // a comment among the values
        {"INSERT INTO R (A) VALUES('a;b''; DROP TABLE R; --')", "INSERT INTO R (A) VALUES(?)"},
    };
    std::string templ;
    std::vector<SqlLiteral> lits;
    for (const auto& c : cases) {
        const bool ok = ParameterizeInsert(c.sql, templ, lits);
        EXPECT_EQ(ok, c.templ != nullptr) << c.sql;
        // A wrong verdict is already reported above; the guard keeps a null template from being
        // compared as text.
        if (ok && c.templ) {
            EXPECT_EQ(templ, c.templ) << c.sql;
        }
    }
    // The loop compares templates alone, so the last case runs again for its value: the doubled
    // quote after b is part of the text, and the literal ends at the final quote with the
    // semicolons and the -- inside it.
    ASSERT_TRUE(ParameterizeInsert("INSERT INTO R (A) VALUES('a;b''; DROP TABLE R; --')", templ, lits));
    ASSERT_EQ(lits.size(), 1u);
    EXPECT_EQ(lits[0].text, "a;b'; DROP TABLE R; --");
}

TEST(SplitInsertTuple, SplitsTheHeadFromItsOneTupleOfValues)
{
    // The head ends with VALUES and the tuple is the bracketed list as written. Leading blanks, a
    // blank between the two and trailing semicolons belong to neither. The literals stay SQL text,
    // so O''Brien keeps its doubled quote here, and a NULL stays in the tuple and is also reported
    // through hasNull.
    const struct {
        const char* sql;
        const char* head; // nullptr: refused
        const char* tuple;
        bool hasNull;
    } cases[] = {
        {"  INSERT INTO R (A, B, C) VALUES ('O''Brien', -1.5e-3, .5);", "INSERT INTO R (A, B, C) VALUES",
         "('O''Brien', -1.5e-3, .5)", false},
        {"INSERT INTO R (A, B) VALUES(NULL, 9e999)", "INSERT INTO R (A, B) VALUES", "(NULL, 9e999)", true},
        // names and comments are read whole
        {"INSERT INTO [a;b] ([c,d], \"e\"\"f\") VALUES(1, 2)", "INSERT INTO [a;b] ([c,d], \"e\"\"f\") VALUES", "(1, 2)", false},
        {"INSERT INTO R /* it's */ (A) VALUES(1)", "INSERT INTO R /* it's */ (A) VALUES", "(1)", false},
        {"INSERT INTO R (A) VALUES('a), (b'); ;", "INSERT INTO R (A) VALUES", "('a), (b')", false},
        {"INSERT INTO R (\"a\"\") VALUES(1)", nullptr, nullptr, false},
        {"INSERT INTO R (A) VALUES(1) -- c", nullptr, nullptr, false},
        {"INSERT INTO R (A) VALUES(1 /* c */)", nullptr, nullptr, false},
        // what is not a literal, or not one statement
        {"INSERT INTO R (A) VALUES(X)", nullptr, nullptr, false},
        {"INSERT INTO R (A) VALUES(?)", nullptr, nullptr, false},
        {"INSERT INTO R (A) VALUES(#2024-01-01#)", nullptr, nullptr, false},
        {"INSERT INTO R (A) VALUES(1), (2)", nullptr, nullptr, false},
        {"INSERT INTO R (A) VALUES(1); DELETE FROM R", nullptr, nullptr, false},
        {"INSERT INTO R (A) VALUES('open)", nullptr, nullptr, false},
        {"INSERT INTO R SELECT * FROM S", nullptr, nullptr, false},
        {"INSERT INTO R DEFAULT VALUES", nullptr, nullptr, false},
        {"UPDATE R SET A = 1", nullptr, nullptr, false},
        // numbers that are no numbers: they would fail the whole joined INSERT
        {"INSERT INTO R (A) VALUES(1.2.3)", nullptr, nullptr, false},
        {"INSERT INTO R (A) VALUES(1e)", nullptr, nullptr, false},
        {"INSERT INTO R (A) VALUES(.)", nullptr, nullptr, false},
        {"INSERT INTO R (A) VALUES(0x10)", nullptr, nullptr, false},
    };
    for (const auto& c : cases) {
        // Declared anew for each case, so that a result left by one statement cannot pass for that
        // of the next.
        std::string_view head, tuple;
        bool hasNull = false;
        const bool ok = SplitInsertTuple(c.sql, head, tuple, hasNull);
        EXPECT_EQ(ok, c.head != nullptr) << c.sql;
        if (ok && c.head) {
            EXPECT_EQ(head, c.head) << c.sql;
            EXPECT_EQ(tuple, c.tuple) << c.sql;
            EXPECT_EQ(hasNull, c.hasNull) << c.sql;
        }
    }
}

TEST(ConnectValues, QuotedSoTheyCannotAddAttributes)
{
    // A value with a character that has a meaning in a connection string, or with blanks at its
    // ends, goes into braces. Inside them a closing brace is doubled and an opening one is not:
    // p}w{d becomes {p}}w{d}.
    struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"plain", "plain"},
        {"", ""},
        {"a;DSN=other", "{a;DSN=other}"},
        {"p}w{d", "{p}}w{d}"},
        {" padded ", "{ padded }"},
        {"a=b", "{a=b}"},
    };
    for (auto& c : cases)
        EXPECT_EQ(QuoteConnectValue(c.in), c.out) << c.in;
    // and read back whole as one attribute
    std::string list = AttributeListFromText("DSN=x;PWD={a;b}}c};UID=u");
    // Each attribute ends with a NUL and one more NUL ends the list. The length must be given, as
    // a std::string made from the literal alone would stop after DSN=x: 5 + 1, 12 + 1 and 5 + 1
    // bytes and the final NUL make 26.
    EXPECT_EQ(list, std::string("DSN=x\0PWD={a;b}}c}\0UID=u\0\0", 26));
}

TEST(SqlTypes, Odbc3DateCodesReadAsOdbc2)
{
    EXPECT_EQ(NormalizeSqlType(kSqlTypeTimestamp), kSqlTimestamp);
    EXPECT_EQ(NormalizeSqlType(kSqlTypeDate), kSqlDate);
    EXPECT_EQ(NormalizeSqlType(kSqlTypeTime), kSqlTime);
    // A type that is no date or time passes through unchanged.
    EXPECT_EQ(NormalizeSqlType(kSqlDouble), kSqlDouble);
    EXPECT_TRUE(Succeeded(kSqlSuccessWithInfo));
    // No data is no success, so a fetch loop that tests Succeeded ends after the last row.
    EXPECT_FALSE(Succeeded(kSqlNoData));
}

TEST(ColumnSpellings, FoldedNamesComeBackInThePlayersSpelling)
{
    // The spellings are shared state: nothing links this call to the lookups below, and the test
    // does not take them back. Lookup ignores case, and a name that was not registered comes back
    // as it was given.
    RegisterColumnSpellings({"TagName", "EventTime"});
    EXPECT_EQ(CanonicalColumnName("tagname"), "TagName");
    EXPECT_EQ(CanonicalColumnName("EVENTTIME"), "EventTime");
    EXPECT_EQ(CanonicalColumnName("other_col"), "other_col");
}

} // namespace

namespace {

TEST(SelectedTable, OnlyAPlainSelectOfOneTableNamesIt)
{
    // An empty table means that no single table can be named. A FROM counts only outside
    // parentheses, literals and comments, a schema prefix is kept, and the brackets or quotes
    // around a name are removed. In the last quoted case the doubled quote stands for a quote
    // inside the name, so the name is never closed.
    const struct {
        const char* sql;
        const char* table;
    } cases[] = {
        {"SELECT * FROM Alarm", "Alarm"},
        {"  select a, b from dbo.Events where x = 'FROM y' order by a", "dbo.Events"},
        {"SELECT * FROM [Real Data];", "Real Data"},
        {"SELECT * FROM \"Mixed Case\" ORDER BY 1", "Mixed Case"},
        {"SELECT (SELECT MAX(v) FROM Other) AS m FROM T GROUP BY m", "T"},
        {"SELECT * /* FROM Hidden */ FROM T -- FROM Comment", "T"},
        {"SELECT * FROM A, B", ""},
        {"SELECT * FROM A JOIN B ON A.x = B.x", ""},
        {"SELECT * FROM (SELECT * FROM T)", ""},
        {"UPDATE T SET a = 1", ""},
        {"SELECT 1", ""},
        {"SELECT * FROM [open", ""},
        {"SELECT * FROM \"open\"\"", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SelectedTable(c.sql), c.table) << c.sql;
}

// A statement of any length is read in one pass, without recursion: a large IN list once
// overflowed the stack of a regular-expression matcher here
TEST(SelectedTable, AHundredKilobyteStatementIsReadInOnePass)
{
    // The start has 29 characters and each round adds 16, so 6399 rounds pass 102400 and give
    // 12798 values; the 0 then takes the place after the last comma.
    std::string sql = "SELECT * FROM T WHERE ID IN (";
    while (sql.size() < 100 * 1024)
        sql += "123456, 'a''b', ";
    sql += "0)";
    EXPECT_EQ(SelectedTable(sql), "T");
    // Sixteen characters are exactly the rewritten end, 4 for the name and equals sign and 12 for
    // the quoted date, which shows that brackets and dates are still converted behind the long
    // list.
    EXPECT_EQ(AdaptSql(Dialect::PostgreSQL, (sql + " AND [x] = #2024-03-05#").c_str()).Right(16),
              "x = '2024-03-05'");
}

} // namespace
