// Program folders named the way plants name them: with '#' and ';' (which INI files and ODBC
// connection texts take for syntax), blanks and letters outside ASCII. The real player runs
// there and keeps every record in the project's own file; a database that cannot open ends
// the start with the file's name, the driver's reason and status 1.
#include "PlayerFixture.h"
#include "RecordingProject.h"

#include <gtest/gtest.h>

#include <filesystem>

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

TEST(ProgramFolder, ADatabaseThatCannotOpenEndsTheStartWithTheDriversReason)
{
    Player p(kFolders[0]);
    WriteRecordingProject(p);
    // A folder in the database file's place: no driver opens that
    std::filesystem::create_directories(p.DatabasePath());
    ASSERT_TRUE(p.Start());
    EXPECT_EQ(p.Wait(20s), 1) << p.Err();
    EXPECT_EQ(p.ErrLines("cannot start: the project database " + p.DatabasePath() + " cannot be opened: "), 1)
        << p.Err();
    EXPECT_NE(p.Err().find("[SQLite]"), std::string::npos) << "the driver's own words\n" << p.Err();
    EXPECT_EQ(p.Handed(), 0);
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

} // namespace
