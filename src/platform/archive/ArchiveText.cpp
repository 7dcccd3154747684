/*
 * Builds UTF-16 units from the stored bytes and hands them to Utf16ToAnsi.
 */
#include "platform/archive/ArchiveText.h"

#include "platform/codepage/iconv/ProjectCodePage.h"

namespace ArchiveText {

std::string Utf16ToCodePage(const BYTE* p, std::size_t nChars)
{
    std::u16string text(nChars, u'\0');
    // p needs no alignment; 41 00 gives 0x0041 on every host.
    for (std::size_t i = 0; i < nChars; ++i)
        text[i] = char16_t(unsigned(p[2 * i]) | (unsigned(p[2 * i + 1]) << 8));
    return Utf16ToAnsi(text).str();
}

} // namespace ArchiveText
