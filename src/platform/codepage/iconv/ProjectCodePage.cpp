/*
 * Converts byte text in a code page to and from UTF-16, handling windows-1252 and UTF-8 itself and
 * leaving other pages to iconv. Resolve turns a name or number into a Page that is not changed
 * afterwards and is passed by shared_ptr, so a conversion under way keeps its page while
 * SetProjectCodePage puts in another. The public functions obtain a Page and call Decode or
 * Encode, both of which copy pure ASCII straight through. The project page is shared under a
 * mutex; iconv descriptors belong to one thread each.
 */
#include "platform/codepage/iconv/ProjectCodePage.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <map>
#include <memory>
#include <mutex>

namespace {

// Windows1252 and Utf8 never open an iconv descriptor; a Page of kind Iconv has passed IconvKnows.
enum class Kind { Windows1252, Utf8, Iconv };

struct Page {
    std::string given;     // as the setting names it
    std::string iconvName; // what the C library is asked for
    UINT id = 0;           // Windows number, 0 when none
    Kind kind = Kind::Iconv;
};

std::string Lower(std::string_view s)
{
    std::string r(s);
    for (char& c : r)
        c = AsciiToLower(c);
    return r;
}

bool AllDigits(std::string_view s)
{
    // An empty text is no number, so that "windows-" with nothing after it gets no id.
    if (s.empty())
        return false;
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// Names, in lower case, that Windows and the C library spell differently or that Windows
// reads with its own extensions.
struct Alias {
    const char* name;
    const char* iconvName;
    UINT id;
};
// Resolve compares these with the lowered name, so an entry with a capital letter would never
// match. The numbers stand here as text because PageById looks pages up by their decimal digits.
const Alias kAliases[] = {
    {"windows-1252", "WINDOWS-1252", 1252}, {"cp1252", "WINDOWS-1252", 1252}, {"1252", "WINDOWS-1252", 1252},
    {"utf-8", "UTF-8", 65001},              {"utf8", "UTF-8", 65001},         {"65001", "UTF-8", 65001},
    {"gbk", "CP936", 936},                  {"gb2312", "CP936", 936},         {"cp936", "CP936", 936},
    {"936", "CP936", 936},                  {"gb18030", "GB18030", 54936},    {"54936", "GB18030", 54936},
    {"shift_jis", "CP932", 932},            {"shift-jis", "CP932", 932},      {"sjis", "CP932", 932},
    {"cp932", "CP932", 932},                {"windows-31j", "CP932", 932},    {"932", "CP932", 932},
    {"big5", "CP950", 950},                 {"cp950", "CP950", 950},          {"950", "CP950", 950},
    {"euc-kr", "CP949", 949},               {"cp949", "CP949", 949},          {"ks_c_5601-1987", "CP949", 949},
    {"949", "CP949", 949},
};

// A page the C library can convert, and one that keeps ASCII as ASCII: CString texts are
// searched and cut by ASCII delimiters whatever the page is (UTF-16 or ISO-2022 pages can't
// serve as a project page).
bool IconvKnows(const std::string& name)
{
    // The byte order is named so that iconv writes no byte-order mark, which would upset the
    // length and the byte comparison below.
    iconv_t cd = iconv_open("UTF-16LE", name.c_str());
    if (cd == iconv_t(-1))
        return false;
    // The backslash and the tilde are among the probes because some East Asian tables read those
    // two bytes as other characters. The 11 bytes must come back as 22, each followed by a zero
    // byte.
    char probe[] = "Az09\\~ /.,;";
    char* in = probe;
    size_t inLeft = std::strlen(probe);
    char buf[64];
    char* o = buf;
    size_t oLeft = sizeof buf;
    size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
    iconv_close(cd);
    if (r == size_t(-1) || size_t(o - buf) != 2 * std::strlen(probe))
        return false;
    for (size_t i = 0; probe[i]; ++i)
        if (buf[2 * i] != probe[i] || buf[2 * i + 1] != 0)
            return false;
    // and one that writes other characters with bytes above 0x7F, so that a text of ASCII
    // bytes only is plain ASCII (not so for ISO-2022's escape sequences, or UTF-7)
    iconv_t enc = iconv_open(name.c_str(), "UTF-16LE");
    if (enc == iconv_t(-1))
        return false;
    bool ok = true;
    const char16_t samples[] = {0x00E9, 0x0416, 0x4E2D, 0x20AC};
    for (char16_t c : samples) {
        char le[2] = {char(c & 0xFF), char(c >> 8)};
        char* pin = le;
        size_t left = 2;
        char out[16];
        char* po = out;
        size_t oLeft = sizeof out;
        // Each sample starts from the initial shift state, so that an escape sequence left by the
        // one before can't affect it.
        iconv(enc, nullptr, nullptr, nullptr, nullptr);
        if (iconv(enc, &pin, &left, &po, &oLeft) == size_t(-1))
            continue; // not in this page
        iconv(enc, nullptr, nullptr, &po, &oLeft);
        // One high byte is enough: in double-byte pages such as CP936 the second byte of a
        // character may lie in the ASCII range.
        bool high = false;
        for (char* q = out; q < po; ++q)
            high = high || static_cast<unsigned char>(*q) >= 0x80;
        ok = ok && high;
    }
    iconv_close(enc);
    return ok;
}

// Tries the alias table first, then reads a pure number as WINDOWS-n (1250 to 1258) or CPn, and
// hands other names to iconv as given: "1251" becomes WINDOWS-1251 and "866" becomes CP866. The
// result is null when iconv lacks the page or IconvKnows turns it down. Nothing is cached here, so
// a page left to iconv is probed again on each call.
std::shared_ptr<const Page> Resolve(std::string_view name)
{
    auto page = std::make_shared<Page>();
    page->given = std::string(name);
    std::string low = Lower(name);
    bool found = false;
    for (const Alias& a : kAliases) {
        if (low == a.name) {
            page->iconvName = a.iconvName;
            page->id = a.id;
            found = true;
            break;
        }
    }
    if (!found) {
        if (AllDigits(low)) {
            unsigned long n = std::strtoul(low.c_str(), nullptr, 10);
            page->id = UINT(n);
            page->iconvName = (n >= 1250 && n <= 1258) ? "WINDOWS-" + low : "CP" + low;
        } else {
            page->iconvName = std::string(name);
            // Keeps the number for GetACP when the page is given by its long name: "windows-1251"
            // gets id 1251.
            if (low.rfind("windows-", 0) == 0 && AllDigits(low.substr(8)))
                page->id = UINT(std::strtoul(low.c_str() + 8, nullptr, 10));
        }
    }
    if (page->iconvName == "WINDOWS-1252")
        page->kind = Kind::Windows1252;
    else if (page->iconvName == "UTF-8")
        page->kind = Kind::Utf8;
    else if (!IconvKnows(page->iconvName))
        return nullptr;
    return page;
}

// Reached through a function so that conversions from other files' static initialisers find
// the setting already made.
struct PageSetting {
    std::mutex mutex;
    // This page is one of the built-in kinds, so it can't resolve to null, and SetProjectCodePage
    // stores no null either; callers therefore use ProjectPage() without a test.
    std::shared_ptr<const Page> page = Resolve("windows-1252");
};

PageSetting& Setting()
{
    static PageSetting setting;
    return setting;
}

std::shared_ptr<const Page> ProjectPage()
{
    PageSetting& s = Setting();
    // The lock covers just the copy of the pointer; conversions run outside it.
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.page;
}

// The ANSI, OEM and thread pages all mean the project page here. Other numbers are resolved by
// their digits, 65001 through the alias "65001" to UTF-8, and an unknown one gives null.
std::shared_ptr<const Page> PageById(UINT codePage)
{
    if (codePage == CP_ACP || codePage == 1 /* OEM */ || codePage == 3 /* thread ACP */)
        return ProjectPage();
    return Resolve(std::to_string(codePage));
}

// --- windows-1252, decoded as Windows does ---

const char16_t kHigh1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Gives the byte for c, or -1 when the page has none. Outside 0x80..0x9F byte and code point are
// equal; within it the table is searched backwards, so U+2019 at index 18 becomes 0x92. The bytes
// Windows leaves undefined, such as 0x81, stand for themselves and survive a round trip.
int Encode1252(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i)
        if (kHigh1252[i] == c)
            return 0x80 + i;
    return -1;
}

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

bool IsAscii(std::string_view s)
{
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

bool IsAscii(std::u16string_view s)
{
    for (char16_t c : s)
        if (c >= 0x80)
            return false;
    return true;
}

// --- iconv, one descriptor per page and direction and thread (a descriptor is not shareable) ---

class IconvCache {
public:
    // Runs when the thread that owns the cache ends.
    ~IconvCache()
    {
        for (auto& [key, cd] : m_cds)
            iconv_close(cd);
    }
    iconv_t Get(const std::string& to, const std::string& from)
    {
        // The line break keeps the two names apart, so that different pairs can't run together
        // into one key.
        std::string key = to + '\n' + from;
        auto it = m_cds.find(key);
        if (it == m_cds.end()) {
            iconv_t cd = iconv_open(to.c_str(), from.c_str());
            // A failed open is not stored; the next call tries again.
            if (cd == iconv_t(-1))
                return cd;
            it = m_cds.emplace(key, cd).first;
        }
        iconv(it->second, nullptr, nullptr, nullptr, nullptr); // back to the initial state
        return it->second;
    }

private:
    std::map<std::string, iconv_t> m_cds;
};

thread_local IconvCache t_iconv;

// Builds units low byte first whatever the machine's order: AC 20 becomes 0x20AC. The casts keep
// bytes above 0x7F from being sign-extended, and an odd last byte is ignored.
void AppendUtf16Le(std::u16string& out, const char* p, size_t n)
{
    for (size_t i = 0; i + 1 < n; i += 2)
        out.push_back(char16_t(static_cast<unsigned char>(p[i]) | (static_cast<unsigned char>(p[i + 1]) << 8)));
}

// --- UTF-8, by the rules of Qt's decoder, so that text reads the same on either side of the
// Qt boundary: an overlong form, a surrogate, a code point above U+10FFFF, a stray
// continuation byte or a sequence cut short each cost one U+FFFD for the byte they start at,
// and decoding goes on at the next byte; a byte-order mark that opens the text is dropped ---

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Appends to out and only ever sets *replaced to true; the caller must clear it first. The reserve
// is enough because no sequence gives more units than it has bytes.
void DecodeUtf8(std::string_view bytes, std::u16string& out, bool* replaced)
{
    out.reserve(out.size() + bytes.size());
    const size_t n = bytes.size();
    size_t i = bytes.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    while (i < n) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            out.push_back(char16_t(b));
            ++i;
            continue;
        }
        size_t need = 0;
        // least is the smallest code point that needs this length, which exposes overlong forms:
        // E0 80 AF works out to 0x2F, below 0x800.
        char32_t cp = 0, least = 0;
        // C0 and C1 could start only overlong forms, and F5 upwards only code points beyond
        // U+10FFFF; like stray continuation bytes they leave need at 0 and fail.
        if (b >= 0xC2 && b < 0xE0) {
            need = 1, cp = b & 0x1F, least = 0x80;
        } else if (b >= 0xE0 && b < 0xF0) {
            need = 2, cp = b & 0x0F, least = 0x800;
        } else if (b >= 0xF0 && b < 0xF5) {
            need = 3, cp = b & 0x07, least = 0x10000;
        }
        bool ok = need > 0;
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        for (size_t k = 1; ok && k <= need; ++k) {
            if (i + k >= n || !IsContinuation(static_cast<unsigned char>(bytes[i + k])))
                ok = false;
            else
                cp = (cp << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
        }
        if (ok && (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)))
            ok = false;
        if (!ok) {
            out.push_back(u'\uFFFD');
            if (replaced)
                *replaced = true;
            // Only the first byte is given up, so E2 82 41 yields two U+FFFD and then "A".
            ++i;
            continue;
        }
        // Splits the code point into a surrogate pair: U+1F600 leaves 0xF600, whose upper and
        // lower ten bits give D83D DE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(char16_t(0xD800 + (cp >> 10)));
            out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(char16_t(cp));
        }
        i += need + 1;
    }
}

// A lone surrogate, which UTF-8 cannot carry, is written as U+FFFD
std::string EncodeUtf8(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            // Joins the pair again, the reverse of the split in DecodeUtf8: D83D DE00 becomes
            // U+1F600.
            cp = 0x10000 + ((char32_t(text[i]) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00);
            ++i;
        } else if (IsHighSurrogate(text[i]) || IsLowSurrogate(text[i])) {
            cp = 0xFFFD;
        }
        if (cp < 0x80) {
            out.push_back(char(cp));
        } else if (cp < 0x800) {
            // Two bytes hold 5 and 6 bits: U+00E9 becomes C3 A9.
            out.push_back(char(0xC0 | (cp >> 6)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(char(0xE0 | (cp >> 12)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (cp >> 18)));
            out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

std::u16string Decode(std::string_view bytes, const Page& page, bool* replaced)
{
    std::u16string out;
    if (replaced)
        *replaced = false;
    // Valid for all kinds, since IconvKnows turns down pages in which ASCII bytes can mean
    // something else.
    if (IsAscii(bytes)) {
        out.assign(bytes.begin(), bytes.end());
        return out;
    }
    switch (page.kind) {
    case Kind::Windows1252:
        out.reserve(bytes.size());
        for (char ch : bytes) {
            unsigned char b = static_cast<unsigned char>(ch);
            // The table covers all 32 bytes from 0x80 to 0x9F and the others equal their code
            // points, so nothing is ever replaced on this path.
            out.push_back(b >= 0x80 && b < 0xA0 ? kHigh1252[b - 0x80] : char16_t(b));
        }
        return out;
    case Kind::Utf8: DecodeUtf8(bytes, out, replaced); return out;
    case Kind::Iconv: break;
    }
    iconv_t cd = t_iconv.Get("UTF-16LE", page.iconvName);
    if (cd == iconv_t(-1)) {
        // Without a descriptor the text keeps its length, one U+FFFD for each byte.
        out.assign(bytes.size(), u'\uFFFD');
        if (replaced)
            *replaced = true;
        return out;
    }
    out.reserve(bytes.size());
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    char buf[1024];
    while (inLeft > 0) {
        char* o = buf;
        size_t oLeft = sizeof buf;
        size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
        // What was converted before an error is added first, so that the replacement lands in its
        // right place.
        AppendUtf16Le(out, buf, size_t(o - buf));
        if (r == size_t(-1)) {
            // The buffer is full but the input is sound; iconv has moved in and inLeft on, and the
            // next round continues from there.
            if (errno == E2BIG)
                continue;
            // EILSEQ, or EINVAL for a sequence cut off at the end: one replacement per byte
            out.push_back(u'\uFFFD');
            if (replaced)
                *replaced = true;
            ++in;
            --inLeft;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    char* o = buf;
    size_t oLeft = sizeof buf;
    // Some converters hold back a character that might combine with the next one; this call makes
    // them release it.
    iconv(cd, nullptr, nullptr, &o, &oLeft);
    AppendUtf16Le(out, buf, size_t(o - buf));
    return out;
}

std::string Encode(std::u16string_view text, const Page& page, char defaultChar, bool* usedDefault)
{
    std::string out;
    if (usedDefault)
        *usedDefault = false;
    if (IsAscii(text)) {
        out.assign(text.begin(), text.end());
        return out;
    }
    // Used for each character the page lacks, so that the substitute and the caller's flag always
    // go together.
    auto markDefault = [&] {
        out.push_back(defaultChar);
        if (usedDefault)
            *usedDefault = true;
    };
    switch (page.kind) {
    case Kind::Windows1252:
        out.reserve(text.size());
        for (size_t i = 0; i < text.size(); ++i) {
            char16_t c = text[i];
            if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]))
                ++i; // one default character for the pair
            int b = Encode1252(c);
            if (b < 0 || IsHighSurrogate(c) || IsLowSurrogate(c))
                markDefault();
            else
                out.push_back(char(b));
        }
        return out;
    // defaultChar plays no part in UTF-8, which has a form for every code point; a lone surrogate
    // becomes U+FFFD and *usedDefault stays false.
    case Kind::Utf8: return EncodeUtf8(text);
    case Kind::Iconv: break;
    }
    iconv_t cd = t_iconv.Get(page.iconvName, "UTF-16LE");
    if (cd == iconv_t(-1)) {
        // One default character per UTF-16 unit, so a surrogate pair yields two here.
        for (size_t i = 0; i < text.size(); ++i)
            markDefault();
        return out;
    }
    // iconv reads bytes, so the units are laid out low byte first to match "UTF-16LE" on any
    // machine.
    std::string le;
    le.reserve(text.size() * 2);
    for (char16_t c : text) {
        le.push_back(char(c & 0xFF));
        le.push_back(char(c >> 8));
    }
    char* in = le.data();
    size_t inLeft = le.size();
    char buf[1024];
    while (inLeft > 0) {
        char* o = buf;
        size_t oLeft = sizeof buf;
        size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
        out.append(buf, size_t(o - buf));
        if (r == size_t(-1)) {
            if (errno == E2BIG)
                continue;
            // skip the character the page lacks: one unit, or two for a surrogate pair
            size_t unit = size_t(in - le.data()) / 2;
            size_t skip = 1;
            // Skipping half a pair would leave a lone low surrogate that fails again and yields a
            // second default character.
            if (IsHighSurrogate(text[unit]) && unit + 1 < text.size() && IsLowSurrogate(text[unit + 1]))
                skip = 2;
            markDefault();
            in += skip * 2;
            // The minimum keeps the unsigned count from wrapping round below zero.
            inLeft -= std::min(inLeft, skip * 2);
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    char* o = buf;
    size_t oLeft = sizeof buf;
    iconv(cd, nullptr, nullptr, &o, &oLeft); // shift sequence back to the initial state, if any
    out.append(buf, size_t(o - buf));
    return out;
}

// A null name means the project page; a name that can't be resolved gives null, which callers must
// test.
std::shared_ptr<const Page> ResolveOrProject(const char* page)
{
    return page ? Resolve(page) : ProjectPage();
}

} // namespace

bool SetProjectCodePage(const char* name)
{
    if (!name || !*name)
        return false;
    // Resolved before the lock is taken, so that probing iconv holds up no other conversion; a
    // name that fails leaves the present page in force.
    auto page = Resolve(name);
    if (!page)
        return false;
    PageSetting& s = Setting();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.page = page;
    return true;
}

// The name as it was set, not the one iconv gets: after "gbk" this returns "gbk", while GetACP
// returns 936.
CString GetProjectCodePage() { return CString(ProjectPage()->given); }

std::u16string AnsiToUtf16(std::string_view bytes) { return Decode(bytes, *ProjectPage(), nullptr); }

CString Utf16ToAnsi(std::u16string_view text) { return CString(Encode(text, *ProjectPage(), '?', nullptr)); }

std::string AnsiToUtf8(std::string_view bytes)
{
    if (IsAscii(bytes))
        return std::string(bytes);
    // Goes through UTF-16 even when the project page is UTF-8 itself, so broken sequences come out
    // as U+FFFD.
    return EncodeUtf8(Decode(bytes, *ProjectPage(), nullptr));
}

CString Utf8ToAnsi(std::string_view utf8)
{
    if (IsAscii(utf8))
        return CString(utf8);
    std::u16string u;
    DecodeUtf8(utf8, u, nullptr);
    return Utf16ToAnsi(u);
}

std::string FileSystemName(std::string_view path) { return AnsiToUtf8(path); }

CString FromFileSystemName(std::string_view utf8, bool* pExact)
{
    if (pExact)
        *pExact = true;
    if (IsAscii(utf8))
        return CString(utf8);
    std::u16string u;
    bool undecodable = false;
    DecodeUtf8(utf8, u, &undecodable);
    bool usedDefault = false;
    CString out(Encode(u, *ProjectPage(), '?', &usedDefault));
    // Two losses count: bytes that are not valid UTF-8, and characters the project page lacks. On
    // a windows-1252 page a name with U+4E2D gets a "?" and *pExact becomes false.
    if (pExact)
        *pExact = !undecodable && !usedDefault;
    return out;
}

std::u16string DecodeCodePage(std::string_view bytes, const char* page)
{
    auto p = ResolveOrProject(page);
    // An unknown page replaces every byte, ASCII ones too, and signals no error.
    if (!p)
        return std::u16string(bytes.size(), u'\uFFFD');
    return Decode(bytes, *p, nullptr);
}

std::string EncodeCodePage(std::u16string_view text, const char* page)
{
    auto p = ResolveOrProject(page);
    if (!p)
        return std::string(text.size(), '?');
    return Encode(text, *p, '?', nullptr);
}

// 0 for a page known by name alone: "koi8-r" matches no alias and carries no Windows number.
UINT GetACP() { return ProjectPage()->id; }

namespace {
constexpr DWORD kMbErrInvalidChars = 0x00000008;
}

int MultiByteToWideChar(UINT codePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte, LPWSTR lpWideCharStr,
                        int cchWideChar)
{
    // 0 is the answer to every failure. A count of -1 means a terminated text, and a size of 0
    // asks for the length needed, for which the buffer may be null.
    if (!lpMultiByteStr || cbMultiByte == 0 || cbMultiByte < -1 || cchWideChar < 0 || (cchWideChar > 0 && !lpWideCharStr))
        return 0;
    auto page = PageById(codePage);
    if (!page)
        return 0;
    // With -1 the terminator is converted and counted too: "abc" gives 4. With an explicit count
    // no terminator is added.
    size_t n = cbMultiByte == -1 ? std::strlen(lpMultiByteStr) + 1 : size_t(cbMultiByte);
    bool replaced = false;
    std::u16string u = Decode(std::string_view(lpMultiByteStr, n), *page, &replaced);
    if (replaced && (dwFlags & kMbErrInvalidChars))
        return 0;
    if (cchWideChar == 0)
        return int(u.size());
    // A buffer that is too small is left untouched rather than filled in part.
    if (size_t(cchWideChar) < u.size())
        return 0;
    std::memcpy(lpWideCharStr, u.data(), u.size() * sizeof(char16_t));
    return int(u.size());
}

int WideCharToMultiByte(UINT codePage, DWORD dwFlags, LPCWSTR lpWideCharStr, int cchWideChar, LPSTR lpMultiByteStr,
                        int cbMultiByte, LPCSTR lpDefaultChar, BOOL* lpUsedDefaultChar)
{
    if (!lpWideCharStr || cchWideChar == 0 || cchWideChar < -1 || cbMultiByte < 0 || (cbMultiByte > 0 && !lpMultiByteStr))
        return 0;
    auto page = PageById(codePage);
    if (!page)
        return 0;
    size_t n = 0;
    if (cchWideChar == -1) {
        while (lpWideCharStr[n])
            ++n;
        // Counts the terminator, so that the output is terminated as well.
        ++n;
    } else {
        n = size_t(cchWideChar);
    }
    // Just the first byte of the caller's default is used; a null or empty one means "?".
    char def = (lpDefaultChar && *lpDefaultChar) ? *lpDefaultChar : '?';
    bool used = false;
    std::string bytes = Encode(std::u16string_view(lpWideCharStr, n), *page, def, &used);
    // Set before the size tests, so the caller learns of substitutions from a length query or a
    // call whose buffer is too small.
    if (lpUsedDefaultChar)
        *lpUsedDefaultChar = used ? TRUE : FALSE;
    if (cbMultiByte == 0)
        return int(bytes.size());
    if (size_t(cbMultiByte) < bytes.size())
        return 0;
    std::memcpy(lpMultiByteStr, bytes.data(), bytes.size());
    return int(bytes.size());
}
