/*
 * Exercises the Windows registry calls against a store that is kept in an ini file. The fixture
 * points the store at a new file in a temporary directory before each test, so the tests share no
 * keys. Several tests write through the API, close their handles and call Reload, so that the
 * reads after it show what reached the file and not what was in memory. SetString and Query are
 * the usual way in and out, and both deal in raw bytes, so a string's terminator counts in every
 * size and comparison.
 */
#include "platform/sys/Registry.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

// Four levels deep, so creating it must also create its parents; the case test later opens
// "software" alone and finds a child there.
const char* const kPlayerKey = "Software\\Brackwen Software\\Quillmark\\Player1";

// The store is selected by a free function and not owned by the fixture, so TearDown has to undo
// the choice for whatever runs next in the process.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed assertion here keeps the test body from running, so no test falls back on the
        // user's own registry file.
        ASSERT_TRUE(m_dir.isValid());
        m_file = m_dir.path() + QStringLiteral("/registry.ini");
        // The file does not exist yet, which has to count as an empty registry and not as an
        // error.
        SetRegistryFile(m_file);
    }
    // A null name selects the default location again. This happens before m_dir is destroyed and
    // takes the file with it.
    void TearDown() override { SetRegistryFile(QString()); }
    // Drops the in-memory state, so that what follows reads the file again
    void Reload() { SetRegistryFile(m_file); }

    static LONG SetString(HKEY key, const char* name, const std::string& text)
    {
        // The size includes the terminator, as the Windows API expects for strings: "hello" is
        // stored as 6 bytes.
        return RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()), DWORD(text.size() + 1));
    }
    // Returns the stored bytes unchanged, terminator included, or the text "<error>" when either
    // call fails. Callers that need the code itself pass result.
    static std::string Query(HKEY key, const char* name, DWORD* type = nullptr, LONG* result = nullptr)
    {
        DWORD size = 0, t = 0;
        // With no data buffer the call only reports type and size; that size, 9 for "operator",
        // then dimensions the buffer for the second call.
        LONG r = RegQueryValueEx(key, name, nullptr, &t, nullptr, &size);
        std::string data(size, '\0');
        if (r == ERROR_SUCCESS)
            r = RegQueryValueEx(key, name, nullptr, &t, reinterpret_cast<BYTE*>(data.data()), &size);
        if (type)
            *type = t;
        if (result)
            *result = r;
        return r == ERROR_SUCCESS ? data : std::string("<error>");
    }

    QTemporaryDir m_dir;
    QString m_file;
};

// The login dialog's use: read the last user, and after a login write it.
TEST_F(RegistryTest, LastLoginUserSurvivesRestart)
{
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, kPlayerKey, 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(key, nullptr);

    DWORD disposition = 0;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, kPlayerKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &key,
                             &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, DWORD(REG_CREATED_NEW_KEY));
    EXPECT_EQ(SetString(key, "LoginUser", "operator"), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);

    // Stands for a restart of the program: the key must now come from the file.
    Reload();
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, kPlayerKey, 0, KEY_READ, &key), ERROR_SUCCESS);
    DWORD type = 0;
    // The length is given because a literal alone would stop at the first NUL: 8 letters and the
    // terminator make 9.
    EXPECT_EQ(Query(key, "LoginUser", &type), std::string("operator\0", 9));
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);

    // Creating a key that exists opens it and keeps its content; only the disposition tells the
    // two outcomes apart.
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, kPlayerKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, DWORD(REG_OPENED_EXISTING_KEY));
    RegCloseKey(key);

    // the roots are apart
    EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, kPlayerKey, 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryTest, NamesAreCaseBlindAndKeepTheirSpelling)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, kPlayerKey, &key), ERROR_SUCCESS);
    ASSERT_EQ(SetString(key, "LoginUser", "a"), ERROR_SUCCESS);
    ASSERT_EQ(SetString(key, "LOGINUSER", "b"), ERROR_SUCCESS); // the same value
    RegCloseKey(key);

    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "SOFTWARE\\brackwen software\\QUILLMARK\\player1", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    EXPECT_EQ(Query(key, "loginuser"), std::string("b\0", 2));
    char name[64];
    // On entry cch is the buffer's capacity, on success the length without terminator: 64 goes in,
    // 9 comes out.
    DWORD cch = sizeof name;
    ASSERT_EQ(RegEnumValue(key, 0, name, &cch, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    // The first spelling stays, although the later write used "LOGINUSER" and replaced the data.
    EXPECT_STREQ(name, "LoginUser");
    EXPECT_EQ(cch, 9u);
    // Nothing at index 1 proves that the second write replaced the value instead of adding
    // another.
    EXPECT_EQ(RegEnumValue(key, 1, name, &cch, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
    RegCloseKey(key);

    HKEY software = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "software", 0, KEY_READ, &software), ERROR_SUCCESS);
    // The calls above left a name length in cch, so the capacity has to be set again.
    cch = sizeof name;
    ASSERT_EQ(RegEnumKeyEx(software, 0, name, &cch, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_STREQ(name, "Brackwen Software");
    RegCloseKey(software);

    // ASCII folding only: a Latin-1 capital is another name
    ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Software\\\xC4", &key), ERROR_SUCCESS);
    RegCloseKey(key);
    // 0xC4 and 0xE4 are one letter in two cases and differ by 0x20, just as ASCII pairs do;
    // folding by that offset alone would wrongly find the key.
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\\xE4", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
}

// Rights belong to the handle and not to the key: write and read below name the same key, yet each
// is refused what the other may do.
TEST_F(RegistryTest, AccessRightsOfAHandle)
{
    HKEY write = nullptr, read = nullptr, sub = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\T", 0, nullptr, 0, KEY_WRITE, nullptr, &write, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(SetString(write, "v", "x"), ERROR_SUCCESS);
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueEx(write, "v", nullptr, nullptr, nullptr, &size), ERROR_ACCESS_DENIED);

    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\T", 0, KEY_READ, &read), ERROR_SUCCESS);
    EXPECT_EQ(SetString(read, "v", "y"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteValue(read, "v"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegCreateKeyEx(read, "Sub", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr), ERROR_ACCESS_DENIED);
    // The value is still "x", so the refused write and the refused delete changed nothing.
    EXPECT_EQ(Query(read, "v"), std::string("x\0", 2));
    EXPECT_EQ(RegCreateKeyEx(write, "Sub", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr), ERROR_SUCCESS);
    char name[8];
    DWORD cch = sizeof name;
    // "Sub" exists by now, so the refusal comes from the missing read right and not from an empty
    // list.
    EXPECT_EQ(RegEnumKeyEx(write, 0, name, &cch, nullptr, nullptr, nullptr, nullptr), ERROR_ACCESS_DENIED);
    for (HKEY k : {write, read, sub})
        RegCloseKey(k);
}

TEST_F(RegistryTest, BufferSizes)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Software\\T", &key), ERROR_SUCCESS);
    ASSERT_EQ(SetString(key, "name", "hello"), ERROR_SUCCESS);
    DWORD type = 0, size = 0;
    EXPECT_EQ(RegQueryValueEx(key, "name", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 6u);
    char buf[16] = "untouched";
    // One byte short of the 6 needed: the call must report the full size and leave the buffer
    // alone, not hand out a cut string.
    size = 5;
    EXPECT_EQ(RegQueryValueEx(key, "name", nullptr, &type, reinterpret_cast<BYTE*>(buf), &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 6u);
    EXPECT_STREQ(buf, "untouched");
    size = 6;
    EXPECT_EQ(RegQueryValueEx(key, "name", nullptr, &type, reinterpret_cast<BYTE*>(buf), &size), ERROR_SUCCESS);
    EXPECT_STREQ(buf, "hello");
    // A buffer without a size is refused, since the call could not know how much it may write.
    EXPECT_EQ(RegQueryValueEx(key, "name", nullptr, &type, reinterpret_cast<BYTE*>(buf), nullptr), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegQueryValueEx(key, "missing", nullptr, &type, nullptr, &size), ERROR_FILE_NOT_FOUND);

    char name[4];
    DWORD cch = sizeof name; // "name" needs 5 with its terminator
    EXPECT_EQ(RegEnumValue(key, 0, name, &cch, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
    RegCloseKey(key);
}

// data is a std::string because it carries its own length, so NUL bytes and missing terminators
// can be described exactly.
struct TypedCase {
    const char* name;
    DWORD type;
    std::string data;
};

// Every type and odd data survives the file exactly.
TEST_F(RegistryTest, ValueTypesRoundTripThroughTheFile)
{
    // The explicit lengths keep embedded NULs. Odd sizes must survive as they are: "dwordShort"
    // keeps 2 bytes under a 4-byte type, and "szNoTerminator" keeps 3 without gaining a NUL. The
    // bytes of "dword" are little-endian 0x8000002A, so the top bit is covered too.
    const TypedCase cases[] = {
        {"sz", REG_SZ, std::string("plain text\0", 11)},
        {"sz1252", REG_SZ, std::string("caf\xE9 \x80\0", 7)},
        {"szNoTerminator", REG_SZ, "abc"},
        {"szInnerNul", REG_SZ, std::string("a\0b\0", 4)},
        {"szEmpty", REG_SZ, std::string("\0", 1)},
        {"szCommas", REG_SZ, std::string("a, b, \"c\"\0", 10)},
        {"expand", REG_EXPAND_SZ, std::string("%HOME%/x\0", 9)},
        {"dword", REG_DWORD, std::string("\x2A\x00\x00\x80", 4)},
        {"dwordShort", REG_DWORD, std::string("\x01\x02", 2)},
        {"binary", REG_BINARY, std::string("\x00\xFF\x10\x00", 4)},
        {"binaryEmpty", REG_BINARY, ""},
        {"multi", REG_MULTI_SZ, std::string("one\0two\0\0", 9)},
        {"multiNone", REG_MULTI_SZ, std::string("\0\0", 2)},
        {"qword", REG_QWORD, std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8)},
        {"none", REG_NONE, ""},
    };
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run", &key), ERROR_SUCCESS);
    // Written without SetString, which would add a terminator and knows only REG_SZ.
    for (const TypedCase& c : cases)
        ASSERT_EQ(RegSetValueEx(key, c.name, 0, c.type, reinterpret_cast<const BYTE*>(c.data.data()), DWORD(c.data.size())),
                  ERROR_SUCCESS)
            << c.name;
    RegCloseKey(key);
    Reload();
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    for (const TypedCase& c : cases) {
        DWORD type = 99;
        EXPECT_EQ(Query(key, c.name, &type), c.data) << c.name;
        EXPECT_EQ(type, c.type) << c.name;
    }
    // The starting values differ from the expected ones, so an output the call leaves unset shows
    // up.
    DWORD subKeys = 9, values = 0, maxName = 0, maxData = 0;
    EXPECT_EQ(RegQueryInfoKey(key, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, &values, &maxName, &maxData,
                              nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(subKeys, 0u);
    EXPECT_EQ(values, DWORD(std::size(cases)));
    // Name lengths leave the terminator out, whereas data sizes count every stored byte: "plain
    // text" gives 10 + 1 = 11 below.
    EXPECT_EQ(maxName, 14u); // "szNoTerminator"
    EXPECT_EQ(maxData, 11u);
    RegCloseKey(key);
}

// Names with the characters the file format itself uses stay apart from each other.
TEST_F(RegistryTest, AwkwardNames)
{
    // The empty name is the key's default value. The others would be damaged by a file format that
    // wrote them raw: "a=b" would split at the sign, ";c" could pass for a comment, and "%41"
    // could come back as "A" if percent codes were decoded without being escaped first.
    const char* names[] = {"", ".", "..", "@", "a.b", "x/y\\z", "%41", "a=b", "[s]", " lead", "\xC4\xE9", ";c"};
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Software\\odd.name/with slash", &key), ERROR_SUCCESS);
    // Each value holds its own index, so two names that fall together in the file give themselves
    // away by a wrong number.
    for (size_t i = 0; i < std::size(names); ++i)
        ASSERT_EQ(SetString(key, names[i], std::to_string(i)), ERROR_SUCCESS) << i;
    RegCloseKey(key);
    Reload();
    // The dot and the slash belong to one key name; only the backslash separates levels.
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\ODD.NAME/WITH SLASH", 0, KEY_READ, &key), ERROR_SUCCESS);
    for (size_t i = 0; i < std::size(names); ++i)
        EXPECT_EQ(Query(key, names[i]), std::to_string(i) + '\0') << "'" << names[i] << "'";
    std::vector<std::string> seen;
    char name[32];
    for (DWORD i = 0;; ++i) {
        // Set on every pass, because each call replaces the capacity with the length of the name
        // it found.
        DWORD cch = sizeof name;
        LONG r = RegEnumValue(key, i, name, &cch, nullptr, nullptr, nullptr, nullptr);
        if (r == ERROR_NO_MORE_ITEMS)
            break;
        ASSERT_EQ(r, ERROR_SUCCESS);
        seen.emplace_back(name, cch);
    }
    // Counting complements the queries above: a stray extra entry would not disturb them but would
    // show here.
    EXPECT_EQ(seen.size(), std::size(names));
    EXPECT_EQ(seen.front(), ""); // the default value sorts first
    RegCloseKey(key);
}

TEST_F(RegistryTest, DeletingKeysAndValues)
{
    HKEY key = nullptr, leaf = nullptr;
    // One call creates A, B and C, and leaf refers to the deepest.
    ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Software\\A\\B\\C", &leaf), ERROR_SUCCESS);
    ASSERT_EQ(RegOpenKey(HKEY_CURRENT_USER, "Software\\A", &key), ERROR_SUCCESS);
    EXPECT_EQ(SetString(key, "v", "1"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, "Software\\A"), ERROR_ACCESS_DENIED); // has sub-keys
    EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, "Software\\A\\B\\C"), ERROR_SUCCESS);
    EXPECT_EQ(SetString(leaf, "v", "1"), ERROR_KEY_DELETED); // a handle to a deleted key
    // B can go now because C, its only sub-key, has been deleted; a key with children is refused,
    // as shown above.
    EXPECT_EQ(RegDeleteKey(key, "b"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKey(key, "b"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteValue(key, "V"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValue(key, "V"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteKey(key, ""), ERROR_SUCCESS); // the handle's own key
    EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, ""), ERROR_ACCESS_DENIED);
    // A null name is a bad argument, unlike the empty name, which stands for the handle's own key.
    EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, nullptr), ERROR_INVALID_PARAMETER);
    RegCloseKey(key);
    RegCloseKey(leaf);
    Reload();
    EXPECT_EQ(RegOpenKey(HKEY_CURRENT_USER, "Software\\A", &key), ERROR_FILE_NOT_FOUND);
    // Deleting A leaves its parent in place, even though nothing is left under it, and that holds
    // after the file is read again.
    EXPECT_EQ(RegOpenKey(HKEY_CURRENT_USER, "Software", &key), ERROR_SUCCESS);
    RegCloseKey(key);
}

TEST_F(RegistryTest, EnumeratesSubKeysInNameOrder)
{
    // Created out of order, so the sorted result below cannot be the order of creation.
    for (const char* k : {"Software\\P\\gamma", "Software\\P\\Alpha", "Software\\P\\beta"}) {
        HKEY h = nullptr;
        ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, k, &h), ERROR_SUCCESS);
        RegCloseKey(h);
    }
    HKEY p = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\P", 0, KEY_READ, &p), ERROR_SUCCESS);
    std::vector<std::string> names;
    char name[16];
    // RegEnumKey takes the buffer size by value, so nothing has to be reset between calls.
    for (DWORD i = 0; RegEnumKey(p, i, name, sizeof name) == ERROR_SUCCESS; ++i)
        names.emplace_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "beta", "gamma"}));
    // "Alpha" needs 6 characters with its terminator; with room for 3 the call fails instead of
    // cutting the name.
    DWORD cch = 3;
    EXPECT_EQ(RegEnumKeyEx(p, 0, name, &cch, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
    DWORD subKeys = 0, maxKey = 0;
    EXPECT_EQ(RegQueryInfoKey(p, nullptr, nullptr, nullptr, &subKeys, &maxKey, nullptr, nullptr, nullptr, nullptr, nullptr,
                              nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(subKeys, 3u);
    EXPECT_EQ(maxKey, 5u);
    RegCloseKey(p);
}

TEST_F(RegistryTest, HandlesAndComputers)
{
    HKEY key = nullptr;
    // A null or empty computer name means this machine and yields the predefined root itself, not
    // a new handle.
    EXPECT_EQ(RegConnectRegistry(nullptr, HKEY_LOCAL_MACHINE, &key), ERROR_SUCCESS);
    EXPECT_EQ(key, HKEY_LOCAL_MACHINE);
    EXPECT_EQ(RegConnectRegistry("", HKEY_CURRENT_USER, &key), ERROR_SUCCESS);
    EXPECT_EQ(RegConnectRegistry("\\\\OTHERPC", HKEY_LOCAL_MACHINE, &key), ERROR_BAD_NETPATH);
    // key held HKEY_CURRENT_USER from the call before, so null shows that a failed connection
    // clears the output.
    EXPECT_EQ(key, nullptr);

    ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Software\\H", &key), ERROR_SUCCESS);
    HKEY same = nullptr;
    EXPECT_EQ(RegOpenKeyEx(key, nullptr, 0, KEY_READ, &same), ERROR_SUCCESS); // a second handle to one key
    EXPECT_NE(same, key);
    // Each handle is closed by itself: closing this one leaves key valid, as the next line needs.
    EXPECT_EQ(RegCloseKey(same), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCloseKey(nullptr), ERROR_INVALID_HANDLE);
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueEx(nullptr, "x", nullptr, nullptr, nullptr, &size), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS); // roots stay usable
    EXPECT_EQ(RegOpenKey(HKEY_CURRENT_USER, "Software\\H", &key), ERROR_SUCCESS);
    RegCloseKey(key);
}

// A file edited by hand, or broken, never breaks the player.
TEST_F(RegistryTest, HandWrittenAndBrokenFiles)
{
    {
        QFile f(m_file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The scope around this block closes the file, and so flushes it, before Reload reads it.
        f.write("[HKEY_CURRENT_USER]\nSoftware\\..=\nSoftware\\Q\\..=\nSoftware\\Q\\LoginUser=admin\n"
                "Software\\Q\\badhex=\"hex(3):zz,01\"\n");
    }
    Reload();
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Q", 0, KEY_READ, &key), ERROR_SUCCESS);
    DWORD type = 0;
    EXPECT_EQ(Query(key, "LoginUser", &type), std::string("admin\0", 6));
    EXPECT_EQ(type, REG_SZ);
    // "zz" is not hexadecimal, so the text is not taken as typed data but returned whole as a
    // string: 12 characters and the terminator.
    EXPECT_EQ(Query(key, "badhex", &type), std::string("hex(3):zz,01\0", 13));
    RegCloseKey(key);

    {
        QFile f(m_file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\x01\x02[[[garbage\n=\n[\n\xFF\xFE");
    }
    Reload();
    // The key from the earlier file is gone as well: reading a broken file replaces the old state
    // and does not keep parts of it.
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Q", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryTest, DefaultFileFollowsXdgConfigHome)
{
    // The environment belongs to the whole process, so the old value is kept and put back at the
    // end.
    QByteArray old = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", m_dir.path().toLocal8Bit());
    SetRegistryFile(QString());
    EXPECT_EQ(GetRegistryFile(), m_dir.path() + QStringLiteral("/Quillmark/registry.ini"));
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Software\\X", &key), ERROR_SUCCESS);
    RegCloseKey(key);
    // Nothing in the test makes the folder, so the store has to create it along with the file.
    EXPECT_TRUE(QFile::exists(m_dir.path() + QStringLiteral("/Quillmark/registry.ini")));
    // A null array means the variable was not set; it is then removed, since an empty value would
    // not be the same state.
    if (old.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", old);
}

// The keys differ but the store and its file are shared, so this tests the locking inside the
// registry calls.
TEST_F(RegistryTest, ConcurrentWritersOnDifferentKeys)
{
    std::vector<std::thread> threads;
    // One slot per thread, so counting needs no lock; the slots are read only after all threads
    // have been joined.
    std::vector<int> failures(4, 0);
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&failures, t] {
            std::string path = "Software\\Thread" + std::to_string(t);
            for (int i = 0; i < 5; ++i) {
                HKEY key = nullptr;
                if (RegCreateKey(HKEY_CURRENT_USER, path.c_str(), &key) != ERROR_SUCCESS) {
                    ++failures[size_t(t)];
                    continue;
                }
                std::string v = std::to_string(i);
                // Each thread reads back its own write at once; a mismatch means that another
                // thread's save disturbed it.
                if (SetString(key, "n", v) != ERROR_SUCCESS || Query(key, "n") != v + '\0')
                    ++failures[size_t(t)];
                RegCloseKey(key);
            }
        });
    for (auto& th : threads)
        th.join();
    for (int f : failures)
        EXPECT_EQ(f, 0);
}

} // namespace
