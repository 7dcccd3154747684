// Delimited text, RFC 4180 (layout in CsvText.h).
#include "platform/odbc/CsvText.h"

#include <algorithm>
#include <cstring>

namespace csv {

void AppendRow(std::string& out, const Row& fields, std::string_view separator)
{
    // The row's length as if it held no quote, made room for at once; the text goes in by plain
    // copies, each field looked through for quotes once. A quote, written twice, takes its byte
    // of room as it is met.
    size_t need = 2 + (fields.empty() ? 0 : separator.size() * (fields.size() - 1));
    for (const CString& f : fields)
        need += size_t(f.GetLength()) + 2;
    size_t at = out.size();
    if (out.capacity() < at + need)
        out.reserve(std::max(at + need, 2 * out.capacity()));
    out.resize(at + need);
    char* o = out.data() + at;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i) {
            std::memcpy(o, separator.data(), separator.size());
            o += separator.size();
        }
        *o++ = '"';
        const char* p = fields[i].GetString();
        const char* const end = p + fields[i].GetLength();
        // Cells are mostly short: copied byte by byte, each looked at on the way, which costs
        // less than a library search and a copy per cell; a long one is searched for quotes
        const bool bShort = end - p <= 64;
        while (p < end) {
            const char* q = bShort ? p : static_cast<const char*>(std::memchr(p, '"', size_t(end - p)));
            if (bShort) {
                while (q < end && *q != '"')
                    *o++ = *q++;
            } else {
                if (!q)
                    q = end;
                std::memcpy(o, p, size_t(q - p));
                o += q - p;
            }
            if (q == end)
                break;
            const size_t written = size_t(o - out.data());
            out.resize(out.size() + 1);
            o = out.data() + written;
            *o++ = '"';
            *o++ = '"';
            p = q + 1;
        }
        *o++ = '"';
    }
    *o++ = '\r';
    *o = '\n';
}

std::string FormatRow(const Row& fields, std::string_view separator)
{
    std::string s;
    AppendRow(s, fields, separator);
    s.resize(s.size() - 2);
    return s;
}

bool Parse(std::string_view text, std::string_view sep, std::vector<Row>& rows, std::string& error)
{
    rows.clear();
    error.clear();
    if (sep.empty())
        sep = ",";
    size_t i = 0;
    const size_t n = text.size();
    int line = 1;
    while (i < n) {
        Row row;
        const int rowLine = line;
        for (;;) {
            std::string field;
            if (i < n && text[i] == '"') {
                ++i;
                for (;;) {
                    if (i >= n) {
                        error = "line " + std::to_string(rowLine) + ": a quoted field does not close";
                        return false;
                    }
                    const char c = text[i++];
                    if (c == '"') {
                        if (i < n && text[i] == '"') {
                            field.push_back('"');
                            ++i;
                            continue;
                        }
                        break;
                    }
                    if (c == '\n')
                        ++line;
                    field.push_back(c);
                }
                // Bytes between the closing quote and the separator belong to the field
                while (i < n && text[i] != '\r' && text[i] != '\n' && text.substr(i, sep.size()) != sep)
                    field.push_back(text[i++]);
            } else {
                while (i < n && text[i] != '\r' && text[i] != '\n' && text.substr(i, sep.size()) != sep)
                    field.push_back(text[i++]);
            }
            row.emplace_back(std::move(field));
            if (i < n && text.substr(i, sep.size()) == sep) {
                i += sep.size();
                continue;
            }
            break;
        }
        if (i < n && text[i] == '\r')
            ++i;
        if (i < n && text[i] == '\n')
            ++i;
        ++line;
        rows.push_back(std::move(row));
    }
    return true;
}

} // namespace csv
