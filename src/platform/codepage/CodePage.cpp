/*
 * Converts between project-page bytes and QString by way of UTF-16, with a direct path for text
 * that is all ASCII.
 */
#include "platform/codepage/CodePage.h"

#include <cstring>

namespace {
bool IsAscii(std::string_view s)
{
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}
} // namespace

QString ToQString(const CString& s) { return ToQString(s.GetString(), s.GetLength()); }

QString ToQString(const char* s, int nLength)
{
    if (!s)
        return QString();
    size_t n = nLength < 0 ? std::strlen(s) : size_t(nLength);
    std::string_view bytes(s, n);
    if (IsAscii(bytes))
        return QString::fromLatin1(s, qsizetype(n));
    std::u16string u = AnsiToUtf16(bytes);
    return QString::fromUtf16(u.data(), qsizetype(u.size()));
}

CString FromQString(const QString& s)
{
    // The view borrows s's own buffer for this expression; its length is in UTF-16 units, so
    // embedded nulls are kept.
    return Utf16ToAnsi(std::u16string_view(reinterpret_cast<const char16_t*>(s.utf16()), size_t(s.size())));
}
