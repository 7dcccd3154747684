#pragma once
// Points the driver manager at a private folder for the whole test program: a user odbc.ini
// and an empty driver list of our own, so no test reads or changes the account's sources.
// The folder goes when the program ends.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace qmtest {

inline const std::string& OdbcTestDir()
{
    // Plain storage for the exit handler: it runs after the string below is destroyed
    static char path[64];
    static pid_t owner;
    static const std::string dir = [] {
        char tmpl[] = "/tmp/qm-odbc-test-XXXXXX";
        std::string d = ::mkdtemp(tmpl);
        ::setenv("ODBCINI", (d + "/odbc.ini").c_str(), 1);
        ::setenv("ODBCSYSINI", d.c_str(), 1);
        ::setenv("HOME", d.c_str(), 1);
        d.copy(path, sizeof path - 1);
        owner = ::getpid();
        // Only by the process that made it: a forked child that ends leaves it to its parent
        std::atexit([] {
            std::error_code ec;
            if (::getpid() == owner)
                std::filesystem::remove_all(path, ec);
        });
        return d;
    }();
    return dir;
}

// A global of a test program whose tests open the database without asking for the folder
// first: the folder is made before any test runs (and, as always, removed at exit)
struct OdbcTestDirCleanup {
    OdbcTestDirCleanup() { OdbcTestDir(); }
};

} // namespace qmtest
