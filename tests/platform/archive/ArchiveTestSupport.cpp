/*
 * Defines the sample classes the archive tests store and load, plus helpers that turn hex text
 * into bytes and back. Each Serialize handles both directions and must read its fields in the
 * order it wrote them, since the stream holds no field names. The live counters rise in
 * constructors and fall in destructors, so tests can detect leaked or doubly deleted objects.
 */
#include "ArchiveTestSupport.h"

#include <cctype>
#include <stdexcept>

int CTestPoint::s_nLive = 0;
int CTestNode::s_nLive = 0;

IMPLEMENT_SERIAL(CTestPoint, CObject, 0)
IMPLEMENT_SERIAL(CTestPoint3, CTestPoint, 0)
IMPLEMENT_SERIAL(CTestNode, CObject, 0)
IMPLEMENT_SERIAL(CTestVersioned, CObject, VERSIONABLE_SCHEMA | 2)
IMPLEMENT_DYNCREATE(CTestDynCreate, CObject)
IMPLEMENT_DYNAMIC(CTestDynamic, CObject)

void CTestPoint::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << m_x << m_y;
    else
        ar >> m_x >> m_y;
}

void CTestPoint3::Serialize(CArchive& ar)
{
    CTestPoint::Serialize(ar);
    if (ar.IsStoring())
        ar << m_z;
    else
        ar >> m_z;
}

CTestNode::~CTestNode()
{
    // Only the child is deleted. The parent pointer leads back up the tree, so deleting it too
    // would destroy the same node twice.
    delete m_pChild;
    --s_nLive;
}

void CTestNode::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_strName << m_pChild << m_pParent;
    } else {
        ar >> m_strName;
        m_pChild = ar.ReadObject(nullptr);
        m_pParent = ar.ReadObject(nullptr);
    }
}

void CTestVersioned::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_a << m_b;
        return;
    }
    // Read before the fields, because it decides whether m_b is in the stream. Schema 1 leaves m_b
    // at its initial 0.
    m_nSeen = ar.GetObjectSchema();
    ar >> m_a;
    if (m_nSeen >= 2)
        ar >> m_b;
}

std::vector<BYTE> Hex(const char* text)
{
    std::vector<BYTE> out;
    // -1 means no high digit is waiting. For "1F", 1 is kept here, then F completes 1 * 16 + 15 =
    // 31.
    int nibble = -1;
    for (const char* p = text; *p; ++p) {
        if (std::isspace(static_cast<unsigned char>(*p)))
            continue;
        const int v = std::isdigit(static_cast<unsigned char>(*p)) ? *p - '0' : (std::toupper(*p) - 'A' + 10);
        if (v < 0 || v > 15)
            throw std::invalid_argument(text);
        if (nibble < 0) {
            nibble = v;
        } else {
            out.push_back(BYTE(nibble * 16 + v));
            nibble = -1;
        }
    }
    return out;
}

std::string ToHex(const std::vector<BYTE>& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (BYTE b : bytes) {
        if (!out.empty())
            out += ' ';
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

std::vector<BYTE> StoreBytes(const std::function<void(CArchive&)>& writer, int nBufSize)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store, nBufSize);
    writer(ar);
    // Closing flushes what the archive still buffers, so it must come before the file's bytes are
    // detached.
    ar.Close();
    return file.Detach();
}
