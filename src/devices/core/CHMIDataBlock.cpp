/*
 * Keeps the byte image of one polled range, where each accepted write marks the block valid and
 * stamps the time, and a rejected one changes nothing.
 */
#include "devices/core/CHMIDataBlock.h"

#include "platform/base/Clock.h"

#include <chrono>
#include <cstring>

IMPLEMENT_SERIAL(CHMIDataBlock, CObject, 0)

CHMIDataBlock::CHMIDataBlock()
{
    std::memset(m_data, 0, sizeof m_data);
}

CHMIDataBlock::~CHMIDataBlock() = default;

void CHMIDataBlock::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        // Reading must follow this field order exactly; the image and the update time are not
        // stored.
        ar << m_strName << m_strArea << m_nLength << m_nStart << m_byOption << m_strOption << m_bValid
           << m_strDataType;
    } else {
        ar >> m_strName >> m_strArea >> m_nLength >> m_nStart >> m_byOption >> m_strOption >> m_bValid
            >> m_strDataType;
    }
}

void CHMIDataBlock::SetData(const BYTE* bytes, int count)
{
    // A count of 0 passes: nothing is copied, yet the block becomes valid.
    if (count < 0 || count > m_nLength || count > kImageSize)
        return;
    if (count > 0)
        std::memcpy(m_data, bytes, size_t(count));
    m_bValid = 1;
    m_tUpdate = std::chrono::system_clock::to_time_t(GetClock().WallNow());
}

void CHMIDataBlock::SetDataAt(int offset, const BYTE* bytes, int count)
{
    // Compared in 64 bits: offset + count must not wrap for offsets near the int limit.
    if (offset < 0 || count < 0 || count > m_nLength - offset || std::int64_t(offset) + count > kImageSize)
        return;
    // With length 10 and offset 8, two bytes fit and three are ignored as a whole.
    if (count > 0)
        std::memcpy(m_data + offset, bytes, size_t(count));
    m_bValid = 1;
    m_tUpdate = std::chrono::system_clock::to_time_t(GetClock().WallNow());
}

void CHMIDataBlock::ClearData()
{
    // Only the bytes are zeroed; validity and update time stay as they were.
    std::memset(m_data, 0, sizeof m_data);
}
