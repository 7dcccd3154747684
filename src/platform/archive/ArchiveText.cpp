#include "platform/archive/ArchiveText.h"

#include <cerrno>
#include <iconv.h>

namespace ArchiveText {

namespace {

// Until the project code page is known here, the player's default one is used.
const char* projectCodePage()
{
    return "WINDOWS-1252";
}

} // namespace

std::string Utf16ToCodePage(const BYTE* p, std::size_t nChars)
{
    std::string out;
    if (!nChars)
        return out;
    iconv_t cd = iconv_open(projectCodePage(), "UTF-16LE");
    if (cd == iconv_t(-1)) {
        // No converter: keep ASCII, mark the rest.
        for (std::size_t i = 0; i < nChars; ++i) {
            const unsigned c = unsigned(p[2 * i]) | (unsigned(p[2 * i + 1]) << 8);
            out += c < 0x80 ? char(c) : '?';
        }
        return out;
    }
    char* in = reinterpret_cast<char*>(const_cast<BYTE*>(p));
    std::size_t inLeft = nChars * 2;
    std::string buf(inLeft * 2 + 8, '\0');  // room for double-byte pages
    while (inLeft) {
        char* outp = buf.data();
        std::size_t outLeft = buf.size();
        const std::size_t r = iconv(cd, &in, &inLeft, &outp, &outLeft);
        out.append(buf.data(), std::size_t(outp - buf.data()));
        if (r != std::size_t(-1))
            break;
        if (errno == E2BIG)
            continue;
        // Unmappable or broken: one '?' for the character (a surrogate pair counts as one).
        out += '?';
        std::size_t skip = 2;
        if (inLeft >= 4) {
            const unsigned hi = unsigned(BYTE(in[0])) | (unsigned(BYTE(in[1])) << 8);
            const unsigned lo = unsigned(BYTE(in[2])) | (unsigned(BYTE(in[3])) << 8);
            if (hi >= 0xD800 && hi < 0xDC00 && lo >= 0xDC00 && lo < 0xE000)
                skip = 4;
        }
        if (inLeft < skip)
            skip = inLeft;
        in += skip;
        inLeft -= skip;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(cd);
    return out;
}

} // namespace ArchiveText
