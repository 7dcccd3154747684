#pragma once
// Points the driver manager at a private folder for the whole test program: a user odbc.ini
// and an empty driver list of our own, so no test reads or changes the account's sources.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace qmtest {

inline const std::string& OdbcTestDir()
{
    static const std::string dir = [] {
        char tmpl[] = "/tmp/qm-odbc-test-XXXXXX";
        std::string d = ::mkdtemp(tmpl);
        ::setenv("ODBCINI", (d + "/odbc.ini").c_str(), 1);
        ::setenv("ODBCSYSINI", d.c_str(), 1);
        ::setenv("HOME", d.c_str(), 1);
        return d;
    }();
    return dir;
}

// Removes the folder at exit
struct OdbcTestDirCleanup {
    // Made first, so the folder's name outlives this object
    OdbcTestDirCleanup() { OdbcTestDir(); }
    ~OdbcTestDirCleanup()
    {
        std::error_code ec;
        std::filesystem::remove_all(OdbcTestDir(), ec);
    }
};

} // namespace qmtest
