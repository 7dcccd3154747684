// The open helper on real files, FIFOs, folders and links: what is not a regular file is
// refused at once whichever way it is opened, a read stops at its bound, a walk beneath a folder
// follows no link, and a held descriptor names the file that was opened.
#include "platform/base/RegularFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class RegularFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char name[] = "/tmp/regularfile-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        root = name;
        fs::create_directories(root / "home/sub");
        fs::create_directories(root / "elsewhere");
        Write(root / "home/sub/file.txt", "inside");
        Write(root / "elsewhere/file.txt", "outside");
        ASSERT_EQ(::mkfifo((root / "home/fifo").c_str(), 0644), 0);
        fs::create_symlink(root / "elsewhere", root / "home/out");
        fs::create_symlink(root / "elsewhere/file.txt", root / "home/sub/link.txt");
    }
    void TearDown() override { fs::remove_all(root); }
    static void Write(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }
    static std::string Read(const fs::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    fs::path root;
};

TEST_F(RegularFileTest, WhatIsNotARegularFileIsRefusedWithoutWaiting)
{
    const struct {
        const char* what;
        std::string path;
        int flags;
        int error;
    } cases[] = {
        {"a FIFO read", (root / "home/fifo").string(), O_RDONLY, regularfile::kNotRegular},
        {"a FIFO written", (root / "home/fifo").string(), O_WRONLY, regularfile::kNotRegular},
        {"a FIFO made anew", (root / "home/fifo").string(), O_WRONLY | O_CREAT | O_TRUNC, regularfile::kNotRegular},
        {"a folder", (root / "home/sub").string(), O_RDONLY, EISDIR},
        {"a device", "/dev/zero", O_RDONLY, regularfile::kNotRegular},
        {"a link with O_NOFOLLOW", (root / "home/sub/link.txt").string(), O_RDONLY | O_NOFOLLOW, ELOOP},
        {"nothing there", (root / "home/none").string(), O_RDONLY, ENOENT},
    };
    for (const auto& c : cases) {
        int error = 0;
        EXPECT_EQ(regularfile::Open(c.path.c_str(), c.flags, 0644, &error), -1) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
    }
    // A link without O_NOFOLLOW leads to its regular file
    const int fd = regularfile::Open((root / "home/sub/link.txt").c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0) << "the descriptor blocks as usual once open";
    ::close(fd);
}

TEST_F(RegularFileTest, AReadStopsAtItsBound)
{
    Write(root / "home/big", std::string(1000, 'x'));
    std::string bytes;
    int error = 0;
    EXPECT_TRUE(regularfile::ReadAll((root / "home/big").c_str(), bytes, &error, 1000));
    EXPECT_EQ(bytes.size(), 1000u);
    EXPECT_FALSE(regularfile::ReadAll((root / "home/big").c_str(), bytes, &error, 999));
    EXPECT_EQ(error, EFBIG);
    EXPECT_TRUE(bytes.empty());
    EXPECT_FALSE(regularfile::ReadAll((root / "home/fifo").c_str(), bytes, &error));
    EXPECT_EQ(error, regularfile::kNotRegular);
}

// A folder swapped for a link between a check and the open cannot lead the open elsewhere: the
// walk beneath the folder takes no link, on the way or at the end
TEST_F(RegularFileTest, AWalkBeneathAFolderFollowsNoLink)
{
    const std::string home = (root / "home").string();
    const struct {
        const char* relative;
        int flags;
        int error;  // 0: opens
    } cases[] = {
        {"sub/file.txt", O_RDONLY, 0},
        {"sub/new.txt", O_WRONLY | O_CREAT | O_EXCL, 0},
        {"./sub/./file.txt", O_RDONLY, 0},
        {"out/file.txt", O_RDONLY, ENOTDIR},
        {"out/new.txt", O_WRONLY | O_CREAT, ENOTDIR},
        {"sub/link.txt", O_WRONLY | O_TRUNC, ELOOP},
        {"sub/../../elsewhere/file.txt", O_RDONLY, EPERM},
        {"/etc/passwd", O_RDONLY, EPERM},
        {"fifo", O_WRONLY, regularfile::kNotRegular},
        {"sub/", O_RDONLY, EISDIR},
    };
    for (const auto& c : cases) {
        int error = -1;
        const int fd = regularfile::OpenBeneath(home.c_str(), c.relative, c.flags, 0644, &error);
        if (c.error == 0) {
            EXPECT_GE(fd, 0) << c.relative << ": " << regularfile::ErrorText(error);
            ::close(fd);
        } else {
            EXPECT_EQ(fd, -1) << c.relative;
            // A link to a folder refuses as a non-folder when O_NOFOLLOW meets it on the way
            EXPECT_TRUE(error == c.error || (c.error == ENOTDIR && error == ELOOP)) << c.relative << ": " << error;
        }
    }
    EXPECT_EQ(Read(root / "elsewhere/file.txt"), "outside");
    EXPECT_FALSE(fs::exists(root / "elsewhere/new.txt"));
    EXPECT_TRUE(fs::exists(root / "home/sub/new.txt"));
}

TEST_F(RegularFileTest, AHeldDescriptorNamesTheFileThatWasOpened)
{
    const fs::path file = root / "home/sub/file.txt";
    const int fd = regularfile::Open(file.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    // Another file is put at the name: the descriptor's name still opens the first
    fs::rename(file, root / "home/sub/moved.txt");
    Write(file, "swapped");
    EXPECT_EQ(Read(regularfile::DescriptorPath(fd)), "inside");
    ::close(fd);
}

} // namespace
