// A history flush of 100,000 RealData rows in the transactions of 500 rows the player writes:
// through the project database as the flush hands them over (values, RealDataValues and
// InsertRows), and, for comparison, as one INSERT statement per sample (the form alarms and
// events still take); against the sqlite3 C API with one prepared insert, its times formatted
// by plain snprintf. Every run counts the rows that arrived. Goal: our rate at least half the
// direct one, as the median ratio of runs made back to back; the same ratio of processor time
// is printed beside it, since every commit waits for the disk.
#include "database/HMIDatabaseSchema.h"
#include "database/ODBCAccess.h"
#include "platform/odbc/OdbcInstaller.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kRows = 100000;
constexpr int kPerTransaction = 500;
constexpr double kGoal = 0.5;
const char* const kTag = "reactor.temperature";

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

// Sample i: a second apart over one day, 50 variables, a value that needs its two decimals
const COleDateTime kDay(2024, 3, 5, 0, 0, 0);
int SampleId(int i) { return 1000 + i % 50; }
double SampleValue(int i) { return i * 0.01; }

enum class Path { Values, Statements };

// Each run's processor time (the driver works in this process): each commit waits for the disk,
// so the wall rate is mostly the disk's; the processor time is what the layers cost
double CpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + t.tv_nsec * 1e-9;
}
double g_cpu = 0; // of the last run

// Rows per second, 0 on failure (error says why)
double RunOurs(Path path, CString& error)
{
    std::string file = FreshFile(path == Path::Values ? "values.mdb" : "statements.mdb");
    CODBCDatabase db;
    db.ConfigDataSource(2, odbc::kAccessDriverName, "DSN=BenchOurs");
    BOOL fresh = FALSE;
    if (!db.OpenProjectDatabase("BenchOurs", file.c_str(), fresh)) {
        error = db.GetErrorMessage();
        return 0;
    }
    std::vector<hmidb::RealDataRow> queued(kPerTransaction); // as the queue holds them
    std::vector<odbc::SqlLiteral> values;
    const auto start = std::chrono::steady_clock::now();
    const double cpu = CpuSeconds();
    for (int first = 0; first < kRows; first += kPerTransaction) {
        for (int k = 0; k < kPerTransaction; ++k) {
            const int i = first + k;
            queued[size_t(k)] = {kTag, kDay + COleDateTimeSpan(0, 0, 0, i % 86400), SampleId(i), SampleValue(i), 1};
        }
        auto lock = db.Lock(); // as the flush holds it
        if (!db.BeginTrans()) {
            error = "no transaction";
            return 0;
        }
        bool ok = true;
        if (path == Path::Values) {
            values.clear();
            for (const hmidb::RealDataRow& r : queued)
                hmidb::RealDataValues(r, values);
            ok = db.InsertRows("RealData", hmidb::RealDataColumns(), values);
        } else {
            for (const hmidb::RealDataRow& r : queued)
                ok = ok && db.ExecuteSQL(hmidb::RealDataInsert(r.tagName, r.time, r.uniqueId, r.value, r.quality));
        }
        if (!ok || !db.CommitTrans()) {
            error = db.GetDriverError().IsEmpty() ? db.GetErrorMessage() : db.GetDriverError();
            return 0;
        }
    }
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    g_cpu = CpuSeconds() - cpu;
    if (db.ExecuteQuery("SELECT COUNT(*) AS n FROM RealData WHERE TagName = 'reactor.temperature'") != 1 ||
        db.GetRow(0)->Lookup("n") == nullptr || db.GetRow(0)->Lookup("n")->m_lVal != kRows) {
        error = "not every row arrived";
        return 0;
    }
    return kRows / s;
}

double RunDirect(CString& error)
{
    std::string file = FreshFile("direct.db");
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db,
                 "CREATE TABLE RealData( ID INTEGER,TagName VARCHAR(255) NOT NULL,EventTime DATETIME NOT NULL,"
                 "UniqueID INTEGER,CurrentValue FLOAT,Quality INTEGER,PRIMARY KEY(ID));",
                 nullptr, nullptr, nullptr);
    const auto start = std::chrono::steady_clock::now();
    const double cpu = CpuSeconds();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO RealData (TagName, EventTime, UniqueID, CurrentValue, Quality) VALUES(?, ?, ?, ?, 1)",
                       -1, &st, nullptr);
    char t[32];
    for (int first = 0; first < kRows; first += kPerTransaction) {
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (int i = first; i < first + kPerTransaction; ++i) {
            const int s = i % 86400;
            const int n = std::snprintf(t, sizeof t, "2024-03-05 %02d:%02d:%02d", s / 3600, s / 60 % 60, s % 60);
            sqlite3_bind_text(st, 1, kTag, -1, SQLITE_STATIC);
            sqlite3_bind_text(st, 2, t, n, SQLITE_TRANSIENT);
            sqlite3_bind_int(st, 3, SampleId(i));
            sqlite3_bind_double(st, 4, SampleValue(i));
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(st);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    g_cpu = CpuSeconds() - cpu;
    sqlite3_stmt* count = nullptr;
    sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM RealData", -1, &count, nullptr);
    const bool all = sqlite3_step(count) == SQLITE_ROW && sqlite3_column_int(count, 0) == kRows;
    sqlite3_finalize(count);
    sqlite3_close(db);
    if (!all) {
        error = "not every row arrived";
        return 0;
    }
    return kRows / seconds;
}

std::vector<double> g_values, g_statements, g_direct, g_ratios, g_cpuRatios, g_cpuStatementRatios;

double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// One run of ours and one of the reference back to back: on a busy machine the pair sees
// the same load, so their ratio says more than either rate
void BM_HistoryFlush(benchmark::State& state)
{
    for (auto _ : state) {
        CString error;
        const double values = RunOurs(Path::Values, error);
        const double valuesCpu = g_cpu;
        const double direct = values > 0 ? RunDirect(error) : 0;
        const double directCpu = g_cpu;
        const double statements = direct > 0 ? RunOurs(Path::Statements, error) : 0;
        const double statementsCpu = g_cpu;
        if (statements == 0) {
            state.SkipWithError(error.GetString());
            return;
        }
        g_values.push_back(values);
        g_direct.push_back(direct);
        g_statements.push_back(statements);
        g_ratios.push_back(values / direct);
        g_cpuRatios.push_back(directCpu / valuesCpu);
        g_cpuStatementRatios.push_back(directCpu / statementsCpu);
    }
    state.counters["values_rows_per_s"] = Median(g_values);
    state.counters["direct_rows_per_s"] = Median(g_direct);
    state.counters["ratio"] = Median(g_ratios);
    state.counters["goal"] = kGoal;
}

BENCHMARK(BM_HistoryFlush)->Iterations(7)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    Dir();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!g_ratios.empty()) {
        std::printf("\n%d RealData rows in transactions of %d, medians of %zu runs:\n", kRows, kPerTransaction,
                    g_ratios.size());
        std::printf("  ours, rows as values:        %8.0f rows/s\n", Median(g_values));
        std::printf("  ours, a statement per row:   %8.0f rows/s (ratio %.2f)\n", Median(g_statements),
                    Median(g_statements) / Median(g_direct));
        std::printf("  sqlite3, prepared insert:    %8.0f rows/s (reference)\n", Median(g_direct));
        const double ratio = Median(g_ratios);
        std::printf("  ratio, ours to reference, of back-to-back runs: %.2f (goal >= %.2f) %s\n", ratio, kGoal,
                    ratio >= kGoal ? "meets goal" : "GOAL MISSED");
        const double cpuRatio = Median(g_cpuRatios);
        std::printf("  the same by processor time (rows per processor second): values %.2f, a statement per row %.2f"
                    " (goal >= %.2f) %s\n",
                    cpuRatio, Median(g_cpuStatementRatios), kGoal, cpuRatio >= kGoal ? "meets goal" : "GOAL MISSED");
    }
    std::error_code ec;
    std::filesystem::remove_all(Dir(), ec);
    return 0;
}
