// Delimited text, RFC 4180 (layout in CsvText.h).
#include "platform/odbc/CsvText.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace csv {

namespace {

// Whether any byte of x is a quote (exact: the borrow can only run on from a byte that matched)
constexpr bool HasQuote(std::uint64_t x)
{
    const std::uint64_t y = x ^ 0x2222222222222222ull;
    return ((y - 0x0101010101010101ull) & ~y & 0x8080808080808080ull) != 0;
}

// Fewer than sixteen bytes copied as they are when none is a quote: two loads and stores of
// eight (or four) bytes that overlap in the middle, never reading or writing past the run;
// false, with nothing written, when a quote is among them. Most fields are short and hold none.
inline bool CopyShortWithoutQuote(char*& o, const char* p, size_t n)
{
    if (n >= 8) {
        std::uint64_t a, b;
        std::memcpy(&a, p, 8);
        std::memcpy(&b, p + n - 8, 8);
        if (HasQuote(a) || HasQuote(b))
            return false;
        std::memcpy(o, &a, 8);
        std::memcpy(o + n - 8, &b, 8);
    } else if (n >= 4) {
        std::uint32_t a, b;
        std::memcpy(&a, p, 4);
        std::memcpy(&b, p + n - 4, 4);
        if (HasQuote(a | std::uint64_t(b) << 32))
            return false;
        std::memcpy(o, &a, 4);
        std::memcpy(o + n - 4, &b, 4);
    } else if (n > 0) {
        // the first, middle and last byte cover one to three
        const char a = p[0], b = p[n / 2], c = p[n - 1];
        if (a == '"' || b == '"' || c == '"')
            return false;
        o[0] = a;
        o[n / 2] = b;
        o[n - 1] = c;
    }
    o += n;
    return true;
}

// A field's bytes, each quote twice. Sixteen bytes at a time while that many are left (most
// runs hold no quote), then the rest at once when it holds no quote, else byte by byte, writing
// a second quote after a quote without a branch: the byte after each is written as a quote and
// kept only when it is needed.
char* CopyDoublingQuotes(char* o, const char* p, const char* const end)
{
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi8('"');
    const char* const first = p;
    char* const firstOut = o;
    while (end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const int mask = _mm_movemask_epi8(_mm_cmpeq_epi8(v, quote));
        if (mask == 0) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o), v);
            o += 16;
            p += 16;
            continue;
        }
        const int n = __builtin_ctz(unsigned(mask)) + 1; // up to and with the quote
        std::memcpy(o, p, size_t(n));
        o += n;
        *o++ = '"';
        p += n;
    }
    // A long field that has doubled no quote so far stands in the output as it stood: the bytes
    // left over are taken with the sixteen before them, written again over themselves
    if (p != end && p - first >= 16 && o - firstOut == p - first) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(end - 16));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(v, quote)) == 0) {
            o += end - p;
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o - 16), v);
            return o;
        }
    }
#endif
    if (end - p < 16 && CopyShortWithoutQuote(o, p, size_t(end - p)))
        return o;
    for (; p < end; ++p) {
        const char c = *p;
        o[0] = c;
        o[1] = '"';
        o += 1 + (c == '"');
    }
    return o;
}

} // namespace

size_t MaxRowLength(const Row& fields, std::string_view separator)
{
    size_t n = 2 + (fields.empty() ? 0 : separator.size() * (fields.size() - 1));
    for (const CString& f : fields)
        n += 2 * size_t(f.GetLength()) + 2;
    return n;
}

char* WriteRow(char* o, const Row& fields, std::string_view separator)
{
    // The usual one-byte separator goes with the quotes around it as three stores
    if (fields.empty()) {
        o[0] = '\r';
        o[1] = '\n';
        return o + 2;
    }
    const bool oneByte = separator.size() == 1;
    const char sep = oneByte ? separator[0] : 0;
    *o++ = '"';
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i) {
            if (oneByte) {
                o[0] = '"';
                o[1] = sep;
                o[2] = '"';
                o += 3;
            } else {
                *o++ = '"';
                std::memcpy(o, separator.data(), separator.size());
                o += separator.size();
                *o++ = '"';
            }
        }
        const std::string& f = fields[i].str();
        o = CopyDoublingQuotes(o, f.data(), f.data() + f.size());
    }
    *o++ = '"';
    *o++ = '\r';
    *o++ = '\n';
    return o;
}

void AppendRow(std::string& out, const Row& fields, std::string_view separator)
{
    const size_t at = out.size();
    out.resize(at + MaxRowLength(fields, separator));
    char* const base = out.data();
    out.resize(size_t(WriteRow(base + at, fields, separator) - base));
}

std::string FormatRow(const Row& fields, std::string_view separator)
{
    std::string s;
    AppendRow(s, fields, separator);
    s.resize(s.size() - 2);
    return s;
}

bool Parse(std::string_view text, std::string_view sep, std::vector<Row>& rows, std::string& error)
{
    rows.clear();
    error.clear();
    if (sep.empty())
        sep = ",";
    size_t i = 0;
    const size_t n = text.size();
    int line = 1;
    while (i < n) {
        Row row;
        const int rowLine = line;
        for (;;) {
            std::string field;
            if (i < n && text[i] == '"') {
                ++i;
                for (;;) {
                    if (i >= n) {
                        error = "line " + std::to_string(rowLine) + ": a quoted field does not close";
                        return false;
                    }
                    const char c = text[i++];
                    if (c == '"') {
                        if (i < n && text[i] == '"') {
                            field.push_back('"');
                            ++i;
                            continue;
                        }
                        break;
                    }
                    if (c == '\n')
                        ++line;
                    field.push_back(c);
                }
                // Bytes between the closing quote and the separator belong to the field
                while (i < n && text[i] != '\r' && text[i] != '\n' && text.substr(i, sep.size()) != sep)
                    field.push_back(text[i++]);
            } else {
                while (i < n && text[i] != '\r' && text[i] != '\n' && text.substr(i, sep.size()) != sep)
                    field.push_back(text[i++]);
            }
            row.emplace_back(std::move(field));
            if (i < n && text.substr(i, sep.size()) == sep) {
                i += sep.size();
                continue;
            }
            break;
        }
        if (i < n && text[i] == '\r')
            ++i;
        if (i < n && text[i] == '\n')
            ++i;
        ++line;
        rows.push_back(std::move(row));
    }
    return true;
}

} // namespace csv
