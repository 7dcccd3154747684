// Reads arbitrary bytes as an archive of a few object classes that between them use every
// reading operation: strings, counts, nested objects, back references, versioned schemas,
// typed values and raw blocks. Whatever the bytes, the reader must end with a result or an
// archive exception, without crashing, hanging or allocating more than the input justifies.
#include "korvane/value/QZ_VALUE.h"
#include "platform/archive/CArchive.h"

#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

namespace {

// Every object made while reading, so that each input can free what it made, whoever the
// file says owns what.
std::unordered_set<CObject*>& liveObjects()
{
    static std::unordered_set<CObject*> live;
    return live;
}

} // namespace

class CFuzzBase : public CObject {
    DECLARE_DYNAMIC(CFuzzBase)
public:
    CFuzzBase() { liveObjects().insert(this); }
    ~CFuzzBase() override { liveObjects().erase(this); }
};

class CFuzzLeaf : public CFuzzBase {
    DECLARE_SERIAL(CFuzzLeaf)
public:
    void Serialize(CArchive& ar) override
    {
        ar >> m_n >> m_d >> m_str >> m_b >> m_w;
    }
    int m_n = 0;
    double m_d = 0;
    CString m_str;
    bool m_b = false;
    WORD m_w = 0;
};

class CFuzzNode : public CFuzzBase {
    DECLARE_SERIAL(CFuzzNode)
public:
    void Serialize(CArchive& ar) override
    {
        ar >> m_strName;
        m_pChild = ar.ReadObject(nullptr);
        CFuzzNode* pParent = nullptr;
        ar >> pParent;
        m_pParent = pParent;
        m_value.SerializeNew(ar);
    }
    CString m_strName;
    CObject* m_pChild = nullptr;
    CObject* m_pParent = nullptr;
    QZ_VALUE m_value;
};

class CFuzzList : public CFuzzBase {
    DECLARE_SERIAL(CFuzzList)
public:
    void Serialize(CArchive& ar) override
    {
        DWORD_PTR nTexts = ar.ReadCount();
        for (DWORD_PTR i = 0; i < nTexts; ++i) {
            CString s;
            ar >> s;
            m_texts.push_back(s);
        }
        DWORD_PTR nItems = ar.ReadCount();
        for (DWORD_PTR i = 0; i < nItems; ++i)
            m_items.push_back(ar.ReadObject(RUNTIME_CLASS(CFuzzBase)));
        // A block whose size the file gives, as the device records carry them
        DWORD nBlock;
        ar >> nBlock;
        ar.EnsureAvailable(nBlock, "data block");
        m_block.resize(nBlock);
        if (nBlock)
            ar.Read(m_block.data(), nBlock);
    }
    std::vector<CString> m_texts;
    std::vector<CObject*> m_items;
    std::vector<BYTE> m_block;
};

class CFuzzVersioned : public CFuzzBase {
    DECLARE_SERIAL(CFuzzVersioned)
public:
    void Serialize(CArchive& ar) override
    {
        const UINT nSchema = ar.GetObjectSchema();
        ar >> m_a;
        if (nSchema >= 2)
            ar >> m_pt;
        if (nSchema >= 3)
            m_pOther = ar.ReadObject(nullptr);
    }
    int m_a = 0;
    POINT m_pt;
    CObject* m_pOther = nullptr;
};

// The base is abstract in spirit: it has a record so that typed reads can name it.
IMPLEMENT_DYNAMIC(CFuzzBase, CObject)
IMPLEMENT_SERIAL(CFuzzLeaf, CFuzzBase, 0)
IMPLEMENT_SERIAL(CFuzzNode, CFuzzBase, 0)
IMPLEMENT_SERIAL(CFuzzList, CFuzzBase, 1)
IMPLEMENT_SERIAL(CFuzzVersioned, CFuzzBase, VERSIONABLE_SCHEMA | 3)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    CMemFile file(data, UINT(size));
    try {
        CArchive ar(&file, CArchive::load, 256);
        // A project-like head: version, a string, then objects until the stream ends.
        int nVersion;
        ar >> nVersion;
        CString strName;
        ar >> strName;
        while (ar.GetRemaining() > 0)
            ar.ReadObject(nullptr);
    } catch (const CException&) {
    }
    // Free everything the input made; destructors do not follow pointers, so order is free.
    std::vector<CObject*> made(liveObjects().begin(), liveObjects().end());
    for (CObject* p : made)
        delete p;
    return 0;
}
