#pragma once
// Helpers the device tests share: frames from hex text, blocks added to a device, queued
// writes, the request a device builds next, variables looked up by name, and values read
// from the blocks.
#include "devices/core/CDevice.h"
#include "devices/core/CHMIAction.h"
#include "devices/core/CHMIDataBlock.h"
#include "devices/core/DataFormat.h"
#include "devices/core/CHMIWriteCommand.h"

#include <chrono>
#include <ctime>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace device_test {

// Where a test's manual clock starts when a Modbus TCP device of it talks to a real peer: at
// the start of each tenth minute of local time the device sends its clock frame in place of its
// next read, so a clock started at the system's time of day put one more frame into the
// requests now and then. Three minutes past ten is clear of that; a test moves it by seconds.
inline std::chrono::system_clock::time_point QuietWallStart()
{
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_hour = 10;
    t.tm_min = 3;
    t.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&t));
}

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

inline void QueueWrite(CDevice& d, int kind, int address, int word, BYTE bit, const char* block,
                       const char* type = "", float value = 0)
{
    auto c = std::make_unique<CHMIWriteCommand>();
    c->m_nKind = kind;
    c->m_nAddress = address;
    c->m_nWord = word;
    c->m_byBit = bit;
    c->m_fValue = value;
    c->m_strBlock = block;
    c->m_strDataType = type;
    d.m_writeQueue.push_back(std::move(c));
}

// A local date and time, as the clock-driven frames take it (daylight saving left to mktime).
inline std::tm LocalTm(int year, int mon, int day, int h, int m, int s)
{
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = mon - 1;
    t.tm_mday = day;
    t.tm_hour = h;
    t.tm_min = m;
    t.tm_sec = s;
    t.tm_isdst = -1;
    return t;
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

// The value at a block reference in a format (scale 1, offset 0); -99999 for an unknown
// reference.
inline double ReadBlockValue(const CHMIChannelManager& m, const char* ref, const char* format)
{
    CString type;
    int available = 0;
    const BYTE* p = m.GetBlockValuePtr(ref, type, available);
    double v = -99999;
    if (p)
        DecodeScaled(p, available, format, 1.0f, 0.0f, v);
    return v;
}

// The application's variables as a plain map from name to binding.
struct VariableMap : IVariableLookup {
    std::map<CString, DeviceBinding> vars;
    bool FindVariable(const CString& name, DeviceBinding& binding) const override
    {
        auto it = vars.find(name);
        if (it == vars.end())
            return false;
        binding = it->second;
        return true;
    }
};

}  // namespace device_test
