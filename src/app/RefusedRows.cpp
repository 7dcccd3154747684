#include "app/RefusedRows.h"

#include "platform/base/RegularFile.h"
#include "platform/codepage/CodePage.h"

#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <unistd.h>

namespace {

void AppendEscaped(std::string& out, const std::string& text)
{
    for (const char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
}

// Texts are the project code page's bytes; the file is UTF-8
std::string Utf8(const std::string& projectBytes)
{
    return ToQString(projectBytes.c_str(), int(projectBytes.size())).toUtf8().toStdString();
}

std::string Literal(const odbc::SqlLiteral& v)
{
    char num[400];
    switch (v.kind) {
    case odbc::SqlLiteral::Null: return "NULL";
    case odbc::SqlLiteral::Integer: return std::to_string(v.i);
    case odbc::SqlLiteral::Real: {
        auto r = std::to_chars(num, num + sizeof num, v.d);
        return std::string(num, r.ptr);
    }
    case odbc::SqlLiteral::Text: break;
    }
    std::string s = "'";
    for (const char c : Utf8(v.text)) {
        if (c == '\'')
            s += '\'';
        s += c;
    }
    return s + "'";
}

} // namespace

std::string CRefusedRows::RowText(const hmidb::RecordRow& row)
{
    std::vector<odbc::SqlLiteral> values;
    hmidb::ValuesOf(row, values);
    const auto& columns = hmidb::ColumnsOf(row);
    std::string out;
    for (size_t i = 0; i < columns.size() && i < values.size(); ++i) {
        if (i)
            out += '\t';
        AppendEscaped(out, std::string(columns[i]) + "=" + Literal(values[i]));
    }
    return out;
}

std::string CRefusedRows::Line(const COleDateTime& when, const hmidb::RecordRow& row, const CString& reason)
{
    std::string line = when.Format("%Y-%m-%d %H:%M:%S").str();
    line += '\t';
    line += hmidb::TableOf(row);
    line += '\t';
    line += RowText(row);
    line += '\t';
    AppendEscaped(line, Utf8(reason.str()));
    return line;
}

bool CRefusedRows::Append(const std::string& path, const hmidb::RecordRow& row, const CString& reason,
                          std::string& error)
{
    const std::string line = Line(COleDateTime::GetCurrentTime(), row, reason) + "\n";
    int err = 0;
    const int fd = regularfile::Open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT, 0644, &err);
    if (fd < 0) {
        error = regularfile::ErrorText(err);
        return false;
    }
    // One write of the whole line: an appended line is never split by another writer's
    size_t done = 0;
    while (done < line.size()) {
        const ssize_t n = ::write(fd, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = regularfile::ErrorText(errno);
            ::close(fd);
            return false;
        }
        done += size_t(n);
    }
    // The row has left the queue only once its line is on the disk
    const bool synced = ::fdatasync(fd) == 0;
    if (!synced)
        error = regularfile::ErrorText(errno);
    ::close(fd);
    return synced;
}
