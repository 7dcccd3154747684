#pragma once
// A device without a line, fed from the channel's simulated frame; it sends nothing.
#include "devices/core/CDevice.h"

class CHMIVirDevice : public CDevice {
    DECLARE_SERIAL(CHMIVirDevice)
public:
    CHMIVirDevice();

    void GetText(CString& text) override;
    ParsedReply ParseResponse(const BYTE* frame, int count) override;
    BOOL IsSimulated() const override { return TRUE; }
    virtual int ApplyWrite(int& value);
    CHMIDataBlock* AddBlock(const CString& name, const CString& area, int start, int length);
};
