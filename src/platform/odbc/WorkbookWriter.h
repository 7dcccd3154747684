#pragma once
// Workbooks written whole, in place of the ODBC Excel driver: one sheet of text cells, written
// as an Office Open XML workbook (.xlsx) through libxlsxwriter. There is no reader: a workbook
// is never read back by the player.
//
// The file appears complete or not at all: the workbook is written to a temporary file beside
// the target and renamed over it at the end, so a failure, a stop or a crash midway leaves no
// partial workbook and an existing file untouched.
#include "platform/odbc/CsvText.h"

#include <atomic>
#include <span>
#include <string>
#include <vector>

namespace odbc {

// The limits of an .xlsx sheet (Excel's own): a larger table is refused, never cut
constexpr int kWorkbookMaxRows = 1048576;
constexpr int kWorkbookMaxColumns = 16384;
constexpr int kWorkbookMaxCellChars = 32767;

// What a column's cells are, below the header row. A Number cell is its text read as a decimal
// number, written as a number; a DateTime cell is its "YYYY-MM-DD HH:MM:SS" text written as a
// date shown in that form. A cell whose text does not read so whole is written as text.
enum class CellKind : unsigned char { Text, Number, DateTime };

// The number format of DateTime cells
constexpr const char* kWorkbookDateFormat = "yyyy-mm-dd hh:mm:ss";

// Writes rows (the first usually being the header) as sheet `sheet` of a new workbook at
// `path` (a CString path in the project code page; cells are converted from it to UTF-8).
// Empty cells are left blank. `kinds` says what each column's cells below the first row are
// (a column beyond it holds text). False with the reason in `error` when the table exceeds the
// limits, the sheet name is not one a workbook takes, the file cannot be written, or *stop
// became true while the cells were being written (error "stopped"); nothing is left at path
// then, beyond what was there before.
bool WriteWorkbook(const CString& path, const CString& sheet, const std::vector<csv::Row>& rows, std::string& error,
                   const std::atomic<bool>* stop = nullptr, std::span<const CellKind> kinds = {});

// The same table as the text of a delimited file, written the same way (temporary file, then
// renamed); lines end in CRLF. `tail`, rows already in the file's text, follows them as it is.
bool WriteDelimitedFile(const CString& path, const std::vector<csv::Row>& rows, std::string_view separator,
                        std::string& error, std::span<const std::string_view> tail = {});

} // namespace odbc
