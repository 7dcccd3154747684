// Class records: registration by name, creation, derivation.
#include "ArchiveTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The record's fields are what an archive and the creation functions rely on, so their exact
// values are checked, including the schema flags.
TEST(RuntimeClass, RecordsCarryNameSizeSchemaAndBase)
{
    const CRuntimeClass* p = RUNTIME_CLASS(CTestPoint3);
    EXPECT_STREQ(p->m_lpszClassName, "CTestPoint3");
    EXPECT_EQ(p->m_nObjectSize, int(sizeof(CTestPoint3)));
    EXPECT_EQ(p->m_wSchema, 0u);
    EXPECT_EQ(p->m_pBaseClass, RUNTIME_CLASS(CTestPoint));
    // The top bit is the versionable flag and the low part is schema 2, as given to
    // IMPLEMENT_SERIAL.
    EXPECT_EQ(RUNTIME_CLASS(CTestVersioned)->m_wSchema, 0x80000002u);
    // 0xFFFF marks a class that can be created but has no schema for serialization.
    EXPECT_EQ(RUNTIME_CLASS(CTestDynCreate)->m_wSchema, 0xFFFFu);
    EXPECT_EQ(RUNTIME_CLASS(CObject)->m_pBaseClass, nullptr);
}

TEST(RuntimeClass, FoundByExactName)
{
    for (const CRuntimeClass* p : {RUNTIME_CLASS(CObject), RUNTIME_CLASS(CTestPoint), RUNTIME_CLASS(CTestPoint3),
                                   RUNTIME_CLASS(CTestDynCreate), RUNTIME_CLASS(CTestDynamic)})
        EXPECT_EQ(CRuntimeClass::FromName(p->m_lpszClassName), p) << p->m_lpszClassName;
    // Lookup is case sensitive and takes no prefixes. Empty and null names must give null, not a
    // crash.
    EXPECT_EQ(CRuntimeClass::FromName("ctestpoint"), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName("CTestPoin"), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName(""), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName(nullptr), nullptr);
}

TEST(RuntimeClass, CreationByName)
{
    // The caller owns the created object, hence the unique_ptr.
    std::unique_ptr<CObject> p(CRuntimeClass::CreateObject("CTestPoint3"));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetRuntimeClass(), RUNTIME_CLASS(CTestPoint3));
    std::unique_ptr<CObject> d(RUNTIME_CLASS(CTestDynCreate)->CreateObject());
    EXPECT_NE(d, nullptr);
    // A class declared only as dynamic has a record but no way to construct it, so creation gives
    // null, as it does for an unknown name.
    EXPECT_EQ(RUNTIME_CLASS(CTestDynamic)->CreateObject(), nullptr);
    EXPECT_EQ(CRuntimeClass::CreateObject("NoSuchClass"), nullptr);
}

TEST(RuntimeClass, KindFollowsTheBaseChain)
{
    CTestPoint3 p3;
    CTestPoint p;
    // Calls go through a base reference, so the answer must come from the object's real class and
    // not from the static type.
    const CObject& asObject = p3;
    EXPECT_TRUE(asObject.IsKindOf(RUNTIME_CLASS(CTestPoint3)));
    EXPECT_TRUE(asObject.IsKindOf(RUNTIME_CLASS(CTestPoint)));
    EXPECT_TRUE(asObject.IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(p.IsKindOf(RUNTIME_CLASS(CTestPoint3)));
    EXPECT_FALSE(p.IsKindOf(RUNTIME_CLASS(CTestNode)));
    EXPECT_FALSE(p.IsKindOf(nullptr));
    // A plain point is not a CTestPoint3, so the downcast gives null. The opposite case, casting a
    // CTestPoint3 to its base, must return the same address.
    EXPECT_EQ(DYNAMIC_DOWNCAST(CTestPoint3, static_cast<CObject*>(&p)), nullptr);
    EXPECT_EQ(DYNAMIC_DOWNCAST(CTestPoint, static_cast<CObject*>(&p3)), &p3);
    EXPECT_TRUE(p.IsSerializable());
    EXPECT_FALSE(CTestDynamic().IsSerializable());
}

TEST(RuntimeClass, EveryRecordIsListedOnce)
{
    const auto all = CRuntimeClass::RegisteredClasses();
    int nPoint = 0;
    // The comparison adds 1 for each matching record, so a duplicate would make the count 2.
    for (const CRuntimeClass* p : all)
        nPoint += p == RUNTIME_CLASS(CTestPoint);
    EXPECT_EQ(nPoint, 1);
    // Registering a record that is already listed must leave the list unchanged.
    CRuntimeClass::Register(RUNTIME_CLASS(CTestPoint));
    EXPECT_EQ(CRuntimeClass::RegisteredClasses().size(), all.size());
}

} // namespace
