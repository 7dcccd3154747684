// The 16 data formats on every run of bytes, given exactly as many bytes as there are.
// Input: byte 0 picks the format (an out-of-table pick tests unknown names); the rest is the
// image tail the decoder may read.
#include "devices/core/DataFormat.h"

#include <cmath>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const int pick = data[0] % (kDataFormatCount + 1);
    const CString name = pick < kDataFormatCount ? CString(kDataFormatNames[pick]) : CString("float");
    std::vector<BYTE> tail(data + 1, data + size);
    double value = 0;
    DecodeScaled(tail.empty() ? nullptr : tail.data(), int(tail.size()), name, 0.5f, -3.0f, value);
    double raw = 0;
    if (DecodeRaw(tail.empty() ? nullptr : tail.data(), int(tail.size()), name, raw)) {
        BYTE out[4];
        int width = 0;
        EncodeRaw(raw, name, out, width);
        if (width != GetDataWidth(name))
            __builtin_trap();
    }
    return 0;
}
