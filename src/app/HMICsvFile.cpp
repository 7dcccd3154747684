/*
 * Reads and writes delimited text tables one row at a time, through a single set of columns that
 * holds the current row. To write, a caller opens the stream, lays out the columns, writes a
 * header if wanted, then fills the values with the setters and sends them with WriteRow, which
 * empties them for the next row. To read, ReadRow splits a line into the same columns and the
 * getters convert their text. A value is therefore in file form, quotes included, after SetString,
 * and in plain form after ReadRow. Index, name, number and row errors leave a code in
 * m_nLastError; failed writes set m_bWriteFailed instead.
 */
#include "app/HMICsvFile.h"

#include "platform/base/CNumber.h"
#include "platform/sys/ProjectFile.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// LF is left out on purpose of the set: ReadRow needs it as the end mark of a line, so callers
// that also mean LF test for it themselves.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r'; }

// Declared apart from its body to carry the format attribute, which lets the compiler check the
// arguments against the format string.
CString Printf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
CString Printf(const char* fmt, ...)
{
    CString s;
    va_list args;
    va_start(args, fmt);
    s.FormatV(fmt, args);
    va_end(args);
    return s;
}

}  // namespace

CHMICsvFile::~CHMICsvFile() { Close(); }

// The descriptor flags and the stdio mode are chosen as a pair, since fdopen needs a mode that
// fits the descriptor. Truncation comes from O_TRUNC alone: fdopen with "wb" does not cut the
// file. Without modeCreate, writing asks for an existing file and starts over its old content.
BOOL CHMICsvFile::Open(const CString& path, unsigned flags)
{
    Close();
    const char* mode = "rb";
    int how = O_RDONLY;
    if (flags & modeCreate) {
        mode = (flags & modeWrite) ? "wb" : "w+b";
        how = ((flags & modeWrite) ? O_WRONLY : O_RDWR) | O_CREAT | O_TRUNC;
    } else if (flags & (modeReadWrite | modeWrite)) {
        mode = "r+b";
        how = O_RDWR;
    }
    // A regular file only: a FIFO in the table's place must not hold the open
    const int fd = projectfile::Open(path, how);
    m_pStream = fd >= 0 ? ::fdopen(fd, mode) : nullptr;
    // When fdopen fails, the descriptor still belongs to this method and would leak.
    if (fd >= 0 && !m_pStream)
        ::close(fd);
    m_bOwnsStream = m_pStream != nullptr;
    // Reset only after the Close above, which may set it for the previous file. Read the flag
    // after Close and before the next Open.
    m_bWriteFailed = 0;
    return m_pStream != nullptr;
}

void CHMICsvFile::Close()
{
    if (m_pStream && m_bOwnsStream) {
        // fwrite may only have filled the buffer, so a full disk can show up as late as here, when
        // fclose flushes it.
        if (std::fclose(m_pStream) != 0)
            m_bWriteFailed = 1;
    }
    m_pStream = nullptr;
    m_bOwnsStream = 0;
}

// ---- layout --------------------------------------------------------------------------------

void CHMICsvFile::SetColumns(int count)
{
    m_nLastError = errNone;
    m_Columns.clear();
    if (count > 0)
        m_Columns.resize(size_t(count));
    // A count of -1 means that the next ReadRow takes as many columns as its line has. Until then
    // the setters refuse every index.
    m_nColumns = count;
}

void CHMICsvFile::SetColumnNames(const char* const* names)
{
    m_nLastError = errNone;
    m_Columns.clear();
    for (; names && *names; ++names) {
        Column c;
        c.strColumnName = *names;
        m_Columns.push_back(c);
    }
    m_nColumns = int(m_Columns.size());
}

// Replaces the whole layout, so names, kinds and quoting flags set before are gone. The texts are
// stored as they are, without the quoting that SetString does.
void CHMICsvFile::SetRow(const std::vector<CString>& texts)
{
    m_nLastError = errNone;
    m_Columns.clear();
    for (const CString& t : texts) {
        Column c;
        c.strColumnValue = t;
        m_Columns.push_back(c);
    }
    m_nColumns = int(m_Columns.size());
}

BOOL CHMICsvFile::SetColumnInfo(int index, const char* name, int kind, BOOL alwaysQuote)
{
    if (!CheckSetIndex(index))
        return FALSE;
    Column& c = m_Columns[size_t(index)];
    c.strColumnName = name;
    c.nKind = kind;
    c.bAlwaysQuote = alwaysQuote;
    return TRUE;
}

// Letter case does not matter, and of two columns with the same name the first wins. A miss leaves
// errBadName behind.
int CHMICsvFile::FindColumn(const char* name)
{
    for (size_t i = 0; i < m_Columns.size(); ++i)
        if (m_Columns[i].strColumnName.CompareNoCase(name) == 0)
            return int(i);
    m_nLastError = errBadName;
    return -1;
}

// Gives a column found under another name the expected one, so that later lookups need only that.
// With columns "Tag" and "Val", the name "Value" and the alias "Val", the second column becomes
// "Value". Aliases are tried in list order, and nothing is renamed if the name is there already.
// Misses are normal here, so the error code from before is put back after each search.
BOOL CHMICsvFile::RenameByAliases(const char* name, const std::vector<CString>& aliases)
{
    int saved = m_nLastError;
    if (FindColumn(name) >= 0)
        return TRUE;
    m_nLastError = saved;
    for (const CString& alias : aliases) {
        int i = FindColumn(alias);
        m_nLastError = saved;
        if (i >= 0) {
            m_Columns[size_t(i)].strColumnName = name;
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CHMICsvFile::RenameByAliases(const char* name, const char* const* aliases)
{
    std::vector<CString> list;
    for (; aliases && *aliases; ++aliases)
        list.emplace_back(*aliases);
    return RenameByAliases(name, list);
}

// Stricter than CheckGetIndex: the index must also lie below m_nColumns, because WriteRow sends no
// column beyond that count.
BOOL CHMICsvFile::CheckSetIndex(int index)
{
    if (index < 0 || index >= m_nColumns || size_t(index) >= m_Columns.size()) {
        m_nLastError = errBadIndex;
        return FALSE;
    }
    return TRUE;
}

BOOL CHMICsvFile::CheckGetIndex(int index)
{
    if (index < 0 || size_t(index) >= m_Columns.size()) {
        m_nLastError = errBadIndex;
        return FALSE;
    }
    return TRUE;
}

// ---- setters -------------------------------------------------------------------------------

BOOL CHMICsvFile::SetStringEx(int index, const char* text, BOOL quote)
{
    if (!CheckSetIndex(index))
        return FALSE;
    Column& c = m_Columns[size_t(index)];
    const CString value(text);
    // These characters would split the field or the line when read back. Blanks at either end
    // force quotes too, since ReadRow drops them outside quotes.
    const char specials[] = {m_chFieldDelimiter, m_chStringDelimiter, '\r', '\n', 0};
    BOOL needs = quote;
    if (!needs && !value.IsEmpty()) {
        needs = value.FindOneOf(specials) >= 0 || IsBlank(value[0]) || value[0] == '\n' ||
                IsBlank(value[value.GetLength() - 1]) || value[value.GetLength() - 1] == '\n';
    }
    if (!needs) {
        c.strColumnValue = value;
        return TRUE;
    }
    // A string delimiter inside the text is doubled: with the usual quote character, say "hi"
    // becomes "say ""hi""".
    CString quoted(m_chStringDelimiter);
    for (int i = 0; i < value.GetLength(); ++i) {
        quoted += value[i];
        if (value[i] == m_chStringDelimiter)
            quoted += m_chStringDelimiter;
    }
    quoted += m_chStringDelimiter;
    c.strColumnValue = quoted;
    // Tells WriteRow that the text is already quoted.
    c.nKind = kindQuoted;
    return TRUE;
}

BOOL CHMICsvFile::SetString(int index, const char* text)
{
    if (!CheckSetIndex(index))
        return FALSE;
    return SetStringEx(index, text, m_Columns[size_t(index)].bAlwaysQuote);
}

BOOL CHMICsvFile::SetByte(int index, BYTE value, BOOL hex)
{
    if (!CheckSetIndex(index))
        return FALSE;
    m_Columns[size_t(index)].strColumnValue = hex ? Printf("0x%02x", value) : Printf("%u", value);
    m_Columns[size_t(index)].nKind = kindByte;
    return TRUE;
}

BOOL CHMICsvFile::SetWord(int index, WORD value, BOOL hex)
{
    if (!CheckSetIndex(index))
        return FALSE;
    m_Columns[size_t(index)].strColumnValue = hex ? Printf("0x%04x", value) : Printf("%u", value);
    m_Columns[size_t(index)].nKind = kindWord;
    return TRUE;
}

BOOL CHMICsvFile::SetShort(int index, SHORT value, BOOL hex)
{
    if (!CheckSetIndex(index))
        return FALSE;
    m_Columns[size_t(index)].strColumnValue = hex ? Printf("0x%04x", unsigned(int(value))) : Printf("%d", value);
    m_Columns[size_t(index)].nKind = kindWord;
    return TRUE;
}

BOOL CHMICsvFile::SetInt(int index, int value, BOOL hex)
{
    if (!CheckSetIndex(index))
        return FALSE;
    m_Columns[size_t(index)].strColumnValue = hex ? Printf("0x%08x", unsigned(value)) : Printf("%d", value);
    m_Columns[size_t(index)].nKind = kindLong;
    return TRUE;
}

BOOL CHMICsvFile::SetFloat(int index, float value)
{
    if (!CheckSetIndex(index))
        return FALSE;
    // The kind must be set before SetString, which may quote the text and change the kind to
    // kindQuoted. The other way round, WriteRow would find quotes in a float column and quote the
    // text a second time. "%f" keeps six decimals, so 0.0000004 is stored as 0.000000.
    m_Columns[size_t(index)].nKind = kindFloat;
    return SetString(index, Printf("%f", double(value)));
}

BOOL CHMICsvFile::SetDouble(int index, double value)
{
    if (!CheckSetIndex(index))
        return FALSE;
    m_Columns[size_t(index)].nKind = kindDouble;
    return SetString(index, Printf("%f", value));
}

BOOL CHMICsvFile::SetBool(int index, BOOL value)
{
    if (!CheckSetIndex(index))
        return FALSE;
    m_Columns[size_t(index)].strColumnValue = value ? "1" : "0";
    m_Columns[size_t(index)].nKind = kindWord;
    return TRUE;
}

// ---- getters -------------------------------------------------------------------------------

BOOL CHMICsvFile::GetString(int index, CString& out)
{
    out.Empty();
    if (!CheckGetIndex(index))
        return FALSE;
    out = m_Columns[size_t(index)].strColumnValue;
    return TRUE;
}

// Shared by the integer getters, which pass the range of their type. The output is zeroed first,
// so they can convert it even after a failure: "300" read as a byte gives 0, FALSE and
// errBadNumber. Text that does not start with a number counts as 0, and whatever follows the
// digits is ignored.
BOOL CHMICsvFile::GetInteger(int index, long long lo, long long hi, long long& out)
{
    out = 0;
    if (!CheckGetIndex(index))
        return FALSE;
    // strtoll sets errno on overflow but never clears it, so an old ERANGE would spoil a good
    // number.
    errno = 0;
    long long v = std::strtoll(m_Columns[size_t(index)].strColumnValue, nullptr, 10);
    if (errno == ERANGE || v < lo || v > hi) {
        m_nLastError = errBadNumber;
        return FALSE;
    }
    out = v;
    return TRUE;
}

BOOL CHMICsvFile::GetFloating(int index, double limit, double& out)
{
    out = 0;
    if (!CheckGetIndex(index))
        return FALSE;
    double v = CStrToD(m_Columns[size_t(index)].strColumnValue, nullptr);
    // Written as a negated comparison so that NaN is refused as well: each comparison with NaN is
    // false, and a plain "greater than" would let it through.
    if (!(std::fabs(v) <= limit)) {
        m_nLastError = errBadNumber;
        return FALSE;
    }
    out = v;
    return TRUE;
}

BOOL CHMICsvFile::GetByte(int index, BYTE& out)
{
    long long v;
    BOOL ok = GetInteger(index, 0, 255, v);
    out = BYTE(v);
    return ok;
}

BOOL CHMICsvFile::GetBool(int index, BOOL& out)
{
    long long v;
    BOOL ok = GetInteger(index, 0, 255, v);
    // Only 1 is true; 0 and 2 to 255 read as false without an error, while 256 fails.
    out = v == 1;
    return ok;
}

BOOL CHMICsvFile::GetWord(int index, WORD& out)
{
    long long v;
    BOOL ok = GetInteger(index, 0, 65535, v);
    out = WORD(v);
    return ok;
}

BOOL CHMICsvFile::GetShort(int index, SHORT& out)
{
    long long v;
    BOOL ok = GetInteger(index, -32768, 32767, v);
    out = SHORT(v);
    return ok;
}

BOOL CHMICsvFile::GetLong(int index, LONG& out)
{
    long long v;
    BOOL ok = GetInteger(index, -2147483648LL, 2147483647LL, v);
    out = LONG(v);
    return ok;
}

BOOL CHMICsvFile::GetFloat(int index, float& out)
{
    double v;
    BOOL ok = GetFloating(index, 3.4028235e38, v);
    out = float(v);
    return ok;
}

BOOL CHMICsvFile::GetDouble(int index, double& out) { return GetFloating(index, 1.7976931348623157e308, out); }

// The result is the position in the null-terminated list, compared without regard to case: "AUTO"
// in Off, On, Auto gives 2. A miss also leaves 0, the same as the first choice, so the return
// value has to be checked.
BOOL CHMICsvFile::GetEnum(int index, int& out, const char* const* choices)
{
    out = 0;
    if (!CheckGetIndex(index))
        return FALSE;
    CString value = m_Columns[size_t(index)].strColumnValue;
    value.MakeLower();
    for (int i = 0; choices && choices[i]; ++i) {
        CString choice(choices[i]);
        if (choice.MakeLower() == value) {
            out = i;
            return TRUE;
        }
    }
    m_nLastError = errNoMatch;
    return FALSE;
}

// ---- rows ----------------------------------------------------------------------------------

BOOL CHMICsvFile::ReadLine(std::string& line)
{
    line.clear();
    if (!m_pStream)
        return FALSE;
    // An int, so that a byte of 0xFF stays distinct from EOF.
    int c;
    bool any = false;
    while ((c = std::fgetc(m_pStream)) != EOF) {
        any = true;
        if (c == '\n')
            break;
        line.push_back(char(c));
    }
    // Only a read that gets no byte at all is the end: a blank line succeeds with empty text, and
    // a last line without LF still counts.
    if (!any)
        return FALSE;
    // The file is text: CR LF and LF both end a line.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return TRUE;
}

void CHMICsvFile::StoreField(int column, const std::string& field, BOOL freeCount)
{
    // A surplus field is reported but still stored, and the count grows with it: a line of four
    // fields in a layout of three makes ReadRow return FALSE with all four values in place. With a
    // free count each field is one past the end, hence the flag.
    if (column == m_nColumns && !freeCount)
        m_nLastError = errTooManyFields;
    if (size_t(column) >= m_Columns.size())
        m_Columns.resize(size_t(column) + 1);
    if (column >= m_nColumns)
        m_nColumns = column + 1;
    m_Columns[size_t(column)].strColumnValue = CString(field);
}

// At the end of the file this returns FALSE with errNone, which tells it apart from a bad row.
BOOL CHMICsvFile::ReadRow()
{
    m_nLastError = errNone;
    m_bLineEmpty = 1;
    // A line with fewer fields than columns is no error; the missing ones must read as empty and
    // not keep the row before.
    for (Column& c : m_Columns)
        c.strColumnValue.Empty();
    std::string line;
    if (!ReadLine(line))
        return FALSE;
    line.push_back('\n');

    const BOOL freeCount = m_nColumns == -1;
    if (freeCount)
        m_nColumns = 0;
    // Blanks after text wait in held until more text proves them to be inside the field; at a
    // delimiter or the line end they are dropped. Leading blanks are never kept, so "  ab c  "
    // without its quotes gives "ab c".
    std::string field, held;
    int column = 0;
    size_t i = 0;
    for (;;) {
        const char ch = line[i];
        if (ch == m_chStringDelimiter) {
            field += held;
            held.clear();
            ++i;
            bool closed = false;
            while (!closed) {
                // The last character is the LF appended after ReadLine. Stopping before it also
                // keeps the look at line[i + 1] below within the string.
                if (i >= line.size() - 1) {
                    // The quoted field runs over the line end: keep a LF, take the next line.
                    field.push_back('\n');
                    std::string next;
                    if (!ReadLine(next)) {
                        // The file ended inside quotes. The open field is not stored, though the
                        // fields before it are.
                        m_nLastError = errLineTooLong;
                        return FALSE;
                    }
                    line = next + "\n";
                    i = 0;
                    continue;
                }
                if (line[i] == m_chStringDelimiter) {
                    if (line[i + 1] == m_chStringDelimiter) {
                        field.push_back(m_chStringDelimiter);
                        i += 2;
                    } else {
                        ++i;
                        closed = true;
                    }
                } else {
                    field.push_back(line[i++]);
                }
            }
            continue;
        }
        if (ch == '\n' && i == line.size() - 1) {
            StoreField(column, field, freeCount);
            break;
        }
        if (ch == m_chFieldDelimiter) {
            StoreField(column, field, freeCount);
            ++column;
            field.clear();
            held.clear();
            m_bLineEmpty = 0;
        } else if (IsBlank(ch) || ch == '\n') {
            if (!field.empty())
                held.push_back(ch);
        } else {
            field += held;
            held.clear();
            field.push_back(ch);
        }
        ++i;
    }
    return m_nLastError == errNone;
}

BOOL CHMICsvFile::WriteRow()
{
    std::string out;
    for (int i = 0; i < m_nColumns && size_t(i) < m_Columns.size(); ++i) {
        Column& c = m_Columns[size_t(i)];
        if (!c.strColumnValue.IsEmpty() && (c.nKind == kindFloat || c.nKind == kindDouble)) {
            const char delims[] = {m_chFieldDelimiter, m_chStringDelimiter, 0};
            if (c.strColumnValue.FindOneOf(delims) >= 0) {
                int kind = c.nKind;
                CString raw = c.strColumnValue;
                SetStringEx(i, raw, TRUE);
                // SetStringEx has marked the column kindQuoted; its own kind is restored for the
                // rows that follow.
                c.nKind = kind;
            }
        }
        out += c.strColumnValue.str();
        if (i < m_nColumns - 1)
            out.push_back(m_chFieldDelimiter);
        // Emptied even if the write below fails, so a second call would not send the same row
        // again. A column left unset in the next row goes out as an empty field.
        c.strColumnValue.Empty();
    }
    out += "\r\n";
    if (!m_pStream || std::fwrite(out.data(), 1, out.size(), m_pStream) != out.size()) {
        m_bWriteFailed = 1;
        return FALSE;
    }
    return TRUE;
}

BOOL CHMICsvFile::ReadHeader(int count)
{
    m_Columns.clear();
    if (count > 0)
        m_Columns.resize(size_t(count));
    m_nColumns = count;
    BOOL ok = ReadRow();
    // Too many names is tolerated at this point: they are all taken over, and the comparison at
    // the end returns FALSE. Too few pass, with the remaining names empty.
    if (!ok && m_nLastError != errTooManyFields)
        return FALSE;
    if (m_nColumns < int(m_Columns.size()))
        m_nColumns = int(m_Columns.size());
    for (Column& c : m_Columns) {
        c.strColumnName = c.strColumnValue;
        c.strColumnValue.Empty();
    }
    return m_nColumns == count;
}

// Passes the names through the value slots, so it must come before the first row's values are set,
// or they are lost. Every column is left as kindQuoted until its kind is set again.
BOOL CHMICsvFile::WriteHeader()
{
    m_nLastError = errNone;
    for (int i = 0; i < m_nColumns && size_t(i) < m_Columns.size(); ++i)
        SetStringEx(i, m_Columns[size_t(i)].strColumnName, TRUE);
    return WriteRow();
}

CString CHMICsvFile::ErrorText(int code)
{
    static const char* const texts[] = {
        "No Error",
        "Invalid column index was specified",
        "Invalid column name was specified",
        "Column contained an invalid numeric value",
        "Column data did not match data in set",
        "Line was too long",
        "Line contained too many records",
    };
    // The code is the position in the table, so a new text needs this bound raised too. Other
    // codes give an empty string.
    return (code >= 0 && code <= 6) ? CString(texts[code]) : CString();
}

CString CHMICsvFile::Dump() const
{
    CString s;
    s.Format("Number of Columns: %d\nLast Error: (%d) %s\n", m_nColumns, m_nLastError,
             ErrorText(m_nLastError).GetString());
    if (m_bLineEmpty)
        s += "The current line is empty\n";
    s.AppendFormat("Field Delimiter: '%c'\nString Delimiter: '%c'\n", m_chFieldDelimiter, m_chStringDelimiter);
    return s;
}

BOOL CHMICsvFile::IsValid() const
{
    // Also false while the count is -1 and no row has been read yet.
    return int(m_Columns.size()) == m_nColumns && m_chFieldDelimiter != 0 && m_chStringDelimiter != 0;
}
