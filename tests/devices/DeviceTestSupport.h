#pragma once
// Helpers the device tests share: frames from hex text, blocks added to a device, and the
// request a device builds next.
#include "devices/channels/CDevice.h"
#include "devices/channels/CHMIDataBlock.h"

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace device_test {

inline std::vector<BYTE> Hex(const std::string& text)
{
    std::istringstream in(text);
    std::vector<BYTE> out;
    std::string byte;
    while (in >> byte)
        out.push_back(BYTE(std::stoi(byte, nullptr, 16)));
    return out;
}

inline CHMIDataBlock* AddBlock(CDevice& d, const char* name, const char* area, int start, int length)
{
    auto b = std::make_unique<CHMIDataBlock>();
    b->m_strName = name;
    b->m_strArea = area;
    b->m_nStart = start;
    b->m_nLength = length;
    return d.AddBlock(std::move(b));
}

// keep, when given, tells whether the device wants the line again for its next request
inline std::vector<BYTE> Request(CDevice& d, BOOL* keep = nullptr)
{
    BYTE tx[CDevice::kMaxFrame];
    int length = 0;
    BOOL expect = TRUE, keepDevice = FALSE;
    if (!d.BuildRequest(tx, length, expect, keepDevice))
        return {};
    if (keep)
        *keep = keepDevice;
    return std::vector<BYTE>(tx, tx + length);
}

}  // namespace device_test
