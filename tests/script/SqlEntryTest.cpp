// xmain's script query against a real SQLite database through the driver manager.
#include "../database/DbTestEnv.h"
#include "Support.h"

#include "database/ODBCAccess.h"
#include "platform/odbc/OdbcInstaller.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace scripttest;
using R = CHMIScriptEngine;

namespace {

// Static lifetime puts its destructor after the last test, when the fixtures and their database
// objects are gone.
const qmtest::OdbcTestDirCleanup g_cleanup;

// Each test gets its own SQLite data source with a three-row table T, and a project whose scripts
// reach it by the name in dsn. Members are destroyed in reverse order, so the project goes before
// the database object it was created after.
class SqlEntries : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        // Shared by all tests of the fixture, so no two use the same source or directory: a first
        // test in JScript gets ScriptSrc1j, a VBScript test after it ScriptSrc2v.
        static int n = 0;
        dsn = "ScriptSrc" + std::to_string(++n) + (GetParam() ? "v" : "j");
        const std::string dir = qmtest::OdbcTestDir() + "/" + dsn;
        // The directory has to exist before the database file can be created in it.
        std::filesystem::create_directories(dir);
        BOOL fresh = FALSE;
        // A failed assertion in SetUp makes the framework skip the test body, so the tests may use
        // p without checking it for null.
        ASSERT_TRUE(db.OpenProjectDatabase(dsn.c_str(), (dir + "/" + dsn + ".mdb").c_str(), fresh));
        ASSERT_TRUE(db.ExecuteSQL("CREATE TABLE T(ID INTEGER, Name VARCHAR(20), V DOUBLE)"));
        ASSERT_TRUE(db.ExecuteSQL("INSERT INTO T VALUES(1, 'alpha', 1.5)"));
        ASSERT_TRUE(db.ExecuteSQL("INSERT INTO T VALUES(2, 'beta', 2.25)"));
        ASSERT_TRUE(db.ExecuteSQL("INSERT INTO T VALUES(3, 'gamma', -4)"));
        p = std::make_unique<Project>(GetParam());
    }
    const char* Pick(const char* js, const char* v) const { return GetParam() ? v : js; }
    std::string dsn;
    CODBCDatabase db;
    std::unique_ptr<Project> p;
};

TEST_P(SqlEntries, CellsRowsAndTheCursor)
{
    // The source name differs from test to test, so it is handed over as a global of the script,
    // for example var dsn = 'ScriptSrc1j'; and the script text itself can stay fixed.
    p->view->globalScript = CString(Pick("var dsn = '", "Const dsn = \"")) + dsn.c_str() + Pick("';", "\"");
    // Cells are addressed column first, then row, both from 0: SQLGetDoubleValue(2, 1) is V of the
    // second row, 2.25. Row 3 and column -1 lie outside the result and give empty strings. The
    // forms ending in 2 take only a column and read the cursor's row.
    ASSERT_EQ(p->view->Run(Pick(
                  "var ok = SQLConnect(dsn, 'SELECT ID, Name, V FROM T ORDER BY ID', '', '');\r\n"
                  "SetDRTag('n1', (ok ? 100 : 0) + SQLGetNumCols() * 10 + SQLGetNumRowsComplete());\r\n"
                  "SetSRTag('t2', SQLGetStringValue(1, 1) + '|' + SQLGetStringValue(1, 3) + '|' + SQLGetStringValue(-1, 0) "
                  "+ '|' + SQLGetColName(2));\r\n"
                  "SQLGotoRecord(99); SetDRTag('n2', SQLGetDoubleValue2(2) + SQLGetDoubleValue(2, 1));\r\n"
                  "SQLMoveToFirst(); SQLMoveToNext(); SetSGTag('gt', SQLGetStringValue2(1));",
                  "Dim ok : ok = SQLConnect(dsn, \"SELECT ID, Name, V FROM T ORDER BY ID\", \"\", \"\")\r\n"
                  "Dim c : c = 0 : If ok Then c = 100\r\n"
                  "SetDRTag \"n1\", c + SQLGetNumCols() * 10 + SQLGetNumRowsComplete()\r\n"
                  "SetSRTag \"t2\", SQLGetStringValue(1, 1) & \"|\" & SQLGetStringValue(1, 3) & \"|\" & "
                  "SQLGetStringValue(-1, 0) & \"|\" & SQLGetColName(2)\r\n"
                  "SQLGotoRecord 99 : SetDRTag \"n2\", SQLGetDoubleValue2(2) + SQLGetDoubleValue(2, 1)\r\n"
                  "SQLMoveToFirst : SQLMoveToNext : SetSGTag \"gt\", SQLGetStringValue2(1)")),
              R::EventRan)
        << p->view->lastError.GetString();
    // 100 for the successful connect, 3 columns times 10, and 3 rows.
    EXPECT_EQ(p->Var("n1")->dCurValue, 133.0);
    EXPECT_EQ(p->Var("t2")->m_value.m_strValue, "beta|||V");
    EXPECT_EQ(p->Var("n2")->dCurValue, -4.0 + 2.25); // the row is held at the last one
    // First and then next puts the cursor on the second row, whatever row SQLGotoRecord had left
    // it on.
    EXPECT_EQ(p->Var("gt")->m_value.m_strValue, "beta");
}

TEST_P(SqlEntries, ConnectFailuresAndDataSourceNames)
{
    // A failed connect and a failed removal both come back as false and not as a script error, so
    // Run still reports EventRan and both tags are written.
    ASSERT_EQ(p->view->Run(Pick(
                  "SetDRTag('n1', SQLConnect('NoSuchSource', 'SELECT 1', 'u', 'p;DSN=x') ? 1 : 0);\r\n"
                  "SetDRTag('n2', SQLRemoveDSN('', 'NoSuchSource') ? 1 : 0);",
                  "Dim r : r = 0 : If SQLConnect(\"NoSuchSource\", \"SELECT 1\", \"u\", \"p;DSN=x\") Then r = 1\r\n"
                  "SetDRTag \"n1\", r : r = 0 : If SQLRemoveDSN(\"\", \"NoSuchSource\") Then r = 1\r\nSetDRTag \"n2\", r")),
              R::EventRan)
        << p->view->lastError.GetString();
    EXPECT_EQ(p->Var("n1")->dCurValue, 0.0);
    EXPECT_EQ(p->Var("n2")->dCurValue, 0.0); // nothing was removed
    // a name that exists goes, and the script hears TRUE
    const std::string file = qmtest::OdbcTestDir() + "/" + dsn + "/data.mdb";
    // Built from the test's own dsn, so the name is as unique as the fixture's source.
    CString name = CString("Extra") + dsn.c_str();
    ASSERT_TRUE(AddODBCDataSource(odbc::kAccessDriverName, file.c_str(), name, ""));
    // The VBScript form writes n3 only when the removal returns true, while the JScript form
    // writes 0 on failure; the value 1 means success in both.
    ASSERT_EQ(p->view->Run(CString(Pick("SetDRTag('n3', SQLRemoveDSN('Microsoft Access Driver (*.mdb)', '", "If SQLRemoveDSN(\"Microsoft Access Driver (*.mdb)\", \"")) + name +
                           Pick("') ? 1 : 0);", "\") Then SetDRTag \"n3\", 1")),
              R::EventRan)
        << p->view->lastError.GetString();
    EXPECT_EQ(p->Var("n3")->dCurValue, 1.0);
    EXPECT_FALSE(ODBCDataSourceExists(name));
}

// A data source a script adds names an installed driver by its name in unixODBC's driver list:
// a library's path is a script error and writes nothing (the driver manager would load that
// library for whoever connects); a name that is no installed driver is refused by the installer
TEST_P(SqlEntries, DataSourcesNameInstalledDriversOnly)
{
    const std::string file = qmtest::OdbcTestDir() + "/" + dsn + "/added.mdb";
    const CString base = CString("Added") + dsn.c_str();
    // Runs SQLAddDsn with the given driver and source name and leaves its result in n1 as 1 or 0.
    // The return value tells a script error from a call that ran and was refused, which shows only
    // in n1.
    auto add = [&](const char* driver, const CString& name) {
        return p->view->Run(CString(Pick("SetDRTag('n1', SQLAddDsn('", "Dim r : r = 0 : If SQLAddDsn(\"")) + driver +
                            Pick("', '", "\", \"") + file.c_str() + Pick("', '", "\", \"") + name +
                            Pick("', '') ? 1 : 0);", "\", \"\") Then r = 1\r\nSetDRTag \"n1\", r"));
    };
    ASSERT_EQ(add("SQLite3", base), R::EventRan) << p->view->lastError.GetString();
    EXPECT_EQ(p->Var("n1")->dCurValue, 1.0);
    ASSERT_TRUE(ODBCDataSourceExists(base));
    EXPECT_EQ(odbc::DataSourceAttributes(base)["Driver"], "SQLite3") << "the driver by its name, not its library";
    bool listed = false;
    // Checks the entry as the driver manager reports it, where the description carries the
    // driver's name.
    for (const auto& d : odbc::ListDataSources())
        listed = listed || (d.name == base && d.description == "SQLite3");
    EXPECT_TRUE(listed) << "the driver manager lists it under the driver's name";

    // The path that SQLite3 really resolves to is among the refused ones, so the refusal depends
    // on the form of the name and not on whether the library exists.
    const std::string library = odbc::DriverLibrary("SQLite3").str();
    // The doubled backslashes survive into the script text: JScript reads C:\\x as C:\x, VBScript
    // keeps both. Either way the path is refused.
    for (const std::string& path : {std::string("/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so"), library,
                                    std::string("./evil.so"), std::string("libevil.so.1"), std::string("C:\\\\x\\\\y.dll")}) {
        SCOPED_TRACE(path);
        // All the paths share one source name, which works because each pass must leave it
        // unregistered.
        const CString name = base + "p";
        EXPECT_EQ(add(path.c_str(), name), R::EventRunFailed);
        EXPECT_NE(p->view->lastError.Find("names an ODBC driver by its name"), -1) << p->view->lastError.GetString();
        EXPECT_FALSE(ODBCDataSourceExists(name));
    }
    // An unknown plain name is no script error: the script runs to its end and SQLAddDsn returns
    // false. n1 was 1 after the first add, so the 0 comes from this call.
    ASSERT_EQ(add("No Such Driver", base + "n"), R::EventRan) << p->view->lastError.GetString();
    EXPECT_EQ(p->Var("n1")->dCurValue, 0.0);
    EXPECT_FALSE(ODBCDataSourceExists(base + "n"));
}

// The generator turns false and true into readable test name endings, and each test above runs
// once per language.
INSTANTIATE_TEST_SUITE_P(Languages, SqlEntries, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "VBScript" : "JScript"; });

} // namespace
