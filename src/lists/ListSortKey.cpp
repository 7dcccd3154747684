/*
 * Turns a cell's text into a typed key and orders two such keys. From tries hexadecimal, then
 * decimal, then a date, and sets at most one of the three flags. CompareSortKeys uses a typed
 * value only if both keys carry the same flag; otherwise it falls back on the text, which each key
 * keeps unchanged.
 */
#include "lists/ListSortKey.h"

#include "platform/base/CNumber.h"
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

CListSortKey CListSortKey::From(const CString& text)
{
    CListSortKey k;
    k.text = text;
    const char* s = text.GetString();
    const char* p = s;
    while (*p == ' ' || *p == '\t')
        ++p;
    if (!*p)
        return k;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && std::isxdigit(static_cast<unsigned char>(p[2]))) {
        char* end = nullptr;
        errno = 0;
        const unsigned long long v = std::strtoull(p + 2, &end, 16);
        // The digits must run to the end of the text and fit 32 bits: "0xFF" gives 255, while
        // "0x100000000" and "0x1G" are not hexadecimal keys.
        if (end && !*end && errno == 0 && v <= 0xFFFFFFFFull) {
            k.isHex = true;
            k.hex = static_cast<unsigned long>(v);
        }
    }
    // Only what looks like a number: "inf", "nan" and hexadecimal floats are words here
    const char c = *p;
    const bool numberStart = std::isdigit(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
    // Also keeps a rejected "0x..." text from being read as a decimal, so it can only become a
    // date or plain text.
    const bool hexFloat = (p[0] == '0' || ((c == '+' || c == '-') && p[1] == '0')) &&
                          (std::strchr(p, 'x') != nullptr || std::strchr(p, 'X') != nullptr);
    if (numberStart && !hexFloat) {
        char* end = nullptr;
        const double v = CStrToD(p, &end);
        // Something must have been read, and at most a single "%" may follow: "50%" gives 50, but
        // "50%%" and "50 kg" are not numbers. Values too large for a double are refused as
        // infinite.
        if (end && end != p && (!*end || (end[0] == '%' && !end[1])) && std::isfinite(v)) {
            k.isNumber = true;
            k.number = v;
        }
    }
    if (!k.isHex && !k.isNumber) {
        COleDateTime t;
        if (t.ParseDateTime(s) && t.GetStatus() == COleDateTime::valid) {
            k.isDate = true;
            k.date = DATE(t);
        }
    }
    return k;
}

int CompareSortKeys(const CListSortKey& a, const CListSortKey& b)
{
    auto cmp = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
    if (a.isHex && b.isHex)
        return cmp(a.hex, b.hex);
    if (a.isNumber && b.isNumber)
        return cmp(a.number, b.number);
    if (a.isDate && b.isDate)
        return cmp(a.date, b.date);
    // Reached for mixed kinds too: "0x10" against "9" compares as text and gives -1, although 16
    // is more than 9.
    const int c = a.text.CompareNoCase(b.text);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}
