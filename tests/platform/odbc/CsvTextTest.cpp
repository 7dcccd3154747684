// Delimited text: what the writer makes of awkward values, what the reader makes of texts
// written by hand, and that every value survives the round trip.
#include "platform/odbc/CsvText.h"

#include <gtest/gtest.h>

namespace {

using csv::Row;

TEST(CsvText, WriterQuotesEveryFieldAndDoublesQuotes)
{
    struct Case {
        Row fields;
        const char* sep;
        const char* text;
    } cases[] = {
        {{"a", "b"}, ",", "\"a\",\"b\""},
        {{"", ""}, ",", "\"\",\"\""},
        {{"O'Brien", "say \"hi\""}, ",", "\"O'Brien\",\"say \"\"hi\"\"\""},
        {{"a,b", "x\r\ny"}, ",", "\"a,b\",\"x\r\ny\""},
        {{"1", "2"}, ";", "\"1\";\"2\""},
        {{"\""}, ",", "\"\"\"\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(csv::FormatRow(c.fields, c.sep), c.text) << c.text;
    // Fields are looked through several bytes at a time: every length up to three runs of
    // sixteen, no quote or one quote at each place, among bytes a quote test could mistake for
    // one (0x21, 0x23, 0xA2, 0x02); the row written in place touches nothing past its room
    const std::string filler = "!#\xA2\x02x";
    for (size_t length = 0; length <= 48; ++length) {
        for (size_t at = 0; at <= length; ++at) {
            std::string field;
            for (size_t i = 0; i < length; ++i)
                field += i == at ? '"' : filler[i % filler.size()];
            std::string doubled;
            for (char c : field)
                doubled += c == '"' ? "\"\"" : std::string(1, c);
            for (const char* sep : {",", "||"}) {
                const Row row{"a", field.c_str(), field.c_str()};
                const std::string expected = "\"a\"" + std::string(sep) + "\"" + doubled + "\"" + sep + "\"" + doubled + "\"\r\n";
                std::string room(csv::MaxRowLength(row, sep) + 32, '\x7F');
                const char* const end = csv::WriteRow(room.data(), row, sep);
                ASSERT_EQ(std::string(room.c_str(), end), expected) << length << " " << at << " " << sep;
                ASSERT_EQ(room.find_first_not_of('\x7F', csv::MaxRowLength(row, sep)), std::string::npos) << length;
            }
        }
    }
    std::string empty = "x";
    csv::AppendRow(empty, {}, ",");
    EXPECT_EQ(empty, "x\r\n");
    // quotes one next to the other, and in the last bytes left over
    for (size_t length : {15u, 16u, 17u, 31u, 32u, 33u, 47u}) {
        for (size_t at = 0; at < length; at += 3) {
            std::string field(length, 'x');
            field[at] = '"';
            if (at + 1 < length)
                field[at + 1] = '"';
            std::string doubled;
            for (char c : field)
                doubled += c == '"' ? "\"\"" : std::string(1, c);
            EXPECT_EQ(csv::FormatRow({"a", field.c_str()}, ","), "\"a\",\"" + doubled + "\"") << length << " " << at;
        }
    }
}

TEST(CsvText, ReaderTakesQuotedBareAndHandWrittenForms)
{
    struct Case {
        const char* text;
        std::vector<Row> rows;
    } cases[] = {
        {"a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}},
        {"a,b\nc,d", {{"a", "b"}, {"c", "d"}}},
        {"\"a,b\",\"c\"\"d\"\r\n", {{"a,b", "c\"d"}}},
        {"\"line\r\nbreak\",x\r\n", {{"line\r\nbreak", "x"}}},
        {"a,,\r\n", {{"a", "", ""}}},
        {"\r\n", {{""}}},
        {"5\" pipe,x\r\n", {{"5\" pipe", "x"}}},
        {"\"\",\"\"\r\n", {{"", ""}}},
        {"", {}},
    };
    for (const Case& c : cases) {
        std::vector<Row> rows;
        std::string error;
        ASSERT_TRUE(csv::Parse(c.text, ",", rows, error)) << c.text << ": " << error;
        EXPECT_EQ(rows, c.rows) << c.text;
    }
}

TEST(CsvText, UnclosedQuoteIsAnErrorNamingItsLine)
{
    std::vector<Row> rows;
    std::string error;
    EXPECT_FALSE(csv::Parse("a,b\r\nc,d\r\n\"never\r\ncloses,x\r\n", ",", rows, error));
    EXPECT_EQ(error, "line 3: a quoted field does not close");
    EXPECT_EQ(rows.size(), 2u);
}

TEST(CsvText, EveryValueSurvivesTheRoundTrip)
{
    const std::vector<Row> table = {{"ID", "TagName", "Note"},
                                    {"1", "O'Brien", "say \"hi\", then leave"},
                                    {"2", "a]b", "\"\",\""},
                                    {"3", "", "two\r\nlines\nand\rreturns"},
                                    {"4", "\xe9t\xe9", "; ,"}};
    for (const char* sep : {",", ";", "\t", "||"}) {
        std::string text;
        for (const Row& r : table)
            csv::AppendRow(text, r, sep);
        std::vector<Row> back;
        std::string error;
        ASSERT_TRUE(csv::Parse(text, sep, back, error)) << error;
        EXPECT_EQ(back, table) << "separator " << sep;
    }
}

} // namespace
