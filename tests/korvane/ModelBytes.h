#pragma once
// A model's screen bytes through an in-memory archive, for the diagram library's tests and the
// shape tests built on it.
#include "korvane/QZDataModel.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/CFile.h"

#include <vector>

namespace kvtest {

inline std::vector<BYTE> SaveModel(CQZDataModel& model)
{
    CMemFile mem;
    CArchive ar(&mem, CArchive::store);
    int flags = 0;
    model.SerializeS2(ar, flags);
    ar.Close();
    return mem.Detach();
}

// Loads bytes into the model; rethrows the archive's exception.
inline void LoadModel(CQZDataModel& model, const std::vector<BYTE>& bytes)
{
    CMemFile mem(bytes.data(), UINT(bytes.size()));
    CArchive ar(&mem, CArchive::load);
    ar.m_strFileName = "screen.yjg";
    int flags = 0;
    model.SerializeS2(ar, flags);
    ar.Close();
}

}  // namespace kvtest
