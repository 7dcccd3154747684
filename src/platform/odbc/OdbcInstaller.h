#pragma once
// The ODBC installer as the player uses it: registering, changing and removing user data
// sources, and listing them.
//
// The data sources are written through unixODBC's own installer calls (SQLWriteDSNToIni,
// SQLWritePrivateProfileString, SQLRemoveDSNFromIni), so the file the driver manager and the
// drivers read back is written, quoted and locked by the same library: a value with ';', '#'
// or spaces (a program folder named "plant #2; line A") is stored and read back whole. We do
// not call SQLConfigDataSource of the driver manager, because the SQLite driver's own set-up
// entry does not work headless; this layer does its job on the file instead:
//
//   [<dsn>]
//   Driver = <driver name, as unixODBC's driver list has it>
//   Description = ...
//   Database = <file>            (SQLite)
//   ...                          other attributes as given
//   [ODBC Data Sources]
//   <dsn> = <driver name>
//
// Drivers are found through unixODBC's own lookup (SQLDrivers, and SQLGetPrivateProfileString
// on ODBCINST.INI), wherever the installation keeps its driver list; a driver is always named
// by its name there, never by a library's path (a path is refused: a data source must not make
// the driver manager load a library of anybody's choosing).
//
// The user's file ($ODBCINI, else ~/.odbc.ini) is made readable by the user alone. The Access
// driver ("Microsoft Access Driver (*.mdb)") has no Linux build; a data source asked of it is
// a SQLite data source on the same file, under the SQLite driver's own name:
//   DBQ=<file>          -> Database=<file>
//   CREATE_DB="<file>"  -> the file is created as an empty SQLite database (never overwritten)
//   READONLY=TRUE       -> ReadOnly=1   (the connection is then opened read-only)
//   EXCLUSIVE=TRUE      -> Exclusive=1  (the connection takes SQLite's exclusive locking)
// Every SQLite data source we write carries Timeout (SQLite's busy wait, milliseconds). A
// data source's name may not hold what the installer refuses in one ("[]{}(),;?*=!@\\"), and
// no name or value may hold a line break.
#include "platform/base/CString.h"
#include "platform/odbc/OdbcTypes.h"

#include <map>
#include <string>
#include <vector>

namespace odbc {

// Installer error codes (ODBC_ERROR_...)
enum : DWORD {
    kInstallerGeneralErr = 1,
    kInstallerInvalidHwnd = 3,
    kInstallerInvalidRequestType = 5,
    kInstallerInvalidName = 7,
    kInstallerInvalidKeywordValue = 8,
    kInstallerInvalidDsn = 9,
    kInstallerRequestFailed = 11,
    kInstallerInvalidPath = 12,
    kInstallerCreateDsnFailed = 18,
    kInstallerWritingSysinfoFailed = 19,
};

constexpr const char* kAccessDriverName = "Microsoft Access Driver (*.mdb)";
constexpr const char* kSqliteDriverName = "SQLite3";

// SQLConfigDataSource. `attributes` is the API's list: "key=value" entries, each ending with a
// NUL, the list with a second NUL. An ADD over an existing data source that points at another
// driver or file fails (kInstallerRequestFailed): a data source of that name may belong to
// someone else. Errors are kept for InstallerError.
BOOL ConfigDataSource(WORD request, const char* driver, const char* attributes);
// The same from a ';'-separated text ("DSN=x;DBQ=y;"); a ';' inside double quotes or {} is
// part of the value.
BOOL ConfigDataSourceText(WORD request, const char* driver, const char* attributesText);
std::string AttributeListFromText(const char* text);

// SQLInstallerError: the last installer error of this thread (code and message); returns
// kSqlNoData when there is none.
short InstallerError(WORD iError, DWORD* pfErrorCode, CString* pMessage);

// SQLWriteDSNToIni / SQLRemoveDSNFromIni / SQLWritePrivateProfileString /
// SQLGetPrivateProfileString on the user file. `file` "ODBC.INI" (any case) is the user's
// odbc.ini; anything else is a path. A null key removes the section; a null value the key.
BOOL WriteDSNToIni(const char* dsn, const char* driver);
BOOL RemoveDSNFromIni(const char* dsn);
BOOL WritePrivateProfileString(const char* section, const char* key, const char* value, const char* file);
CString GetPrivateProfileString(const char* section, const char* key, const char* def, const char* file);

// The user's odbc.ini, as the driver manager finds it
CString UserIniPath();

// The library of an installed driver, as the driver list gives it (a bare file name is the
// driver manager's to find); "" when the name is no installed driver's. A path is never one.
CString DriverLibrary(const char* driverName);
// Whether two data sources' Driver values are the same driver (a name, or the library path an
// older entry holds, compared by the library's file)
BOOL SameDriver(const char* a, const char* b);
// Whether unixODBC's driver list holds a driver of that name (compared without regard to case)
BOOL IsInstalledDriver(const char* name);
// The SQLite driver's own name in the driver list: kSqliteDriverName where it is installed so,
// else the first installed driver whose library is libsqlite3odbc.so; kSqliteDriverName when
// there is none
CString SqliteDriverName();

struct DataSourceInfo {
    CString name;
    CString description; // the driver name, as the driver manager lists it
};
// The driver manager's list (SQLDataSources), user and system sources. `ok` is false when the
// list could not be read to its end.
std::vector<DataSourceInfo> ListDataSources(bool* ok = nullptr);
// Whether the driver manager lists a source of that name, compared without regard to case
BOOL DataSourceExists(const char* dsn);
// The driver names of unixODBC's driver list (SQLDrivers), in its order; empty when it fails
std::vector<CString> InstalledDrivers();

// The attributes of a data source in the user's or the system's odbc.ini (an empty map when
// there is none)
std::map<std::string, std::string> DataSourceAttributes(const char* dsn);

// SQLite's busy wait for the sources we write and the connections we open (default 3000 ms)
void SetSqliteBusyTimeout(int milliseconds);
int SqliteBusyTimeout();

// A connection text that opens the SQLite file itself through the SQLite driver, whatever its
// path holds: the driver takes no braces, so the path goes as a SQLite URI ("file:" and the
// path with every byte but letters, digits, "-._~/" percent-encoded), which no ';', '#', '{'
// or space can cut short. Carries the busy wait as the data sources we write do.
CString SqliteFileConnectText(const char* file);

// The connect text for a reader beside the database's writer: the SQLite file of
// SqliteFileConnectText opened read-only (a read never makes the file it names) and with a busy
// wait of busyMs first (the driver takes the first it finds), so that a read waiting for a lock
// comes back often enough to look at its cancel. Any other text is returned as it is.
CString ReaderConnectText(const CString& connect, int busyMs);

// A value for a connect string: kept as it is when harmless, else put in braces with every
// '}' doubled, so that ';', '=' or braces in it cannot add attributes.
CString QuoteConnectValue(const char* value);

} // namespace odbc
