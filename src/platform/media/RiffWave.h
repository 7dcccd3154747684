#pragma once
// The chunks of a RIFF WAVE sound, found in place (nothing is copied).
//
// Layout (32-bit fields little-endian):
//   "RIFF"  4 bytes
//   length  4 bytes   bytes after this field (the form type and the chunks)
//   "WAVE"  4 bytes
//   chunks from offset 12, each: id (4 characters), length (4 bytes), body of that length, and a
//   pad byte when the length is odd. The walk stops at the end of the RIFF length or of the data,
//   whichever comes first; a chunk whose body runs past either is not taken.
//   "fmt "  the format: at least 14 bytes (WAVEFORMAT: tag, channels, rate, bytes per second,
//           block align), 16 with the bits per sample, 18 or more with the extra-size field
//   "data"  the samples
// A length is never trusted: every offset is checked against what is left before it is read.
#include "platform/base/Types.h"

#include <cstddef>
#include <cstdint>

struct WAVEFORMATEX {
    WORD wFormatTag = 0;
    WORD nChannels = 0;
    DWORD nSamplesPerSec = 0;
    DWORD nAvgBytesPerSec = 0;
    WORD nBlockAlign = 0;
    WORD wBitsPerSample = 0;
    WORD cbSize = 0;
};
constexpr WORD WAVE_FORMAT_PCM = 1;

struct RiffWaveChunks {
    const uint8_t* pFormat = nullptr;  // the "fmt " body
    size_t nFormatSize = 0;
    const uint8_t* pData = nullptr;    // the "data" body
    size_t nDataSize = 0;
};

// What each output asks for, as the walk of the sound player does: the format, the data, or
// both. TRUE once every requested chunk is found; FALSE when the data is not RIFF/WAVE, a "fmt "
// chunk is shorter than 14 bytes (the walk ends there), or the chunks run out first. Every
// output is cleared first, and again when the walk fails.
BOOL FindWaveChunks(const uint8_t* data, size_t size, RiffWaveChunks& out, bool wantFormat = true, bool wantData = true);
// The format fields of a "fmt " body (missing trailing fields stay 0).
WAVEFORMATEX ReadWaveFormat(const uint8_t* pFormat, size_t nSize);
