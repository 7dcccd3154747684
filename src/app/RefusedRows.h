#pragma once
// The refused-rows file: rows the project database refused for good (a site's trigger, a
// constraint, a value too long for its column), kept in the program folder for the plant's
// engineers, since the database will never take them as they are. UTF-8 text, appended and
// never truncated or rewritten, one line per row:
//
//   <when refused, local "%Y-%m-%d %H:%M:%S"> TAB <table> TAB <column>=<value> TAB ... TAB <reason>
//
// A value is written as an SQL literal: a text in single quotes with each quote doubled, a
// number, or NULL. The reason is the driver's message. In every field a backslash, tab, line
// feed and carriage return are written as \\, \t, \n and \r, so that each row stays one line.
#include "database/HMIDatabaseSchema.h"

#include <string>

class CRefusedRows {
public:
    static constexpr const char* kFileName = "refused-rows.txt";

    // Appends the row's line (made durable before it returns); false with the system's reason
    static bool Append(const std::string& path, const hmidb::RecordRow& row, const CString& reason,
                       std::string& error);
    // The row's columns and values as the line holds them (TAB-separated, escaped)
    static std::string RowText(const hmidb::RecordRow& row);
    // The line itself, without its line feed
    static std::string Line(const COleDateTime& when, const hmidb::RecordRow& row, const CString& reason);
};
