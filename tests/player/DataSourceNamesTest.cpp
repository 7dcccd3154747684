// The project's data source as the real player registers it: two program folders whose projects
// share a name get a data source each, named after the project and the folder, listed under
// the SQLite driver's own name and pointing at their own file; once a folder is gone, the next
// player to start removes the entry made for it, and leaves the others alone.
#include "PlayerFixture.h"

#include "database/ProjectDataSource.h"
#include "platform/odbc/OdbcInstaller.h"

#include <gtest/gtest.h>

using namespace player_test;

namespace {

// A player of the project "Plant" whose data source goes into the test's own odbc.ini
std::unique_ptr<Player> PlantPlayer(const char* tag)
{
    auto p = std::make_unique<Player>(tag);
    p->project = "Plant";
    p->WriteProject([](CWorkSpaceObj& ws) {
        ws.m_bSaveAlarm = 1;
        AddPluginVariable(ws, "level", 1001);
    });
    p->env["ODBCINI"] = std::getenv("ODBCINI");
    return p;
}

void RunOnce(Player& p)
{
    const int before = p.Handed();
    ASSERT_TRUE(p.Start());
    ASSERT_TRUE(p.WaitHanded(before + 3, 20s)) << p.Err();
    ASSERT_EQ(p.Stop(SIGTERM, 20s), 0) << p.Err();
}

std::string Listed(const CString& dsn)
{
    for (const auto& d : odbc::ListDataSources())
        if (d.name == dsn)
            return d.description.str();
    return std::string();
}

} // namespace

TEST(DataSourceNames, EachFolderHasItsOwnAndAGoneFoldersEntryGoes)
{
    qmtest::OdbcTestDir();
    auto a = PlantPlayer("dsn-a");
    auto b = PlantPlayer("dsn-b");
    // One after the other: the driver manager's writes of one odbc.ini are not safe between
    // processes
    RunOnce(*a);
    RunOnce(*b);
    const CString dsnA = projectdsn::Name("Plant", a->dir), dsnB = projectdsn::Name("Plant", b->dir);
    ASSERT_NE(dsnA, dsnB);
    EXPECT_EQ(dsnA.Left(6), "Plant_");
    for (const auto& [dsn, p] : {std::pair{dsnA, a.get()}, std::pair{dsnB, b.get()}}) {
        SCOPED_TRACE(dsn.GetString());
        auto attrs = odbc::DataSourceAttributes(dsn);
        EXPECT_EQ(attrs["Database"], p->DatabasePath());
        EXPECT_EQ(attrs["Driver"], odbc::SqliteDriverName().str());
        EXPECT_EQ(attrs[projectdsn::kFolderKey], p->dir);
        EXPECT_EQ(Listed(dsn), odbc::SqliteDriverName().str()) << "listed under the SQLite driver's own name";
    }
    EXPECT_FALSE(odbc::DataSourceExists("Plant")) << "no entry by the project's name alone";

    std::filesystem::remove_all(a->dir);
    RunOnce(*b);
    EXPECT_FALSE(odbc::DataSourceExists(dsnA)) << "the gone folder's entry goes";
    EXPECT_EQ(b->ErrLines("removed the data source " + dsnA.str()), 1) << b->Err();
    EXPECT_EQ(odbc::DataSourceAttributes(dsnB)["Database"], b->DatabasePath()) << "the others stay";
}
