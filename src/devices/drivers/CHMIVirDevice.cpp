#include "devices/drivers/CHMIVirDevice.h"

IMPLEMENT_SERIAL(CHMIVirDevice, CDevice, 0)

CHMIVirDevice::CHMIVirDevice() = default;

CHMIDataBlock* CHMIVirDevice::AddBlock(const CString& name, const CString& area, int start, int length)
{
    auto block = std::make_unique<CHMIDataBlock>();
    block->m_strName = name;
    block->m_strArea = area;
    block->m_nStart = start;
    block->m_nLength = length;
    return CDevice::AddBlock(std::move(block));
}

void CHMIVirDevice::GetText(CString&)
{
    m_areas.push_back("DI");
    m_areas.push_back("AI");
    m_areas.push_back("AO");
    AddBlock("di_data", "DI", 1, 2);
    AddBlock("ai_data", "AI", 1, 13);
    AddBlock("ao_data", "AO", 1, 2);
}

ParsedReply CHMIVirDevice::ParseResponse(const BYTE* frame, int count)
{
    // The simulated frame is 15 bytes; anything shorter is not one.
    if (!frame || count < 15)
        return ReplyOf(FrameStatus::BadLength);
    for (auto& block : m_blocks) {
        if (block->m_strArea == "DI")
            block->SetData(frame + 13, std::min(block->m_nLength, 2));
        else if (block->m_strArea == "AI")
            block->SetData(frame, std::min(block->m_nLength, 13));
    }
    return ReplyOf(FrameStatus::Complete);
}

int CHMIVirDevice::ApplyWrite(int& value)
{
    value = 5;
    if (m_writeQueue.empty())
        return 0;
    std::unique_ptr<CHMIWriteCommand> command = std::move(m_writeQueue.front());
    m_writeQueue.pop_front();
    int a = command->m_nAddress;
    for (auto& block : m_blocks) {
        if (command->m_nKind == 0 && block->m_strArea == "DI") {
            a -= block->m_nStart;
            const int offset = a >= 0 ? a / 16 : -1;
            if (offset >= 0 && offset < block->m_nLength && offset < CHMIDataBlock::kImageSize) {
                if (command->m_byBit == 1)
                    block->m_data[offset] |= 1;
                else
                    block->m_data[offset] &= BYTE(~1);
            }
        } else if (command->m_nKind == 1 && block->m_strArea == "AO") {
            a -= block->m_nStart;
            if (a >= 0 && a < block->m_nLength && a < CHMIDataBlock::kImageSize)
                block->m_data[a] = BYTE(command->m_nWord);
        }
    }
    return 0;
}
