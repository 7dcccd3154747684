// The spreadsheet file: a delimited file and a workbook filled and saved as the export does,
// the row placement rules, the backup, and the errors a caller is told of.
#include "DbTestEnv.h"
#include "../platform/odbc/SheetReadBack.h"

#include "database/HMISpreadSheet.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using Names = std::vector<CString>;

// Drives CHMISpreadSheet against real files: each test empties a directory of its own through Dir,
// fills a sheet in a batch, saves it, and compares the bytes read by FileText or the rows read
// back. The second constructor argument is the separator for a delimited file and the sheet name
// for a workbook. Rows and columns count from 1, and the header is row 1. Error texts are read
// straight after the call that failed, since a later failure replaces them.
std::string Dir(const char* name)
{
    std::string d = qmtest::OdbcTestDir() + "/sheet-" + name;
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

std::string FileText(const std::string& path)
{
    // Binary mode keeps \r\n as two characters, so line ends are compared exactly as written.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(SpreadSheet, DelimitedFileRoundTripsAwkwardValuesAndKeepsABackup)
{
    const std::string path = Dir("text") + "/r.csv";
    {
        // The block destroys this object before the file is opened again. A file that does not
        // exist yet sets the error text below, but headers and rows can still be added.
        CHMISpreadSheet s(path.c_str(), ",", true);
        EXPECT_FALSE(s.IsWorkbook());
        EXPECT_EQ(s.GetLastError(), "Error in opening file\n");
        s.BeginBatch();
        ASSERT_TRUE(s.AppendHeaders({"TagName", "Note"}));
        ASSERT_TRUE(s.PutRow({"O'Brien", "say \"hi\", then \",\" leave"}));
        ASSERT_TRUE(s.PutRow({"a]b", ""}));
        EXPECT_FALSE(fs::exists(path)) << "a batch writes nothing before Save";
        ASSERT_TRUE(s.Save()) << s.GetLastError().GetString();
    }
    // Each field stands in quotes and an inner quote is doubled, so the "," inside the note does
    // not split it into two fields.
    EXPECT_EQ(FileText(path), "\"TagName\",\"Note\"\r\n\"O'Brien\",\"say \"\"hi\"\", then \"\",\"\" leave\"\r\n"
                              "\"a]b\",\"\"\r\n");
    CHMISpreadSheet again(path.c_str(), ",", true);
    EXPECT_EQ(FileText(path + ".bak"), FileText(path));
    EXPECT_EQ(again.GetTotalRows(), 3);
    EXPECT_EQ(again.GetColumnCount(), 2);
    Names row;
    // Row 2 is the first data row. The call without a number then gives row 3, and the next one
    // asks for row 4 of 3 and fails.
    ASSERT_TRUE(again.GetRow(row, 2));
    EXPECT_EQ(row, (Names{"O'Brien", "say \"hi\", then \",\" leave"}));
    ASSERT_TRUE(again.GetRow(row)); // the row after the last one read
    EXPECT_EQ(row, (Names{"a]b", ""}));
    EXPECT_FALSE(again.GetRow(row));
    EXPECT_EQ(again.GetLastError(), "Desired row is greater than total number of rows in spreadsheet\n");
    CString cell;
    ASSERT_TRUE(again.GetCellByName(cell, "Note", 3));
    EXPECT_EQ(cell, "");
    // The column comes first, then the row: this is column 0 of row 1.
    EXPECT_FALSE(again.GetCellAt(cell, 0, 1));
    EXPECT_EQ(again.GetLastError(), "Column cannot be zero\n");
}

// An export appends its rows in a batch, where they are held as the file's text: read back,
// changed or followed by more, they stay the fields they were, and the file is the same bytes
TEST(SpreadSheet, RowsAppendedInABatchStayTheirFields)
{
    const std::vector<Names> rows = {{"TagName", "Note"},           {"O'Brien", "say \"hi\", then \",\" leave"},
                                     {"two\r\nlines", ""},           {""},
                                     {"a]b", "\"\"", "third cell"}, {"last", "x"}};
    for (const char* separator : {",", ";;", "\"|"}) { // the last one reads as text: held as cells
        SCOPED_TRACE(separator);
        const std::string path = Dir("batch") + "/b.csv";
        CHMISpreadSheet s(path.c_str(), separator, false);
        s.BeginBatch();
        ASSERT_TRUE(s.AppendHeaders(rows[0]));
        // Stops short of the last row, which is put after the read back, so that appending behind
        // rows already read is covered too.
        for (size_t i = 1; i + 1 < rows.size(); ++i)
            ASSERT_TRUE(s.PutRow(rows[i]));
        EXPECT_EQ(s.GetTotalRows(), 5);
        // The widest row counts, not the header: the "a]b" row has three cells under two names.
        EXPECT_EQ(s.GetColumnCount(), 3);
        Names back;
        for (int r = 2; r <= 5; ++r) {
            ASSERT_TRUE(s.GetRow(back, r));
            EXPECT_EQ(back, rows[size_t(r) - 1]) << r;
        }
        ASSERT_TRUE(s.PutRow(Names(rows.back())));
        // Column 2 of row 3 is want[2][1] below, the empty cell beside the text with a line break.
        ASSERT_TRUE(s.PutCellAt("changed", 2, 3));
        ASSERT_TRUE(s.Save()) << s.GetLastError().GetString();
        std::string expected;
        std::vector<Names> want = rows;
        want[2][1] = "changed";
        for (const Names& r : want)
            csv::AppendRow(expected, r, separator);
        EXPECT_EQ(FileText(path), expected);
    }
}

TEST(SpreadSheet, RowPlacement)
{
    const std::string path = Dir("place") + "/p.txt";
    CHMISpreadSheet s(path.c_str(), ";", false);
    s.BeginBatch();
    ASSERT_TRUE(s.AppendHeaders({"A"}));
    ASSERT_TRUE(s.PutRow({"r2"}));
    ASSERT_TRUE(s.PutRow({"r4"}, 4)); // two beyond the end: one empty row before it
    ASSERT_TRUE(s.PutRow({"ins"}, 2)); // inserted before row 2
    // The rows are now A, ins, r2, an empty one and r4, so row 3 is the old r2, which is replaced
    // rather than pushed down.
    ASSERT_TRUE(s.PutRow({"rep"}, 3, true));
    ASSERT_TRUE(s.AppendHeaders({"B"})); // appended to the header row
    ASSERT_TRUE(s.Save());
    EXPECT_EQ(FileText(path), "\"A\";\"B\"\r\n\"ins\"\r\n\"rep\"\r\n\r\n\"r4\"\r\n");
    EXPECT_EQ(s.ColumnIndex("B"), 2);
    // No header is named c, so it is read as a column letter, even beyond the last column; AA is
    // 26 + 1 = 27.
    EXPECT_EQ(s.ColumnIndex("c"), 3);
    EXPECT_EQ(s.ColumnIndex("AA"), 27);
    EXPECT_EQ(s.ColumnIndex("no such"), 0);
    EXPECT_EQ(s.GetLastError(), "Invalid field name or column alphabet\n");
}

TEST(SpreadSheet, WorkbookIsWrittenAsXlsxAndNeverRead)
{
    const std::string dir = Dir("book");
    CHMISpreadSheet s((dir + "/report.xls").c_str(), "TestSheet", true);
    EXPECT_TRUE(s.IsWorkbook());
    EXPECT_EQ(s.GetPath(), (dir + "/report.xlsx").c_str());
    EXPECT_EQ(s.GetLastError(), "A workbook cannot be read: no Excel ODBC driver\n");
    s.BeginBatch();
    EXPECT_FALSE(s.PutRow({"x"}));
    EXPECT_EQ(s.GetLastError(), "No header row. Add header row first\n");
    EXPECT_FALSE(s.AppendHeaders({"ID", "ID"}));
    EXPECT_EQ(s.GetLastError(), "Duplicate header row field:ID\n");
    // Succeeds as the first header row: the refused one left nothing behind.
    ASSERT_TRUE(s.AppendHeaders({"ID", "TagName"}));
    EXPECT_FALSE(s.PutRow({"1", "2", "3"}));
    EXPECT_EQ(s.GetLastError(), "Number of columns to be added cannot be greater than the number of fields\n");
    ASSERT_TRUE(s.PutRow({"1", "O'Brien"}));
    ASSERT_TRUE(s.Save()) << s.GetLastError().GetString();
    EXPECT_TRUE(s.HasHeader());
    EXPECT_FALSE(fs::exists(dir + "/report.xls"));
    ASSERT_TRUE(s.ConvertFile(","));
    EXPECT_EQ(FileText(dir + "/report.csv"), "\"ID\",\"TagName\"\r\n\"1\",\"O'Brien\"\r\n");
    // The skip comes last, so the checks above still run where the reader is missing.
    if (!qmtest::HaveOpenpyxl())
        GTEST_SKIP() << "python3-openpyxl is not installed";
    EXPECT_EQ(qmtest::ReadWithOpenpyxl(dir + "/report.xlsx", "TestSheet"),
              (qmtest::Sheet{{"TestSheet"}, {"ID", "TagName"}, {"1", "O'Brien"}}));
}

} // namespace
