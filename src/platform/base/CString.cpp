/*
 * Implements the byte string's operations on one std::string, with out-of-range positions clamped,
 * ignored or answered with an empty result or -1. The scanning methods that take a character set
 * share InSet, so they agree on null sets and NUL bytes. The trimming overloads funnel into the
 * two that take a set, and the formatting calls end in AppendFormatV, which puts the calling
 * thread in the C locale while it works. Callers that write through GetBuffer finish with
 * ReleaseBuffer, which sets the length again.
 */
#include "platform/base/CString.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <locale.h>
#include <vector>

char AsciiToLower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }
char AsciiToUpper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

namespace {
const char* kWhitespace = " \t\r\n\v\f";
// strchr also matches the terminating NUL of the set, so NUL is ruled out first and a NUL byte
// inside a string belongs to no set. A null set has no members: SpanIncluding then gives an empty
// string and SpanExcluding the whole one.
bool InSet(char c, const char* set) { return set && c != '\0' && std::strchr(set, c) != nullptr; }

// Qt sets the process locale from the environment at start-up, which would turn "%.2f" into
// "3,14" under a German desktop. Texts formatted here go into SQL, XML and project files, so
// they are always formatted in the C locale, whatever the process locale is.
class CNumericScope {
public:
    // uselocale switches the calling thread only, so other threads keep their own locale while
    // this object lives.
    CNumericScope()
    {
        // Created on first use and kept for later calls, so formatting does not build a locale
        // each time. If creation fails, m_old is null and the destructor has nothing to restore.
        static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
        m_old = cLocale ? uselocale(cLocale) : locale_t(nullptr);
    }
    ~CNumericScope()
    {
        if (m_old)
            uselocale(m_old);
    }
    CNumericScope(const CNumericScope&) = delete;
    CNumericScope& operator=(const CNumericScope&) = delete;

private:
    locale_t m_old;
};
}

char CString::GetAt(int i) const
{
    return (i >= 0 && i < GetLength()) ? m_s[size_t(i)] : '\0';
}

void CString::SetAt(int i, char ch)
{
    if (i >= 0 && i < GetLength())
        m_s[size_t(i)] = ch;
}

// Growing pads with NUL bytes that count towards the length until ReleaseBuffer cuts them:
// GetBuffer(10) on "abc" makes the length 10, and ReleaseBuffer() returns it to 3 if nothing was
// written.
char* CString::GetBuffer(int nMinLength)
{
    if (nMinLength > GetLength())
        m_s.resize(size_t(nMinLength));
    return m_s.data();
}

char* CString::GetBufferSetLength(int nLength)
{
    m_s.resize(size_t(std::max(nLength, 0)));
    return m_s.data();
}

void CString::ReleaseBuffer(int nNewLength)
{
    if (nNewLength < 0)
        m_s.resize(std::strlen(m_s.c_str()));
    else if (size_t(nNewLength) <= m_s.size())
        m_s.resize(size_t(nNewLength));
}

// strcmp stops at the first NUL while operator== compares the full length, so strings with
// embedded NULs can be equal here and differ there. Null counts as empty.
int CString::Compare(const char* s) const
{
    int r = std::strcmp(m_s.c_str(), s ? s : "");
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int CString::CompareNoCase(const char* s) const
{
    // Unsigned bytes make characters from 0x80 up sort after ASCII, as strcmp does, even where
    // char is signed.
    const unsigned char* a = reinterpret_cast<const unsigned char*>(m_s.c_str());
    const unsigned char* b = reinterpret_cast<const unsigned char*>(s ? s : "");
    for (;; ++a, ++b) {
        unsigned char ca = static_cast<unsigned char>(AsciiToLower(char(*a)));
        unsigned char cb = static_cast<unsigned char>(AsciiToLower(char(*b)));
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (ca == 0)
            return 0;
    }
}

CString CString::Mid(int nFirst) const { return Mid(nFirst, GetLength() - std::max(nFirst, 0)); }

CString CString::Mid(int nFirst, int nCount) const
{
    // A negative start moves to 0 without shortening the count: Mid(-2, 3) of "abcdef" is "abc".
    nFirst = std::max(nFirst, 0);
    nCount = std::max(nCount, 0);
    if (nFirst >= GetLength())
        return CString();
    nCount = std::min(nCount, GetLength() - nFirst);
    return CString(m_s.substr(size_t(nFirst), size_t(nCount)));
}

CString CString::Left(int nCount) const
{
    nCount = std::clamp(nCount, 0, GetLength());
    return CString(m_s.substr(0, size_t(nCount)));
}

CString CString::Right(int nCount) const
{
    nCount = std::clamp(nCount, 0, GetLength());
    return CString(m_s.substr(m_s.size() - size_t(nCount)));
}

CString CString::SpanIncluding(const char* set) const
{
    size_t n = 0;
    while (n < m_s.size() && InSet(m_s[n], set))
        ++n;
    return CString(m_s.substr(0, n));
}

CString CString::SpanExcluding(const char* set) const
{
    size_t n = 0;
    while (n < m_s.size() && !InSet(m_s[n], set))
        ++n;
    return CString(m_s.substr(0, n));
}

// Pass iStart as 0 at first and hand it back unchanged until it becomes -1. Runs of separators
// yield no empty tokens: "a,,b" split at "," gives "a" with iStart 2, then "b" with iStart 5, then
// an empty string with -1.
CString CString::Tokenize(const char* tokens, int& iStart) const
{
    if (iStart < 0 || iStart >= GetLength()) {
        iStart = -1;
        return CString();
    }
    size_t p = size_t(iStart);
    while (p < m_s.size() && InSet(m_s[p], tokens))
        ++p;
    if (p >= m_s.size()) {
        iStart = -1;
        return CString();
    }
    size_t e = p;
    while (e < m_s.size() && !InSet(m_s[e], tokens))
        ++e;
    iStart = int(e + 1);
    return CString(m_s.substr(p, e - p));
}

int CString::Find(char ch, int nStart) const
{
    if (nStart < 0 || nStart >= GetLength())
        return -1;
    size_t p = m_s.find(ch, size_t(nStart));
    return p == std::string::npos ? -1 : int(p);
}

int CString::Find(const char* sub, int nStart) const
{
    // A start equal to the length is allowed here, unlike in the character search, so an empty
    // substring is found at the very end.
    if (!sub || nStart < 0 || nStart > GetLength())
        return -1;
    size_t p = m_s.find(sub, size_t(nStart));
    return p == std::string::npos ? -1 : int(p);
}

int CString::ReverseFind(char ch) const
{
    size_t p = m_s.rfind(ch);
    return p == std::string::npos ? -1 : int(p);
}

int CString::FindOneOf(const char* set) const
{
    for (size_t i = 0; i < m_s.size(); ++i)
        if (InSet(m_s[i], set))
            return int(i);
    return -1;
}

CString& CString::MakeUpper()
{
    for (char& c : m_s)
        c = AsciiToUpper(c);
    return *this;
}

CString& CString::MakeLower()
{
    for (char& c : m_s)
        c = AsciiToLower(c);
    return *this;
}

CString& CString::MakeReverse()
{
    std::reverse(m_s.begin(), m_s.end());
    return *this;
}

int CString::Replace(char chOld, char chNew)
{
    int n = 0;
    for (char& c : m_s)
        if (c == chOld) {
            c = chNew;
            ++n;
        }
    return n;
}

int CString::Replace(const char* oldStr, const char* newStr)
{
    // An empty pattern would match at every position without moving pos forward, and the loop
    // would not end.
    if (!oldStr || !*oldStr)
        return 0;
    const std::string from(oldStr), to(newStr ? newStr : "");
    std::string out;
    int n = 0;
    size_t pos = 0;
    for (;;) {
        size_t hit = m_s.find(from, pos);
        if (hit == std::string::npos)
            break;
        out.append(m_s, pos, hit - pos);
        out += to;
        // Searching resumes behind the match in the old text, so inserted text is not scanned
        // again: replacing "aa" by "a" in "aaaa" gives "aa" and returns 2.
        pos = hit + from.size();
        ++n;
    }
    if (n) {
        out.append(m_s, pos, std::string::npos);
        m_s.swap(out);
    }
    return n;
}

int CString::Remove(char ch)
{
    size_t before = m_s.size();
    m_s.erase(std::remove(m_s.begin(), m_s.end(), ch), m_s.end());
    return int(before - m_s.size());
}

int CString::Insert(int nIndex, char ch)
{
    nIndex = std::clamp(nIndex, 0, GetLength());
    m_s.insert(size_t(nIndex), 1, ch);
    return GetLength();
}

int CString::Insert(int nIndex, const char* s)
{
    nIndex = std::clamp(nIndex, 0, GetLength());
    if (s)
        m_s.insert(size_t(nIndex), s);
    return GetLength();
}

int CString::Delete(int nIndex, int nCount)
{
    nIndex = std::max(nIndex, 0);
    if (nCount > 0 && nIndex < GetLength())
        m_s.erase(size_t(nIndex), size_t(std::min(nCount, GetLength() - nIndex)));
    return GetLength();
}

CString& CString::TrimLeft(const char* set)
{
    size_t n = 0;
    while (n < m_s.size() && InSet(m_s[n], set))
        ++n;
    m_s.erase(0, n);
    return *this;
}

CString& CString::TrimRight(const char* set)
{
    size_t n = m_s.size();
    while (n > 0 && InSet(m_s[n - 1], set))
        --n;
    m_s.resize(n);
    return *this;
}

CString& CString::TrimLeft() { return TrimLeft(kWhitespace); }
CString& CString::TrimRight() { return TrimRight(kWhitespace); }
// The character becomes a one-element set; a NUL character makes that set empty, so nothing is
// trimmed.
CString& CString::TrimLeft(char ch) { const char s[2] = {ch, 0}; return TrimLeft(s); }
CString& CString::TrimRight(char ch) { const char s[2] = {ch, 0}; return TrimRight(s); }
CString& CString::Trim() { return TrimRight().TrimLeft(); }
CString& CString::Trim(char ch) { return TrimRight(ch).TrimLeft(ch); }
CString& CString::Trim(const char* set) { return TrimRight(set).TrimLeft(set); }

void CString::FormatV(const char* fmt, va_list args)
{
    // Emptied before the arguments are read, so an argument pointing into this string no longer
    // yields its old text. A formatting error leaves the string empty.
    m_s.clear();
    AppendFormatV(fmt, args);
}

void CString::AppendFormatV(const char* fmt, va_list args)
{
    CNumericScope cLocale;
    char small[256];
    va_list copy;
    // The first vsnprintf uses up the list it is given, so it gets a copy and args stays fresh for
    // a second pass.
    va_copy(copy, args);
    int n = std::vsnprintf(small, sizeof small, fmt ? fmt : "", copy);
    va_end(copy);
    if (n < 0)
        return;
    if (size_t(n) < sizeof small) {
        m_s.append(small, size_t(n));
        return;
    }
    // vsnprintf returned the full length without the terminator: 255 bytes still fit the small
    // buffer, while 256 need this one with 257.
    std::vector<char> big(size_t(n) + 1);
    std::vsnprintf(big.data(), big.size(), fmt, args);
    m_s.append(big.data(), size_t(n));
}

void CString::Format(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    FormatV(fmt, args);
    va_end(args);
}

void CString::AppendFormat(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    AppendFormatV(fmt, args);
    va_end(args);
}
