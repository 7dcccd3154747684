/*
 * Runs the ODBC installer functions, CDatabase and CRecordset against real SQLite files in a test
 * directory. An installer call writes a data source entry, OpenEx with "DSN=" has the driver
 * manager look that entry up, and recordsets then work on the open connection. When a request is
 * refused, the test asks InstallerError for entry 1 straight afterwards, before another request
 * can replace it. The tests share the directory and the user's list of sources, so they keep to
 * file and source names of their own and mostly remove the sources they add.
 */
#include "OdbcTestEnv.h"

#include "platform/odbc/CDatabase.h"
#include "platform/odbc/CRecordset.h"
#include "platform/odbc/OdbcInstaller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

using namespace odbc;

namespace {

const std::string& Dir() { return qmtest::OdbcTestDir(); }
// Static, so it lives until the program ends and its destructor runs after the last test.
qmtest::OdbcTestDirCleanup g_cleanup;


// Takes one source through its whole life: the file is made, the source added, used, protected
// from being redirected, and removed.
TEST(OdbcInstaller, AccessDriverBecomesSqliteSourceTheDriverManagerLists)
{
    std::string db = Dir() + "/plant.mdb";
    // This request makes a database file and no data source; the source is added by a second
    // request below.
    std::string create = "CREATE_DB=\"" + db + "\";";
    ASSERT_TRUE(ConfigDataSourceText(kAddDsn, kAccessDriverName, create.c_str()));
    EXPECT_TRUE(std::filesystem::exists(db));
    // the file is never overwritten
    EXPECT_FALSE(ConfigDataSourceText(kAddDsn, kAccessDriverName, create.c_str()));
    DWORD code = 0;
    CString msg;
    ASSERT_EQ(InstallerError(1, &code, &msg), kSqlSuccess);
    EXPECT_EQ(code, kInstallerCreateDsnFailed);

    // The attributes are those of the Access driver. DBQ must come back as Database, the keyword
    // the SQLite driver reads.
    std::string attrs = "DSN=Plant;DBQ=" + db + ";DESCRIPTION=Plant records;READONLY=FALSE;EXCLUSIVE=FALSE;";
    ASSERT_TRUE(ConfigDataSourceText(kAddDsn, kAccessDriverName, attrs.c_str()));
    // Added as "Plant" and asked for as "plant": source names compare without regard to case.
    EXPECT_TRUE(DataSourceExists("plant"));
    auto a = DataSourceAttributes("Plant");
    EXPECT_EQ(a["Database"], db);
    EXPECT_EQ(a["Driver"], SqliteDriverName().str()) << "the SQLite driver by its own name";
    bool listed = false;
    // The whole list is walked, since the machine may have sources besides this one.
    for (const auto& d : ListDataSources())
        listed = listed || (d.name == "Plant" && d.description == SqliteDriverName());
    EXPECT_TRUE(listed) << "listed under the SQLite driver's name, not the Access driver's";
    EXPECT_EQ(a["Timeout"], std::to_string(SqliteBusyTimeout()));
    // the user's file is the user's alone: sources may carry passwords
    EXPECT_EQ(std::filesystem::status(UserIniPath().str()).permissions() &
                  (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);

    CDatabase d;
    ASSERT_TRUE(d.OpenEx("DSN=Plant", CDatabase::noOdbcDialog));
    EXPECT_EQ(d.GetDialect(), Dialect::SQLite);
    // Access syntax, with AUTOINCREMENT standing where the column's type would be. The inserts
    // give no ID, and the rows must come out numbered 1 and 2.
    d.ExecuteSQL("CREATE TABLE T( ID AUTOINCREMENT,Name VARCHAR(20),V FLOAT,PRIMARY KEY(ID));");
    d.ExecuteSQL("INSERT INTO T (Name, V) VALUES('a', 0.004)");
    // The bare word nan is what a printed not-a-number looks like inside a statement; it has to
    // arrive as NULL, which the second row checks.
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
    // The second step from the first of two rows: it passes the last one and sets the end mark
    // without throwing.
    rs.MoveNext();
    EXPECT_TRUE(rs.IsEOF());
    d.Close();

    // A source that points at another file is left alone
    std::string other = "DSN=Plant;DBQ=" + Dir() + "/other.mdb;";
    EXPECT_FALSE(ConfigDataSourceText(kAddDsn, kAccessDriverName, other.c_str()));
    ASSERT_EQ(InstallerError(1, &code, &msg), kSqlSuccess);
    EXPECT_EQ(code, kInstallerRequestFailed);
    // The refused request must leave the old entry as it was, not half changed.
    EXPECT_EQ(DataSourceAttributes("Plant")["Database"], db);

    ASSERT_TRUE(ConfigDataSourceText(kRemoveDsn, kAccessDriverName, "DSN=Plant"));
    EXPECT_FALSE(DataSourceExists("Plant"));
}

// The driver manager and the SQLite driver read back what the installer wrote, so a folder
// name that looks like INI or connection syntax reaches the driver whole, by data source and
// by the file's own connection text
TEST(OdbcInstaller, PathsWithSyntaxCharactersReachTheDriverWhole)
{
    // In INI text # and ; can start a comment, and ; also ends an attribute. Braces quote a value
    // in connection text and = parts key from value. The second name has a letter outside ASCII,
    // as two UTF-8 bytes.
    for (const char* folder : {"plant #2; line A", "K\xC3\xBCche", "{braced}=x"}) {
        SCOPED_TRACE(folder);
        const std::string dir = Dir() + "/" + folder;
        std::filesystem::create_directories(dir);
        const std::string db = dir + "/records.mdb";
        ASSERT_TRUE(ConfigDataSourceText(kAddDsn, kAccessDriverName, ("CREATE_DB=\"" + db + "\";").c_str()));
        // The quotes keep the value whole; without them the first folder's path would end at its
        // semicolon, after "plant #2".
        ASSERT_TRUE(ConfigDataSourceText(kAddDsn, kAccessDriverName, ("DSN=Syntax;DBQ=\"" + db + "\";").c_str()));
        EXPECT_EQ(DataSourceAttributes("Syntax")["Database"], db);
        {
            CDatabase d;
            ASSERT_TRUE(d.OpenEx("DSN=Syntax", CDatabase::noOdbcDialog));
            d.ExecuteSQL("CREATE TABLE T(a INTEGER)");
        }
        {
            // The table was made through the data source and is filled through the file's own
            // connection text, so the insert works only if both reach the same file.
            CDatabase d;
            ASSERT_TRUE(d.OpenEx(SqliteFileConnectText(db.c_str()), CDatabase::noOdbcDialog));
            d.ExecuteSQL("INSERT INTO T (a) VALUES(1)");
            CRecordset rs(&d);
            ASSERT_TRUE(rs.Open(CRecordset::snapshot, "SELECT * FROM T"));
            EXPECT_EQ(rs.GetRowCount(), 1);
        }
        // the table went into that file, and no other was made beside it
        EXPECT_GT(std::filesystem::file_size(db), 0u);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);
        // Removed in each round, because the next folder gives Syntax another path and a source
        // that points at another file is not redirected.
        ASSERT_TRUE(ConfigDataSourceText(kRemoveDsn, kAccessDriverName, "DSN=Syntax"));
    }
}

} // namespace

namespace {

// Drivers are found through unixODBC's own lookup, by their names in its driver list; a library
// named in a driver's place is refused, so that no data source makes the driver manager load
// a library of anybody's choosing
TEST(OdbcInstaller, DriversAreNamedByTheDriverListNeverByALibrary)
{
    const std::vector<CString> drivers = InstalledDrivers();
    ASSERT_NE(std::find(drivers.begin(), drivers.end(), CString(SqliteDriverName())), drivers.end());
    const CString library = DriverLibrary(SqliteDriverName());
    // Find gives -1 when the text is absent, so this asks only that the path names the SQLite
    // driver's library, wherever it is installed.
    EXPECT_NE(library.Find("libsqlite3odbc"), -1) << library.GetString();
    EXPECT_EQ(DriverLibrary("No Such Driver"), "");
    EXPECT_TRUE(IsInstalledDriver("sqlite3")) << "names compare without regard to case";
    EXPECT_TRUE(SameDriver("/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so", SqliteDriverName()))
        << "an older entry's library path is the same driver";
    DWORD code = 0;
    CString msg;
    const std::string db = Dir() + "/bylib.mdb";
    // The installed driver's own path, a foreign path and a relative one. Even the right library
    // is refused here, though SameDriver accepts a path when it only compares.
    for (const std::string lib : {library.str(), std::string("/tmp/evil.so"), std::string("./libsqlite3odbc.so")}) {
        SCOPED_TRACE(lib);
        EXPECT_EQ(DriverLibrary(lib.c_str()), "");
        EXPECT_FALSE(ConfigDataSourceText(kAddDsn, lib.c_str(), ("DSN=ByLib;Database=" + db + ";").c_str()));
        ASSERT_EQ(InstallerError(1, &code, &msg), kSqlSuccess);
        // The driver's name is what is wrong, hence this code and not the one for a bad source
        // name.
        EXPECT_EQ(code, kInstallerInvalidName);
        // The second way to add a source has to keep the same rule, or it would be a way round the
        // first.
        EXPECT_FALSE(WriteDSNToIni("ByLib", lib.c_str()));
        EXPECT_FALSE(DataSourceExists("ByLib"));
    }
}

TEST(OdbcInstaller, RefusesNamesAndValuesThatWouldBreakTheFile)
{
    DWORD code = 0;
    CString msg;
    // A source name becomes a section header in the INI file, where ] would close it early. The
    // third case has no name at all and gives the same code as a bad one.
    struct {
        const char* attrs;
        DWORD code;
    } cases[] = {
        {"DSN=a]b;DBQ=/tmp/x.mdb;", kInstallerInvalidDsn},
        {"DSN=a=b;DBQ=/tmp/x.mdb;", kInstallerInvalidDsn},
        {"DBQ=/tmp/x.mdb;", kInstallerInvalidDsn},
        {"DSN=a(b);DBQ=/tmp/x.mdb;", kInstallerInvalidDsn},
    };
    for (auto& c : cases) {
        EXPECT_FALSE(ConfigDataSourceText(kAddDsn, kAccessDriverName, c.attrs)) << c.attrs;
        ASSERT_EQ(InstallerError(1, &code, &msg), kSqlSuccess);
        EXPECT_EQ(code, c.code) << c.attrs;
    }
    // The length is given because the text holds zero bytes, at which a plain C string would stop.
    // One zero ends each pair and one more ends the list: 7 + 18 + 1 = 26. The line break in the
    // DBQ value would otherwise start a section of its own in the file.
    std::string nl("DSN=ok\0DBQ=/tmp/x\n[Evil]\0\0", 26);
    EXPECT_FALSE(ConfigDataSource(kAddDsn, kAccessDriverName, nl.c_str()));
    ASSERT_EQ(InstallerError(1, &code, &msg), kSqlSuccess);
    EXPECT_EQ(code, kInstallerInvalidKeywordValue);
    // The written zero and the literal's own make the double zero that ends the list, so only the
    // request type 9 is wrong.
    EXPECT_FALSE(ConfigDataSource(9, kAccessDriverName, "DSN=x\0"));
    ASSERT_EQ(InstallerError(1, &code, &msg), kSqlSuccess);
    EXPECT_EQ(code, kInstallerInvalidRequestType);
    EXPECT_FALSE(ConfigDataSourceText(kAddDsn, "No Such Driver", "DSN=x;"));
    ASSERT_EQ(InstallerError(1, &code, &msg), kSqlSuccess);
    EXPECT_EQ(code, kInstallerInvalidName);
    // The name was fine and only the value was refused, yet no entry may be left behind.
    EXPECT_FALSE(DataSourceExists("ok"));
}

TEST(OdbcInstaller, ProfileStringsAndDsnEntries)
{
    std::string file = qmtest::OdbcTestDir() + "/profile.ini";
    ASSERT_TRUE(WritePrivateProfileString("Sec", "Key", "Value", file.c_str()));
    ASSERT_TRUE(WritePrivateProfileString("Sec", "Other", "2", file.c_str()));
    // Section and key were written with capitals and are found without them.
    EXPECT_EQ(GetPrivateProfileString("sec", "key", "", file.c_str()), "Value");
    // A null value deletes the key, and the default comes back from then on; Other in the same
    // section must stay.
    ASSERT_TRUE(WritePrivateProfileString("Sec", "Key", nullptr, file.c_str()));
    EXPECT_EQ(GetPrivateProfileString("Sec", "Key", "gone", file.c_str()), "gone");
    EXPECT_EQ(GetPrivateProfileString("Sec", "Other", "", file.c_str()), "2");
    // A null key deletes the whole section with what is left in it.
    ASSERT_TRUE(WritePrivateProfileString("Sec", nullptr, nullptr, file.c_str()));
    EXPECT_EQ(GetPrivateProfileString("Sec", "Other", "none", file.c_str()), "none");
    // A line break would turn the rest of the value into a line of its own, read back as another
    // key or section.
    EXPECT_FALSE(WritePrivateProfileString("Sec", "K", "line\nbreak", file.c_str()));

    ASSERT_TRUE(WriteDSNToIni("Written", kSqliteDriverName));
    EXPECT_TRUE(DataSourceExists("WRITTEN"));
    // The file name "ODBC.INI" stands for the user's source file, so this adds the path to the
    // entry that WriteDSNToIni has just made.
    ASSERT_TRUE(WritePrivateProfileString("Written", "Database", (qmtest::OdbcTestDir() + "/w.db").c_str(), "ODBC.INI"));
    CDatabase d;
    ASSERT_TRUE(d.OpenEx("DSN=Written"));
    d.ExecuteSQL("CREATE TABLE X(a INTEGER)");
    d.Close();
    // No CREATE_DB request was made for this file; it came into being through the connection.
    EXPECT_TRUE(std::filesystem::exists(qmtest::OdbcTestDir() + "/w.db"));
    ASSERT_TRUE(RemoveDSNFromIni("Written"));
    EXPECT_FALSE(DataSourceExists("Written"));
    // The same object is used again after Close, so the failure comes from the removed source.
    EXPECT_THROW(d.OpenEx("DSN=Written"), CDBException);
}

TEST(CRecordset, WalksEditsAppendsAndDeletes)
{
    std::string db = qmtest::OdbcTestDir() + "/rs.mdb";
    ASSERT_TRUE(ConfigDataSourceText(kAddDsn, kAccessDriverName, ("CREATE_DB=\"" + db + "\";").c_str()));
    ASSERT_TRUE(ConfigDataSourceText(kAddDsn, kAccessDriverName, ("DSN=Rs;DBQ=" + db + ";").c_str()));
    CDatabase d;
    ASSERT_TRUE(d.OpenEx("DSN=Rs"));
    d.ExecuteSQL("CREATE TABLE T( ID AUTOINCREMENT,Name VARCHAR(20),Memo TEXT,PRIMARY KEY(ID));");
    d.ExecuteSQL("CREATE TABLE NoKey(a INTEGER)");
    for (const char* n : {"a", "b", "c"})
        d.ExecuteSQL((std::string("INSERT INTO T (Name, Memo) VALUES('") + n + "', '" + std::string(10000, n[0]) + "')").c_str());

    CRecordset rs(&d);
    rs.Open(CRecordset::snapshot, "SELECT * FROM T ORDER BY ID");
    // The name is taken from the SELECT text; edits need to know which table to write to.
    EXPECT_EQ(rs.GetTableName(), "T");
    EXPECT_TRUE(rs.CanUpdate());
    EXPECT_EQ(rs.FieldValue(2).m_pstring->GetLength(), 10000); // long texts read whole
    // Counts the rows reached so far, so it is 1 after opening and 3 once MoveLast has been there.
    // GetRowCount gives the full number at once.
    EXPECT_EQ(rs.GetRecordCount(), 1);
    rs.MoveLast();
    EXPECT_EQ(rs.GetRecordCount(), 3);
    // The first step past the last row only sets the end mark; the next one, from there, throws.
    rs.MoveNext();
    EXPECT_TRUE(rs.IsEOF());
    try {
        rs.MoveNext();
        FAIL() << "moving past the end";
    } catch (const CDBException& e) {
        EXPECT_EQ(e.m_nRetCode, AFX_SQL_ERROR_NO_DATA_FOUND);
    }
    // The end position lies after row 3, so two back is row 2.
    rs.Move(-2); // back from past the end
    EXPECT_EQ(*rs.FieldValue(1).m_pstring, "b");

    rs.Edit();
    CDBVariant v;
    // The apostrophe would end an SQL text early if the value went into the UPDATE statement
    // unescaped.
    v.SetString("b'2");
    rs.SetFieldValue(1, v);
    ASSERT_TRUE(rs.Update());
    EXPECT_EQ(*rs.FieldValue(1).m_pstring, "b'2"); // still on the same row, read again

    // The edit changed no count, so the three rows become four.
    rs.AddNew();
    v.SetString("d");
    rs.SetFieldValue(1, v);
    ASSERT_TRUE(rs.Update());
    EXPECT_EQ(rs.GetRowCount(), 4);

    rs.MoveFirst();
    rs.Delete();
    EXPECT_EQ(rs.GetRowCount(), 3);
    // Deleting the first row leaves the position on the one that followed it, so it can be read
    // without a move.
    EXPECT_EQ(*rs.FieldValue(1).m_pstring, "b'2");

    CRecordset nokey(&d);
    // Opened by a bare table name instead of a SELECT. Without a key a row cannot be singled out,
    // so rows can be added but not edited.
    nokey.Open(CRecordset::snapshot, "NoKey");
    EXPECT_TRUE(nokey.CanAppend());
    EXPECT_FALSE(nokey.CanUpdate());
    // An empty result is at its beginning and its end at once.
    EXPECT_TRUE(nokey.IsEOF() && nokey.IsBOF());
    EXPECT_THROW(nokey.Edit(), CDBException);

    CRecordset bad(&d);
    EXPECT_THROW(bad.Open(CRecordset::snapshot, "SELECT * FROM Missing"), CDBException);
}

} // namespace

namespace {

// A recordset opened on a 100 KB SELECT (a long IN list) reads its rows and knows its table
TEST(CRecordset, OpensAHundredKilobyteSelect)
{
    const std::string db = qmtest::OdbcTestDir() + "/long.db";
    CDatabase d;
    ASSERT_TRUE(d.OpenEx(SqliteFileConnectText(db.c_str()), CDatabase::noOdbcDialog));
    d.ExecuteSQL("CREATE TABLE T( ID AUTOINCREMENT,Name VARCHAR(20),PRIMARY KEY(ID));");
    d.ExecuteSQL("INSERT INTO T (Name) VALUES('a')");
    std::string sql = "SELECT * FROM T WHERE ID IN (";
    // Adds "1, ", "2, " and so on until the text reaches 102400 characters. The closing 0 takes up
    // the last comma and matches no row, since numbering starts at 1.
    for (int i = 1; sql.size() < 100 * 1024; ++i)
        sql += std::to_string(i) + ", ";
    sql += "0)";
    CRecordset rs(&d);
    ASSERT_TRUE(rs.Open(CRecordset::dynaset, sql.c_str()));
    // The list holds thousands of numbers, but only ID 1 exists.
    EXPECT_EQ(rs.GetRowCount(), 1);
    EXPECT_TRUE(rs.CanUpdate()) << "the table and its key were found";
}

} // namespace
