// Program folders named the way plants name them: with '#' and ';' (which INI files and ODBC
// connection texts take for syntax), blanks and letters outside ASCII. The real player runs
// there and keeps every record in the project's own file; what lies in the database's place and
// is not a database ends the start with the file's name, the reason and status 1.
#include "PlayerFixture.h"
#include "RecordingProject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <thread>

using namespace player_test;

namespace {

const char* const kFolders[] = {"plant #2; line A", "K\xC3\xBC" "che", "with blank", "{x}=y"};

TEST(ProgramFolder, EveryRecordIsKeptWhateverTheFolderIsNamed)
{
    std::vector<std::unique_ptr<Player>> players;
    for (const char* folder : kFolders) {
        auto p = std::make_unique<Player>(folder);
        WriteRecordingProject(*p);
        ASSERT_TRUE(p->Start());
        players.push_back(std::move(p));
    }
    for (auto& p : players) {
        ASSERT_TRUE(p->WaitHanded(12, 20s)) << p->Err();
        EXPECT_EQ(p->LeftBehind().size(), 2u) << "a running player holds its lock and socket";
    }
    for (auto& p : players)
        ::kill(p->pid, SIGTERM);
    for (auto& p : players) {
        SCOPED_TRACE(p->dir);
        ASSERT_EQ(p->Wait(20s), 0) << p->Err();
        const int handed = p->Handed("tank");
        const Rows rows = CountProjectRows(*p);
        EXPECT_EQ(rows.alarms, handed) << p->Err();
        EXPECT_EQ(rows.samples, handed / 11) << p->Err();
        EXPECT_EQ(rows.events, 2) << p->Err();
        EXPECT_EQ(p->ErrLines("could not be written"), 0) << p->Err();
        // The single-instance lock and socket went with the player
        EXPECT_EQ(p->LeftBehind(), std::vector<std::string>{});
    }
}

// What lies in the database's place is the project's, not a passing outage: something that is
// not a database, not a file, or a link that leads out of the program folder ends the start
// with one line that says why, status 1, and leaves everything as it was.
TEST(ProgramFolder, ADatabaseFileThatIsNoDatabaseEndsTheStartAndIsLeftAsItWas)
{
    enum class Put { Folder, RandomBytes, LinkOut };
    const struct {
        const char* name;
        Put put;
        const char* line;  // after "cannot start: the project database <path>"
    } cases[] = {
        {"a folder", Put::Folder, " is not a regular file"},
        {"random bytes", Put::RandomBytes, " cannot be opened: [SQLite]file is not a database"},
        {"a dangling link out of the folder", Put::LinkOut, " (a link to "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Player p(kFolders[0]);
        WriteRecordingProject(p);
        const std::string outside = p.dir + "-outside/" + p.project + ".mdb";
        std::string bytes(4096, '\0');
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = char((i * 2654435761u) >> 13);
        switch (c.put) {
        case Put::Folder: std::filesystem::create_directories(p.DatabasePath()); break;
        case Put::RandomBytes: WriteAll(p.DatabasePath(), bytes); break;
        case Put::LinkOut:
            std::filesystem::create_directories(std::filesystem::path(outside).parent_path());
            std::filesystem::create_symlink(outside, p.DatabasePath());
            break;
        }
        ASSERT_TRUE(p.Start());
        EXPECT_EQ(p.Wait(20s), 1) << p.Err();
        EXPECT_EQ(p.ErrLines("cannot start: the project database " + p.DatabasePath() + c.line), 1) << p.Err();
        EXPECT_EQ(p.ErrLines("cannot start"), 1) << p.Err();
        EXPECT_EQ(p.Handed(), 0);
        if (c.put == Put::RandomBytes)
            EXPECT_EQ(ReadAll(p.DatabasePath()), bytes) << "nothing is overwritten";
        if (c.put == Put::LinkOut)
            EXPECT_FALSE(std::filesystem::exists(outside)) << "nothing is made outside the program folder";
    }
}

TEST(ProgramFolder, ANameTheCodePageCannotWriteIsSaidAtOnce)
{
    Player p("cyrillic");
    WriteRecordingProject(p);
    // Written under a plain name, then given one that windows-1252 has no letters for
    const std::string named = p.dir + "-\xD0\x9A\xD1\x83\xD1\x85\xD0\xBD\xD1\x8F";
    std::filesystem::rename(p.dir, named);
    p.dir = named;
    ASSERT_TRUE(p.Start());
    EXPECT_EQ(p.Wait(20s), 1) << p.Err();
    EXPECT_EQ(p.ErrLines("cannot start: the program folder " + named +
                         " has a name the project code page windows-1252 cannot write"),
              1)
        << p.Err();
    EXPECT_FALSE(std::filesystem::exists(p.DatabasePath()));
}

// A second player on a folder that one runs on already brings the first forward and fails
// its own start, as --help says.
TEST(ProgramFolder, ASecondPlayerOnTheFolderEndsWithStatusOne)
{
    Player first(kFolders[0]);
    WriteRecordingProject(first);
    ASSERT_TRUE(first.Start());
    const auto until = std::chrono::steady_clock::now() + 20s;
    while (first.Handed() == 0 && first.Running() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(20ms);
    ASSERT_TRUE(first.Running()) << first.Err();
    Player second("second");
    second.dir = first.dir;
    second.project = first.project;
    second.env = first.env;
    ASSERT_TRUE(second.Start());
    EXPECT_EQ(second.Wait(20s), 1) << second.Err();
    EXPECT_EQ(second.ErrLines("cannot start: another player runs on this program folder"), 1) << second.Err();
    EXPECT_TRUE(first.Running());
    EXPECT_EQ(first.Stop(), 0) << first.Err();
}

// A display that is named but does not exist is one line and a failed start, not an abort.
TEST(ProgramFolder, AMissingDisplayIsOneLineAndStatusOne)
{
    Player p(kFolders[0]);
    WriteRecordingProject(p);
    p.unset = {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY"};
    p.env["DISPLAY"] = ":987";
    ASSERT_TRUE(p.Start());
    EXPECT_EQ(p.Wait(20s), 1) << p.Err();
    EXPECT_EQ(p.ErrLines("cannot start: the display \":987\" (DISPLAY) cannot be opened"), 1) << p.Err();
    const std::string err = p.Err();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(p.Handed(), 0);
}

} // namespace
