#pragma once
// The version a library class writes at the start of its own fields, so that fields it gains
// later are read only from records that carry them (layouts in QZFormat.h).
#include "platform/archive/CArchive.h"

#include <string>

// Stores nCurrent, or reads the stored version and returns it; a version from 1 to nCurrent is
// accepted and any other fails the load with badSchema at its offset, naming the class.
inline int QZSerializeRecordVersion(CArchive& ar, int nCurrent, const char* pszClass)
{
    if (ar.IsStoring()) {
        ar << nCurrent;
        return nCurrent;
    }
    const ULONGLONG at = ar.GetPosition();
    int version = 0;
    ar >> version;
    if (version < 1 || version > nCurrent)
        ar.ThrowError(CArchiveException::badSchema, at,
                      std::string("a ") + pszClass + " record of version 1 to " + std::to_string(nCurrent) +
                          ", found " + std::to_string(version));
    return version;
}
