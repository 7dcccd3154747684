// Workbooks written whole: read back by openpyxl and LibreOffice; the limits of a sheet are
// refused, never cut; a stop or a failure leaves neither a partial file nor a changed old one.
#include "OdbcTestEnv.h"
#include "SheetReadBack.h"

#include "platform/odbc/WorkbookWriter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Gives each test a folder of its own below the private one, so that OnlyFileIn can judge what
// that test left behind. A folder that already exists is no error.
std::string Dir(const char* name)
{
    std::string d = qmtest::OdbcTestDir() + "/wb-" + name;
    fs::create_directories(d);
    return d;
}

// True if the folder holds that one entry and nothing else. Subfolders and hidden files count too,
// so a temporary file left by the writer makes it false.
bool OnlyFileIn(const std::string& dir, const std::string& name)
{
    int n = 0;
    bool found = false;
    for (const auto& e : fs::directory_iterator(dir)) {
        ++n;
        found = found || e.path().filename() == name;
    }
    return n == 1 && found;
}

// Cells that are hard to carry over: an apostrophe, double quotes, a comma, a bracket, an empty
// cell, a line break and the byte E9, which is an accented e in windows-1252. A hex escape takes
// in every hex digit that follows, so the letter after \xe9 must not be one of 0-9 or a-f.
const std::vector<csv::Row> kTable = {{"ID", "TagName", "Note"},
                                      {"1", "O'Brien", "say \"hi\", then leave"},
                                      {"2", "a]b", ""},
                                      {"3", "\xe9t\xe9", "two\nlines"}};

TEST(WorkbookWriter, IndependentReadersSeeTheCells)
{
    const std::string dir = Dir("read");
    const std::string path = dir + "/report.xlsx";
    std::string error;
    ASSERT_TRUE(odbc::WriteWorkbook(path.c_str(), "TestSheet", kTable, error)) << error;
    // Must come before the LibreOffice reading below, which puts its profile and output folders
    // into the same directory.
    EXPECT_TRUE(OnlyFileIn(dir, "report.xlsx"));
    // The project code page (windows-1252) reaches the workbook as UTF-8
    const qmtest::Sheet want = {{"ID", "TagName", "Note"},
                                {"1", "O'Brien", "say \"hi\", then leave"},
                                {"2", "a]b", ""},
                                {"3", "\xc3\xa9t\xc3\xa9", "two\nlines"}};
    // A skip leaves the test at once, so without openpyxl the LibreOffice comparison does not run
    // either.
    if (!qmtest::HaveOpenpyxl())
        GTEST_SKIP() << "python3-openpyxl is not installed";
    qmtest::Sheet got = qmtest::ReadWithOpenpyxl(path, "TestSheet");
    ASSERT_FALSE(got.empty());
    // The reader's first row is the list of sheet names; it is checked and then removed, so that
    // the rest lines up with the table.
    EXPECT_EQ(got.front(), std::vector<std::string>{"TestSheet"});
    got.erase(got.begin());
    EXPECT_EQ(got, want);
    if (!qmtest::HaveLibreOffice())
        GTEST_SKIP() << "libreoffice is not installed";
    EXPECT_EQ(qmtest::ReadWithLibreOffice(path, dir), want);
}

// Number and date columns hold numbers and dates below the header, so that a spreadsheet sums
// and sorts them; a cell that does not read whole as its kind stays text, an empty one blank
TEST(WorkbookWriter, NumbersAndTimesAreWrittenAsSuch)
{
    const std::string dir = Dir("typed");
    const std::string path = dir + "/typed.xlsx";
    // Each odd cell misses its kind in its own way: 2023 has no 29 February (2024 has), 12abc goes
    // on after the number, " 5" starts with a blank, 2024-03-05 lacks the time, and inf is no
    // number a cell can hold. A leading plus is accepted, so +4 becomes 4.
    const std::vector<csv::Row> table = {{"ID", "EventTime", "CurrentValue", "TagName"},
                                         {"1", "2024-03-05 07:08:09", "-999.75", "1"},
                                         {"2", "2024-02-29 23:59:59", "0.1", "7.5"},
                                         {"3", "2023-02-29 00:00:00", "12abc", "x"},
                                         {"+4", "2024-03-05", " 5", ""},
                                         {"", "1899-12-31 00:00:00", "inf", "y"}};
    // The kinds go by column. The table has four columns and three kinds, so TagName has none and
    // its 1 and 7.5 stay text.
    const odbc::CellKind kinds[] = {odbc::CellKind::Number, odbc::CellKind::DateTime, odbc::CellKind::Number};
    std::string error;
    ASSERT_TRUE(odbc::WriteWorkbook(path.c_str(), "TestSheet", table, error, nullptr, kinds)) << error;
    if (!qmtest::HaveOpenpyxl())
        GTEST_SKIP() << "python3-openpyxl is not installed";
    qmtest::Sheet got = qmtest::ReadWithOpenpyxl(path, "TestSheet", /*typed=*/true);
    ASSERT_FALSE(got.empty());
    got.erase(got.begin());
    const std::string date = "@yyyy-mm-dd hh:mm:ss";
    // The type prefix is what tells the number 1 from the text "1". A blank cell has no prefix,
    // and the header stays text even above a number column.
    const qmtest::Sheet want = {
        {"str:ID", "str:EventTime", "str:CurrentValue", "str:TagName"},
        {"int:1", "datetime:2024-03-05 07:08:09" + date, "float:-999.75", "str:1"},
        {"int:2", "datetime:2024-02-29 23:59:59" + date, "float:0.1", "str:7.5"},
        {"int:3", "str:2023-02-29 00:00:00", "str:12abc", "str:x"},
        {"int:4", "str:2024-03-05", "str: 5", ""},
        {"", "str:1899-12-31 00:00:00", "str:inf", "str:y"}};
    EXPECT_EQ(got, want);
}

TEST(WorkbookWriter, LimitsAndBadNamesAreRefusedAndLeaveTheOldFile)
{
    const std::string dir = Dir("limits");
    const std::string path = dir + "/old.xlsx";
    // Stands for an earlier report: the five refused writes that follow aim at this path and must
    // leave its content alone.
    std::ofstream(path) << "old";
    std::string error;
    std::vector<csv::Row> wide = {csv::Row(size_t(odbc::kWorkbookMaxColumns) + 1, CString("x"))};
    EXPECT_FALSE(odbc::WriteWorkbook(path.c_str(), "S", wide, error));
    EXPECT_EQ(error, "a row has 16385 cells; a workbook sheet takes at most 16384 columns");
    // One empty row too many is enough, as the row count alone decides.
    std::vector<csv::Row> tall(size_t(odbc::kWorkbookMaxRows) + 1);
    EXPECT_FALSE(odbc::WriteWorkbook(path.c_str(), "S", tall, error));
    EXPECT_EQ(error, "the table has 1048577 rows; a workbook sheet takes at most 1048576");
    std::vector<csv::Row> longCell = {{CString(std::string(size_t(odbc::kWorkbookMaxCellChars) + 1, 'x'))}};
    EXPECT_FALSE(odbc::WriteWorkbook(path.c_str(), "S", longCell, error));
    // The message counts rows and columns from 1.
    EXPECT_NE(error.find("row 1, column 1"), std::string::npos) << error;
    EXPECT_FALSE(odbc::WriteWorkbook(path.c_str(), "a[b]", kTable, error));
    EXPECT_NE(error.find("sheet name"), std::string::npos) << error;
    // Set before the call, so the stop does not depend on timing.
    std::atomic<bool> stop{true};
    EXPECT_FALSE(odbc::WriteWorkbook(path.c_str(), "S", kTable, error, &stop));
    EXPECT_EQ(error, "stopped");
    std::ifstream in(path);
    std::string old;
    in >> old;
    EXPECT_EQ(old, "old");
    EXPECT_TRUE(OnlyFileIn(dir, "old.xlsx"));
    // A missing folder is not created; the write fails.
    EXPECT_FALSE(odbc::WriteWorkbook((dir + "/no/such/folder/x.xlsx").c_str(), "S", kTable, error));
}

TEST(WorkbookWriter, DelimitedFileIsRfc4180WithCrLf)
{
    const std::string dir = Dir("csv");
    const std::string path = dir + "/r.csv";
    std::string error;
    ASSERT_TRUE(odbc::WriteDelimitedFile(path.c_str(), {{"a", "b\"c"}, {"1", ""}}, ",", error)) << error;
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator keep the line from being read as a function
    // declaration.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // All fields are quoted, even the empty one, a quote inside is doubled, and the last record
    // ends with CR LF as well.
    EXPECT_EQ(text, "\"a\",\"b\"\"c\"\r\n\"1\",\"\"\r\n");
    EXPECT_TRUE(OnlyFileIn(dir, "r.csv"));
}

} // namespace
