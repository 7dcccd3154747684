/*
 * Byte-wise text helpers and the NaN constant for the expression code. FindText is built on
 * StartsWith; the others scan on their own. Searches write their position only when they return
 * true.
 */
#include "expr/HMICalcUtils.h"

#include <cstdint>
#include <cstring>

double GetNaN()
{
    const std::uint64_t bits = 0x7FFFFFFFFFFFFFFFull;
    double d;
    // The bit pattern is copied, since reading the integer through a double pointer would break
    // the aliasing rules.
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

bool StartsWith(const char* text, const char* prefix, int textLen, int prefixLen)
{
    if (prefixLen > textLen)
        return false;
    return prefixLen <= 0 || std::memcmp(text, prefix, size_t(prefixLen)) == 0;
}

bool FindText(const CString& text, const CString& pattern, int& pos)
{
    const int n = text.GetLength(), m = pattern.GetLength();
    // The last start tried is n - m: 3 for a pattern of 2 in a text of 5. A longer pattern never
    // enters the loop.
    for (int i = 0; i + m <= n; ++i) {
        if (StartsWith(text.GetString() + i, pattern.GetString(), n - i, m)) {
            pos = i;
            return true;
        }
    }
    return false;
}

void ReplaceTextNoCase(CString& text, const CString& oldText, const CString& newText)
{
    const int m = oldText.GetLength();
    // An empty pattern would match everywhere without moving i forward, and the loop would not
    // end.
    if (m == 0)
        return;
    const std::string& src = text.str();
    const std::string& pat = oldText.str();
    std::string out;
    out.reserve(src.size());
    size_t i = 0;
    while (i < src.size()) {
        // The length test comes first so that the comparison cannot read past the end of the text.
        bool match = i + size_t(m) <= src.size();
        for (int k = 0; match && k < m; ++k)
            match = AsciiToLower(src[i + size_t(k)]) == AsciiToLower(pat[size_t(k)]);
        if (match) {
            out += newText.str();
            i += size_t(m);
        } else {
            out += src[i++];
        }
    }
    // src refers to the contents of text, so text is replaced only after the scan.
    text = CString(std::move(out));
}

void StripSpaces(const CString& text, std::vector<unsigned>& positions, CString& result)
{
    positions.clear();
    std::string out;
    out.reserve(size_t(text.GetLength()));
    const std::string& s = text.str();
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != ' ') {
            out += s[i];
            // For "a + b" the result is "a+b" with positions 0, 2, 4.
            positions.push_back(unsigned(i));
        }
    }
    result = CString(std::move(out));
}

bool FindChar(const CString& text, int start, char ch, int& pos)
{
    const std::string& s = text.str();
    for (size_t i = start < 0 ? 0 : size_t(start); i < s.size(); ++i) {
        if (s[i] == ch) {
            pos = int(i);
            return true;
        }
    }
    return false;
}

bool IsNumber(const CString& text, char decimalPoint)
{
    bool seenPoint = false;
    for (char c : text.str()) {
        if (c == decimalPoint) {
            // A second point ends it, so "1.2.3" is no number.
            if (seenPoint)
                return false;
            seenPoint = true;
        } else if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

CString IntToText(int n)
{
    return CString(std::to_string(n));
}
