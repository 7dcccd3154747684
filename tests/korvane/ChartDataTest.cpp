// The numeric table: cells addressed column first, texts and titles, row insertion and removal
// keeping what is there, refusals outside the table, and its record through the archive.
#include "korvane/QZPChartData.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/CFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {
// Serialize runs in both directions, so the table comes in by non-const reference even though it
// is only read here.
std::vector<BYTE> Store(CQZPChartData& t)
{
    CMemFile mem;
    CArchive ar(&mem, CArchive::store);
    t.Serialize(ar);
    // The archive buffers its output. Closing it pushes the last bytes into the memory file, so
    // this has to come before Detach takes them.
    ar.Close();
    return mem.Detach();
}

void Load(CQZPChartData& t, const std::vector<BYTE>& bytes)
{
    // The memory file reads from the caller's vector, which must outlive this call. If Serialize
    // throws, the exception goes straight to the caller, and the damaged-record test relies on
    // that.
    CMemFile mem(bytes.data(), UINT(bytes.size()));
    CArchive ar(&mem, CArchive::load);
    t.Serialize(ar);
    ar.Close();
}

// Column c, row r holds 10 * r + c.
CQZPChartData Numbered(int nCols, int nRows)
{
    // In a 2 by 3 table, column 1 reads 1, 11, 21 from the top. Values stay distinct up to ten
    // columns. Cell (0, 0) holds 0, the same as a cell that was never set.
    CQZPChartData t(nCols, nRows);
    for (int r = 0; r < nRows; ++r)
        for (int c = 0; c < nCols; ++c)
            t.SetData(c, r, 10.0 * r + c);
    return t;
}
}

TEST(KorvaneChartData, CellsAreAddressedColumnFirstAndRefusedOutsideTheTable)
{
    // The two counts differ on purpose: (2, 1) is the last cell, while the swapped pair (1, 2)
    // lies below the last row. A mix-up of column and row therefore shows.
    CQZPChartData t(3, 2);
    EXPECT_EQ(t.GetColCount(), 3);
    EXPECT_EQ(t.GetRowCount(), 2);
    EXPECT_EQ(t.GetData(2, 1), 0.0);
    EXPECT_TRUE(t.SetData(2, 1, 4.5));
    EXPECT_EQ(t.GetData(2, 1), 4.5);
    EXPECT_EQ(t.GetData(1, 2), 0.0);
    // Both indexes need their own check. With three columns, a plain offset of row * 3 + column
    // would turn (3, 0) into 3, which is the valid cell (0, 1).
    struct Case {
        int col, row;
    } outside[] = {{3, 0}, {0, 2}, {-1, 0}, {0, -1}, {1, 2}, {32767, 32767}};
    for (const Case& c : outside) {
        EXPECT_FALSE(t.SetData(c.col, c.row, 9.0)) << c.col << "," << c.row;
        EXPECT_EQ(t.GetData(c.col, c.row), 0.0) << c.col << "," << c.row;
    }
    // The refused writes of 9.0 must not have landed in a neighbouring cell either.
    EXPECT_EQ(t.GetData(2, 1), 4.5);
    EXPECT_FALSE(t.SetRowText(2, "x"));
    EXPECT_FALSE(t.SetColText(3, "x"));
    EXPECT_EQ(t.GetRowText(2), "");
    EXPECT_EQ(t.GetColText(-1), "");
}

TEST(KorvaneChartData, SizesThatCannotBeHeldGiveAnEmptyTable)
{
    // The limit is on the product: 4096 * 4096 = 16777216 cells are still accepted, 4097 * 4096
    // are not. One bad dimension empties both, so -1 by 5 reports 0 rows, not 5.
    const struct {
        int cols, rows;
        int expectCols, expectRows;
    } cases[] = {{0, 0, 0, 0}, {-1, 5, 0, 0}, {5, -1, 0, 0}, {1, 1, 1, 1},
                 {32767, 32767, 0, 0}, {4096, 4096, 4096, 4096}, {4097, 4096, 0, 0}};
    for (const auto& c : cases) {
        CQZPChartData t(c.cols, c.rows);
        EXPECT_EQ(t.GetColCount(), c.expectCols) << c.cols << " x " << c.rows;
        EXPECT_EQ(t.GetRowCount(), c.expectRows) << c.cols << " x " << c.rows;
    }
    CQZPChartData none;
    EXPECT_EQ(none.GetColCount(), 0);
    EXPECT_FALSE(none.SetData(0, 0, 1.0));
}

TEST(KorvaneChartData, RowsInsertedAndRemovedKeepTheOtherRowsAndTheirTexts)
{
    struct Case {
        const char* what;
        bool insert;
        int row, count;
        // The length of this list is also the expected row count.
        std::vector<double> column1;  // column 1 of every row afterwards (new rows 0)
    } cases[] = {
        {"insert in front", true, 0, 2, {0, 0, 1, 11, 21}},
        {"insert in the middle", true, 1, 1, {1, 0, 11, 21}},
        {"append at the row count", true, 3, 2, {1, 11, 21, 0, 0}},
        {"append from beyond the end", true, 9, 1, {1, 11, 21, 0}},
        {"a negative row inserts nothing", true, -1, 1, {1, 11, 21}},
        {"a count of 0 inserts nothing", true, 1, 0, {1, 11, 21}},
        {"remove the first", false, 0, 1, {11, 21}},
        {"remove the middle", false, 1, 1, {1, 21}},
        {"remove past the end stops at the end", false, 1, 5, {1}},
        {"remove from beyond the end does nothing", false, 3, 1, {1, 11, 21}},
        {"remove everything", false, 0, 3, {}},
    };
    for (const Case& c : cases) {
        // Each case starts from a new table, so no edit carries over into the next one.
        CQZPChartData t = Numbered(2, 3);
        for (int r = 0; r < 3; ++r)
            t.SetRowText(r, CString("row") + char('0' + r));
        if (c.insert)
            t.InsertRows(c.row, c.count);
        else
            t.RemoveRows(c.row, c.count);
        // This must stop the test on a mismatch, because the loop below uses the table's row count
        // to index column1.
        ASSERT_EQ(t.GetRowCount(), int(c.column1.size())) << c.what;
        EXPECT_EQ(t.GetColCount(), 2) << c.what;
        for (int r = 0; r < t.GetRowCount(); ++r) {
            EXPECT_EQ(t.GetData(1, r), c.column1[size_t(r)]) << c.what << " row " << r;
            // Column 0 always sits one below column 1, and a row's text travels with it.
            const double v = c.column1[size_t(r)];
            // The numbered rows have 1, 11 and 21 in column 1, so a 0 there can only mean an
            // inserted row, whose column 0 is 0 as well.
            EXPECT_EQ(t.GetData(0, r), v == 0 ? 0 : v - 1) << c.what;
            // Dividing by ten recovers the row's first position: 21 / 10 = 2 gives "row2",
            // wherever the row stands now. Inserted rows have no text.
            EXPECT_EQ(t.GetRowText(r), v == 0 ? CString() : CString("row") + char('0' + int(v) / 10)) << c.what;
        }
    }
}

TEST(KorvaneChartData, ResizingKeepsTheCellsBothSizesHold)
{
    // Unlike the constructor, SetSize refuses a negative dimension instead of giving an empty
    // table, while 0 by 0 succeeds. The last case asks for 8192 * 4096 = 33554432 cells, twice the
    // limit.
    struct Case {
        int cols, rows;
        bool ok;
    } cases[] = {{3, 4, true}, {2, 3, true}, {5, 2, true}, {1, 6, true}, {0, 0, true},
                 {-1, 2, false}, {2, -1, false}, {1 << 13, 1 << 12, false}};
    for (const Case& c : cases) {
        CQZPChartData t = Numbered(2, 3);
        t.SetColText(1, "B");
        t.SetRowText(2, "R2");
        EXPECT_EQ(bool(t.SetSize(c.cols, c.rows)), c.ok) << c.cols << " x " << c.rows;
        // After a refusal the table must still be 2 by 3, with every value in place.
        const int cols = c.ok ? c.cols : 2, rows = c.ok ? c.rows : 3;
        ASSERT_EQ(t.GetColCount(), cols);
        ASSERT_EQ(t.GetRowCount(), rows);
        // Cells keep their column and row, not their offset. Going from 2 to 5 columns, (1, 1)
        // must still read 11 and the new (2, 1) must read 0.
        for (int r = 0; r < rows; ++r)
            for (int col = 0; col < cols; ++col)
                EXPECT_EQ(t.GetData(col, r), col < 2 && r < 3 ? 10.0 * r + col : 0.0)
                    << c.cols << " x " << c.rows << " at " << col << "," << r;
        // Texts are cut with their column or row: 1 by 6 loses "B" but keeps "R2", and 5 by 2 does
        // the reverse.
        EXPECT_EQ(t.GetColText(1), cols > 1 ? CString("B") : CString());
        EXPECT_EQ(t.GetRowText(2), rows > 2 ? CString("R2") : CString());
        // New cells take values like any other
        if (cols > 0 && rows > 0) {
            EXPECT_TRUE(t.SetData(cols - 1, rows - 1, -7.0));
            EXPECT_EQ(t.GetData(cols - 1, rows - 1), -7.0);
        }
    }
}

TEST(KorvaneChartData, TextsTitlesAndCopiesAreKept)
{
    CQZPChartData t = Numbered(2, 2);
    t.SetColText(0, "Jan");
    t.SetColText(1, "Feb");
    t.SetRowText(1, "Pump 2");
    t.SetMainTitle("Flow");
    t.SetSubTitle("per month");
    t.SetXAxisTitle("month");
    t.SetYAxisTitle("m3");
    t.SetZAxisTitle("pump");
    EXPECT_EQ(t.GetColText(1), "Feb");
    // Row 0 was never given a text and reads as empty, though row 1 has one.
    EXPECT_EQ(t.GetRowText(0), "");
    EXPECT_EQ(t.GetRowText(1), "Pump 2");
    EXPECT_EQ(t.GetMainTitle(), "Flow");
    EXPECT_EQ(t.GetSubTitle(), "per month");
    EXPECT_EQ(t.GetXAxisTitle(), "month");
    EXPECT_EQ(t.GetYAxisTitle(), "m3");
    EXPECT_EQ(t.GetZAxisTitle(), "pump");
    // A copy is a table of its own; the original goes through a base pointer.
    std::unique_ptr<CObject> original(new CQZPChartData(t));
    CQZPChartData copy(*static_cast<CQZPChartData*>(original.get()));
    // The source is destroyed before the comparison, so a copy that merely shared its storage
    // would be caught. The delete goes through CObject.
    original.reset();
    EXPECT_TRUE(copy == t);
    copy.SetData(0, 0, -1);
    EXPECT_EQ(t.GetData(0, 0), 0.0);
}

TEST(KorvaneChartData, TheRecordRoundTripsByteForByte)
{
    CQZPChartData t = Numbered(3, 4);
    t.SetColText(2, "C");
    t.SetRowText(3, "R");
    t.SetMainTitle("Main");
    t.SetZAxisTitle("Z");
    // -0.125 is exact in binary, so it can be compared with plain equality after loading.
    t.SetData(1, 1, -0.125);
    const std::vector<BYTE> first = Store(t);
    // version and counts 12; titles "Main", three empty, "Z" 10; column texts 4; row texts 5;
    // 12 cells of 8 bytes
    EXPECT_EQ(first.size(), 12u + 10 + 4 + 5 + 96);
    CQZPChartData back;
    Load(back, first);
    EXPECT_TRUE(back == t);
    EXPECT_EQ(back.GetData(1, 1), -0.125);
    const std::vector<BYTE> second = Store(back);
    // Sizes are settled first, because memcmp reads first.size() bytes from both buffers.
    ASSERT_EQ(second.size(), first.size());
    EXPECT_EQ(0, std::memcmp(first.data(), second.data(), first.size()));
}

TEST(KorvaneChartData, ADamagedRecordFailsAndLeavesTheTableAsItWas)
{
    CQZPChartData t = Numbered(2, 2);
    const std::vector<BYTE> good = Store(t);
    // Offsets 0, 4 and 8 hold the version, the column count and the row count. Each call patches a
    // fresh copy, so every case has a single defect.
    auto withInt = [&](size_t at, int v) {
        std::vector<BYTE> b = good;
        std::memcpy(b.data() + at, &v, 4);
        return b;
    };
    struct Case {
        const char* what;
        std::vector<BYTE> bytes;
        // Limits are checked apart from the data: 1 << 24 columns by 2 rows exceeds the cell limit
        // and is a bad index, while 1000 rows by 2 columns is an allowed size that runs out of
        // bytes.
        int cause;
    } cases[] = {
        {"unknown version", withInt(0, 2), CArchiveException::badSchema},
        {"negative column count", withInt(4, -1), CArchiveException::badIndex},
        {"a size beyond the limit", withInt(4, 1 << 24), CArchiveException::badIndex},
        {"more rows than the bytes left", withInt(8, 1000), CArchiveException::endOfFile},
        {"cut short", std::vector<BYTE>(good.begin(), good.end() - 3), CArchiveException::endOfFile},
    };
    for (const Case& c : cases) {
        // The target differs from the record in size and title, so a load that stored anything
        // before failing would show below.
        CQZPChartData target = Numbered(1, 1);
        target.SetMainTitle("kept");
        try {
            Load(target, c.bytes);
            ADD_FAILURE() << c.what << ": loaded";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, c.cause) << c.what;
        }
        EXPECT_EQ(target.GetColCount(), 1) << c.what;
        EXPECT_EQ(target.GetMainTitle(), "kept") << c.what;
    }
}
