#pragma once
// GIF files the tests write themselves: a four-colour global table (black, red, green, blue),
// frames of one colour each, with or without a graphic control extension. The pixels are coded
// without compression (a clear code before every second pixel keeps the codes 3 bits wide), which
// every GIF decoder reads.
#include <algorithm>
#include <cstdint>
#include <vector>

namespace giftest {

enum : uint8_t { kBlack = 0, kRed = 1, kGreen = 2, kBlue = 3 };

struct Frame {
    int left = 0, top = 0, width = 1, height = 1;
    uint8_t colour = kRed;
    int delay = 10;      // hundredths of a second
    int disposal = 0;
    bool control = true; // with a graphic control extension
};

inline void Word(std::vector<uint8_t>& b, int v)
{
    b.push_back(uint8_t(v & 0xFF));
    b.push_back(uint8_t((v >> 8) & 0xFF));
}

inline std::vector<uint8_t> Pixels(int count, uint8_t colour)
{
    const int n = 2, clear = 1 << n, eoi = clear + 1, width = n + 1;
    std::vector<int> codes;
    for (int i = 0; i < count; ++i) {
        if (i % 2 == 0)
            codes.push_back(clear);
        codes.push_back(colour);
    }
    codes.push_back(eoi);
    std::vector<uint8_t> packed;
    uint32_t acc = 0;
    int bits = 0;
    for (int c : codes) {
        acc |= uint32_t(c) << bits;
        bits += width;
        while (bits >= 8) {
            packed.push_back(uint8_t(acc & 0xFF));
            acc >>= 8;
            bits -= 8;
        }
    }
    if (bits)
        packed.push_back(uint8_t(acc & 0xFF));
    std::vector<uint8_t> out{uint8_t(n)};
    for (size_t i = 0; i < packed.size(); i += 255) {
        const size_t len = std::min<size_t>(255, packed.size() - i);
        out.push_back(uint8_t(len));
        out.insert(out.end(), packed.begin() + long(i), packed.begin() + long(i + len));
    }
    out.push_back(0);
    return out;
}

inline std::vector<uint8_t> Gif(int width, int height, const std::vector<Frame>& frames, bool comment = false)
{
    std::vector<uint8_t> b{'G', 'I', 'F', '8', '9', 'a'};
    Word(b, width);
    Word(b, height);
    b.insert(b.end(), {0x81, 0, 0, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255});
    const char* app = "NETSCAPE2.0";
    b.insert(b.end(), {0x21, 0xFF, 0x0B});
    b.insert(b.end(), app, app + 11);
    b.insert(b.end(), {0x03, 0x01, 0x00, 0x00, 0x00});
    if (comment)
        b.insert(b.end(), {0x21, 0xFE, 0x02, 'h', 'i', 0x00});
    for (const Frame& f : frames) {
        if (f.control) {
            b.insert(b.end(), {0x21, 0xF9, 0x04, uint8_t(f.disposal << 2)});
            Word(b, f.delay);
            b.insert(b.end(), {0x00, 0x00});
        }
        b.push_back(0x2C);
        Word(b, f.left);
        Word(b, f.top);
        Word(b, f.width);
        Word(b, f.height);
        b.push_back(0);
        const std::vector<uint8_t> px = Pixels(f.width * f.height, f.colour);
        b.insert(b.end(), px.begin(), px.end());
    }
    b.push_back(0x3B);
    return b;
}

}  // namespace giftest
