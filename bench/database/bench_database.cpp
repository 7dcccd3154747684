// A history flush of 100,000 RealData rows in one transaction: through the project database
// (one INSERT text per sample, as the flush writes them) against the sqlite3 C API with a
// prepared insert. Goal: our rate at least half the direct one.
#include "database/HMIDatabaseSchema.h"
#include "database/ODBCAccess.h"
#include "platform/odbc/OdbcInstaller.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <vector>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

constexpr int kRows = 100000;
double g_oursRate = 0, g_directRate = 0;

std::string Dir()
{
    static const std::string d = [] {
        char tmpl[] = "/tmp/qm-bench-db-XXXXXX";
        std::string s = ::mkdtemp(tmpl);
        ::setenv("ODBCINI", (s + "/odbc.ini").c_str(), 1);
        ::setenv("ODBCSYSINI", s.c_str(), 1);
        return s;
    }();
    return d;
}

std::string FreshFile(const char* name)
{
    std::string f = Dir() + "/" + name;
    std::filesystem::remove(f);
    return f;
}

COleDateTime SampleTime(int i) { return COleDateTime(2024, 3, 5, 0, 0, 0) + COleDateTimeSpan(0, 0, 0, i % 86400); }

// Rows per second, 0 on failure
double RunOurs(CString* error = nullptr)
{
    std::string file = FreshFile("ours.mdb");
    CODBCDatabase db;
    db.ConfigDataSource(2, odbc::kAccessDriverName, "DSN=BenchOurs");
    BOOL fresh = FALSE;
    if (!db.OpenProjectDatabase("BenchOurs", file.c_str(), fresh)) {
        if (error)
            *error = db.GetErrorMessage();
        return 0;
    }
    auto start = std::chrono::steady_clock::now();
    auto lock = db.Lock(); // as the flush holds it
    db.BeginTrans();
    for (int i = 0; i < kRows; ++i)
        if (!db.ExecuteSQL(hmidb::RealDataInsert("reactor.temperature", SampleTime(i), 1000 + i % 50, i * 0.01))) {
            if (error)
                *error = db.GetErrorMessage();
            return 0;
        }
    if (!db.CommitTrans())
        return 0;
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return kRows / s;
}

void BM_ThroughOurLayer(benchmark::State& state)
{
    for (auto _ : state) {
        CString error;
        double rate = RunOurs(&error);
        if (rate == 0) {
            state.SkipWithError(error.GetString());
            return;
        }
        g_oursRate = std::max(g_oursRate, rate);
    }
    state.counters["rows_per_s"] = g_oursRate;
}

double RunDirect()
{
    {
        std::string file = FreshFile("direct.db");
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        sqlite3_exec(db,
                     "CREATE TABLE RealData( ID INTEGER,TagName VARCHAR(255) NOT NULL,EventTime DATETIME NOT NULL,"
                     "UniqueID INTEGER,CurrentValue FLOAT,Quality INTEGER,PRIMARY KEY(ID));",
                     nullptr, nullptr, nullptr);
        auto start = std::chrono::steady_clock::now();
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO RealData (TagName, EventTime, UniqueID, CurrentValue, Quality) VALUES(?, ?, ?, ?, 1)",
                           -1, &st, nullptr);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (int i = 0; i < kRows; ++i) {
            CString t = SampleTime(i).Format("%Y-%m-%d %H:%M:%S");
            sqlite3_bind_text(st, 1, "reactor.temperature", -1, SQLITE_STATIC);
            sqlite3_bind_text(st, 2, t.GetString(), t.GetLength(), SQLITE_TRANSIENT);
            sqlite3_bind_int(st, 3, 1000 + i % 50);
            sqlite3_bind_double(st, 4, i * 0.01);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_finalize(st);
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        sqlite3_close(db);
        return kRows / s;
    }
}

void BM_DirectSqlite(benchmark::State& state)
{
    for (auto _ : state)
        g_directRate = std::max(g_directRate, RunDirect());
    state.counters["rows_per_s"] = g_directRate;
}

BENCHMARK(BM_ThroughOurLayer)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectSqlite)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    Dir();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_oursRate > 0 && g_directRate > 0)
        std::printf("\n100000 RealData rows in one transaction:\n  through CODBCDatabase: %.0f rows/s (best)\n"
                    "  sqlite3 prepared:      %.0f rows/s (best)\n  ratio of the best runs %.2f (goal >= 0.50)\n",
                    g_oursRate, g_directRate, g_oursRate / g_directRate);
    // On a busy machine the two runs above see different loads: pairs run back to back say more
    std::vector<double> ratios;
    for (int i = 0; i < 5; ++i) {
        double ours = RunOurs(), direct = RunDirect();
        if (ours > 0 && direct > 0)
            ratios.push_back(ours / direct);
    }
    if (!ratios.empty()) {
        std::sort(ratios.begin(), ratios.end());
        std::printf("  median ratio of %zu back-to-back pairs %.2f (goal >= 0.50)\n", ratios.size(), ratios[ratios.size() / 2]);
    }
    std::error_code ec;
    std::filesystem::remove_all(Dir(), ec);
    return 0;
}
