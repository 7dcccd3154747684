// The spreadsheet file: a table in memory, written whole to a workbook or a delimited file.
#include "database/HMISpreadSheet.h"

#include "platform/codepage/iconv/ProjectCodePage.h"
#include "platform/odbc/OdbcInstaller.h"
#include "platform/odbc/WorkbookWriter.h"
#include "platform/sys/ProjectFile.h"


namespace {

bool EndsWithNoCase(const CString& s, const char* tail)
{
    // The length is compared first, so a name shorter than the tail is never cut.
    const int n = int(std::char_traits<char>::length(tail));
    return s.GetLength() >= n && s.Right(n).CompareNoCase(tail) == 0;
}

// The path with its extension (after the last dot of the last component) replaced
CString WithExtension(const CString& path, const char* ext)
{
    // A dot before the last slash belongs to a folder: /a.b/file becomes /a.b/file.csv, while
    // /a/log.xls becomes /a/log.csv. With neither dot nor slash both positions are -1 and the
    // extension is simply appended.
    const int dot = path.ReverseFind('.');
    const int slash = path.ReverseFind('/');
    return (dot > slash ? path.Left(dot) : path) + ext;
}

} // namespace

CString CHMISpreadSheet::WrittenPath(const CString& path)
{
    // A path already ending in .xlsx does not end in .xls and so comes back unchanged.
    return EndsWithNoCase(path, ".xls") ? path + "x" : path;
}

// A failed Load does not make the object unusable: the table starts empty, the message waits in
// GetLastError, and a later Save can create the file.
CHMISpreadSheet::CHMISpreadSheet(const CString& path, const CString& sheetOrSeparator, bool bBackup)
    : m_bKeepBackup(bBackup), m_strPath(path)
{
    if (EndsWithNoCase(path, ".xls") || EndsWithNoCase(path, ".xlsx")) {
        m_bIsWorkbook = true;
        m_strSheet = sheetOrSeparator;
        m_strSeparator = ",;.?";
        m_strPath = WrittenPath(path);
        FindExcelDriver();
        // Never read: there is no workbook driver, so nothing to back up either
        Load();
        m_nCurrentRow = 1;
        return;
    }
    m_strSeparator = sheetOrSeparator.IsEmpty() ? CString(",") : sheetOrSeparator;
    // A separator holding a quote or a line break could not be told from field text when rows are
    // parsed back, so with such a separator appended rows are kept as cells.
    m_bTextSeparator = m_strSeparator.FindOneOf("\"\r\n") < 0;
    // The backup is taken before any change can be made, and is written from the parsed rows, not
    // copied byte for byte. If it cannot be written the flag is cleared and work goes on; the
    // error text is not kept.
    if (Load() && m_bKeepBackup && m_bHasHeader) {
        std::string error;
        if (!odbc::WriteDelimitedFile(m_strPath + ".bak", m_rows, m_strSeparator.GetString(), error))
            m_bKeepBackup = false;
    }
}

CHMISpreadSheet::~CHMISpreadSheet() = default;

void CHMISpreadSheet::FindExcelDriver()
{
    for (const CString& name : odbc::InstalledDrivers())
        if (name.Find("Excel") >= 0) {
            m_strDriver = name;
            return;
        }
}

// Pending text rows are dropped even when loading then fails. For a delimited file the rows held
// as cells survive a failure, while a workbook's table is always emptied. The batch state is left
// alone.
bool CHMISpreadSheet::Load()
{
    DropText();
    if (m_bIsWorkbook) {
        m_rows.clear();
        m_headers.clear();
        m_nColumnCount = 0;
        m_nCurrentRow = 1;
        return Fail("A workbook cannot be read: no Excel ODBC driver\n");
    }
    // A regular file only, opened without waiting: a FIFO in the sheet's place is refused
    std::string text;
    if (!projectfile::Read(m_strPath, text, size_t(-1)))
        return Fail("Error in opening file\n");
    std::vector<csv::Row> rows;
    std::string error;
    if (!csv::Parse(text, m_strSeparator.GetString(), rows, error))
        return Fail(m_strPath + ": " + CString(error) + "\n");
    // Rows were parsed into a local list, so a parse error has returned before the old table is
    // touched.
    m_rows = std::move(rows);
    m_headers = m_rows.empty() ? CStringArray() : m_rows.front();
    size_t widest = 0;
    for (const csv::Row& r : m_rows)
        widest = std::max(widest, r.size());
    // The count is that of the widest row, header or not: rows of 3, 5 and 4 fields give 5. It is
    // capped at 32767, the most a short holds.
    m_nColumnCount = short(std::min<size_t>(widest, 0x7FFF));
    m_bHasHeader = m_nColumnCount != 0;
    m_nCurrentRow = 1;
    return true;
}

// Goes back to what the file holds, ending the batch whether or not that works. For a workbook it
// always fails and leaves an empty table, because Load does.
bool CHMISpreadSheet::Restore()
{
    m_bInBatch = false;
    if (!Load())
        return Fail("Error in returning to previous state\n");
    return true;
}

// Compares names exactly, pair by pair. For A, B, A it reports A; without a duplicate, which is
// left untouched.
bool CHMISpreadSheet::HasDuplicate(const CStringArray& names, CString& which) const
{
    for (size_t i = 0; i < names.size(); ++i)
        for (size_t k = i + 1; k < names.size(); ++k)
            if (names[i] == names[k]) {
                which = names[i];
                return true;
            }
    return false;
}

// Only a plain append qualifies, as a row with a number may land among existing cells. Outside a
// batch each change is saved at once, so deferring would gain nothing.
bool CHMISpreadSheet::TakesAsText(const CStringArray& values, int nRow) const
{
    // A row of no fields has no text of its own to read back from
    return !m_bIsWorkbook && m_bInBatch && m_bTextSeparator && nRow == 0 && !values.empty();
}

bool CHMISpreadSheet::AppendText(const CStringArray& values)
{
    if (values.size() > size_t(m_nColumnCount))
        m_nColumnCount = short(std::min<size_t>(values.size(), 0x7FFF));
    // Blocks of their own rather than one growing text: nothing written is copied again
    constexpr size_t kBlock = 1 << 20;
    const std::string_view separator = m_strSeparator.GetString();
    // An upper bound on the quoted row. WriteRow is given no limit of its own, so the room must be
    // secured before it runs.
    const size_t most = csv::MaxRowLength(values, separator);
    // A new block is begun rather than splitting a row, because Settle parses each block
    // separately. A row longer than a block gets one of its own size.
    if (m_textBlocks.empty() || m_textBlocks.back().nRoom - m_textBlocks.back().nUsed < most) {
        const size_t room = std::max(kBlock, most);
        m_textBlocks.push_back({std::make_unique_for_overwrite<char[]>(room), room, 0});
    }
    TextBlock& b = m_textBlocks.back();
    // WriteRow returns the end of what it wrote, so its distance from the block's start is the new
    // fill level.
    b.nUsed = size_t(csv::WriteRow(b.pData.get() + b.nUsed, values, separator) - b.pData.get());
    ++m_nTextRows;
    return Changed();
}

// Moves the text rows behind the existing cells, which keeps the order they were appended in. It
// must run before anything that indexes or changes m_rows, and costs almost nothing when no text
// is pending.
void CHMISpreadSheet::Settle()
{
    if (m_nTextRows == 0)
        return;
    m_rows.reserve(m_rows.size() + size_t(m_nTextRows));
    for (const TextBlock& block : m_textBlocks) {
        std::vector<csv::Row> rows;
        std::string error;
        // Our own text of whole rows: it always parses
        csv::Parse(block.Text(), m_strSeparator.GetString(), rows, error);
        for (csv::Row& r : rows)
            m_rows.push_back(std::move(r));
    }
    // Without this the same rows would be counted and written twice, once as cells and once as
    // text.
    DropText();
}

void CHMISpreadSheet::DropText()
{
    m_textBlocks.clear();
    m_textBlocks.shrink_to_fit();
    m_nTextRows = 0;
}

bool CHMISpreadSheet::PutRow(const CStringArray& values, int nRow, bool bReplace)
{
    return TakesAsText(values, nRow) ? AppendText(values) : PutRowCells(CStringArray(values), nRow, bReplace);
}

// On the text route the fields are only read, so the caller's array is moved from only when the
// row goes in as cells.
bool CHMISpreadSheet::PutRow(CStringArray&& values, int nRow, bool bReplace)
{
    return TakesAsText(values, nRow) ? AppendText(values) : PutRowCells(std::move(values), nRow, bReplace);
}

// Every check comes before the first change to the rows, so a refused row leaves them as they
// were. Settling first makes row numbers count the appended text rows too.
bool CHMISpreadSheet::PutRowCells(CStringArray&& values, int nRow, bool bReplace)
{
    Settle();
    if (nRow < 0)
        return Fail("Row cannot be negative\n");
    if (nRow == 1) {
        // A workbook's header must have unique names and may not become narrower; a delimited file
        // accepts both, and its column count only grows.
        if (m_bIsWorkbook) {
            CString dup;
            if (HasDuplicate(values, dup)) {
                CString msg;
                msg.Format("Duplicate header row field:%s\n", dup.GetString());
                return Fail(msg);
            }
            if (int(values.size()) < m_nColumnCount)
                return Fail("Number of columns in new header row cannot be less than the number of columns in previous "
                            "header row");
            m_nColumnCount = short(values.size());
        } else {
            m_nColumnCount = short(std::max<size_t>(size_t(m_nColumnCount), values.size()));
        }
        // Copied while values still holds its fields; they are moved into m_rows further down.
        m_headers = values;
    } else if (m_bIsWorkbook) {
        if (m_headers.empty())
            return Fail("No header row. Add header row first\n");
        if (values.size() > m_headers.size())
            return Fail("Number of columns to be added cannot be greater than the number of fields\n");
    } else if (values.size() > size_t(m_nColumnCount)) {
        m_nColumnCount = short(std::min<size_t>(values.size(), 0x7FFF));
    }
    const size_t count = m_rows.size();
    if (nRow == 0) {
        m_rows.push_back(std::move(values));
    } else if (size_t(nRow) <= count) {
        // With nRow 3 in a table of 5, replacing overwrites index 2, and inserting pushes the old
        // third row to the fourth place.
        if (bReplace)
            m_rows[size_t(nRow) - 1] = std::move(values);
        else
            m_rows.insert(m_rows.begin() + (nRow - 1), std::move(values));
    } else {
        // For row 6 in a table of 3 the resize adds empty rows 4 and 5, and the push makes the
        // sixth.
        m_rows.resize(size_t(nRow) - 1);
        m_rows.push_back(std::move(values));
    }
    return Changed();
}

bool CHMISpreadSheet::AppendHeaders(const CStringArray& names, bool bReplace)
{
    Settle();
    bool ok;
    if (m_headers.empty() && m_rows.empty()) {
        m_nColumnCount = short(names.size());
        ok = PutRow(names, 1, true);
    } else if (bReplace) {
        ok = PutRow(names, 1, true);
    } else {
        // The new names are joined to the old ones and the whole header is written back over row
        // 1: A plus B, C gives A, B, C. Since the list grows as it is checked, a workbook also
        // refuses a name repeated within the new names.
        CStringArray all = m_headers;
        for (const CString& n : names) {
            if (m_bIsWorkbook && std::find(all.begin(), all.end(), n) != all.end()) {
                CString msg;
                msg.Format("Duplicate header row field:%s\n", n.GetString());
                return Fail(msg);
            }
            all.push_back(n);
        }
        ok = PutRow(std::move(all), 1, true);
    }
    // A more exact message from PutRow is kept; this one only fills the gap.
    if (!ok && m_strLastError.IsEmpty())
        m_strLastError = "Problems with adding headers\n";
    return ok;
}

bool CHMISpreadSheet::GetRow(CStringArray& fields, int nRow)
{
    Settle();
    if (nRow > int(m_rows.size()))
        return Fail("Desired row is greater than total number of rows in spreadsheet\n");
    // Reading with row 0 walks the table. After the last of 3 rows the current row is 4, so the
    // second range check fails, and that ends a caller's loop.
    if (nRow <= 0)
        nRow = m_nCurrentRow;
    if (nRow > int(m_rows.size()))
        return Fail("Desired row is greater than total number of rows in spreadsheet\n");
    fields = m_rows[size_t(nRow) - 1];
    m_nCurrentRow = nRow + 1;
    return true;
}

// Leaves m_strPath alone, so ConvertFile can write a second file while the object stays tied to
// its own.
bool CHMISpreadSheet::SaveAs(const CString& path, bool bWorkbook, const CString& sheetOrSeparator)
{
    // Rows kept as text are written as they are only where their separator is the file's
    if (bWorkbook || sheetOrSeparator != m_strSeparator)
        Settle();
    // These views point into the text blocks, which must not change until the writer returns.
    // After a Settle the list is empty and m_rows holds everything.
    std::vector<std::string_view> text;
    for (const TextBlock& b : m_textBlocks)
        text.push_back(b.Text());
    std::string error;
    const bool ok = bWorkbook ? odbc::WriteWorkbook(path, sheetOrSeparator, m_rows, error, m_pStop, m_kinds)
                              : odbc::WriteDelimitedFile(path, m_rows, sheetOrSeparator.GetString(), error, text);
    if (!ok)
        return Fail((bWorkbook ? CString() : CString("Error writing file: ")) + CString(error) + "\n");
    return true;
}

// A failed write leaves the batch open and the rows in place, so Save can be tried again. After a
// successful one each further change writes the file, until BeginBatch is called again.
bool CHMISpreadSheet::Save()
{
    const bool ok = SaveAs(m_strPath, m_bIsWorkbook, m_bIsWorkbook ? m_strSheet : m_strSeparator);
    if (ok && m_bIsWorkbook && !m_headers.empty()) {
        m_bHasHeader = true;
        m_nColumnCount = short(m_headers.size());
    }
    if (ok)
        m_bInBatch = false;
    return ok;
}

// Header names win over letters: with a header B in column 5, B gives 5, not 2. Names must match
// exactly, while letters may be in either case.
short CHMISpreadSheet::ColumnIndex(const CString& column)
{
    for (size_t i = 0; i < m_headers.size(); ++i)
        if (m_headers[i] == column)
            return short(i + 1);
    CString up = column;
    up.MakeUpper();
    auto letter = [](char c) { return c >= 'A' && c <= 'Z'; };
    if (up.GetLength() == 1 && letter(up[0]))
        return short(up[0] - 'A' + 1);
    // AB gives 1 * 26 + 2 = 28.
    if (up.GetLength() == 2 && letter(up[0]) && letter(up[1]))
        return short((up[0] - 'A' + 1) * 26 + (up[1] - 'A' + 1));
    m_strLastError = "Invalid field name or column alphabet\n";
    return 0;
}

bool CHMISpreadSheet::PutCellAt(const CString& value, int nColumn, int nRow)
{
    if (nColumn <= 0)
        return Fail("Column cannot be zero\n");
    if (nRow <= 0)
        return Fail("Row cannot be zero\n");
    // One column past the header is allowed, so that a workbook can gain a new heading cell by
    // cell.
    if (m_bIsWorkbook && nColumn > int(m_headers.size()) + 1)
        return Fail("Cell column to be added cannot be greater than the number of fields\n");
    // The name is looked for in all columns, so writing a heading over itself is refused too.
    if (m_bIsWorkbook && nRow == 1 && std::find(m_headers.begin(), m_headers.end(), value) != m_headers.end()) {
        CString msg;
        msg.Format("Duplicate header row field:%s\n", value.GetString());
        return Fail(msg);
    }
    Settle();
    if (size_t(nRow) > m_rows.size())
        m_rows.resize(size_t(nRow));
    csv::Row& row = m_rows[size_t(nRow) - 1];
    if (size_t(nColumn) > row.size())
        row.resize(size_t(nColumn));
    row[size_t(nColumn) - 1] = value;
    // Keeps m_headers equal to row 1, since ColumnIndex and the workbook checks look only at
    // m_headers.
    if (nRow == 1)
        m_headers = row;
    m_nColumnCount = short(std::max<int>(m_nColumnCount, nColumn));
    return Changed();
}

bool CHMISpreadSheet::PutCellByName(const CString& value, const CString& column, int nRow)
{
    const short c = ColumnIndex(column);
    // On 0 ColumnIndex has already recorded the message.
    return c ? PutCellAt(value, c, nRow) : false;
}

bool CHMISpreadSheet::GetCellAt(CString& value, int nColumn, int nRow)
{
    if (nColumn <= 0)
        return Fail("Column cannot be zero\n");
    Settle();
    if (nRow <= 0 || nRow > int(m_rows.size()))
        return Fail("Desired row is greater than total number of rows in spreadsheet\n");
    const csv::Row& row = m_rows[size_t(nRow) - 1];
    // Rows may differ in length, so a column past the end of this one is an empty cell and still a
    // success: column 4 of a two-cell row gives an empty text.
    value = size_t(nColumn) <= row.size() ? row[size_t(nColumn) - 1] : CString();
    return true;
}

bool CHMISpreadSheet::GetCellByName(CString& value, const CString& column, int nRow)
{
    const short c = ColumnIndex(column);
    return c ? GetCellAt(value, c, nRow) : false;
}

bool CHMISpreadSheet::GetColumnAt(CStringArray& values, int nColumn)
{
    if (nColumn <= 0)
        return Fail("Column cannot be zero\n");
    // Cleared only after the column check, so a refused call leaves the caller's list alone. The
    // result has one entry per row, header first, with an empty text where a row is too short.
    values.clear();
    Settle();
    for (const csv::Row& row : m_rows)
        values.push_back(size_t(nColumn) <= row.size() ? row[size_t(nColumn) - 1] : CString());
    return true;
}

bool CHMISpreadSheet::GetColumnByName(CStringArray& values, const CString& column)
{
    const short c = ColumnIndex(column);
    return c ? GetColumnAt(values, c) : false;
}

bool CHMISpreadSheet::UpdateRows(const CStringArray& newValues, const CStringArray& oldValues)
{
    if (!m_bIsWorkbook)
        return Fail("Function not available for text delimited file\n");
    // Starts at index 1 to pass over the header. No Settle is needed, as a workbook never holds
    // text rows.
    for (size_t r = 1; r < m_rows.size(); ++r) {
        // Padding a copy lets a short row match empty old values without widening the stored row,
        // and keeps the comparison within bounds.
        csv::Row cells = m_rows[r];
        cells.resize(std::max(cells.size(), oldValues.size()));
        // Only as many cells as oldValues has are compared: A, 1 also matches a row A, 1, x. An
        // empty oldValues matches every data row.
        if (std::equal(oldValues.begin(), oldValues.end(), cells.begin()))
            for (size_t c = 0; c < newValues.size() && c < m_headers.size(); ++c) {
                if (m_rows[r].size() <= c)
                    m_rows[r].resize(c + 1);
                m_rows[r][c] = newValues[c];
            }
    }
    return Changed();
}

// Empties the table in memory only; the file stays as it is until a Save.
bool CHMISpreadSheet::DropSheet()
{
    DropText();
    m_rows.clear();
    m_headers.clear();
    m_nColumnCount = 0;
    m_bHasHeader = false;
    m_nCurrentRow = 1;
    return true;
}

bool CHMISpreadSheet::ClearSheet()
{
    DropSheet();
    // A delimited file is rewritten empty at once, even inside a batch, and a successful write
    // ends that batch. A workbook's file is not touched here.
    return m_bIsWorkbook ? true : Save();
}

bool CHMISpreadSheet::ConvertFile(const CString& sheetOrSeparator)
{
    // An empty separator falls back to a comma, so data.xlsx becomes a comma-separated data.csv
    // beside it.
    if (m_bIsWorkbook)
        return SaveAs(WithExtension(m_strPath, ".csv"), false, sheetOrSeparator.IsEmpty() ? CString(",") : sheetOrSeparator);
    CString dup;
    // A delimited file may carry repeated headings, but a workbook may not, so they are refused
    // before anything is written.
    if (HasDuplicate(m_headers, dup)) {
        CString msg;
        msg.Format("Duplicate header row field:%s\n", dup.GetString());
        return Fail(msg);
    }
    return SaveAs(WithExtension(m_strPath, ".xlsx"), true, sheetOrSeparator);
}
