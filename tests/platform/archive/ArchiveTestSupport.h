#pragma once
// Small serializable classes and byte helpers shared by the archive tests.
#include "platform/archive/CArchive.h"

#include <functional>
#include <string>
#include <vector>

// A leaf with two fields: "CTestPoint", schema 0.
class CTestPoint : public CObject {
    DECLARE_SERIAL(CTestPoint)
public:
    CTestPoint() { ++s_nLive; }
    CTestPoint(int x, int y) : m_x(x), m_y(y) { ++s_nLive; }
    ~CTestPoint() override { --s_nLive; }
    void Serialize(CArchive& ar) override;
    int m_x = 0;
    int m_y = 0;
    static int s_nLive;
};

// Derived from the point: IsKindOf and typed reads must accept it as a point.
class CTestPoint3 : public CTestPoint {
    DECLARE_SERIAL(CTestPoint3)
public:
    void Serialize(CArchive& ar) override;
    int m_z = 0;
};

// A node with a name, a child object and a pointer back to its parent, for nesting and back
// references.
class CTestNode : public CObject {
    DECLARE_SERIAL(CTestNode)
public:
    CTestNode() { ++s_nLive; }
    ~CTestNode() override;
    void Serialize(CArchive& ar) override;
    CString m_strName;
    CObject* m_pChild = nullptr;  // owned
    CObject* m_pParent = nullptr; // not owned
    static int s_nLive;
};

// Versionable: accepts any stored schema and reads by it.
class CTestVersioned : public CObject {
    DECLARE_SERIAL(CTestVersioned)
public:
    void Serialize(CArchive& ar) override;
    int m_a = 0;
    int m_b = 0;         // from schema 2
    UINT m_nSeen = 0;    // schema that Serialize was given
};

// Creatable by name, but not serializable.
class CTestDynCreate : public CObject {
    DECLARE_DYNCREATE(CTestDynCreate)
};

// Only a class record.
class CTestDynamic : public CObject {
    DECLARE_DYNAMIC(CTestDynamic)
};

std::vector<BYTE> Hex(const char* text);
std::string ToHex(const std::vector<BYTE>& bytes);
// Runs the writer on a storing archive over memory and returns the bytes.
std::vector<BYTE> StoreBytes(const std::function<void(CArchive&)>& writer, int nBufSize = 4096);
