#pragma once
// Points the driver manager at a private folder for the whole test program: a user odbc.ini
// and no system data sources, so no test reads or changes the account's sources, and a copy of
// the machine's driver list (where unixODBC says it keeps it), so that the drivers are found
// the way the player finds them. The folder goes when the program ends.
#include <cstdio>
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
        // The machine's driver list, as unixODBC's own tool names its file ("DRIVERS....: path")
        std::string drivers;
        if (FILE* p = ::popen("odbcinst -j 2>/dev/null", "r")) {
            char line[1024];
            while (std::fgets(line, sizeof line, p))
                if (std::string l = line; l.rfind("DRIVERS", 0) == 0 && l.find(": ") != std::string::npos) {
                    drivers = l.substr(l.find(": ") + 2);
                    while (!drivers.empty() && (drivers.back() == '\n' || drivers.back() == ' '))
                        drivers.pop_back();
                }
            ::pclose(p);
        }
        char tmpl[] = "/tmp/qm-odbc-test-XXXXXX";
        std::string d = ::mkdtemp(tmpl);
        std::error_code copied;
        if (!drivers.empty())
            std::filesystem::copy_file(drivers, d + "/odbcinst.ini", copied);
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
