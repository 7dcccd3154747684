#pragma once
// One table of text cells in a file: a sheet of a workbook (a path ending in ".xls" or
// ".xlsx", written as .xlsx) or a delimited text file (any other path). The whole table is held
// in memory, header row first; changes are made there and written back by Save, after every
// change or, inside a batch, once at the end. The export worker is its user in the player.
//
// There is no workbook driver: a workbook is written whole by platform/odbc's workbook writer
// (its cells text unless SetColumnKinds says a column holds numbers or times) and never read, so Load of a workbook fails (as it does without an Excel driver) and the
// table starts empty. A ".xls" path is written as the .xlsx of the same name (GetPath).
// Delimited files are RFC 4180 (platform/odbc/CsvText.h): every field quoted, quotes doubled.
//
// Failures record their message in GetLastError and answer false; nothing is shown. An
// instance belongs to one thread.
#include "platform/base/CString.h"
#include "platform/odbc/CsvText.h"
#include "platform/odbc/WorkbookWriter.h"

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CHMISpreadSheet {
public:
    using CStringArray = std::vector<CString>;

    // path; sheet name (workbook) or field separator (text file); keep a backup of an existing
    // text file with a header row, as "<path>.bak"
    CHMISpreadSheet(const CString& path, const CString& sheetOrSeparator, bool bBackup);
    ~CHMISpreadSheet();
    CHMISpreadSheet(const CHMISpreadSheet&) = delete;
    CHMISpreadSheet& operator=(const CHMISpreadSheet&) = delete;

    void BeginBatch() { m_bInBatch = true; }
    bool AppendHeaders(const CStringArray& names, bool bReplace = false);
    // Row 1 is the header row; 0 appends; a row within the table is replaced or inserted
    // before; a row beyond it is preceded by empty rows. The fields are read, not taken: an
    // export appending to a delimited file in a batch keeps no copy of its cells (below).
    bool PutRow(const CStringArray& values, int nRow = 0, bool bReplace = false);
    bool PutRow(CStringArray&& values, int nRow = 0, bool bReplace = false);
    // Row 0 is the current row; the row after it becomes current
    bool GetRow(CStringArray& fields, int nRow = 0);
    bool Save();
    bool Load();
    bool Restore();
    void GetHeaders(CStringArray& names) const { names = m_headers; }
    short GetColumnCount() const { return m_nColumnCount; }
    int GetTotalRows() const { return int(m_rows.size()) + m_nTextRows; }
    // Looks for an installed ODBC driver whose name holds "Excel" (none on this platform)
    void FindExcelDriver();

    bool PutCellAt(const CString& value, int nColumn, int nRow);
    bool PutCellByName(const CString& value, const CString& column, int nRow);
    bool GetCellAt(CString& value, int nColumn, int nRow);
    bool GetCellByName(CString& value, const CString& column, int nRow);
    bool GetColumnAt(CStringArray& values, int nColumn);
    bool GetColumnByName(CStringArray& values, const CString& column);
    // Workbook only: every data row equal to oldValues takes newValues, then Save
    bool UpdateRows(const CStringArray& newValues, const CStringArray& oldValues);
    bool ClearSheet();
    bool DropSheet();
    // Writes the table as the other kind of file beside this one (".csv" with the separator,
    // or ".xlsx" with the sheet name)
    bool ConvertFile(const CString& sheetOrSeparator);
    // A header name, or one or two column letters (A = 1, AA = 27); 0 when neither
    short ColumnIndex(const CString& column);

    bool IsWorkbook() const { return m_bIsWorkbook; }
    bool HasHeader() const { return m_bHasHeader; }
    // The file written: the path given, a ".xls" one as ".xlsx"
    const CString& GetPath() const { return m_strPath; }
    static CString WrittenPath(const CString& path);
    const CString& GetLastError() const { return m_strLastError; }
    // A flag that, once true, makes a running Save of a workbook give up (nothing is written)
    void SetStopFlag(const std::atomic<bool>* stop) { m_pStop = stop; }
    // What a workbook's columns hold below the header row (platform/odbc/WorkbookWriter.h):
    // numbers and times are written as such, not as their text; a delimited file is all text
    void SetColumnKinds(std::vector<odbc::CellKind> kinds) { m_kinds = std::move(kinds); }

private:
    bool Fail(const CString& message)
    {
        m_strLastError = message;
        return false;
    }
    bool Changed() { return m_bInBatch ? true : Save(); }
    bool SaveAs(const CString& path, bool bWorkbook, const CString& sheetOrSeparator);
    bool HasDuplicate(const CStringArray& names, CString& which) const;
    bool PutRowCells(CStringArray&& values, int nRow, bool bReplace);
    // Rows appended to a delimited file inside a batch are kept as the file's own text, after
    // m_rows, and written as they stand: an export of many rows is quoted once, straight from
    // the caller's fields, and never held as cells. Whatever else reads or changes rows turns
    // them back into cells first (Settle); the text reads back as the very fields it was made of.
    bool TakesAsText(const CStringArray& values, int nRow) const;
    bool AppendText(const CStringArray& values);
    void Settle();
    void DropText();

    bool m_bHasHeader = false;
    bool m_bKeepBackup = false;
    bool m_bIsWorkbook = false;
    bool m_bInBatch = false;
    int m_nCurrentRow = 1;
    short m_nColumnCount = 0;
    CString m_strSheet;
    CString m_strDriver;
    CString m_strPath;
    CString m_strSeparator;
    CString m_strLastError;
    CStringArray m_headers;
    std::vector<csv::Row> m_rows; // header row first
    bool m_bTextSeparator = false; // the separator cannot be mistaken for a field's text
    // About a megabyte of whole rows' text each: room made once (left as it is beyond the text),
    // filled up to nUsed
    struct TextBlock {
        std::unique_ptr<char[]> pData;
        size_t nRoom = 0;
        size_t nUsed = 0;
        std::string_view Text() const { return {pData.get(), nUsed}; }
    };
    std::vector<TextBlock> m_textBlocks;
    int m_nTextRows = 0;
    const std::atomic<bool>* m_pStop = nullptr;
    std::vector<odbc::CellKind> m_kinds;
};
