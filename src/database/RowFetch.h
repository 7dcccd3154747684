#pragma once
// One statement's result fetched whole, as CODBCDatabase::ExecuteQuery keeps it: every row a
// map from column name (in the spelling of the schema, CanonicalColumnName) to value, in the
// order the rows came, and the column names in the statement's order. A column the driver
// cannot describe is left out of every row; a value it fails to give is NULL in its row.
//
// The project database's own queries and the database reader (DatabaseReader.h) share it. A
// reader passes its CDatabaseRead, which can then cancel the statement from another thread;
// a cancelled fetch stops at the next row and throws.
#include "database/ODBCAccess.h"

#include <memory>
#include <vector>

class CDatabaseRead;

struct CFetchedRows {
    std::vector<std::unique_ptr<CODBCRow>> rows;
    std::vector<CString> columns;
};

// Runs sql (through the connection's dialect adapter) and fetches every row into out. Throws
// CDBException with the driver's words when the statement fails; a statement that finds
// nothing, or returns no result at all, leaves out empty. The caller holds the connection.
void FetchRows(CDatabase& db, const char* sql, CFetchedRows& out, CDatabaseRead* read = nullptr);
