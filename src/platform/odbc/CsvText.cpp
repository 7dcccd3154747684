// Delimited text, RFC 4180 (layout in CsvText.h).
#include "platform/odbc/CsvText.h"

#include <cstring>

namespace csv {

void AppendRow(std::string& out, const Row& fields, std::string_view separator)
{
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i)
            out.append(separator);
        out.push_back('"');
        const char* p = fields[i].GetString();
        const char* const end = p + fields[i].GetLength();
        // Runs without a quote are copied whole; a quote is written twice
        while (const char* q = static_cast<const char*>(std::memchr(p, '"', size_t(end - p)))) {
            out.append(p, size_t(q - p) + 1);
            out.push_back('"');
            p = q + 1;
        }
        out.append(p, size_t(end - p));
        out.push_back('"');
    }
    out.append("\r\n");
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
