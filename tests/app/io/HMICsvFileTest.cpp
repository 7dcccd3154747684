/*
 * Runs the CSV reader and writer on streams in memory: rows are parsed out of a given text, or
 * written to a growing buffer and compared byte for byte. The column count has to be set before a
 * row is read or written, where -1 lets the row itself decide. Calls report failure through their
 * return value, and GetLastError then tells the reason. The tests therefore check both, along with
 * what was left in the output variable.
 */
#include "app/HMICsvFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// A CSV object reading from an in-memory text.
struct Reader {
    // Members are initialised in this order: the stream reads straight from the buffer of text,
    // and csv takes the stream. Reordering them would use one before it exists.
    std::string text;
    std::FILE* f;
    CHMICsvFile csv;
    explicit Reader(std::string t) : text(std::move(t)), f(fmemopen(text.data(), text.size(), "rb")), csv(f) {}
    ~Reader() { std::fclose(f); }
};

std::vector<std::string> Values(const CHMICsvFile& csv)
{
    std::vector<std::string> v;
    for (const auto& c : csv.GetColumnRecords())
        v.push_back(c.strColumnValue.str());
    return v;
}

std::string WriteOne(const char* text, char quoteChar = '"')
{
    char* buf = nullptr;
    size_t len = 0;
    // The stream allocates buf itself and sets buf and len reliably only on a flush or close.
    // Hence the string is built after fclose, and buf is released with free.
    std::FILE* f = open_memstream(&buf, &len);
    {
        CHMICsvFile csv(f);
        csv.m_chStringDelimiter = quoteChar;
        csv.SetColumns(1);
        csv.SetString(0, text);
        csv.WriteRow();
    }
    std::fclose(f);
    std::string s(buf, len);
    free(buf);
    return s;
}

// Quotes are needed for a comma, a quote character, a line break, and a blank at either end. A
// blank inside the text or an empty text needs none, and a quote inside is doubled.
TEST(HMICsvFile, QuotesOnlyWhereTheRulesRequire)
{
    struct Case {
        const char* text;
        const char* written;
    } cases[] = {
        {"plain", "plain\r\n"},
        {"", "\r\n"},
        {"a,b", "\"a,b\"\r\n"},
        {"say \"hi\"", "\"say \"\"hi\"\"\"\r\n"},
        {" lead", "\" lead\"\r\n"},
        {"trail ", "\"trail \"\r\n"},
        {"two\nlines", "\"two\nlines\"\r\n"},
        {"in ner", "in ner\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WriteOne(c.text), c.written) << c.text;
}

// Blanks around a plain field are dropped, those inside it stay. A doubled Q stands for one Q, and
// text after the closing Q is added to the field, so "Qa bQ tail" gives "a b tail".
TEST(HMICsvFile, ReadsFieldsWithAnotherStringDelimiter)
{
    struct Case {
        const char* line;
        std::vector<std::string> fields;
    } cases[] = {
        {"a,Qb,cQ,d\n", {"a", "b,c", "d"}},
        {"QxQQyQ\n", {"xQy"}},
        {"  ab , cd  \n", {"ab", "cd"}},
        {"  ab c  \n", {"ab c"}},
        {"Qa bQ tail,x\n", {"a b tail", "x"}},
        {",\n", {"", ""}},
    };
    for (const Case& c : cases) {
        Reader r(c.line);
        r.csv.m_chStringDelimiter = 'Q';
        r.csv.SetColumns(-1);
        ASSERT_TRUE(r.csv.ReadRow()) << c.line;
        EXPECT_EQ(Values(r.csv), c.fields) << c.line;
        EXPECT_EQ(r.csv.m_nColumns, int(c.fields.size()));
    }
}

TEST(HMICsvFile, QuotedFieldRunsOverLineEnds)
{
    Reader r("\"first\r\nsecond\",x\r\nnext\r\n");
    r.csv.SetColumns(2);
    ASSERT_TRUE(r.csv.ReadRow());
    // The line break inside the quotes is kept but stored as a single \n, although the text has
    // \r\n.
    EXPECT_EQ(Values(r.csv), (std::vector<std::string>{"first\nsecond", "x"}));
    // This row has one field where two are set, and it still reads successfully.
    ASSERT_TRUE(r.csv.ReadRow());
    EXPECT_EQ(r.csv.GetColumnRecords()[0].strColumnValue, "next");

    Reader open("\"never closed\r\nstill open\r\n");
    open.csv.SetColumns(1);
    EXPECT_FALSE(open.csv.ReadRow());
    // A quote still open at the end of the text is reported with this code.
    EXPECT_EQ(open.csv.GetLastError(), CHMICsvFile::errLineTooLong);
}

TEST(HMICsvFile, TooManyFieldsAreKeptButReported)
{
    std::string line;
    for (int i = 0; i < 22; ++i)
        line += std::to_string(i) + (i < 21 ? "," : "\n");
    Reader r(line);
    // The line has 22 fields, 0 to 21, one more than set here. The extra one is stored and
    // m_nColumns grows to 22, but ReadRow returns FALSE.
    r.csv.SetColumns(21);
    EXPECT_FALSE(r.csv.ReadRow());
    EXPECT_EQ(r.csv.GetLastError(), CHMICsvFile::errTooManyFields);
    EXPECT_EQ(r.csv.m_nColumns, 22);
    EXPECT_EQ(Values(r.csv).back(), "21");

    Reader free("1,2,3,4,5\n");
    free.csv.SetColumns(-1);
    EXPECT_TRUE(free.csv.ReadRow());
    EXPECT_EQ(free.csv.m_nColumns, 5);
    EXPECT_FALSE(free.csv.IsLineEmpty());

    Reader empty("\n");
    empty.csv.SetColumns(2);
    EXPECT_TRUE(empty.csv.ReadRow());
    EXPECT_TRUE(empty.csv.IsLineEmpty());
    EXPECT_FALSE(empty.csv.ReadRow());  // end of file
    // A blank line is a successful row. At the end of the file ReadRow fails with errNone, which
    // is how a caller tells the end from a real error.
    EXPECT_EQ(empty.csv.GetLastError(), CHMICsvFile::errNone);
}

// Only the leading digits count, so "7abc" reads as 7, and an empty field reads as 0. GetBool
// refuses the same values as GetByte and gives TRUE for 1 alone: 2 reads successfully as FALSE.
TEST(HMICsvFile, TypedGettersCheckTheirRange)
{
    struct Case {
        const char* value;
        bool byteOk;
        int byteOut;
        bool boolOk;
        BOOL boolOut;
    } cases[] = {
        {"256", false, 0, false, FALSE}, {"255", true, 255, true, FALSE}, {"1", true, 1, true, TRUE},
        {"2", true, 2, true, FALSE},     {"-1", false, 0, false, FALSE},  {"", true, 0, true, FALSE},
        {"7abc", true, 7, true, FALSE},
    };
    for (const Case& c : cases) {
        CHMICsvFile csv;
        csv.SetRow({CString(c.value)});
        // The odd start values 99 and 7 show that the getters write their output even on failure,
        // setting it to 0.
        BYTE b = 99;
        EXPECT_EQ(bool(csv.GetByte(0, b)), c.byteOk) << c.value;
        EXPECT_EQ(b, c.byteOut) << c.value;
        if (!c.byteOk)
            EXPECT_EQ(csv.GetLastError(), CHMICsvFile::errBadNumber);
        BOOL f = 7;
        EXPECT_EQ(bool(csv.GetBool(0, f)), c.boolOk) << c.value;
        EXPECT_EQ(f, c.boolOut) << c.value;
    }
    CHMICsvFile csv;
    // 1e309 is beyond the largest double, about 1.8e308, so the read fails and d becomes 0.
    csv.SetRow({CString("1e309"), CString("x")});
    double d = 5;
    EXPECT_FALSE(csv.GetDouble(0, d));
    EXPECT_EQ(d, 0.0);
    CString s;
    EXPECT_FALSE(csv.GetString(2, s));
    EXPECT_EQ(csv.GetLastError(), CHMICsvFile::errBadIndex);
    // The list of choices must end with nullptr. The match ignores case, and the index found is
    // that of the entry.
    const char* choices[] = {"off", "On", nullptr};
    csv.SetRow({CString("ON")});
    int idx = -1;
    EXPECT_TRUE(csv.GetEnum(0, idx, choices));
    EXPECT_EQ(idx, 1);
    csv.SetRow({CString("maybe")});
    EXPECT_FALSE(csv.GetEnum(0, idx, choices));
    EXPECT_EQ(csv.GetLastError(), CHMICsvFile::errNoMatch);
}

TEST(HMICsvFile, SettersFormatNumbers)
{
    CHMICsvFile csv;
    csv.SetColumns(4);
    csv.SetByte(0, 10, TRUE);
    csv.SetShort(1, -1, TRUE);
    csv.SetInt(2, 255, TRUE);
    csv.SetBool(3, 5);
    // A byte is written with two hex digits. A short uses eight like an int, so -1 is widened with
    // its sign to 0xffffffff.
    EXPECT_EQ(Values(csv), (std::vector<std::string>{"0x0a", "0xffffffff", "0x000000ff", "1"}));
    EXPECT_FALSE(csv.SetInt(4, 1));
    EXPECT_EQ(csv.GetLastError(), CHMICsvFile::errBadIndex);
}

TEST(HMICsvFile, ColumnsAreFoundWithoutRegardToCase)
{
    const char* names[] = {"strName", "m_dMin", nullptr};
    CHMICsvFile csv;
    csv.SetColumnNames(names);
    EXPECT_EQ(csv.FindColumn("M_DMIN"), 1);
    EXPECT_EQ(csv.FindColumn("nope"), -1);
    EXPECT_EQ(csv.GetLastError(), CHMICsvFile::errBadName);
    const char* aliases[] = {"other", "STRNAME", nullptr};
    // The aliases are tried against the existing columns without regard to case: "STRNAME" finds
    // column 0, which is then called TagName.
    EXPECT_TRUE(csv.RenameByAliases("TagName", aliases));
    EXPECT_EQ(csv.FindColumn("tagname"), 0);
    EXPECT_FALSE(csv.RenameByAliases("Absent", aliases));
}

TEST(HMICsvFile, HeaderRoundTrip)
{
    char* buf = nullptr;
    size_t len = 0;
    std::FILE* f = open_memstream(&buf, &len);
    {
        const char* names[] = {"a", "b c", nullptr};
        CHMICsvFile csv(f);
        csv.SetColumnNames(names);
        EXPECT_TRUE(csv.WriteHeader());
    }
    std::fclose(f);
    std::string text(buf, len);
    free(buf);
    // Header names are quoted even where a value such as a would not be.
    EXPECT_EQ(text, "\"a\",\"b c\"\r\n");
    Reader r(text);
    EXPECT_TRUE(r.csv.ReadHeader(2));
    EXPECT_EQ(r.csv.GetColumnRecords()[1].strColumnName, "b c");
    Reader r2(text);
    EXPECT_FALSE(r2.csv.ReadHeader(-1));
    EXPECT_EQ(r2.csv.m_nColumns, 2);
}

}  // namespace
