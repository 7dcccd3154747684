#pragma once
// How the report lists compare two cells when they sort a column. Each text is read once per
// sort into a key; two keys compare by the first of these rules that both pass:
//   1. hexadecimal: "0x" or "0X" followed by hexadecimal digits only (leading blanks allowed),
//      compared as unsigned 32-bit numbers;
//   2. a decimal number read whole by the standard conversion (leading blanks and a sign
//      allowed, "1e3" too), optionally followed by one "%" (so 50% reads as 50), compared as
//      numbers;
//   3. a date and time the date parser reads, compared as times;
//   4. otherwise the texts compared without regard to case.
// An empty text passes none of the first three. Hexadecimal needs its prefix, so that words
// such as "bad" or "abc" sort as words and -5 sorts before 3.
#include "platform/base/COleDateTime.h"
#include "platform/base/CString.h"

struct CListSortKey {
    CString text;
    bool isHex = false;
    unsigned long hex = 0;
    bool isNumber = false;
    double number = 0.0;
    bool isDate = false;
    double date = 0.0;

    static CListSortKey From(const CString& text);
};

// -1, 0 or 1, ascending
int CompareSortKeys(const CListSortKey& a, const CListSortKey& b);
