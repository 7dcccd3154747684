/*
 * Walks the blocks of a GIF held in memory with one offset that moves forward over whole blocks,
 * and copies each frame out as a GIF of its own. The constructor checks the header and puts the
 * offset on the first block; from there GetBlockKind names the block, GetBlockLength measures it
 * and SkipBlock moves past it. SkipGraphicBlock and ExtractFrame share that offset, so calls to
 * either consume frames for both. CountFrames leaves it where the scan stopped, so Rewind must
 * come before frames are extracted.
 */
#include "shapes/controls/gif/HMIGifScanner.h"

#include <cstring>

namespace {
constexpr size_t kHeaderAndScreen = 13;

// 2u << N is 2^(N+1) entries of three bytes: 0xF7 has bit 7 set and N = 7, giving 3 * 256 = 768,
// while 0x77 gives 0.
size_t TableSize(unsigned packed) { return (packed & 0x80) ? 3u * (2u << (packed & 7)) : 0u; }
}  // namespace

bool CHMIGifScanner::HasGifHeader(const uint8_t* data, size_t size)
{
    return data && size >= 6 && std::memcmp(data, "GIF", 3) == 0 &&
           (std::memcmp(data + 3, "87a", 3) == 0 || std::memcmp(data + 3, "89a", 3) == 0);
}

CHMIGifScanner::CHMIGifScanner(const uint8_t* data, size_t size) : m_pData(data), m_nSize(data ? size : 0)
{
    if (!HasGifHeader(data, size) || size < kHeaderAndScreen)
        return;
    m_nWidth = int(Word(6));
    m_nHeight = int(Word(8));
    m_nColorTable = TableSize(Byte(10));
    if (kHeaderAndScreen + m_nColorTable > m_nSize)
        return;
    m_bGif = true;
    Rewind();
}

// Without a valid GIF the offset goes to the end of the data, so CountFrames finds no block and
// returns 0.
void CHMIGifScanner::Rewind() { m_nOffset = m_bGif ? kHeaderAndScreen + m_nColorTable : m_nSize; }

HMIGifBlockKind CHMIGifScanner::GetBlockKind() const
{
    if (m_nOffset >= m_nSize)
        return kGifUnknown;
    switch (Byte(m_nOffset)) {
    case 0x2C: return kGifImage;
    case 0x3B: return kGifTrailer;
    case 0x21:
        if (m_nOffset + 1 >= m_nSize)
            return kGifUnknown;
        switch (Byte(m_nOffset + 1)) {
        case 0xFF: return kGifApplication;
        case 0xFE: return kGifComment;
        case 0xF9: return kGifControl;
        case 0x01: return kGifPlainText;
        default: return kGifUnknown;
        }
    default: return kGifUnknown;
    }
}

// The bytes 02 AA BB 00 give 3 + 1 = 4, and a lone 00 gives 1. Zero comes back only when the chain
// would start at or past the end of the data.
long long CHMIGifScanner::ChainLength(size_t at) const
{
    long long length = 0;
    for (size_t p = at; p < m_nSize;) {
        const unsigned n = m_pData[p];
        length += 1 + n;
        if (n == 0)
            return length;
        p += 1 + n;
    }
    // Cut short: what was counted runs to (or past) the end of the data, which no skip allows.
    return length == 0 ? 0 : length + 1;
}

long long CHMIGifScanner::GetBlockLength() const
{
    auto withChain = [&](size_t fixed) -> long long {
        const long long chain = ChainLength(m_nOffset + fixed);
        return chain <= 0 ? 0 : (long long)fixed + chain;
    };
    switch (GetBlockKind()) {
    case kGifApplication: return withChain(14);
    case kGifComment: return withChain(2);
    case kGifControl: return 8;
    case kGifPlainText: return withChain(15);
    case kGifImage: {
        if (m_nOffset + 10 > m_nSize)
            return 0;
        // The 11 fixed bytes are the 10-byte descriptor and the code size byte. A packed byte of
        // 0x81 adds a 12-byte local table, so the chain starts at 23.
        return withChain(11 + TableSize(Byte(m_nOffset + 9)));
    }
    case kGifTrailer: return 1;
    default: return -1;
    }
}

bool CHMIGifScanner::SkipBlock()
{
    const long long length = GetBlockLength();
    // The sign test must come first, as -1 would turn huge in the unsigned cast. A positive length
    // also implies a recognised block, so the offset is below the size and the subtraction cannot
    // wrap.
    if (length <= 0 || (unsigned long long)length > m_nSize - m_nOffset)
        return false;
    m_nOffset += size_t(length);
    return true;
}

HMIGifBlockKind CHMIGifScanner::SeekGraphic()
{
    for (;;) {
        const HMIGifBlockKind kind = GetBlockKind();
        if (kind == kGifControl || kind == kGifImage || kind == kGifPlainText)
            return kind;
        if (kind == kGifTrailer || kind == kGifUnknown || !SkipBlock())
            return kGifUnknown;
    }
}

bool CHMIGifScanner::SkipGraphicBlock()
{
    HMIGifBlockKind kind = SeekGraphic();
    if (kind == kGifUnknown || GetBlockLength() <= 0)
        return false;
    if (kind == kGifControl) {
        if (!SkipBlock())
            return false;
        // Comments, application blocks and further control blocks may stand between the control
        // block and its graphic. A failure here leaves the offset after the blocks already
        // skipped.
        for (kind = GetBlockKind(); kind != kGifImage && kind != kGifPlainText; kind = GetBlockKind())
            if (kind == kGifTrailer || kind == kGifUnknown || !SkipBlock())
                return false;
    }
    return SkipBlock();
}

bool CHMIGifScanner::ExtractFrame(HMIGifFrameBlock& frame)
{
    frame = HMIGifFrameBlock();
    HMIGifBlockKind kind = SeekGraphic();
    if (kind == kGifUnknown || GetBlockLength() <= 0)
        return false;
    const size_t start = m_nOffset;
    if (kind == kGifControl) {
        frame.hasControl = true;
        // A packed byte of 0x09 gives (9 >> 2) & 7 = 2.
        frame.disposal = (Byte(m_nOffset + 3) >> 2) & 7;
        frame.delay = Word(m_nOffset + 4);
        if (!SkipBlock())
            return false;
        for (kind = GetBlockKind(); kind != kGifImage && kind != kGifPlainText; kind = GetBlockKind())
            if (kind == kGifTrailer || kind == kGifUnknown || !SkipBlock())
                return false;
    }
    if (kind == kGifImage && m_nOffset + 9 <= m_nSize) {
        frame.hasPlacement = true;
        frame.left = int(Word(m_nOffset + 1));
        frame.top = int(Word(m_nOffset + 3));
        frame.width = int(Word(m_nOffset + 5));
        frame.height = int(Word(m_nOffset + 7));
    }
    // The frame data is built only after this last skip succeeds, so a failed call leaves it empty
    // even if the control or placement fields are already set.
    if (!SkipBlock())
        return false;
    const size_t head = kHeaderAndScreen + m_nColorTable;
    frame.data.reserve(head + (m_nOffset - start) + 1);
    frame.data.assign(m_pData, m_pData + head);
    frame.data.insert(frame.data.end(), m_pData + start, m_pData + m_nOffset);
    frame.data.push_back(0x3B);
    return true;
}

int CHMIGifScanner::CountFrames()
{
    Rewind();
    int n = 0;
    while (SkipGraphicBlock())
        ++n;
    return n;
}
