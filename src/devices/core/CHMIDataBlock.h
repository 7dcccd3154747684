#pragma once
// One polled address range of a device and the image of its last reply.
//
// Stored form of the block's own record (little-endian, texts as archive strings, no schema):
//   m_strName (text), m_strArea (text), m_nLength (int32), m_nStart (int32),
//   m_byOption (1 byte), m_strOption (text), m_bValid (int32), m_strDataType (text)
// Inside a device record the block is written as four fields instead (see CDevice.h).
#include "platform/archive/CArchive.h"
#include "platform/archive/CObject.h"
#include "platform/base/CString.h"
#include "platform/base/Types.h"

#include <ctime>

class CHMIDataBlock : public CObject {
    DECLARE_SERIAL(CHMIDataBlock)
public:
    static constexpr int kImageSize = 65536;

    CHMIDataBlock();
    ~CHMIDataBlock() override;

    void Serialize(CArchive& ar) override;

    // Copies count bytes to the start of the image; a run longer than the block or than the
    // image is ignored and leaves image and validity as they were.
    void SetData(const BYTE* bytes, int count);
    void SetDataAt(int offset, const BYTE* bytes, int count);
    void ClearData();
    BOOL IsValid() const { return m_bValid != 0; }

    CString m_strName;
    CString m_strArea;
    int m_nLength = 10;
    int m_nStart = 1;
    BYTE m_data[kImageSize];
    BYTE m_byOption = 0;
    CString m_strOption;
    int m_bValid = 0;
    std::time_t m_tUpdate = 0;
    CString m_strDataType;
};
