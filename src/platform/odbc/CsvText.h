#pragma once
// Delimited text as RFC 4180 lays it out, in place of the ODBC text driver:
//
//   file   = row *(CRLF row) [CRLF]
//   row    = field *(separator field)
//   field  = quoted / bare
//   quoted = '"' *(any byte but '"', or '""' for one quote; separators and line breaks included) '"'
//   bare   = *(any byte but the separator, '"', CR or LF)
//
// The writer quotes every field and doubles its quotes, so that a value holding the separator,
// a quote or a line break reads back as itself. The reader takes LF alone as a line break too,
// and a quote inside a bare field as a plain byte (files written by hand or by older tools); a
// quoted field that never closes is an error naming its line. The separator is one or more
// bytes (the player writes ","); bytes are passed through as they are, in the project code page.
#include "platform/base/CString.h"

#include <string>
#include <string_view>
#include <vector>

namespace csv {

using Row = std::vector<CString>;

// Appends one row, followed by CRLF
void AppendRow(std::string& out, const Row& fields, std::string_view separator);
// The same row written at o, which has room for MaxRowLength bytes; returns where it ends.
// For a writer that keeps its own buffer.
size_t MaxRowLength(const Row& fields, std::string_view separator);
char* WriteRow(char* o, const Row& fields, std::string_view separator);
// The row without the line break
std::string FormatRow(const Row& fields, std::string_view separator);

// Splits a whole text into rows. False with the error (line number 1-based) when a quoted
// field does not close; the rows before it are kept in `rows`. A text ending in a line break
// has no empty row after it; a blank line inside is a row of one empty field.
bool Parse(std::string_view text, std::string_view separator, std::vector<Row>& rows, std::string& error);

} // namespace csv
