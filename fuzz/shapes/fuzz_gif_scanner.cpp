// The GIF block scanner from arbitrary bytes: counting and splitting the frames must stay inside
// the data and every frame it builds must be a GIF of its own that it scans again.
#include "shapes/controls/gif/HMIGifScanner.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CHMIGifScanner scan(data, size);
    if (!scan.IsGif())
        return 0;
    const int count = scan.CountFrames();
    if (scan.GetOffset() > size)
        std::abort();
    scan.Rewind();
    HMIGifFrameBlock frame;
    int extracted = 0;
    while (scan.ExtractFrame(frame)) {
        ++extracted;
        if (frame.data.size() > size + 1)
            std::abort();
        CHMIGifScanner again(frame.data.data(), frame.data.size());
        if (!again.IsGif() || again.CountFrames() != 1)
            std::abort();
    }
    if (extracted != count)
        std::abort();
    return 0;
}
