#include "devices/core/CDevice.h"

#include "devices/core/CChannel.h"

#include "devices/core/StoreHelpers.h"

#include <unordered_map>

IMPLEMENT_SERIAL(CDevice, CObject, 0)

CDevice::CDevice() = default;
CDevice::~CDevice() = default;

void CDevice::Serialize(CArchive& ar)
{
    SerializeDevice(ar);
}

void CDevice::SerializeDevice(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        int schema = 1;
        ar << schema << m_strName << m_strParam << m_strTypeName << m_nStation << m_nParam2 << m_nParam3
           << m_strParam3 << m_bEnabled << m_strParam2 << m_nParam1 << m_bOnline << m_nParam5
           << m_bCommunicated << m_nCurBlock << m_nFailCount;
        ar << int(m_areas.size());
        for (const CString& area : m_areas)
            ar << area;
        ar << int(m_blocks.size());
        for (const auto& block : m_blocks)
            ar << block->m_strArea << block->m_strName << block->m_nLength << block->m_nStart;
        return;
    }
    int schema = 0;
    ar >> schema >> m_strName >> m_strParam >> m_strTypeName >> m_nStation >> m_nParam2 >> m_nParam3
        >> m_strParam3 >> m_bEnabled >> m_strParam2 >> m_nParam1 >> m_bOnline >> m_nParam5
        >> m_bCommunicated >> m_nCurBlock >> m_nFailCount;
    m_areas.clear();
    m_blocks.clear();
    m_pCurBlock = nullptr;
    int areas = 0;
    ar >> areas;
    // Counts come from the file: each entry takes at least one byte, so a count beyond what
    // is left fails at the first missing byte rather than by reserving memory for it.
    CheckStoredCount(ar, areas, "device area count");
    for (int i = 0; i < areas; ++i) {
        CString area;
        ar >> area;
        m_areas.push_back(area);
    }
    int blocks = 0;
    ar >> blocks;
    CheckStoredCount(ar, blocks, "device block count");
    for (int i = 0; i < blocks; ++i) {
        auto block = std::make_unique<CHMIDataBlock>();
        ar >> block->m_strArea >> block->m_strName >> block->m_nLength >> block->m_nStart;
        m_blocks.push_back(std::move(block));
    }
}

void CDevice::GetText(CString& text)
{
    text.Empty();
}

void CDevice::ResetData()
{
    for (auto& block : m_blocks)
        block->ClearData();
}

BOOL CDevice::NextBlock()
{
    if (m_blocks.empty()) {
        m_pCurBlock = nullptr;
        return FALSE;
    }
    const int n = int(m_blocks.size());
    ++m_nCurBlock;
    // A stored index may be anything; keep it inside the list.
    m_nCurBlock %= n;
    if (m_nCurBlock < 0)
        m_nCurBlock += n;
    m_pCurBlock = m_blocks[size_t(m_nCurBlock)].get();
    return TRUE;
}

BOOL CDevice::NextBlockAfterWrite(int& afterWrite, const CString& lastWriteBlock)
{
    if (m_blocks.empty())
        return FALSE;
    if (afterWrite) {
        for (size_t i = 0; i < m_blocks.size(); ++i) {
            if (m_blocks[i]->m_strName == lastWriteBlock) {
                m_pCurBlock = m_blocks[i].get();
                m_nCurBlock = int(i);
                afterWrite = 0;
                return TRUE;
            }
        }
    }
    return CDevice::NextBlock();
}

void CDevice::SetOffline()
{
    for (auto& block : m_blocks)
        block->m_bValid = 0;
}

CHMIDataBlock* CDevice::FindBlockByName(const CString& name) const
{
    for (const auto& block : m_blocks)
        if (block->m_strName == name)
            return block.get();
    return nullptr;
}

CHMIDataBlock* CDevice::FindBlockByArea(const CString& area) const
{
    for (const auto& block : m_blocks)
        if (block->m_strArea == area)
            return block.get();
    return nullptr;
}

void CDevice::ClearWriteQueue()
{
    m_writeQueue.clear();
}

CHMIDataBlock* CDevice::AddBlock(std::unique_ptr<CHMIDataBlock> block)
{
    m_blocks.push_back(std::move(block));
    return m_blocks.back().get();
}

CAnalog* CDevice::AddAnalog(const CString& name, const CString& reference, const CString& dataType,
                           const CString& description, float scale)
{
    auto v = std::make_unique<CAnalog>();
    v->m_fOffset = 0.0f;
    v->m_fScale = scale;
    v->m_strName = name;
    v->m_strBlockRef = reference;
    v->m_strDataType = dataType;
    v->m_strDescription = description;
    v->m_fLow = 0.0f;
    v->m_fHigh = 1000.0f;
    m_analogs.push_back(std::move(v));
    return m_analogs.back().get();
}

CDigital* CDevice::AddDigital(const CString& name, const CString& reference, int bit, const CString& description)
{
    auto v = std::make_unique<CDigital>();
    v->m_strName = name;
    v->m_strBlockRef = reference;
    v->m_nBit = bit;
    v->m_strDescription = description;
    m_digitals.push_back(std::move(v));
    return m_digitals.back().get();
}

CContext* CDevice::AddContext(const CString& name, const CString& reference, int length, const CString& description)
{
    auto v = std::make_unique<CContext>();
    v->m_strName = name;
    v->m_strBlockRef = reference;
    v->m_nLength = length;
    v->m_strDescription = description;
    m_contexts.push_back(std::move(v));
    return m_contexts.back().get();
}

namespace {

struct Registry {
    std::vector<DriverInfo> drivers;
    std::unordered_map<CString, CRuntimeClass*> driverMap;
    std::unordered_map<CString, CRuntimeClass*> channelMap;
};

Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}

}  // namespace

void RegisterDeviceType(int makerProtocol, int altFraming, const CString& group, const CString& driver,
                        CRuntimeClass* deviceClass)
{
    if (!deviceClass || !deviceClass->IsDerivedFrom(RUNTIME_CLASS(CDevice)))
        return;
    Registry& r = TheRegistry();
    r.drivers.push_back(DriverInfo{makerProtocol, altFraming, group, driver});
    r.driverMap[driver] = deviceClass;
}

void RegisterChannelType(const CString& name, CRuntimeClass* channelClass)
{
    if (!channelClass || !channelClass->IsDerivedFrom(RUNTIME_CLASS(CChannel)))
        return;
    TheRegistry().channelMap[name] = channelClass;
}

const std::vector<DriverInfo>& GetDriverList()
{
    return TheRegistry().drivers;
}

CRuntimeClass* FindDriverClass(const CString& driver)
{
    auto& map = TheRegistry().driverMap;
    auto it = map.find(driver);
    return it == map.end() ? nullptr : it->second;
}

CRuntimeClass* FindChannelTypeClass(const CString& name)
{
    auto& map = TheRegistry().channelMap;
    auto it = map.find(name);
    return it == map.end() ? nullptr : it->second;
}

void ClearDriverRegistry()
{
    Registry& r = TheRegistry();
    r.drivers.clear();
    r.driverMap.clear();
    r.channelMap.clear();
}
