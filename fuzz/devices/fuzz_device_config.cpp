// The device configuration's stored form: any bytes either load or fail with the archive's
// or the file's exception, and what loaded saves again.
#include "devices/core/CHMIChannelManager.h"
#include "devices/modbus/CHMILocalModbus.h"
#include "platform/archive/CFile.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CHMIChannelManager manager;
    try {
        CMemFile file(data, UINT(size));
        CArchive ar(&file, CArchive::load);
        manager.Serialize(ar);
        CHMILocalModbus master;
        master.Serialize(ar);
    } catch (const CException&) {
    }
    CMemFile out;
    CArchive ar(&out, CArchive::store);
    manager.Serialize(ar);
    ar.Close();
    // The block reads must stay inside the images whatever was loaded.
    for (const auto& [name, block] : manager.m_blockMap) {
        int value = 0;
        CString type;
        manager.ReadBlockBit(name + "[65535]", 7, value);
        manager.GetBlockValuePtr(name + "[70000]", type);
    }
    return 0;
}
