// The open helper for names from project text: the code page's bytes, "\" and another letter
// case lead to the file on disk; what is not a regular file is refused and told once; a file
// the gate placed in the program folder opens by a walk that no link swapped in can divert.
#include "platform/base/RegularFile.h"
#include "platform/codepage/CodePage.h"
#include "platform/sys/Paths.h"
#include "platform/sys/ProjectFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QStringList g_log;
std::mutex g_logMutex;

void Keep(QtMsgType, const QMessageLogContext&, const QString& text)
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_log << text;
}

class ProjectFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(SetProjectCodePage("windows-1252"));
        // "Küche – Halle 3": both letters outside ASCII are single bytes of windows-1252
        m_folder = m_dir.path() + QString::fromUtf8("/K\xC3\xBC" "che \xE2\x80\x93 Halle 3");
        ASSERT_TRUE(QDir().mkpath(m_folder + "/MediaFiles"));
        Write(m_folder + "/MediaFiles/pump.png", "picture");
        m_previous = qInstallMessageHandler(Keep);
        g_log.clear();
    }
    void TearDown() override { qInstallMessageHandler(m_previous); }
    static void Write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static int Lines(const QString& part)
    {
        std::lock_guard<std::mutex> lock(g_logMutex);
        return int(g_log.filter(part).size());
    }
    // The folder as project text: its name in windows-1252, written with "\"
    CString Project(const char* rel) const
    {
        CString p = FromQString(m_folder) + "\\" + rel;
        p.Replace("/", "\\");
        return p;
    }

    QTemporaryDir m_dir;
    QString m_folder;
    QtMessageHandler m_previous = nullptr;
};

TEST_F(ProjectFiles, ProjectTextLeadsToTheFileOnDisk)
{
    ASSERT_NE(Project("x").Find("K\xFC" "che \x96 Halle 3"), -1) << "the code page's own bytes";
    for (const char* rel : {"MediaFiles\\pump.png", "mediafiles\\PUMP.PNG", "MediaFiles/Pump.png"}) {
        std::string bytes;
        EXPECT_TRUE(projectfile::Read(Project(rel), bytes, 100)) << rel;
        EXPECT_EQ(bytes, "picture") << rel;
        QFile f;
        ASSERT_TRUE(projectfile::OpenQFile(Project(rel), f)) << rel;
        EXPECT_EQ(f.readAll(), QByteArray("picture"));
    }
    int error = 0;
    EXPECT_EQ(projectfile::Open(Project("MediaFiles\\none.png"), O_RDONLY, &error), -1);
    EXPECT_TRUE(projectfile::IsMissing(error));
    EXPECT_EQ(Lines("refused"), 0) << "a missing file is the caller's to report";
}

TEST_F(ProjectFiles, WhatIsNotARegularFileIsRefusedAndToldOnce)
{
    const QString fifo = m_folder + "/MediaFiles/fan.gif";
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    for (int i = 0; i < 3; ++i) {
        int error = 0;
        EXPECT_EQ(projectfile::Open(Project("MediaFiles\\fan.gif"), O_RDONLY, &error), -1);
        EXPECT_EQ(error, regularfile::kNotRegular);
        std::string bytes;
        EXPECT_FALSE(projectfile::Read(Project("MediaFiles\\fan.gif"), bytes, 100));
    }
    EXPECT_EQ(Lines("refused to open " + fifo + ": not a regular file"), 1);
    std::string bytes;
    int error = 0;
    EXPECT_FALSE(projectfile::Read(Project("MediaFiles\\pump.png"), bytes, 6, &error));
    EXPECT_EQ(error, EFBIG);
    projectfile::Held held(fifo, &error);
    EXPECT_FALSE(held.IsOpen());
    EXPECT_TRUE(held.Path().isEmpty());
}

// A folder on the way to a file the gate placed inside is swapped for a link that leads out
// before the file is opened: the open fails and nothing outside is written
TEST_F(ProjectFiles, AFolderSwappedForALinkCannotLeadAWriteOutside)
{
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    SetProgramFolder(m_folder);
    QDir().mkpath(m_folder + "/logs");
    QString resolved;
    ASSERT_TRUE(ResolveInsideProgramFolder("logs/today.txt", CString(), resolved));
    ASSERT_TRUE(QDir(m_folder).rename("logs", "logs.old"));
    ASSERT_TRUE(QFile::link(outside.path(), m_folder + "/logs"));
    int error = 0;
    EXPECT_EQ(projectfile::OpenInsideProgramFolder(resolved, O_WRONLY | O_CREAT | O_TRUNC, &error), -1);
    EXPECT_TRUE(error == ENOTDIR || error == ELOOP) << error;
    EXPECT_TRUE(QDir(outside.path()).isEmpty());
    // The folder back in its place, the same path opens
    ASSERT_TRUE(QFile::remove(m_folder + "/logs"));
    ASSERT_TRUE(QDir(m_folder).rename("logs.old", "logs"));
    const int fd = projectfile::OpenInsideProgramFolder(resolved, O_WRONLY | O_CREAT | O_TRUNC, &error);
    ASSERT_GE(fd, 0) << projectfile::ErrorText(error);
    ::close(fd);
    EXPECT_TRUE(QFile::exists(m_folder + "/logs/today.txt"));
}

} // namespace
