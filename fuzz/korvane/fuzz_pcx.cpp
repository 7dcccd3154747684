// PCX pictures from arbitrary bytes, through the library's own reader.
#include "korvane/QZPcxReader.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    qzpcx::Decode(data, size);
    return 0;
}
