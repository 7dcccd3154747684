// The RIFF WAVE chunk walker from arbitrary bytes: whatever it finds lies inside the data.
#include "platform/media/RiffWave.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RiffWaveChunks c;
    if (FindWaveChunks(data, size, c)) {
        if (c.pFormat < data || c.pFormat + c.nFormatSize > data + size || c.pData < data ||
            c.pData + c.nDataSize > data + size || c.nFormatSize < 14)
            std::abort();
        const WAVEFORMATEX f = ReadWaveFormat(c.pFormat, c.nFormatSize);
        (void)f;
    }
    FindWaveChunks(data, size, c, true, false);
    FindWaveChunks(data, size, c, false, true);
    return 0;
}
