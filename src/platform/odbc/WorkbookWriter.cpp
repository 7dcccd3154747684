// Whole-file writers for workbooks (libxlsxwriter) and delimited text.
#include "platform/odbc/WorkbookWriter.h"

#include "platform/codepage/iconv/ProjectCodePage.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace odbc {
namespace {

// A name of our own beside the target, so the rename stays within one file system
std::string TemporaryBeside(const std::string& target)
{
    // The process id keeps two processes apart and the atomic counter keeps two calls in this
    // process apart, so writers of one target never share a temporary file: the first call in
    // process 4711 turns "out.xlsx" into "out.xlsx.4711-1.tmp".
    static std::atomic<unsigned> counter{0};
    return target + "." + std::to_string(::getpid()) + "-" + std::to_string(++counter) + ".tmp";
}

// The last step of both writers, called only once the temporary file is closed. It consumes that
// file either way: renamed over the target, or removed when the rename fails.
bool Publish(const std::string& temp, const std::string& target, std::string& error)
{
    if (std::rename(temp.c_str(), target.c_str()) != 0) {
        // The message is built before std::remove runs, since that call may overwrite errno.
        error = "cannot replace " + target + ": " + std::strerror(errno);
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

// Tells WriteWorkbook which cells can skip the code page conversion: bytes below 0x80 are passed
// on as UTF-8 unchanged.
bool Ascii(const CString& s)
{
    for (const char* p = s.GetString(); *p; ++p)
        if (static_cast<unsigned char>(*p) >= 0x80)
            return false;
    return true;
}

// The whole text as a decimal number (no blanks, nothing after it)
bool ReadNumber(const CString& text, double& value)
{
    const char* first = text.GetString();
    const char* last = first + text.GetLength();
    // std::from_chars takes a leading '-' but no '+', so the plus is stepped over here.
    if (first != last && *first == '+')
        ++first;
    const auto r = std::from_chars(first, last, value);
    // All three tests are needed: "12abc" parses as 12 but stops short of last, and "inf" or "nan"
    // parse whole without being finite. An empty text fails with an error code.
    return r.ec == std::errc() && r.ptr == last && std::isfinite(value);
}

// "YYYY-MM-DD HH:MM:SS" whole, a real time of day and a real day of its month
bool ReadDateTime(const CString& text, lxw_datetime& t)
{
    if (text.GetLength() != 19)
        return false;
    const char* p = text.GetString();
    auto digits = [p](int at, int n) {
        int v = 0;
        for (int i = at; i < at + n; ++i) {
            if (p[i] < '0' || p[i] > '9')
                return -1;
            v = v * 10 + (p[i] - '0');
        }
        return v;
    };
    if (p[4] != '-' || p[7] != '-' || p[10] != ' ' || p[13] != ':' || p[16] != ':')
        return false;
    const int y = digits(0, 4), mo = digits(5, 2), d = digits(8, 2), h = digits(11, 2), mi = digits(14, 2),
              sec = digits(17, 2);
    // February has 29 here, and the leap test below narrows it: 2000-02-29 passes, 1900-02-29 does
    // not. The month is checked before it indexes the table.
    static constexpr int kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // A workbook's dates start in 1900
    if (y < 1900 || mo < 1 || mo > 12 || d < 1 || d > kDays[mo - 1] || h > 23 || mi > 59 || sec > 59)
        return false;
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (mo == 2 && d == 29 && !leap)
        return false;
    t = lxw_datetime{y, mo, d, h, mi, double(sec)};
    return true;
}

} // namespace

// Limits are checked before any file is created. The cells then go to the library row by row, and
// the file gets its real name only after the workbook has closed without an error.
bool WriteWorkbook(const CString& path, const CString& sheet, const std::vector<csv::Row>& rows, std::string& error,
                   const std::atomic<bool>* stop, std::span<const CellKind> kinds)
{
    // An empty error also keeps the row loop below running, so text left by an earlier call would
    // end it before the first row.
    error.clear();
    if (rows.size() > size_t(kWorkbookMaxRows)) {
        error = "the table has " + std::to_string(rows.size()) + " rows; a workbook sheet takes at most " +
                std::to_string(kWorkbookMaxRows);
        return false;
    }
    for (const csv::Row& r : rows)
        if (r.size() > size_t(kWorkbookMaxColumns)) {
            error = "a row has " + std::to_string(r.size()) + " cells; a workbook sheet takes at most " +
                    std::to_string(kWorkbookMaxColumns) + " columns";
            return false;
        }
    const std::string target = FileSystemName(path.GetString());
    const std::string temp = TemporaryBeside(target);
    lxw_workbook_options options{};
    // Rows go out in order, so each can be flushed as soon as it is complete
    options.constant_memory = LXW_TRUE;
    options.use_zip64 = LXW_TRUE;
    lxw_workbook* wb = workbook_new_opt(temp.c_str(), &options);
    if (!wb) {
        error = "cannot create a workbook at " + target;
        return false;
    }
    const std::string sheetName = AnsiToUtf8(sheet.GetString());
    if (lxw_error e = workbook_validate_sheet_name(wb, sheetName.c_str()); e != LXW_NO_ERROR) {
        error = "the sheet name \"" + sheetName + "\" is not valid in a workbook: " + lxw_strerror(e);
        lxw_workbook_free(wb);
        return false;
    }
    lxw_worksheet* ws = workbook_add_worksheet(wb, sheetName.c_str());
    lxw_format* dateFormat = nullptr;
    if (std::find(kinds.begin(), kinds.end(), CellKind::DateTime) != kinds.end()) {
        dateFormat = workbook_add_format(wb);
        format_set_num_format(dateFormat, kWorkbookDateFormat);
    }
    std::string utf8;
    for (size_t r = 0; r < rows.size() && error.empty(); ++r) {
        // Polled once per row, so a stop takes effect at the next row; once the loop is done,
        // closing and renaming are not interrupted. Relaxed order is enough because no other data
        // is read on the strength of the flag.
        if (stop && stop->load(std::memory_order_relaxed)) {
            error = "stopped";
            break;
        }
        for (size_t c = 0; c < rows[r].size(); ++c) {
            const CString& cell = rows[r][c];
            if (cell.IsEmpty())
                continue;
            const CellKind kind = r > 0 && c < kinds.size() ? kinds[c] : CellKind::Text;
            // Starts as a failure so that the cell falls through to the text path unless a typed
            // write succeeds. In a Number column "12.5" is written as a number, while "n/a" leaves
            // this value as it is and is written as a string.
            lxw_error typed = LXW_ERROR_PARAMETER_VALIDATION;
            double number = 0;
            lxw_datetime when{};
            if (kind == CellKind::Number && ReadNumber(cell, number))
                typed = worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), number, nullptr);
            else if (kind == CellKind::DateTime && ReadDateTime(cell, when))
                typed = worksheet_write_datetime(ws, lxw_row_t(r), lxw_col_t(c), &when, dateFormat);
            if (typed == LXW_NO_ERROR)
                continue;
            const char* text = cell.GetString();
            if (!Ascii(cell)) {
                // The converted text lives outside the loops because the pointer taken from it
                // must stay valid through the write below.
                utf8 = AnsiToUtf8(std::string_view(text, size_t(cell.GetLength())));
                text = utf8.c_str();
            }
            // A string the library refuses fails the whole workbook. The break leaves only this
            // row; the outer loop then ends because error is set. Positions in the message count
            // from 1.
            if (lxw_error e = worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), text, nullptr); e != LXW_NO_ERROR) {
                error = "row " + std::to_string(r + 1) + ", column " + std::to_string(c + 1) + ": " + lxw_strerror(e);
                break;
            }
        }
    }
    if (!error.empty()) {
        // Nothing reached the temporary name yet: the zip is written only by workbook_close
        lxw_workbook_free(wb);
        std::remove(temp.c_str());
        return false;
    }
    // workbook_close frees the workbook even when it fails, so this path must not free it again.
    if (lxw_error e = workbook_close(wb); e != LXW_NO_ERROR) {
        error = "cannot write the workbook " + target + ": " + lxw_strerror(e);
        std::remove(temp.c_str());
        return false;
    }
    return Publish(temp, target, error);
}

// Rows collect in a buffer written out in chunks of about 1 MiB, so memory use does not grow with
// the table.
bool WriteDelimitedFile(const CString& path, const std::vector<csv::Row>& rows, std::string_view separator,
                        std::string& error, std::span<const std::string_view> tail)
{
    error.clear();
    const std::string target = FileSystemName(path.GetString());
    const std::string temp = TemporaryBeside(target);
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) {
        error = "cannot create " + target + ": " + std::strerror(errno);
        return false;
    }
    std::string buf;
    constexpr size_t kChunk = 1 << 20;
    // The extra 4096 bytes give the row that crosses the chunk size some room before the buffer
    // must grow.
    buf.reserve(kChunk + 4096);
    bool ok = true;
    for (const csv::Row& r : rows) {
        csv::AppendRow(buf, r, separator);
        if (buf.size() >= kChunk) {
            ok = std::fwrite(buf.data(), 1, buf.size(), f) == buf.size();
            buf.clear();
            if (!ok)
                break;
        }
    }
    // The rest of the buffer has to go out before the tail, or the tail would land ahead of the
    // last rows.
    if (ok && !buf.empty())
        ok = std::fwrite(buf.data(), 1, buf.size(), f) == buf.size();
    for (const std::string_view text : tail) {
        if (!ok)
            break;
        ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    }
    // fclose stands first so that it runs even after a failed write. Its result counts too, since
    // buffered bytes may reach the disk only here and a full disk may show up no earlier.
    ok = (std::fclose(f) == 0) && ok;
    if (!ok) {
        error = "cannot write " + target + ": " + std::strerror(errno);
        std::remove(temp.c_str());
        return false;
    }
    return Publish(temp, target, error);
}

} // namespace odbc
