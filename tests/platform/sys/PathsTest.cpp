/*
 * Checks the path helpers at two levels: splitting and joining as pure text, and resolving paths
 * against a real temporary folder tree. The disk tests share a fixture that builds a small tree,
 * and a test adds its own files or links before it asks for a resolution. The code page and the
 * program folder outlive a single test: the fixture puts the code page back, while the program
 * folder stays as last set, so a test that depends on it sets it first.
 */
#include "platform/codepage/CodePage.h"
#include "platform/sys/Paths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

// Expected parts of one path. The folder keeps its trailing separator, so folder plus name gives
// the path back; folderNoDrive is the folder without a leading "C:".
struct SplitCase {
    const char* path;
    const char *name, *ext, *base, *folder, *folderNoDrive;
};

TEST(PathText, SplitsWithBothSeparators)
{
    // Only the last dot of the name counts: "y.z.yjg" gives "y.z" and "yjg", while the dot in
    // "dir.d\file" belongs to the folder and gives no extension. A trailing dot leaves the
    // extension empty, and ".scp" is all extension with an empty base name.
    const SplitCase cases[] = {
        {"C:\\x\\y.yjg", "y.yjg", "yjg", "y", "C:\\x\\", "\\x\\"},
        {"C:/x/y.yjg", "y.yjg", "yjg", "y", "C:/x/", "/x/"},
        {"C:\\x\\y.z.yjg", "y.z.yjg", "yjg", "y.z", "C:\\x\\", "\\x\\"},
        {"name.", "name.", "", "name", "", ""},
        {"noext", "noext", "", "noext", "", ""},
        {"dir.d\\file", "file", "", "file", "dir.d\\", "dir.d\\"},
        {"a/b\\c.txt", "c.txt", "txt", "c", "a/b\\", "a/b\\"},
        {"folder\\", "", "", "", "folder\\", "folder\\"},
        {"", "", "", "", "", ""},
        {".scp", ".scp", "scp", "", "", ""},
    };
    for (const SplitCase& c : cases) {
        EXPECT_EQ(PathFileName(c.path), c.name) << c.path;
        EXPECT_EQ(PathFileExtension(c.path), c.ext) << c.path;
        EXPECT_EQ(PathFileBaseName(c.path), c.base) << c.path;
        EXPECT_EQ(PathFileFolder(c.path, true), c.folder) << c.path;
        EXPECT_EQ(PathFileFolder(c.path, false), c.folderNoDrive) << c.path;
    }
}

TEST(PathText, Join)
{
    // One separator stands between the parts, even when both bring one: "/opt/q/" and "\main.dat"
    // share a single slash. A missing one follows the folder's style, backslash after "C:\x" and
    // slash after "/opt/q". An empty folder adds none, but an empty name still leaves "a/".
    const struct {
        const char *folder, *name, *joined;
    } cases[] = {
        {"C:\\x", "y.yjg", "C:\\x\\y.yjg"}, {"C:\\x\\", "y.yjg", "C:\\x\\y.yjg"}, {"/opt/q", "YjgFiles", "/opt/q/YjgFiles"},
        {"/opt/q/", "\\main.dat", "/opt/q/main.dat"}, {"", "a", "a"},                  {"a", "", "a/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PathJoin(c.folder, c.name), c.joined) << c.folder << " + " << c.name;
}

// The names on disk mix upper and lower case, so a request in another case succeeds only if the
// resolution finds the real spelling.
class DiskPaths : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_root = m_dir.path();
        // Both folder levels must exist before Touch runs, because opening a QFile for writing
        // does not create folders.
        ASSERT_TRUE(QDir(m_root).mkpath(QStringLiteral("YjgFiles/Sub")));
        Touch(QStringLiteral("YjgFiles/Main.yjg"));
        Touch(QStringLiteral("YjgFiles/Sub/Pump.yjg"));
        Touch(QStringLiteral("main.dat"));
    }
    // Runs after a failed assertion too, so the Shift_JIS setting of one test cannot change how
    // the next one reads its bytes.
    void TearDown() override { SetProjectCodePage("windows-1252"); }
    // Creates an empty file. A failed ASSERT leaves only this helper; the calling test goes on.
    void Touch(const QString& rel)
    {
        QFile f(m_root + u'/' + rel);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << rel.toStdString();
    }
    // Absolute path below the root, with every slash turned into a backslash, the root's own
    // included: "/tmp/q/main.dat" becomes "\tmp\q\main.dat".
    CString Win(const QString& rel) const
    {
        QString p = m_root + u'/' + rel;
        p.replace(u'/', u'\\');
        return FromQString(p);
    }

    QTemporaryDir m_dir;
    QString m_root;
};

TEST_F(DiskPaths, ResolvesLetterCaseAndSeparators)
{
    // A trailing slash and the "." and ".." parts come back as written; only the letter case of
    // names found on disk changes.
    const struct {
        const char* written;
        const char* onDisk;
    } cases[] = {
        {"yjgfiles/MAIN.YJG", "YjgFiles/Main.yjg"},
        {"YJGFILES/sub/pump.yjg", "YjgFiles/Sub/Pump.yjg"},
        {"YjgFiles/Main.yjg", "YjgFiles/Main.yjg"},
        {"yjgfiles/missing/pump.yjg", "YjgFiles/missing/pump.yjg"}, // resolution stops at the missing level
        {"yjgfiles/sub/", "YjgFiles/Sub/"},
        {"MAIN.DAT", "main.dat"},
        {"yjgfiles/./sub/../MAIN.yjg", "YjgFiles/./Sub/../Main.yjg"},
    };
    for (const auto& c : cases) {
        QString rel = QString::fromLatin1(c.written);
        // Each case runs twice: here as an absolute path, and below relative to a base folder,
        // where the result stays relative and does not include the base.
        EXPECT_EQ(ToNativePath(Win(rel)), m_root + u'/' + QString::fromLatin1(c.onDisk)) << c.written;
        QString relWin = rel;
        relWin.replace(u'/', u'\\');
        EXPECT_EQ(ToNativePath(FromQString(relWin), m_root), QString::fromLatin1(c.onDisk)) << c.written;
    }
    EXPECT_TRUE(PathFileExists(Win(QStringLiteral("YJGFILES/MAIN.YJG"))));
    EXPECT_TRUE(PathIsDirectory(Win(QStringLiteral("yjgfiles/SUB"))));
    EXPECT_FALSE(PathIsDirectory(Win(QStringLiteral("yjgfiles/main.yjg"))));
    EXPECT_FALSE(PathFileExists(Win(QStringLiteral("nothing.txt"))));
    EXPECT_FALSE(PathFileExists(""));
    EXPECT_EQ(ToNativePath(""), QString());
}

TEST_F(DiskPaths, ExactNameWinsOverOtherCase)
{
    // Needs a file system that tells letter case apart; otherwise both calls would open the same
    // file. In name order "A" (0x41) comes before "a" (0x61).
    Touch(QStringLiteral("a.txt"));
    Touch(QStringLiteral("A.TXT"));
    EXPECT_EQ(ToNativePath("A.TXT", m_root), QStringLiteral("A.TXT"));
    EXPECT_EQ(ToNativePath("a.txt", m_root), QStringLiteral("a.txt"));
    // neither spelling: the first entry in name order
    EXPECT_EQ(ToNativePath("a.Txt", m_root), QStringLiteral("A.TXT"));
}

// Project texts are in the code page; names on disk are UTF-8.
TEST_F(DiskPaths, CodePageNames)
{
    Touch(QString::fromUtf8("caf\xC3\xA9.txt"));
    // 0xC9 is the capital of 0xE9 in windows-1252, so letter case must be ignored beyond ASCII,
    // after decoding from the code page.
    EXPECT_EQ(ToNativePath("CAF\xC9.TXT", m_root), QString::fromUtf8("caf\xC3\xA9.txt"));
    EXPECT_EQ(ToNativeBytes("caf\xE9.txt", m_root), "caf\xC3\xA9.txt");

    // In Shift_JIS the second byte of U+30BD is 0x5C: it is part of the character, not a separator.
    ASSERT_TRUE(SetProjectCodePage("Shift_JIS"));
    Touch(QString::fromUtf8("\xE3\x82\xBD.yjg"));
    // Splitting at every 0x5C byte would cut this name in two and leave 0x83 alone; the text has
    // to be decoded first.
    EXPECT_EQ(ToNativePath("yjgfiles\\..\\\x83\x5C.YJG", m_root), QString::fromUtf8("YjgFiles/../\xE3\x82\xBD.yjg"));
    EXPECT_EQ(FromNativePath(QString::fromUtf8("\xE3\x82\xBD")), "\x83\x5C");
}

// The gate of script paths: where a path leads with every link followed, relative to a base
// folder, inside the program folder or refused
TEST_F(DiskPaths, TheGateKeepsPathsInsideTheProgramFolder)
{
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    // Three kinds of link: one that leaves the program folder, one that stays inside, and one
    // whose target does not exist.
    ASSERT_TRUE(QFile::link(outside.path(), m_root + QStringLiteral("/YjgFiles/out")));
    ASSERT_TRUE(QFile::link(m_root + QStringLiteral("/YjgFiles/Sub"), m_root + QStringLiteral("/sublink")));
    ASSERT_TRUE(QFile::link(m_root + QStringLiteral("/gone"), m_root + QStringLiteral("/dangling")));
    SetProgramFolder(m_root);
    // Both temporary folders have the same parent, so "../../" plus this name climbs from YjgFiles
    // to the outside folder.
    const QString away = QFileInfo(outside.path()).fileName();
    // A target that does not exist yet is accepted, as a script may create it. A dangling link is
    // refused even though it points below the program folder, and so is a path with a drive
    // letter.
    const struct {
        QString path;
        const char* base;
        const char* leadsTo;  // below the program folder; null: refused
    } cases[] = {
        {"main.yjg", "YjgFiles", "YjgFiles/Main.yjg"},
        {"Sub\\new.yjg", "yjgfiles", "YjgFiles/Sub/new.yjg"},
        {"../main.dat", "YjgFiles", "main.dat"},
        {"", "YjgFiles", "YjgFiles"},
        {m_root + "/YjgFiles/Main.yjg", "", "YjgFiles/Main.yjg"},
        {"sublink/Pump.yjg", "", "YjgFiles/Sub/Pump.yjg"},
        {"new/deeper/file.txt", "", "new/deeper/file.txt"},
        {"../x", "", nullptr},
        {"../../" + away + "/x", "YjgFiles", nullptr},
        {outside.path() + "/x", "", nullptr},
        {"out/x", "YjgFiles", nullptr},
        {"YjgFiles/out", "", nullptr},
        {"dangling", "", nullptr},
        {"dangling/x", "", nullptr},
        {"C:\\Plant\\x.txt", "", nullptr},
    };
    for (const auto& c : cases) {
        // Fresh for each case, so the check for an empty result after a refusal cannot see the
        // previous case's path.
        QString resolved;
        const bool inside = ResolveInsideProgramFolder(FromQString(c.path), c.base, resolved);
        EXPECT_EQ(inside, c.leadsTo != nullptr) << c.path.toStdString() << " from " << c.base;
        if (c.leadsTo)
            EXPECT_EQ(resolved, m_root + u'/' + QString::fromLatin1(c.leadsTo)) << c.path.toStdString();
        else
            EXPECT_TRUE(resolved.isEmpty()) << c.path.toStdString();
    }
}

TEST(ProgramFolder, Precedence)
{
    QTemporaryDir a, b;
    ASSERT_TRUE(a.isValid() && b.isValid());
    QByteArray aPath = a.path().toLocal8Bit(), bPath = b.path().toLocal8Bit();
    std::string argHome = "--home=" + bPath.toStdString();
    char prog[] = "quillmark", home[] = "--home", other[] = "-x";
    // The variable names folder a and the arguments name folder b, so the result shows which
    // source won.
    setenv("QUILLMARK_HOME", aPath.constData(), 1);

    char* withArg[] = {prog, other, home, bPath.data(), nullptr};
    InitProgramFolder(4, withArg);
    EXPECT_EQ(ProgramFolder(), b.path());
    // This form ends with a slash; ProgramFolder() has none.
    EXPECT_EQ(GetProgramFolder(), FromQString(b.path() + u'/'));

    char* withEq[] = {prog, argHome.data(), nullptr};
    InitProgramFolder(2, withEq);
    EXPECT_EQ(ProgramFolder(), b.path());

    char* none[] = {prog, nullptr};
    // The folder from the earlier argument must not persist: each call decides anew, and without
    // an argument the variable counts.
    InitProgramFolder(1, none);
    EXPECT_EQ(ProgramFolder(), a.path());

    char* dangling[] = {prog, home, nullptr}; // "--home" without a folder is ignored
    InitProgramFolder(2, dangling);
    EXPECT_EQ(ProgramFolder(), a.path());

    // With neither argument nor variable, the folder of the executable is left.
    unsetenv("QUILLMARK_HOME");
    InitProgramFolder(1, none);
    EXPECT_EQ(ProgramFolder(), QFileInfo(ProgramFilePath()).absolutePath());
    EXPECT_TRUE(ProgramFilePath().endsWith(QStringLiteral("test_platform_sys")));

    // The path is cleaned as text: "x" was never created, yet "/x/../" drops out along with the
    // trailing slash.
    SetProgramFolder(a.path() + QStringLiteral("/x/../"));
    EXPECT_EQ(ProgramFolder(), a.path());
}

} // namespace
