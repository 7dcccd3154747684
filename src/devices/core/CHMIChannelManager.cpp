/*
 * Owns the tree of channels, devices and blocks, drives its polling and answers lookups by block
 * or device name. Value reads go from the reference text through a parser to m_blockMap, while the
 * Find functions and the name lists walk the tree itself. The map holds plain pointers into the
 * tree, so a change to the set of blocks must be followed by RebuildBlockMap. Each rebuild also
 * takes a new version number, which tells readers to drop the blocks they kept.
 */
#include "devices/core/CHMIChannelManager.h"

#include "devices/core/StoreHelpers.h"

#include <atomic>
#include <cctype>
#include <climits>

CHMIChannelManager::CHMIChannelManager() = default;

CHMIChannelManager::~CHMIChannelManager()
{
    DeleteAllChannels();
}

void CHMIChannelManager::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << int(m_channels.size());
        for (const auto& channel : m_channels)
            ar.WriteObject(channel.get());
        return;
    }
    // Loading replaces the list; the old channels are gone even if the archive turns out to be
    // unreadable.
    DeleteAllChannels();
    int count = 0;
    ar >> count;
    CheckStoredCount(ar, count, "channel count");
    OwnedObjectsScope owned;
    try {
        for (int i = 0; i < count; ++i) {
            CObject* object = ar.ReadObject(RUNTIME_CLASS(CChannel));
            // A null object in the archive is skipped, so the list can end up shorter than the
            // stored count.
            if (object) {
                TakeStoredObject(ar, object, "channel");
                m_channels.emplace_back(static_cast<CChannel*>(object));
            }
        }
    } catch (...) {
        // The channels read so far stay; the map must hold only blocks of the list.
        RebuildBlockMap();
        // The error still reaches the caller, who sees a partly loaded but consistent manager.
        throw;
    }
    RebuildBlockMap();
}

void CHMIChannelManager::PollAll()
{
    for (auto& channel : m_channels) {
        // Fully simulated channels are polled whether or not they are enabled or open, so this
        // test comes before both others.
        if (channel->AllSimulated()) {
            if (channel->IsTimeToPoll())
                channel->Poll();
            continue;
        }
        if (!channel->m_bEnabled)
            continue;
        if (!channel->m_bOpen) {
            if (channel->IsReconnectPending())
                continue;
            // Devices are marked offline before the attempt, so they do not keep an online state
            // from the lost connection. A channel opened here is polled on a later pass at the
            // earliest.
            channel->SetAllOffline();
            channel->Open();
            continue;
        }
        if (channel->IsTimeToPoll())
            channel->Poll();
    }
}

void CHMIChannelManager::OpenAll()
{
    for (auto& channel : m_channels)
        if (channel->m_bEnabled)
            channel->Open();
}

void CHMIChannelManager::CloseAll()
{
    for (auto& channel : m_channels)
        if (channel->m_bEnabled)
            channel->Close();
}

void CHMIChannelManager::ResetAllDevices()
{
    for (auto& channel : m_channels)
        for (auto& device : channel->m_devices)
            device->ResetData();
}

std::uint64_t CHMIChannelManager::NextBlockMapVersion()
{
    // One counter serves all managers, so a version kept from one manager cannot match another's.
    // The first number given out is 1.
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

void CHMIChannelManager::DeleteAllChannels()
{
    // The map does not own its blocks; it is emptied with the channels so that no pointer outlives
    // them.
    m_blockMap.clear();
    m_channels.clear();
    m_nBlockMapVersion = NextBlockMapVersion();
}

void CHMIChannelManager::RebuildBlockMap()
{
    m_blockMap.clear();
    m_nBlockMapVersion = NextBlockMapVersion();
    // When two blocks share a name, the one walked last takes the map entry.
    for (auto& channel : m_channels)
        for (auto& device : channel->m_devices)
            for (auto& block : device->m_blocks)
                m_blockMap[block->m_strName] = block.get();
}

CChannel* CHMIChannelManager::AddChannel(std::unique_ptr<CChannel> channel)
{
    // The channel must not be null, as the rebuild walks into it. The returned pointer stays good
    // when the list grows, because only the owning pointers move.
    m_channels.push_back(std::move(channel));
    RebuildBlockMap();
    return m_channels.back().get();
}

int LeadingInt(const char* text)
{
    const char* p = text;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f')
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    long long value = 0;
    while (*p >= '0' && *p <= '9') {
        value = value * 10 + (*p - '0');
        // Clamping after every digit keeps long texts from overflowing. The limit is one above
        // INT_MAX so that a negative number can still reach INT_MIN: 99999999999 gives INT_MAX and
        // -99999999999 gives INT_MIN.
        if (value > INT_MAX + 1LL)
            value = INT_MAX + 1LL;
        ++p;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        value = INT_MAX;
    return int(value);
}

namespace {

// The characters before the first "[", or the whole text without one.
CString BlockNameOf(const CString& reference)
{
    const int open = reference.Find('[');
    return open < 0 ? reference : reference.Left(open);
}

}  // namespace

void SplitBlockReference(const CString& reference, CString& name, int& index)
{
    const int open = reference.Find('[');
    if (open < 0) {
        name = reference;
        index = 0;
        return;
    }
    name = reference.Left(open);
    // The number ends at the first "]" at the latest (no digit, sign or space), so it is read
    // in place rather than from a copy of the bracketed text.
    index = LeadingInt(reference.GetString() + open + 1);
}

void SplitBlockReferenceForPointer(const CString& reference, CString& name, int& index)
{
    const int open = reference.Find('[');
    // Without a bracket the name is left empty, so plain DB1 does not find block DB1 here,
    // although SplitBlockReference would find it.
    if (open < 0) {
        name.Empty();
        index = 0;
        return;
    }
    name = reference.Left(open);
    index = LeadingInt(reference.GetString() + open + 1);
}

BOOL CHMIChannelManager::ReadBlockBit(const CString& reference, int bit, int& value, const CString&) const
{
    CString name;
    int index = 0;
    SplitBlockReference(reference, name, index);
    auto it = m_blockMap.find(name);
    if (it == m_blockMap.end())
        return FALSE;
    const CHMIDataBlock* block = it->second;
    // A block without valid data is refused, so a caller can tell "no data" from a 0 bit; value is
    // left untouched whenever FALSE is returned.
    if (!block->m_bValid)
        return FALSE;
    if (index < 0 || index >= CHMIDataBlock::kImageSize)
        return FALSE;
    // A byte holds bits 0 to 7; a larger (or negative) number names no bit of it and is
    // refused rather than read as a constant 0.
    const int b = bit % 32;
    if (b < 0 || b > 7)
        return FALSE;
    // Bit 0 is the lowest: a byte of 0x0A gives 1 for bit 3 and 0 for bit 2.
    value = (block->m_data[index] >> b) & 1;
    return TRUE;
}

BYTE* CHMIChannelManager::GetBlockValuePtr(const CString& reference, CString& dataType) const
{
    int available = 0;
    return GetBlockValuePtr(reference, dataType, available);
}

BYTE* CHMIChannelManager::GetBlockValuePtr(const CString& reference, CString& dataType, int& available) const
{
    CString name;
    int index = 0;
    SplitBlockReferenceForPointer(reference, name, index);
    auto it = m_blockMap.find(name);
    // Validity is not checked here, unlike in ReadBlockBit; callers that care ask IsBlockValid.
    if (it == m_blockMap.end() || index < 0 || index >= CHMIDataBlock::kImageSize)
        return nullptr;
    CHMIDataBlock* block = it->second;
    dataType = block->m_strDataType;
    // Counted to the end of the image, not of the block's own length: index 65530 leaves 6 bytes.
    available = CHMIDataBlock::kImageSize - index;
    return block->m_data + index;
}

BOOL CHMIChannelManager::IsBlockValid(const CString& reference) const
{
    // Validity belongs to the block alone: the index part is not even parsed, which spares
    // every refreshed variable its copies.
    auto it = m_blockMap.find(BlockNameOf(reference));
    if (it == m_blockMap.end())
        return FALSE;
    return it->second->m_bValid != 0;
}

CDevice* CHMIChannelManager::FindDeviceOfBlock(const CString& blockName) const
{
    // Walks the tree because blocks are looked up here without a link back to their device; the
    // first match wins.
    for (const auto& channel : m_channels)
        for (const auto& device : channel->m_devices)
            for (const auto& block : device->m_blocks)
                if (block->m_strName == blockName)
                    return device.get();
    return nullptr;
}

int CHMIChannelManager::GetBlockStart(const CString& blockName) const
{
    auto it = m_blockMap.find(blockName);
    // -1 means that the map has no such block.
    return it == m_blockMap.end() ? -1 : it->second->m_nStart;
}

CHMIDataBlock* CHMIChannelManager::FindBlock(const CString& blockName) const
{
    for (const auto& channel : m_channels)
        for (const auto& device : channel->m_devices)
            for (const auto& block : device->m_blocks)
                if (block->m_strName == blockName)
                    return block.get();
    return nullptr;
}

BOOL CHMIChannelManager::RemoveBlock(const CString& blockName)
{
    for (auto& channel : m_channels) {
        for (auto& device : channel->m_devices) {
            for (auto it = device->m_blocks.begin(); it != device->m_blocks.end(); ++it) {
                if ((*it)->m_strName != blockName)
                    continue;
                // The device's current-block pointer does not own the block, so it must be cleared
                // before the erase destroys its target.
                if (device->m_pCurBlock == it->get())
                    device->m_pCurBlock = nullptr;
                device->m_blocks.erase(it);
                // Another block of the same name may still exist; the map must not keep
                // the deleted one.
                RebuildBlockMap();
                return TRUE;
            }
        }
    }
    return FALSE;
}

int CHMIChannelManager::GetBlockLength(const CString& blockName) const
{
    const CHMIDataBlock* block = FindBlock(blockName);
    // -1 marks an unknown block, which a length of 0 would not.
    return block ? block->m_nLength : -1;
}

void CHMIChannelManager::GetBlockNames(std::vector<CString>& names) const
{
    names.clear();
    for (const auto& channel : m_channels)
        for (const auto& device : channel->m_devices)
            for (const auto& block : device->m_blocks)
                names.push_back(block->m_strName);
}

void CHMIChannelManager::GetDeviceNames(std::vector<CString>& names) const
{
    names.clear();
    for (const auto& channel : m_channels)
        for (const auto& device : channel->m_devices)
            names.push_back(device->m_strName);
}

BOOL CHMIChannelManager::IsDeviceOnline(const CString& deviceName) const
{
    for (const auto& channel : m_channels)
        for (const auto& device : channel->m_devices)
            if (device->m_strName == deviceName)
                return device->IsOnline();
    return FALSE;
}

BOOL CHMIChannelManager::IsOpcDevice(const CString& deviceName) const
{
    for (const auto& channel : m_channels)
        for (const auto& device : channel->m_devices)
            if (device->m_strName == deviceName && device->m_strTypeName == "OPC_Device")
                return TRUE;
    return FALSE;
}

void CHMIChannelManager::ClearChannels()
{
    DeleteAllChannels();
    RebuildBlockMap();
}
