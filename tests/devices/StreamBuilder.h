#pragma once
// Writes archive bytes by hand, from the archive's encoding rules, so that the readers are
// tested against streams our own writers did not make.
#include "platform/archive/CArchive.h"
#include "platform/archive/CFile.h"
#include "platform/base/Types.h"

#include <cstring>
#include <string>
#include <vector>

class StreamBuilder {
public:
    StreamBuilder& U8(int v) { b.push_back(BYTE(v)); return *this; }
    StreamBuilder& U16(int v) { U8(v & 0xFF); return U8((v >> 8) & 0xFF); }
    StreamBuilder& I32(long long v)
    {
        for (int i = 0; i < 4; ++i)
            U8(int((v >> (8 * i)) & 0xFF));
        return *this;
    }
    // Short strings only: one length byte, then the bytes.
    StreamBuilder& Str(const std::string& s)
    {
        U8(int(s.size()));
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    // First occurrence of a class: new-class tag, schema 0, name.
    StreamBuilder& NewClass(const std::string& name)
    {
        U16(0xFFFF).U16(0).U16(int(name.size()));
        b.insert(b.end(), name.begin(), name.end());
        return *this;
    }
    // A new object of a class already seen, by the class's index.
    StreamBuilder& OldClass(int index) { return U16(0x8000 | index); }
    StreamBuilder& Bytes(const std::vector<BYTE>& v)
    {
        b.insert(b.end(), v.begin(), v.end());
        return *this;
    }
    std::vector<BYTE> b;
};

// Loads an object of type T (with Serialize) from bytes.
template <class T>
void LoadFrom(const std::vector<BYTE>& bytes, T& target)
{
    CMemFile file(bytes.data(), UINT(bytes.size()));
    CArchive ar(&file, CArchive::load);
    target.Serialize(ar);
}

template <class T>
std::vector<BYTE> StoreOf(T& source)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        source.Serialize(ar);
        ar.Close();
    }
    return file.Detach();
}
