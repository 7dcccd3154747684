// The RIFF WAVE chunk walker on sounds the test writes: chunks in any order, padding, and lengths
// that lie.
#include "platform/media/RiffWave.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
using Bytes = std::vector<uint8_t>;

// Appends v lowest byte first whatever the host's byte order, as RIFF lengths and format fields
// are stored: 8000 (0x1F40) goes out as 40 1F 00 00.
void Le32(Bytes& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(uint8_t(v >> (8 * i)));
}

// The size field holds the body's length without the pad byte, so a body of 101 bytes gives 8 +
// 101 + 1 = 110 bytes with 101 in the header.
Bytes Chunk(const char* id, const Bytes& body, bool pad = true)
{
    Bytes c(id, id + 4);
    Le32(c, uint32_t(body.size()));
    c.insert(c.end(), body.begin(), body.end());
    if (pad && body.size() % 2)
        c.push_back(0);
    return c;
}

// A negative riffLength writes the true length, which counts the WAVE tag and the chunks but not
// the eight bytes before them. Other values are written as given, so a case can lie about its
// length.
Bytes Wave(const std::vector<Bytes>& chunks, int riffLength = -1)
{
    Bytes body{'W', 'A', 'V', 'E'};
    for (const Bytes& c : chunks)
        body.insert(body.end(), c.begin(), c.end());
    Bytes w{'R', 'I', 'F', 'F'};
    Le32(w, riffLength < 0 ? uint32_t(body.size()) : uint32_t(riffLength));
    w.insert(w.end(), body.begin(), body.end());
    return w;
}

// PCM, mono, 8000 Hz, 16 bits
Bytes Format(size_t size = 16)
{
    Bytes f{1, 0, 1, 0};
    Le32(f, 8000);
    Le32(f, 16000);
    // Block align and bits per sample, then two zero bytes that bring the body to 18. Cut to 14 it
    // loses the bits per sample, cut to 12 the block align as well.
    f.insert(f.end(), {2, 0, 16, 0, 0, 0});
    f.resize(size);
    return f;
}
}  // namespace

TEST(RiffWave, FindsFormatAndData)
{
    const Bytes samples(101, 0x55);  // odd: the next chunk follows a pad byte
    Bytes lying = Wave({Chunk("fmt ", Format())});
    const Bytes data = Chunk("data", samples);
    // Only the four id bytes are taken from the real chunk; a length near 4 GB follows, with no
    // body behind it.
    lying.insert(lying.end(), data.begin(), data.begin() + 4);
    Le32(lying, 0xFFFFFFF0u);
    // In the case with a RIFF length of 30, the WAVE tag takes 4 bytes and the fmt chunk 24, so
    // the RIFF ends two bytes into the data chunk's header.
    const struct {
        const char* name;
        Bytes wave;
        bool found;
        size_t format, data;
    } cases[] = {
        {"plain", Wave({Chunk("fmt ", Format()), Chunk("data", samples)}), true, 16, 101},
        {"list first, odd", Wave({Chunk("LIST", Bytes(7, 'x')), Chunk("fmt ", Format(18)), Chunk("data", samples)}), true, 18, 101},
        {"data before fmt", Wave({Chunk("data", samples), Chunk("fmt ", Format())}), true, 16, 101},
        {"fmt of 14 bytes", Wave({Chunk("fmt ", Format(14)), Chunk("data", samples)}), true, 14, 101},
        {"fmt too short", Wave({Chunk("fmt ", Format(12)), Chunk("data", samples)}), false, 0, 0},
        {"no data", Wave({Chunk("fmt ", Format())}), false, 0, 0},
        {"data past the end", lying, false, 0, 0},
        {"RIFF length beyond the data", Wave({Chunk("fmt ", Format()), Chunk("data", samples)}, 0x7FFFFFFF), true, 16, 101},
        {"RIFF length cuts the data", Wave({Chunk("fmt ", Format()), Chunk("data", samples)}, 30), false, 0, 0},
        {"not WAVE", Bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '}, false, 0, 0},
        {"too short", Bytes{'R', 'I', 'F', 'F'}, false, 0, 0},
    };
    for (const auto& c : cases) {
        RiffWaveChunks chunks;
        EXPECT_EQ(bool(FindWaveChunks(c.wave.data(), c.wave.size(), chunks)), c.found) << c.name;
        if (!c.found) {
            // Holds for "no data" too, where a good fmt chunk was there to be found.
            EXPECT_EQ(chunks.pFormat, nullptr) << c.name;
            continue;
        }
        EXPECT_EQ(chunks.nFormatSize, c.format) << c.name;
        EXPECT_EQ(chunks.nDataSize, c.data) << c.name;
        EXPECT_EQ(chunks.pData[0], 0x55) << c.name;
        const WAVEFORMATEX f = ReadWaveFormat(chunks.pFormat, chunks.nFormatSize);
        EXPECT_EQ(f.wFormatTag, WAVE_FORMAT_PCM);
        EXPECT_EQ(f.nSamplesPerSec, 8000u);
        // A 14-byte fmt chunk ends before this field, which must then read as 0 and not as bytes
        // of the next chunk.
        EXPECT_EQ(f.wBitsPerSample, c.format >= 16 ? 16 : 0) << c.name;
    }
    // Asking for one chunk only
    const Bytes onlyFormat = Wave({Chunk("fmt ", Format())});
    RiffWaveChunks chunks;
    EXPECT_TRUE(FindWaveChunks(onlyFormat.data(), onlyFormat.size(), chunks, true, false));
    EXPECT_EQ(chunks.pData, nullptr);
}
