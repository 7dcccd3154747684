// Files on disk and in memory, the safe save, and archives over real files.
#include "ArchiveTestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Gives each test a fresh folder of its own, so exact checks on the folder's contents also reveal
// stray temporary files.
class TempFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the X characters in place, so this has to be a writable array and not
        // a pointer to a literal.
        char tmpl[] = "/tmp/qm-archive-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        m_dir = tmpl;
    }
    void TearDown() override
    {
        // rmdir only removes an empty folder, so the entries go first. unlink removes a symbolic
        // link itself, not the file it points to. Tests must not create subfolders, which unlink
        // would leave in place.
        for (const auto& name : Entries())
            ::unlink((m_dir + "/" + name).c_str());
        ::rmdir(m_dir.c_str());
    }
    std::string Path(const char* name) const { return m_dir + "/" + name; }
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> out;
        // A folder that can't be opened gives an empty list. readdir promises no order, so tests
        // that expect two entries compare the count and not the names.
        if (DIR* d = ::opendir(m_dir.c_str())) {
            while (dirent* e = ::readdir(d))
                if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                    out.push_back(e->d_name);
            ::closedir(d);
        }
        return out;
    }
    static void WriteText(const std::string& path, const std::string& text)
    {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the caller opens it.
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string ReadText(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string m_dir;
};

using CFileTest = TempFolder;
using CMirrorFileTest = TempFolder;

// A missing file and a missing folder both give ENOENT, yet the expected causes differ:
// fileNotFound against badPath. The errno alone therefore can't decide the cause; the parent
// folder matters too.
TEST_F(CFileTest, OpenFailuresCarryCauseErrnoAndPath)
{
    WriteText(Path("plain"), "x");
    const struct {
        std::string path;
        UINT flags;
        int cause;
        int err;
    } cases[] = {
        {Path("missing"), CFile::modeRead, CFileException::fileNotFound, ENOENT},
        {Path("nofolder/file"), CFile::modeRead, CFileException::badPath, ENOENT},
        {Path("nofolder/file"), CFile::modeCreate | CFile::modeWrite, CFileException::badPath, ENOENT},
        {Path("plain/below"), CFile::modeRead, CFileException::badPath, ENOTDIR},
        {m_dir, CFile::modeRead, CFileException::accessDenied, EISDIR},
        {"", CFile::modeRead, CFileException::badPath, -1},
    };
    // A new CFile and a new exception for each case keep one failure's details from satisfying the
    // next check. The empty path expects -1, meaning that no system error number applies.
    for (const auto& c : cases) {
        CFile file;
        CFileException error;
        EXPECT_FALSE(file.Open(c.path.c_str(), c.flags, &error)) << c.path;
        EXPECT_EQ(error.m_cause, c.cause) << c.path;
        EXPECT_EQ(error.m_lOsError, c.err) << c.path;
        EXPECT_EQ(error.m_strFileName, c.path.c_str());
        EXPECT_FALSE(file.IsOpen());
    }
    // The constructor has no return value to report failure with, so the same missing file must
    // surface as an exception whose text includes the path.
    try {
        CFile file(Path("missing").c_str(), CFile::modeRead);
        ADD_FAILURE();
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
        EXPECT_NE(std::string(e.what()).find(Path("missing")), std::string::npos);
        CString text;
        EXPECT_TRUE(e.GetErrorMessage(text));
        EXPECT_FALSE(text.IsEmpty());
    }
}

TEST_F(CFileTest, ReadWriteSeekLength)
{
    CFile file(Path("f").c_str(), CFile::modeCreate | CFile::modeReadWrite);
    file.Write("hello world", 11);
    EXPECT_EQ(file.GetLength(), 11u);
    EXPECT_EQ(file.GetPosition(), 11u);
    // Five back from the end of 11 bytes is offset 6, where "world" starts. The read asks for 16
    // bytes and must report the 5 it got.
    file.Seek(-5, CFile::end);
    // Zero filled, so the bytes after a short read end the string for EXPECT_STREQ.
    char buf[16] = {};
    EXPECT_EQ(file.Read(buf, sizeof buf), 5u);
    EXPECT_STREQ(buf, "world");
    // Cuts the file to "hello". The position is then reset explicitly, because it stood at 11,
    // past the new end.
    file.SetLength(5);
    file.SeekToBegin();
    EXPECT_EQ(file.Read(buf, sizeof buf), 5u);
    file.Close();
    EXPECT_EQ(ReadText(Path("f")), "hello");
    // Path and name must still be available after Close.
    EXPECT_EQ(file.GetFilePath(), Path("f").c_str());
    EXPECT_EQ(file.GetFileName(), "f");

    // modeCreate alone would empty an existing file. With modeNoTruncate the 5 bytes must remain.
    CFile again(Path("f").c_str(), CFile::modeCreate | CFile::modeWrite | CFile::modeNoTruncate);
    EXPECT_EQ(again.GetLength(), 5u);
}

TEST_F(CFileTest, StatusOfFilesAndFolders)
{
    WriteText(Path("s"), "12345");
    CFileStatus st;
    ASSERT_TRUE(CFile::GetStatus(Path("s").c_str(), st));
    EXPECT_EQ(st.m_size, 5u);
    EXPECT_FALSE(st.m_attribute & CFile::directory);
    // The same status object is reused, so the directory bit must be set by this call, having been
    // clear for the file.
    ASSERT_TRUE(CFile::GetStatus(m_dir.c_str(), st));
    EXPECT_TRUE(st.m_attribute & CFile::directory);
    EXPECT_FALSE(CFile::GetStatus(Path("none").c_str(), st));
    EXPECT_FALSE(CFile::GetStatus("", st));
}

TEST(CMemFileTest, GrowsSeeksAndHandsOver)
{
    CMemFile mem;
    mem.Write("abc", 3);
    // Seeking past the end is allowed. The write at offset 5 leaves a gap at offsets 3 and 4 that
    // must read as zeros, and the length becomes 6.
    mem.Seek(5, CFile::begin);
    mem.Write("z", 1);
    EXPECT_EQ(mem.GetLength(), 6u);
    mem.SeekToBegin();
    char buf[8] = {};
    EXPECT_EQ(mem.Read(buf, 8), 6u);
    // Both strings are given an explicit length, because the zeros in the gap would otherwise end
    // them after "abc".
    EXPECT_EQ(std::string(buf, 6), std::string("abc\0\0z", 6));
    EXPECT_THROW(mem.Seek(-1, CFile::begin), CFileException);
    // Detach hands the bytes to the caller and leaves the memory file empty.
    const auto bytes = mem.Detach();
    EXPECT_EQ(bytes.size(), 6u);
    EXPECT_EQ(mem.GetLength(), 0u);
}

// ---------------------------------------------------------------------------------------------

void SaveProject(CFile& file, int nValue, bool bFailHalfway = false)
{
    // The archive is local, so it is destroyed before control returns to the caller's file, also
    // when the function throws. Only the normal path reaches Close.
    CArchive ar(&file, CArchive::store);
    // Stores 11 bytes: one length byte and six characters for "header", then four bytes for the
    // number. The tests below check for this size.
    ar << CString("header") << nValue;
    if (bFailHalfway)
        throw CArchiveException(CArchiveException::genericException);
    ar.Close();
}

// Saving must go to a temporary file next to the target, which takes the target's place only in
// Close.
TEST_F(CMirrorFileTest, ReplacesTheTargetOnlyWhenClosed)
{
    WriteText(Path("p.qmp"), "old content");
    ::chmod(Path("p.qmp").c_str(), 0640);
    {
        CMirrorFile file;
        ASSERT_TRUE(file.Open(Path("p.qmp").c_str(), CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive));
        SaveProject(file, 42);
        EXPECT_EQ(ReadText(Path("p.qmp")), "old content") << "nothing visible before Close";
        // The two entries are the untouched target and the temporary file that holds the new
        // content.
        EXPECT_EQ(Entries().size(), 2u);
        file.Close();
    }
    EXPECT_EQ(Entries(), std::vector<std::string>{"p.qmp"});
    const std::string saved = ReadText(Path("p.qmp"));
    EXPECT_EQ(saved.size(), 7u + 4u);
    struct stat st {};
    ::stat(Path("p.qmp").c_str(), &st);
    // The replacement must keep the permission bits set on the old file, not take the defaults for
    // a newly created one.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// Covers the ways a save can end without Close on the file. Each must leave the old content in
// place and remove the temporary file.
TEST_F(CMirrorFileTest, FailedSaveLeavesTheOldFileWhole)
{
    const struct {
        const char* name;
        int how;  // 0 Abort, 1 exception then destruction, 2 destruction without Close
    } cases[] = {{"abort", 0}, {"exception", 1}, {"no close", 2}};
    for (const auto& c : cases) {
        // Written again for each case, so a case that damaged the file can't affect the next one.
        WriteText(Path("p.qmp"), "old content");
        {
            CMirrorFile file;
            ASSERT_TRUE(file.Open(Path("p.qmp").c_str(), CFile::modeCreate | CFile::modeWrite));
            // The exception is caught here while the file object is still alive, so the cleanup
            // under test happens when the enclosing block ends. The checks come after that block
            // for this reason.
            if (c.how == 1) {
                EXPECT_THROW(SaveProject(file, 1, true), CArchiveException);
            } else {
                // The archive is complete and closed here, so all the data has been handed to the
                // file. Without the file's own Close it still must not replace the target.
                SaveProject(file, 1);
                if (c.how == 0)
                    file.Abort();
            }
        }
        EXPECT_EQ(ReadText(Path("p.qmp")), "old content") << c.name;
        EXPECT_EQ(Entries(), std::vector<std::string>{"p.qmp"}) << c.name << ": temporary file left behind";
    }
}

// Replacing the link's own name would turn the link into a regular file and leave the real one
// old. The save must follow the link first.
TEST_F(CMirrorFileTest, SavingThroughALinkReplacesTheFileItNames)
{
    WriteText(Path("real.qmp"), "old");
    ASSERT_EQ(::symlink(Path("real.qmp").c_str(), Path("link.qmp").c_str()), 0);
    CMirrorFile file;
    ASSERT_TRUE(file.Open(Path("link.qmp").c_str(), CFile::modeCreate | CFile::modeWrite));
    SaveProject(file, 3);
    file.Close();
    struct stat st {};
    // lstat examines the link itself, where stat would follow it and report the regular file
    // behind it.
    ASSERT_EQ(::lstat(Path("link.qmp").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(ReadText(Path("real.qmp")).size(), 11u);
    EXPECT_EQ(Entries().size(), 2u);
}

TEST_F(CMirrorFileTest, NewFileAndPlainOpens)
{
    {
        CMirrorFile file;
        ASSERT_TRUE(file.Open(Path("new.qmp").c_str(), CFile::modeCreate | CFile::modeWrite));
        // A temporary name shows that the open is going through a mirror. The read-only open below
        // must have none, since there is nothing to replace.
        EXPECT_FALSE(file.GetTempName().IsEmpty());
        SaveProject(file, 7);
        file.Close();
    }
    EXPECT_EQ(ReadText(Path("new.qmp")).size(), 11u);
    CMirrorFile reader;
    ASSERT_TRUE(reader.Open(Path("new.qmp").c_str(), CFile::modeRead | CFile::shareDenyWrite));
    EXPECT_TRUE(reader.GetTempName().IsEmpty());
    CFileException error;
    CMirrorFile bad;
    // The temporary file can't be created in a folder that does not exist, so the failure must
    // already show at Open and not wait until Close.
    EXPECT_FALSE(bad.Open(Path("missing/x.qmp").c_str(), CFile::modeCreate | CFile::modeWrite, &error));
    EXPECT_EQ(error.m_cause, CFileException::badPath);
    // A folder can't be replaced by a file. The exception object is reused, so its cause must
    // change from badPath to accessDenied.
    EXPECT_FALSE(bad.Open(m_dir.c_str(), CFile::modeCreate | CFile::modeWrite, &error));
    EXPECT_EQ(error.m_cause, CFileException::accessDenied);
}

TEST_F(CFileTest, ArchiveOverAFileNamesItInErrors)
{
    {
        CFile file(Path("cut.qmp").c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        ar << 31 << CString("password");
        ar.Close();
        // The full file has 13 bytes: 4 for the number, 1 for the string length, 8 characters.
        // Cutting at 8 leaves the length byte and only 3 characters.
        file.SetLength(8);  // cut inside the string
    }
    CFile file(Path("cut.qmp").c_str(), CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    int nVersion;
    CString str;
    ar >> nVersion;
    EXPECT_EQ(nVersion, 31);
    try {
        ar >> str;
        ADD_FAILURE();
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
        EXPECT_EQ(e.m_strFileName, Path("cut.qmp").c_str());
        // The offset is where the string begins, right after the 4-byte number, not where the data
        // ran out.
        EXPECT_EQ(e.m_nOffset, 4u);
        const std::string what = e.what();
        EXPECT_NE(what.find(Path("cut.qmp") + ": offset 4:"), std::string::npos) << what;
        EXPECT_NE(what.find("string of 8 characters, only 3 bytes left"), std::string::npos) << what;
    }
}

// Several error numbers may share a cause, as EACCES and EROFS do. EINVAL, which has no specific
// cause in this table, gives genericException.
TEST(CFileExceptionTest, ErrnoMapsToCauses)
{
    const struct {
        int err;
        int cause;
    } cases[] = {{0, CFileException::none},
                 {ENOENT, CFileException::fileNotFound},
                 {ENOTDIR, CFileException::badPath},
                 {EACCES, CFileException::accessDenied},
                 {EROFS, CFileException::accessDenied},
                 {EMFILE, CFileException::tooManyOpenFiles},
                 {ENOSPC, CFileException::diskFull},
                 {EIO, CFileException::hardIO},
                 {EBUSY, CFileException::sharingViolation},
                 {EINVAL, CFileException::genericException}};
    for (const auto& c : cases)
        EXPECT_EQ(CFileException::OsErrorToException(c.err), c.cause) << c.err;
    // With -1 there is no system error to describe, so GetErrorMessage must return false and also
    // clear the caller's string instead of leaving "keep" in it.
    CFileException noSystemText(CFileException::diskFull, -1, "x");
    CString text("keep");
    EXPECT_FALSE(noSystemText.GetErrorMessage(text));
    EXPECT_TRUE(text.IsEmpty());
}

} // namespace
