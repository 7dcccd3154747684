#pragma once
// Reading query rows in tests: the column names in row order, and a column's value as text.
#include "database/ODBCAccess.h"

#include <vector>

namespace qmtest {

inline std::vector<CString> Order(const CODBCRow& row)
{
    std::vector<CString> names;
    row.ForEach([&](const CString& n, const CDBVariant&) { names.push_back(n); });
    return names;
}

inline CString Text(const CODBCRow* row, const char* col)
{
    CString s;
    if (const CDBVariant* v = row ? row->Lookup(col) : nullptr)
        CODBCDatabase::DBVariantToString(*v, s);
    return s;
}

} // namespace qmtest
