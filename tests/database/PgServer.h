#pragma once
// A private PostgreSQL server for the tests: its own data folder, port and socket folder under
// a temporary folder owned by the postgres account (the server refuses to run as root).
#include "platform/odbc/OdbcInstaller.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace qmtest {

class PgServer {
public:
    static constexpr const char* kBin = "/usr/lib/postgresql/15/bin";

    static bool Available()
    {
        return std::filesystem::exists(std::string(kBin) + "/initdb") &&
               std::filesystem::exists(std::string(kBin) + "/pg_ctl") && std::system("id -u postgres >/dev/null 2>&1") == 0;
    }

    // Empty on success, else what went wrong
    std::string Start()
    {
        char tmpl[] = "/tmp/qm-pg-XXXXXX";
        if (!::mkdtemp(tmpl))
            return "mkdtemp failed";
        m_dir = tmpl;
        m_port = 20000 + int(::getpid() % 20000);
        std::string own = "chown postgres " + m_dir + " && chmod 700 " + m_dir;
        if (std::system(own.c_str()) != 0)
            return "cannot hand the folder to postgres";
        std::string as = "runuser -u postgres -- ";
        std::string init = as + kBin + "/initdb -N -D " + m_dir + "/data -A trust -U postgres -E UTF8 --locale=C >" + m_dir +
                           "/initdb.log 2>&1";
        if (std::system(init.c_str()) != 0)
            return "initdb failed (see " + m_dir + "/initdb.log)";
        return Resume();
    }

    // Start, then a data source of that name on the server for the ODBC driver; empty on success
    std::string StartWithDataSource(const char* dsn)
    {
        std::string error = Start();
        if (!error.empty())
            return error;
        const std::string attrs = std::string("DSN=") + dsn + ";Servername=" + m_dir + ";Port=" + std::to_string(m_port) +
                                  ";Database=postgres;Username=postgres;";
        if (!odbc::ConfigDataSourceText(odbc::kAddDsn, "PostgreSQL ANSI", attrs.c_str()))
            return "the PostgreSQL data source could not be written";
        return std::string();
    }

    // Stops the server as an administrator would, keeping its data: its clients lose their
    // connections and new ones are refused until Resume
    bool Halt()
    {
        std::string stop = "runuser -u postgres -- " + std::string(kBin) + "/pg_ctl -D " + m_dir +
                           "/data -m fast -w stop >/dev/null 2>&1";
        const bool ok = std::system(stop.c_str()) == 0;
        m_running = !ok;
        return ok;
    }
    // Starts the server on its data, port and socket folder; empty on success
    std::string Resume()
    {
        std::string start = "runuser -u postgres -- " + std::string(kBin) + "/pg_ctl -D " + m_dir + "/data -l " + m_dir +
                            "/server.log -w -t 30 -o \"-p " + std::to_string(m_port) + " -k " + m_dir +
                            " -c listen_addresses='' -c fsync=off\" start >/dev/null 2>&1";
        if (std::system(start.c_str()) != 0)
            return "the server did not start (see " + m_dir + "/server.log)";
        m_running = true;
        return std::string();
    }

    void Stop()
    {
        if (m_running) {
            std::string stop = "runuser -u postgres -- " + std::string(kBin) + "/pg_ctl -D " + m_dir +
                               "/data -m immediate -w stop >/dev/null 2>&1";
            std::system(stop.c_str());
            m_running = false;
        }
        if (!m_dir.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(m_dir, ec);
            m_dir.clear();
        }
    }
    ~PgServer() { Stop(); }

    const std::string& SocketDir() const { return m_dir; }
    int Port() const { return m_port; }
    bool Running() const { return m_running; }

private:
    std::string m_dir;
    int m_port = 0;
    bool m_running = false;
};

} // namespace qmtest
