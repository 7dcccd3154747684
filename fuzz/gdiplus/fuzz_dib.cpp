// Device-independent bitmaps from arbitrary bytes: the first 16-bit word says how much of the
// rest is the header and palette, the remainder is the pixel data.
#include "platform/gdiplus/GdiObjects.h"

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    size_t infoSize = size_t(data[0]) | (size_t(data[1]) << 8);
    data += 2;
    size -= 2;
    if (infoSize > size)
        infoSize = size;
    // The header is read in place of a BITMAPINFO, so give it that type's alignment.
    alignas(8) uint8_t info[65536 + 64] = {};
    std::memcpy(info, data, infoSize);
    CBitmap bitmap;
    bitmap.CreateFromDIB(reinterpret_cast<const BITMAPINFO*>(info), infoSize, data + infoSize, size - infoSize);
    return 0;
}
