#pragma once
// A UTF-16 copy of a text for GDI+ calls; ANSI texts are converted with the project code page.
#include "platform/archive/CObject.h"
#include "platform/base/Types.h"

#include <vector>

class CGdiPlusWideString : public CObject {
public:
    CGdiPlusWideString() = default;
    // A negative maximum, or one above the text's length, takes the whole text.
    CGdiPlusWideString(const WCHAR* text, int nMax);
    CGdiPlusWideString(const char* ansi, int nMax);
    CGdiPlusWideString(const CGdiPlusWideString& o) = default;
    CGdiPlusWideString& operator=(const CGdiPlusWideString& o) = default;
    CGdiPlusWideString& operator=(const char* ansi);

    int GetLength() const { return int(m_buf.size()) - 1; }
    const WCHAR* GetBuffer() const { return m_buf.data(); }
    // From index, count characters (negative: to the end), cut to the text's end.
    CGdiPlusWideString Mid(int nIndex, int nCount = -1) const;
    bool operator==(const CGdiPlusWideString& o) const { return m_buf == o.m_buf; }
    bool operator!=(const CGdiPlusWideString& o) const { return !(*this == o); }
    // 0 outside the text.
    WCHAR GetAt(int i) const { return i >= 0 && i < GetLength() ? m_buf[size_t(i)] : WCHAR(0); }
    CGdiPlusWideString operator+(const CGdiPlusWideString& o) const;
    CGdiPlusWideString& operator+=(const CGdiPlusWideString& o);

private:
    void Assign(const char* ansi, int nMax);
    std::vector<WCHAR> m_buf{WCHAR(0)};  // always terminated
};
