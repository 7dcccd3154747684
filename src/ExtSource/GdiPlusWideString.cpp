/*
 * Builds the zero-terminated UTF-16 buffer behind each text: the ANSI constructor and assignment
 * both go through Assign, while Mid and operator+ build new objects and leave their operands
 * unchanged.
 */
#include "ExtSource/GdiPlusWideString.h"

#include "platform/codepage/CodePage.h"

#include <algorithm>
#include <cstring>

CGdiPlusWideString::CGdiPlusWideString(const WCHAR* text, int nMax)
{
    if (!text)
        return;
    int n = 0;
    while (text[n])
        ++n;
    // The cut comes after the count, so the text must be terminated even when nMax is given.
    if (nMax >= 0 && nMax < n)
        n = nMax;
    m_buf.assign(text, text + n);
    m_buf.push_back(0);
}

CGdiPlusWideString::CGdiPlusWideString(const char* ansi, int nMax)
{
    Assign(ansi, nMax);
}

CGdiPlusWideString& CGdiPlusWideString::operator=(const char* ansi)
{
    Assign(ansi, -1);
    return *this;
}

void CGdiPlusWideString::Assign(const char* ansi, int nMax)
{
    m_buf.assign(1, 0);
    if (!ansi)
        return;
    int n = int(std::strlen(ansi));
    if (nMax >= 0 && nMax < n)
        n = nMax;
    if (n == 0)
        return;
    m_buf.assign(size_t(n) + 1, 0);
    // In a double-byte code page 4 bytes may give 2 characters, so the buffer shrinks to the count
    // written; a failed conversion returns 0 and leaves an empty text.
    const int written = MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, ansi, n, m_buf.data(), n + 1);
    m_buf.resize(size_t(std::clamp(written, 0, n)) + 1);
    m_buf.back() = 0;
}

CGdiPlusWideString CGdiPlusWideString::Mid(int nIndex, int nCount) const
{
    const int len = GetLength();
    nIndex = std::clamp(nIndex, 0, len);
    if (nCount < 0 || nCount > len - nIndex)
        nCount = len - nIndex;
    return CGdiPlusWideString(m_buf.data() + nIndex, nCount);
}

CGdiPlusWideString CGdiPlusWideString::operator+(const CGdiPlusWideString& o) const
{
    CGdiPlusWideString r(*this);
    r += o;
    return r;
}

CGdiPlusWideString& CGdiPlusWideString::operator+=(const CGdiPlusWideString& o)
{
    // Drops this text's terminator, since the appended buffer brings its own.
    m_buf.pop_back();
    m_buf.insert(m_buf.end(), o.m_buf.begin(), o.m_buf.end());
    return *this;
}
