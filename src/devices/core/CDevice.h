#pragma once
// A station on a channel that speaks one protocol, and the registry of driver names.
//
// Device record (inside the archive's object record of the device's class; little-endian,
// int32 integers, texts as archive strings):
//   schema (int32, written 1, read and ignored), m_strName, m_strParam, m_strTypeName,
//   m_nStation, m_nParam2, m_nParam3, m_strParam3, m_bEnabled, m_strParam2, m_nParam1,
//   m_bOnline, m_nParam5, m_bCommunicated, m_nCurBlock, m_nFailCount,
//   area count (int32) + that many texts,
//   block count (int32) + per block: m_strArea (text), m_strName (text), m_nLength, m_nStart
// A protocol class may append fields of its own (the IEC 60870-5-104 class does).
#include "devices/core/CBaseVar.h"
#include "devices/core/CHMIDataBlock.h"
#include "devices/core/CHMIWriteCommand.h"
#include "devices/core/ReplyRefusals.h"
#include "devices/framing/FrameStatus.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/CObject.h"
#include "platform/base/CString.h"
#include "platform/base/Types.h"

#include <deque>
#include <map>
#include <memory>
#include <vector>

class CDevice : public CObject {
    DECLARE_SERIAL(CDevice)
public:
    CDevice();
    ~CDevice() override;

    void Serialize(CArchive& ar) override;

    // Operations kept in the order the protocol classes override them.
    virtual void ReservedHook1(int value) {}
    virtual void ReservedHook2(int value) {}
    virtual void GetText(CString& text);
    virtual void ReservedHook3() {}
    virtual void ReservedHook4() {}
    virtual int ReservedQuery1(int value) { return 0; }
    virtual int ReservedQuery2() { return ReservedQuery3(); }
    virtual int ReservedQuery3() { return 0; }
    virtual void ResetLink() {}
    virtual void ResetData();
    virtual BOOL NextBlock();
    // Takes the reply to the last request and answers what its checks found: Complete when it
    // passed them (whether or not it carried data to store), else why it was refused. A stream
    // protocol answers for the piece it was given: Complete when a whole frame of its station
    // was taken, NeedMore when the piece only began one.
    virtual ParsedReply ParseResponse(const BYTE* bytes, int count) { return ReplyOf(FrameStatus::Complete); }
    // Writes the next frame (at most kMaxFrame bytes) into txBuffer and answers nonzero when
    // it built one; clears expectReply when no reply will come; sets keepDevice to keep its turn.
    virtual BOOL BuildRequest(BYTE* txBuffer, int& txLength, BOOL& expectReply, BOOL& keepDevice)
    {
        return FALSE;
    }
    virtual void SetOffline();
    // TRUE for a protocol that reassembles its own frames from a byte stream (a station that
    // sends unasked): the channel hands it every piece as it arrives instead of gathering them
    // for a quiet step, which a continuously sending station would never give. Its reply still
    // ends at the first quiet step, as any other's.
    virtual BOOL ParsesStream() const { return FALSE; }
    // A stream protocol whose station would stop sending until its frames are acknowledged:
    // the channel lets it send that acknowledgement while the station's bytes still come.
    virtual BOOL AcknowledgementDue() const { return FALSE; }
    // What the device still waits for from its station when it has no reply, for the log line
    // that says it does not answer ("no STARTDT confirmation"); empty for a plain request.
    virtual CString AwaitedReply() const { return CString(); }
    // TRUE for a device without a line, fed by the channel's own simulated frame: a channel
    // of such devices is stepped whether it is open or not.
    virtual BOOL IsSimulated() const { return FALSE; }

    CHMIDataBlock* FindBlockByName(const CString& name) const;
    CHMIDataBlock* FindBlockByArea(const CString& area) const;
    void ClearWriteQueue();
    // Appends a block (owned from here on).
    CHMIDataBlock* AddBlock(std::unique_ptr<CHMIDataBlock> block);
    CAnalog* AddAnalog(const CString& name, const CString& reference, const CString& dataType,
                       const CString& description, float scale);
    CDigital* AddDigital(const CString& name, const CString& reference, int bit, const CString& description);
    CContext* AddContext(const CString& name, const CString& reference, int length, const CString& description);

    static constexpr int kMaxFrame = 8096;

    CString m_strTypeName;
    CString m_strName;
    int m_bEnabled = 1;
    int m_nStation = 1;
    CString m_strParam;
    int m_nParam1 = 0;
    int m_nParam2 = 3;
    int m_nParam3 = 10;
    int m_nParam4 = 0;
    // The scheduling flag the channel keeps (stored with the device): cleared after four missing
    // replies, set again by a reply. Whether the device is reachable is IsOnline.
    int m_bOnline = 1;
    int m_nParam5 = 0;
    int m_bCommunicated = 0;
    std::vector<std::unique_ptr<CHMIDataBlock>> m_blocks;
    CHMIDataBlock* m_pCurBlock = nullptr;
    std::vector<CString> m_areas;
    std::deque<std::unique_ptr<CHMIWriteCommand>> m_writeQueue;
    int m_nCurBlock = 0;
    int m_nFailCount = 0;
    CString m_strParam2;
    CString m_strParam3;
    std::vector<std::unique_ptr<CDigital>> m_digitals;
    std::vector<std::unique_ptr<CAnalog>> m_analogs;
    std::vector<std::unique_ptr<CContext>> m_contexts;
    // Run-time only, never stored: a reply came since the run began or since the device last
    // went offline. The stored online flag describes a run that is over, so a device that has
    // not answered yet counts as offline.
    int m_bAnswered = 0;
    // Run-time only: the channel has said that this device does not answer, so that a silent
    // device gives one log line and not one per missing reply.
    int m_bSilenceLogged = 0;
    // Run-time only: the replies its checks refused, by kind.
    ReplyRefusals m_refusals;

    // The device answers: it replied since the run began and has not gone offline since.
    BOOL IsOnline() const { return m_bOnline && m_bAnswered; }

protected:
    // The shared part of every device record; protocol classes that store more call it first.
    void SerializeDevice(CArchive& ar);
    // Block choice of the protocols that read a block back after writing to it: while
    // afterWrite is set the first block named lastWriteBlock becomes current and the mark is
    // cleared; otherwise (or when no block has that name) the round robin of NextBlock.
    BOOL NextBlockAfterWrite(int& afterWrite, const CString& lastWriteBlock);
};

// The driver list the application fills at start-up.
struct DriverInfo {
    // The two numbers each registration carries through unchanged; nothing in the player reads
    // them. The first is 1 exactly for a maker's own protocol (Modicon's Modbus forms,
    // Mitsubishi FX, Omron Host Link, Panasonic MEWTOCOL, Siemens PPI); the second is 1 for
    // most drivers whose frames are not plain RTU (ASCII, TCP, the controllers' own) and 0 for
    // plain RTU and a few others.
    int m_nMakerProtocol = 0;
    int m_nAltFraming = 0;
    CString m_strGroup;
    CString m_strDriver;
};

// Appends a driver record and maps the name to the class, when the class is a CDevice.
void RegisterDeviceType(int makerProtocol, int altFraming, const CString& group, const CString& driver,
                        CRuntimeClass* deviceClass);
void RegisterChannelType(const CString& name, CRuntimeClass* channelClass);

const std::vector<DriverInfo>& GetDriverList();
CRuntimeClass* FindDriverClass(const CString& driver);
CRuntimeClass* FindChannelTypeClass(const CString& name);
// Tests start from an empty registry.
void ClearDriverRegistry();
