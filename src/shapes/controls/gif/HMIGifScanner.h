#pragma once
// The block scanner that splits an animated GIF into its frames, each a small GIF of its own
// that a picture decoder reads alone. It reads block headers only, never pixels.
//
// The GIF87a/GIF89a layout it relies on (16-bit fields little-endian):
//
//   header                       6 bytes   "GIF" and "87a" or "89a"
//   logical screen descriptor    7 bytes   width (offset 0), height (2), packed (4): bit 7 global
//                                          colour table present, bits 0-2 = N
//   global colour table          0 or 3 * 2^(N+1) bytes, copied into every frame
//   blocks, each told by its first byte (and, after 0x21, its label):
//     application extension      0x21 0xFF   14 bytes + sub-block chain      (kind 1, skipped)
//     comment extension          0x21 0xFE    2 bytes + sub-block chain      (kind 2, skipped)
//     graphic control extension  0x21 0xF9    8 bytes: packed (offset 3), disposal = bits 2-4;
//                                             delay in 1/100 s (offset 4)     (kind 3)
//     plain-text extension       0x21 0x01   15 bytes + sub-block chain      (kind 4, a graphic
//                                             block without placement)
//     image                      0x2C        10 bytes: left (1), top (3), width (5), height (7),
//                                             packed (9): bit 7 local colour table of
//                                             3 * 2^(N+1) bytes, N = bits 0-2; then the table,
//                                             the LZW code size byte and a sub-block chain (kind 5)
//     trailer                    0x3B         1 byte                          (kind 6)
//   A sub-block chain is a run of length-prefixed sub-blocks ended by a zero byte; its length
//   counts every length byte, every data byte and the terminating zero.
//
// Nothing here trusts a length: every block must end inside the data or it cannot be skipped,
// and the scan ends there. A frame is the graphic control extension (when there is one), the
// blocks after it and its image or plain-text block, wrapped as header + screen descriptor +
// global colour table + that span + trailer.
#include <cstddef>
#include <cstdint>
#include <vector>

enum HMIGifBlockKind { kGifUnknown = 0, kGifApplication, kGifComment, kGifControl, kGifPlainText, kGifImage, kGifTrailer };

struct HMIGifFrameBlock {
    std::vector<uint8_t> data;  // a self-contained GIF of the one frame
    unsigned delay = 0;         // hundredths of a second; 0 without a graphic control extension
    unsigned disposal = 0;      // 0 without a graphic control extension
    bool hasControl = false;
    bool hasPlacement = false;  // an image block (a plain-text block leaves the placement unset)
    int left = 0, top = 0, width = 0, height = 0;
};

class CHMIGifScanner {
public:
    // The data is not copied; it must outlive the scanner.
    CHMIGifScanner(const uint8_t* data, size_t size);

    // The data starts with a GIF87a or GIF89a header and holds the screen descriptor and the
    // global colour table.
    bool IsGif() const { return m_bGif; }
    static bool HasGifHeader(const uint8_t* data, size_t size);
    int GetScreenWidth() const { return m_nWidth; }
    int GetScreenHeight() const { return m_nHeight; }
    size_t GetColorTableSize() const { return m_nColorTable; }

    // Back to the first block after the global colour table.
    void Rewind();
    size_t GetOffset() const { return m_nOffset; }
    HMIGifBlockKind GetBlockKind() const;
    // The block's length at the scan offset: -1 unrecognised, 0 for a chain that is empty or
    // cut short by the end of the data; a length that runs past the data cannot be skipped.
    long long GetBlockLength() const;
    bool SkipBlock();
    // Skips to and over the next graphic block (with its control extension); FALSE at the end.
    bool SkipGraphicBlock();
    // The next frame; FALSE at the end.
    bool ExtractFrame(HMIGifFrameBlock& frame);
    // The graphic blocks from the start (the scan offset is rewound first and left at the end).
    int CountFrames();

private:
    unsigned Byte(size_t at) const { return at < m_nSize ? m_pData[at] : 0u; }
    unsigned Word(size_t at) const { return Byte(at) | (Byte(at + 1) << 8); }
    long long ChainLength(size_t at) const;
    // Skips what is not graphic; the kind it stopped at, or kGifUnknown when a skip failed.
    HMIGifBlockKind SeekGraphic();

    const uint8_t* m_pData;
    size_t m_nSize;
    bool m_bGif = false;
    int m_nWidth = 0, m_nHeight = 0;
    size_t m_nColorTable = 0;
    size_t m_nOffset = 0;
};
