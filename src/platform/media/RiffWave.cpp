/*
 * Finds the format and sample chunks of a RIFF WAVE sound in memory and decodes the format fields.
 * FindWaveChunks clears the result around a single pass of WalkChunks, which stops as soon as all
 * that was asked for is found. The pointers handed out lead into the caller's data, which must
 * outlive them. ReadWaveFormat then takes the format body and its size.
 */
#include "platform/media/RiffWave.h"

#include <cstring>

namespace {
DWORD Le32(const uint8_t* p) { return DWORD(p[0]) | (DWORD(p[1]) << 8) | (DWORD(p[2]) << 16) | (DWORD(p[3]) << 24); }
WORD Le16(const uint8_t* p) { return WORD(p[0] | (p[1] << 8)); }
}  // namespace

namespace {
BOOL WalkChunks(const uint8_t* data, size_t size, RiffWaveChunks& out, bool wantFormat, bool wantData)
{
    if (!data || size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return FALSE;
    // The end of the RIFF form, never past the data
    const unsigned long long riffEnd = 8ULL + Le32(data + 4);
    // The sum is made in 64 bits, so a length near 4 GB cannot wrap to a small end. A form length
    // that ends before offset 20 leaves the loop nothing to read.
    const size_t end = riffEnd < size ? size_t(riffEnd) : size;
    // A chunk that was not asked for counts as found, so it neither delays the return nor fills
    // its output.
    bool haveFormat = !wantFormat, haveData = !wantData;
    for (size_t at = 12; at + 8 <= end;) {
        const uint8_t* id = data + at;
        const unsigned long long length = Le32(data + at + 4);
        const size_t body = at + 8;
        // The loop's condition keeps body at or below end, so this subtraction cannot wrap; adding
        // length to body instead might, where size_t is narrow.
        if (length > end - body)
            return FALSE;  // a chunk that runs past the form or the data is not taken
        // The first chunk of each kind wins, as the flag keeps later ones from replacing it.
        if (!haveFormat && std::memcmp(id, "fmt ", 4) == 0) {
            if (length < 14)
                return FALSE;
            out.pFormat = data + body;
            out.nFormatSize = size_t(length);
            haveFormat = true;
        } else if (!haveData && std::memcmp(id, "data", 4) == 0) {
            out.pData = data + body;
            out.nDataSize = size_t(length);
            haveData = true;
        }
        if (haveFormat && haveData)
            return TRUE;
        // An odd body is followed by a pad byte. A body at 20 with length 5 puts the next chunk at
        // 26. A last chunk whose pad byte is absent has already been taken above.
        const unsigned long long next = body + length + (length & 1);
        if (next > end)
            break;
        at = size_t(next);
    }
    return FALSE;
}
}  // namespace

BOOL FindWaveChunks(const uint8_t* data, size_t size, RiffWaveChunks& out, bool wantFormat, bool wantData)
{
    out = RiffWaveChunks();
    if (WalkChunks(data, size, out, wantFormat, wantData))
        return TRUE;
    out = RiffWaveChunks();  // a chunk found before the walk failed is not handed out alone
    return FALSE;
}

// Each field is read only when the body reaches its last byte: 16 bytes fill all but cbSize, which
// stays 0.
WAVEFORMATEX ReadWaveFormat(const uint8_t* p, size_t n)
{
    WAVEFORMATEX f;
    if (!p)
        return f;
    if (n >= 2)
        f.wFormatTag = Le16(p);
    if (n >= 4)
        f.nChannels = Le16(p + 2);
    if (n >= 8)
        f.nSamplesPerSec = Le32(p + 4);
    if (n >= 12)
        f.nAvgBytesPerSec = Le32(p + 8);
    if (n >= 14)
        f.nBlockAlign = Le16(p + 12);
    if (n >= 16)
        f.wBitsPerSample = Le16(p + 14);
    if (n >= 18)
        f.cbSize = Le16(p + 16);
    return f;
}
