#include "OdbcTestEnv.h"

#include "platform/odbc/CDatabase.h"
#include "platform/odbc/CRecordset.h"
#include "platform/odbc/OdbcInstaller.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace odbc;

namespace {

const std::string& Dir() { return qmtest::OdbcTestDir(); }
qmtest::OdbcTestDirCleanup g_cleanup;


TEST(OdbcInstaller, AccessDriverBecomesSqliteSourceTheDriverManagerLists)
{
    std::string db = Dir() + "/plant.mdb";
    std::string create = "CREATE_DB=\"" + db + "\";";
    ASSERT_TRUE(ConfigDataSourceText(kAddDsn, kAccessDriverName, create.c_str()));
    EXPECT_TRUE(std::filesystem::exists(db));
    // the file is never overwritten
    EXPECT_FALSE(ConfigDataSourceText(kAddDsn, kAccessDriverName, create.c_str()));
    DWORD code = 0;
    CString msg;
    ASSERT_EQ(InstallerError(1, &code, &msg), kSqlSuccess);
    EXPECT_EQ(code, kInstallerCreateDsnFailed);

    std::string attrs = "DSN=Plant;DBQ=" + db + ";DESCRIPTION=Plant records;READONLY=FALSE;EXCLUSIVE=FALSE;";
    ASSERT_TRUE(ConfigDataSourceText(kAddDsn, kAccessDriverName, attrs.c_str()));
    EXPECT_TRUE(DataSourceExists("plant"));
    auto a = DataSourceAttributes("Plant");
    EXPECT_EQ(a["Database"], db);
    EXPECT_NE(a["Driver"].find("libsqlite3odbc"), std::string::npos);
    EXPECT_EQ(a["Timeout"], std::to_string(SqliteBusyTimeout()));

    CDatabase d;
    ASSERT_TRUE(d.OpenEx("DSN=Plant", CDatabase::noOdbcDialog));
    EXPECT_EQ(d.GetDialect(), Dialect::SQLite);
    d.ExecuteSQL("CREATE TABLE T( ID AUTOINCREMENT,Name VARCHAR(20),V FLOAT,PRIMARY KEY(ID));");
    d.ExecuteSQL("INSERT INTO T (Name, V) VALUES('a', 0.004)");
    d.ExecuteSQL("INSERT INTO T (Name, V) VALUES('b', nan)");
    CRecordset rs(&d);
    ASSERT_TRUE(rs.Open(CRecordset::snapshot, "SELECT * FROM T ORDER BY ID"));
    ASSERT_EQ(rs.GetODBCFieldCount(), 3);
    EXPECT_EQ(rs.GetRowCount(), 2);
    EXPECT_EQ(rs.FieldValue(0).m_dwType, DBVT_LONG);
    EXPECT_EQ(rs.FieldValue(0).m_lVal, 1);
    EXPECT_EQ(rs.FieldValue(2).m_dwType, DBVT_DOUBLE);
    EXPECT_DOUBLE_EQ(rs.FieldValue(2).m_dblVal, 0.004);
    rs.MoveNext();
    EXPECT_EQ(rs.FieldValue(0).m_lVal, 2);
    EXPECT_EQ(rs.FieldValue(2).m_dwType, DBVT_NULL);
    EXPECT_TRUE(rs.CanUpdate());
    rs.MoveNext();
    EXPECT_TRUE(rs.IsEOF());
    d.Close();

    // A source that points at another file is left alone
    std::string other = "DSN=Plant;DBQ=" + Dir() + "/other.mdb;";
    EXPECT_FALSE(ConfigDataSourceText(kAddDsn, kAccessDriverName, other.c_str()));
    ASSERT_EQ(InstallerError(1, &code, &msg), kSqlSuccess);
    EXPECT_EQ(code, kInstallerRequestFailed);
    EXPECT_EQ(DataSourceAttributes("Plant")["Database"], db);

    ASSERT_TRUE(ConfigDataSourceText(kRemoveDsn, kAccessDriverName, "DSN=Plant"));
    EXPECT_FALSE(DataSourceExists("Plant"));
}

} // namespace
