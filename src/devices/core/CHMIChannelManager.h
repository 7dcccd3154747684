#pragma once
// The root of a project's device configuration: every channel, through them every device and
// block, and the map from block names to blocks.
//
// Stored form (inside the workspace record, no class record and no schema of its own):
//   channel count (int32), then each channel as an archive object (class record naming
//   CChannel, CHMISerial or CHMISocketChannel, then the channel's record).
// Loading a class that is not a channel is an archive error; the channels read before the
// error stay in the list.
//
// Block reference text: NAME[INDEX], e.g. DB1[10]; INDEX is a byte offset into the block's
// image, read as a leading decimal integer (blanks, optional sign, digits; 0 without digits).
#include "devices/core/CChannel.h"
#include "devices/core/CHMIDataBlock.h"
#include "platform/archive/CArchive.h"
#include "platform/base/CString.h"
#include "platform/base/Types.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class CHMIChannelManager {
public:
    CHMIChannelManager();
    virtual ~CHMIChannelManager();
    CHMIChannelManager(const CHMIChannelManager&) = delete;
    CHMIChannelManager& operator=(const CHMIChannelManager&) = delete;

    virtual void Serialize(CArchive& ar);

    void PollAll();
    void OpenAll();
    void CloseAll();
    void ResetAllDevices();
    void DeleteAllChannels();
    void RebuildBlockMap();

    // bit is the bit number within the referenced byte (0 to 7); other numbers are refused.
    BOOL ReadBlockBit(const CString& reference, int bit, int& value, const CString& unused = CString()) const;
    // Pointer to the referenced byte of the image (valid while the manager lives) and the
    // block's data-type text; null when the block or index does not exist.
    BYTE* GetBlockValuePtr(const CString& reference, CString& dataType) const;
    // The same, with the number of image bytes from the pointer to the image's end, so that
    // a decoder never reads past it.
    BYTE* GetBlockValuePtr(const CString& reference, CString& dataType, int& available) const;
    BOOL IsBlockValid(const CString& reference) const;
    CDevice* FindDeviceOfBlock(const CString& blockName) const;
    int GetBlockStart(const CString& blockName) const;

    CHMIDataBlock* FindBlock(const CString& blockName) const;
    BOOL RemoveBlock(const CString& blockName);
    int GetBlockLength(const CString& blockName) const;
    void GetBlockNames(std::vector<CString>& names) const;
    void GetDeviceNames(std::vector<CString>& names) const;
    BOOL IsDeviceOnline(const CString& deviceName) const;
    BOOL IsOpcDevice(const CString& deviceName) const;
    void ClearChannels();

    // Takes ownership of a channel built in code (tests, tools); the block map is rebuilt.
    CChannel* AddChannel(std::unique_ptr<CChannel> channel);

    // Moves whenever the block map is rebuilt or cleared (blocks may have come or gone), so that
    // a reader may keep the blocks it looked up until then. Unique across managers.
    std::uint64_t GetBlockMapVersion() const { return m_nBlockMapVersion; }

    std::vector<std::unique_ptr<CChannel>> m_channels;
    std::unordered_map<CString, CHMIDataBlock*> m_blockMap;

private:
    static std::uint64_t NextBlockMapVersion();
    std::uint64_t m_nBlockMapVersion = NextBlockMapVersion();
};

// The two parsers of a block reference text (see the head of this file).
// Name before the first "[" (the whole text without a bracket); index text up to the first "]".
void SplitBlockReference(const CString& reference, CString& name, int& index);
// Name before the first "[" (empty without a bracket); index text is everything after "[".
void SplitBlockReferenceForPointer(const CString& reference, CString& name, int& index);
// The leading decimal integer of a text as the C library reads it; 0 without digits; values
// beyond the int range saturate.
int LeadingInt(const char* text);
