/*
 * Exercises stored registry values through the key object and through the free functions working
 * on handles and value records. The store is an ini file in a temporary folder made new for each
 * test, so no test sees the values of another. SetRegistryFile has to name that file before a key
 * is opened or created.
 */
#include "app/registry.h"

#include <gtest/gtest.h>

#include <QString>

#include <cstdlib>
#include <filesystem>

namespace {

class RegistryKeyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the X characters in place, so this must be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/qm-registry-XXXXXX";
        m_dir = mkdtemp(tmpl);
        SetRegistryFile(QString::fromStdString((m_dir / "registry.ini").string()));
    }
    void TearDown() override
    {
        // Lets go of the file's path before its folder is deleted.
        SetRegistryFile(QString());
        std::filesystem::remove_all(m_dir);
    }
    std::filesystem::path m_dir;
};

TEST_F(RegistryKeyTest, RemembersTheLoginUser)
{
    CRegistryKey key;
    // Open does not create a missing key; only Create does.
    EXPECT_EQ(key.Open(HKEY_CURRENT_USER, kPlayerRegistryPath, KEY_READ), nullptr);  // nothing stored yet

    ASSERT_NE(key.Create(HKEY_CURRENT_USER, kPlayerRegistryPath, KEY_WRITE), nullptr);
    EXPECT_TRUE(key.SetString("LoginUser", "operator"));
    // The key is closed and opened again, so the read below does not depend on the handle that
    // wrote the value.
    key.Close();

    ASSERT_NE(key.Open(HKEY_CURRENT_USER, kPlayerRegistryPath, KEY_READ), nullptr);
    CString user("stale");
    EXPECT_TRUE(key.QueryString("LoginUser", user));
    EXPECT_EQ(user, "operator");
    EXPECT_FALSE(key.QueryString("Missing", user));
    EXPECT_EQ(user, "");  // a failed read into a text empties it
}

TEST_F(RegistryKeyTest, ValuesRoundTripByType)
{
    CRegistryKey key;
    ASSERT_NE(key.Create(HKEY_CURRENT_USER, "Software\\Test", KEY_ALL_ACCESS), nullptr);
    EXPECT_TRUE(key.SetDword("n", 42));
    // An empty list is a stored value of its own, different from a missing one, and is counted
    // below.
    EXPECT_TRUE(key.SetMultiString("none", {}));
    EXPECT_TRUE(key.SetMultiString("two", {"a", "bc"}));
    // The zero in the middle shows that the length decides, not a terminator.
    const BYTE bytes[] = {1, 0, 255};
    EXPECT_TRUE(key.SetBinary("bin", bytes, 3));

    RegistryValue v;
    // Filled with a text first, so that QueryValue has to replace the type and also clear the old
    // block.
    registry::SetString(v, "was a string");
    ASSERT_TRUE(key.QueryValue("n", v));
    EXPECT_EQ(v.type, REG_DWORD);
    EXPECT_TRUE(v.block.empty());
    DWORD n = 0;
    EXPECT_TRUE(registry::GetDword(v, n));
    EXPECT_EQ(n, 42u);

    CStringArray list{"x"};
    EXPECT_TRUE(key.QueryMultiString("none", list));
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(key.QueryMultiString("two", list));
    EXPECT_EQ(list, (CStringArray{"a", "bc"}));
    std::vector<BYTE> back;
    EXPECT_TRUE(key.QueryBinaryCopy("bin", back));
    EXPECT_EQ(back, (std::vector<BYTE>{1, 0, 255}));

    DWORD subKeys = 9, values = 0;
    EXPECT_TRUE(key.QueryInfo(subKeys, values));
    EXPECT_EQ(subKeys, 0u);
    // The four values are n, none, two and bin.
    EXPECT_EQ(values, 4u);

    const char* name = nullptr;
    int seen = 0;
    for (BOOL ok = key.EnumFirstValue(name, v); ok; ok = key.EnumNextValue(name, v))
        ++seen;
    key.EnumEnd();
    EXPECT_EQ(seen, 4);
}

TEST_F(RegistryKeyTest, RecordEdgeCases)
{
    RegistryValue v;
    registry::SetMultiString(v, {});
    // An empty list is stored as two zero bytes, not as an empty block.
    EXPECT_EQ(v.block, (std::vector<BYTE>{0, 0}));
    registry::SetString(v, "abc");
    char exact[4], roomy[5];
    EXPECT_FALSE(registry::GetString(v, exact, sizeof exact));  // size 4 needs 5 bytes
    EXPECT_TRUE(registry::GetString(v, roomy, sizeof roomy));
    EXPECT_STREQ(roomy, "abc");
    DWORD d = 7;
    EXPECT_FALSE(registry::GetDword(v, d));
    // A value of the wrong type leaves the number untouched, unlike the failed text read above,
    // which empties its output.
    EXPECT_EQ(d, 7u);
}

TEST_F(RegistryKeyTest, DeleteOfAPathRemovesItsSubtree)
{
    ASSERT_TRUE(registry::SetString(HKEY_CURRENT_USER, "Software\\Tree\\A\\B", "v", "1"));
    ASSERT_TRUE(registry::SetString(HKEY_CURRENT_USER, "Software\\Tree\\C", "v", "2"));
    EXPECT_TRUE(registry::Delete(HKEY_CURRENT_USER, "Software\\Tree", nullptr));
    EXPECT_EQ(registry::OpenKey(HKEY_CURRENT_USER, "Software\\Tree", KEY_READ), nullptr);
    // The deletion works downwards only, so the parent key must still open.
    HKEY parent = registry::OpenKey(HKEY_CURRENT_USER, "Software", KEY_READ);
    EXPECT_NE(parent, nullptr);
    registry::CloseKey(parent);
}

}  // namespace
