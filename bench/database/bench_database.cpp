// The project database's writes against the sqlite3 C API with the same rows, in the
// transactions of 500 rows the player writes:
// - history: 100,000 RealData rows as the flush hands them over (values, RealDataValues and
//   InsertRows), and, beside it, as one INSERT statement per sample;
// - alarm and event rows: 100,000 rows as the queue holds them, runs of ten alarms with an
//   event after each (values, ValuesOf and InsertRows per run, as the writer does).
// The reference prepares one INSERT per table and binds each row, its times formatted by plain
// snprintf, on a file opened with the synchronous setting our driver's connection reports (the
// fair reference: the same durability per commit). Every run counts the rows that arrived.
// Goals: history at least 0.62 of the direct rate, alarm and event rows at least 0.5, as the
// median ratio of runs made back to back; the same ratio of processor time and the
// instructions per row (processor counter or callgrind, where there is one) are printed beside
// them, since every commit waits for the disk and the machine's load moves the times.
#include "Instructions.h"

#include "database/HMIDatabaseSchema.h"
#include "database/ODBCAccess.h"
#include "platform/odbc/OdbcInstaller.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kRows = 100000;
constexpr int kPerTransaction = 500;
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

// Row i: a second apart over one day, 50 variables, a value that needs its two decimals
const COleDateTime kDay(2024, 3, 5, 0, 0, 0);
int SampleId(int i) { return 1000 + i % 50; }
double SampleValue(int i) { return i * 0.01; }
// Alarm and event rows: ten alarms, then an event
bool IsEvent(int i) { return i % 11 == 10; }

hmidb::RecordRow MakeRow(bool history, int i)
{
    const COleDateTime t = kDay + COleDateTimeSpan(0, 0, 0, i % 86400);
    if (history)
        return hmidb::RealDataRow{kTag, t, SampleId(i), SampleValue(i), 1};
    if (IsEvent(i))
        return hmidb::EventRow{"login", t, 1001, "Login withoperator"};
    return hmidb::AlarmRow{kTag, t, SampleId(i), SampleValue(i), 90.0, "High High warning", false, 1, 2, "operator"};
}

enum class Path { HistoryValues, HistoryStatements, AlarmEventValues };

double CpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + t.tv_nsec * 1e-9;
}

struct Run {
    double rowsPerSecond = 0;  // 0: failed
    double cpuSeconds = 0;
    double instructionsPerRow = 0;
};

int g_synchronous = -1;  // what our driver's connection runs with, read at its first run

int Count(CODBCDatabase& db, const char* table)
{
    CString sql;
    sql.Format("SELECT COUNT(*) AS n FROM %s", table);
    if (db.ExecuteQuery(sql) != 1 || !db.GetRow(0)->Lookup("n"))
        return -1;
    CString n;
    CODBCDatabase::DBVariantToString(*db.GetRow(0)->Lookup("n"), n);
    return std::atoi(n.GetString());
}

Run RunOurs(Path path, CString& error)
{
    const std::string file = FreshFile("ours.mdb");
    CODBCDatabase db;
    db.ConfigDataSource(2, odbc::kAccessDriverName, "DSN=BenchOurs");
    BOOL fresh = FALSE;
    if (!db.OpenProjectDatabase("BenchOurs", file.c_str(), fresh)) {
        error = db.GetErrorMessage();
        return {};
    }
    if (g_synchronous < 0 && db.ExecuteQuery("PRAGMA synchronous") == 1) {
        CString s;
        CODBCDatabase::DBVariantToString(*db.GetRow(0)->Lookup(db.GetColumnNames()[0]), s);
        g_synchronous = std::atoi(s.GetString());
    }
    const bool history = path != Path::AlarmEventValues;
    std::vector<hmidb::RecordRow> queued(kPerTransaction);  // as the queue holds them
    std::vector<odbc::SqlLiteral> values;
    Run run;
    const auto start = std::chrono::steady_clock::now();
    const double cpu = CpuSeconds();
    benchinstr::Counter instructions;
    for (int first = 0; first < kRows; first += kPerTransaction) {
        for (int k = 0; k < kPerTransaction; ++k)
            queued[size_t(k)] = MakeRow(history, first + k);
        auto lock = db.Lock();  // as the writer holds it
        if (!db.BeginTrans()) {
            error = "no transaction";
            return {};
        }
        bool ok = true;
        if (path == Path::HistoryStatements) {
            for (const hmidb::RecordRow& row : queued) {
                const auto& r = std::get<hmidb::RealDataRow>(row);
                ok = ok && db.ExecuteSQL(hmidb::RealDataInsert(r.tagName, r.time, r.uniqueId, r.value, r.quality));
            }
        } else {
            // Runs of one table, each handed over as its values (the writer's WriteRows)
            for (size_t i = 0, next = 0; ok && i < queued.size(); i = next) {
                values.clear();
                for (next = i; next < queued.size() && queued[next].index() == queued[i].index(); ++next)
                    hmidb::ValuesOf(queued[next], values);
                ok = db.InsertRows(hmidb::TableOf(queued[i]), hmidb::ColumnsOf(queued[i]), values);
            }
        }
        if (!ok || !db.CommitTrans()) {
            error = db.GetDriverError().IsEmpty() ? db.GetErrorMessage() : db.GetDriverError();
            return {};
        }
    }
    run.instructionsPerRow = double(instructions.Stop()) / kRows;
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.cpuSeconds = CpuSeconds() - cpu;
    const int arrived = history ? Count(db, "RealData") : Count(db, "Alarm") + Count(db, "Events");
    if (arrived != kRows) {
        error.Format("%d of %d rows arrived", arrived, kRows);
        return {};
    }
    run.rowsPerSecond = kRows / s;
    return run;
}

Run RunDirect(bool history, CString& error)
{
    const std::string file = FreshFile("direct.db");
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    const std::string sync = "PRAGMA synchronous=" + std::to_string(std::max(0, g_synchronous));
    sqlite3_exec(db, sync.c_str(), nullptr, nullptr, nullptr);
    for (const char* create :
         {"CREATE TABLE Alarm( ID INTEGER,TagName VARCHAR(64) NOT NULL,EventTime DATETIME NOT NULL,TypeID INTEGER,"
          "CurrentValue FLOAT,LimitValue FLOAT,Description TEXT,Confirm INTEGER,AlarmGroup INTEGER,CurZone INTEGER,"
          "OperatorName VARCHAR(64),PRIMARY KEY(ID));",
          "CREATE TABLE RealData( ID INTEGER,TagName VARCHAR(255) NOT NULL,EventTime DATETIME NOT NULL,"
          "UniqueID INTEGER,CurrentValue FLOAT,Quality INTEGER,PRIMARY KEY(ID));",
          "CREATE TABLE Events(ID INTEGER,Name VARCHAR(255) NOT NULL,EventTime DATETIME NOT NULL,Description TEXT,"
          "TypeID INTEGER NOT NULL,PRIMARY KEY(ID));"})
        sqlite3_exec(db, create, nullptr, nullptr, nullptr);
    Run run;
    const auto start = std::chrono::steady_clock::now();
    const double cpu = CpuSeconds();
    benchinstr::Counter instructions;
    sqlite3_stmt* sample = nullptr;
    sqlite3_stmt* alarm = nullptr;
    sqlite3_stmt* event = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO RealData (TagName, EventTime, UniqueID, CurrentValue, Quality) VALUES(?, ?, ?, ?, 1)",
                       -1, &sample, nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO Alarm (TagName, EventTime, TypeID, CurrentValue, LimitValue, Description, Confirm, "
                       "AlarmGroup, CurZone, OperatorName) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                       -1, &alarm, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO Events (Name, EventTime, Description, TypeID) VALUES(?, ?, ?, ?)", -1, &event,
                       nullptr);
    char t[32];
    for (int first = 0; first < kRows; first += kPerTransaction) {
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (int i = first; i < first + kPerTransaction; ++i) {
            const int s = i % 86400;
            const int n = std::snprintf(t, sizeof t, "2024-03-05 %02d:%02d:%02d", s / 3600, s / 60 % 60, s % 60);
            sqlite3_stmt* st = history ? sample : IsEvent(i) ? event : alarm;
            if (st == event) {
                sqlite3_bind_text(st, 1, "login", -1, SQLITE_STATIC);
                sqlite3_bind_text(st, 2, t, n, SQLITE_TRANSIENT);
                sqlite3_bind_text(st, 3, "Login withoperator", -1, SQLITE_STATIC);
                sqlite3_bind_int(st, 4, 1001);
            } else {
                sqlite3_bind_text(st, 1, kTag, -1, SQLITE_STATIC);
                sqlite3_bind_text(st, 2, t, n, SQLITE_TRANSIENT);
                sqlite3_bind_int(st, 3, SampleId(i));
                sqlite3_bind_double(st, 4, SampleValue(i));
            }
            if (st == alarm) {
                sqlite3_bind_double(st, 5, 90.0);
                sqlite3_bind_text(st, 6, "High High warning", -1, SQLITE_STATIC);
                sqlite3_bind_int(st, 7, 0);
                sqlite3_bind_int(st, 8, 1);
                sqlite3_bind_int(st, 9, 2);
                sqlite3_bind_text(st, 10, "operator", -1, SQLITE_STATIC);
            }
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    for (sqlite3_stmt* st : {sample, alarm, event})
        sqlite3_finalize(st);
    run.instructionsPerRow = double(instructions.Stop()) / kRows;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.cpuSeconds = CpuSeconds() - cpu;
    sqlite3_stmt* count = nullptr;
    sqlite3_prepare_v2(db,
                       history ? "SELECT COUNT(*) FROM RealData"
                               : "SELECT (SELECT COUNT(*) FROM Alarm) + (SELECT COUNT(*) FROM Events)",
                       -1, &count, nullptr);
    const bool all = sqlite3_step(count) == SQLITE_ROW && sqlite3_column_int(count, 0) == kRows;
    sqlite3_finalize(count);
    sqlite3_close(db);
    if (!all) {
        error = "not every row arrived";
        return {};
    }
    run.rowsPerSecond = kRows / seconds;
    return run;
}

double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Series {
    std::vector<double> ours, direct, ratio, cpuRatio, oursInstr, directInstr;
    void Add(const Run& o, const Run& d)
    {
        ours.push_back(o.rowsPerSecond);
        direct.push_back(d.rowsPerSecond);
        ratio.push_back(o.rowsPerSecond / d.rowsPerSecond);
        cpuRatio.push_back(d.cpuSeconds / o.cpuSeconds);
        oursInstr.push_back(o.instructionsPerRow);
        directInstr.push_back(d.instructionsPerRow);
    }
};
Series g_history, g_statements, g_alarmsEvents;

// One run of ours and one of the reference back to back: on a busy machine the pair sees the
// same load, so their ratio says more than either rate
void Pair(benchmark::State& state, Path path, Series& series)
{
    for (auto _ : state) {
        CString error;
        const Run ours = RunOurs(path, error);
        const Run direct = ours.rowsPerSecond > 0 ? RunDirect(path != Path::AlarmEventValues, error) : Run{};
        if (direct.rowsPerSecond == 0) {
            state.SkipWithError(error.GetString());
            return;
        }
        series.Add(ours, direct);
    }
    state.counters["ours_rows_per_s"] = Median(series.ours);
    state.counters["direct_rows_per_s"] = Median(series.direct);
    state.counters["ratio"] = Median(series.ratio);
}

void BM_HistoryRows(benchmark::State& state) { Pair(state, Path::HistoryValues, g_history); }
void BM_HistoryRowsAsStatements(benchmark::State& state) { Pair(state, Path::HistoryStatements, g_statements); }
void BM_AlarmAndEventRows(benchmark::State& state) { Pair(state, Path::AlarmEventValues, g_alarmsEvents); }

BENCHMARK(BM_HistoryRows)->Iterations(7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistoryRowsAsStatements)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AlarmAndEventRows)->Iterations(7)->Unit(benchmark::kMillisecond);

void Print(const char* name, const Series& s, double goal)
{
    if (s.ratio.empty())
        return;
    const double ratio = Median(s.ratio), cpu = Median(s.cpuRatio);
    std::printf("  %s, medians of %zu runs:\n", name, s.ratio.size());
    auto perRow = [](double instructions) {
        const std::string text = benchinstr::Text(instructions);
        return text.empty() ? text : text + " per row";
    };
    std::printf("    ours:      %8.0f rows/s%s\n", Median(s.ours), perRow(Median(s.oursInstr)).c_str());
    std::printf("    sqlite3:   %8.0f rows/s%s (reference)\n", Median(s.direct), perRow(Median(s.directInstr)).c_str());
    if (goal > 0) {
        std::printf("    ratio of back-to-back runs: %.2f (goal >= %.2f) %s\n", ratio, goal,
                    ratio >= goal ? "meets goal" : "GOAL MISSED");
        std::printf("    by processor time: %.2f (goal >= %.2f) %s\n", cpu, goal,
                    cpu >= goal ? "meets goal" : "GOAL MISSED");
    } else {
        std::printf("    ratio %.2f, by processor time %.2f (for comparison, no goal)\n", ratio, cpu);
    }
    if (Median(s.oursInstr) > 0)
        std::printf("    by instructions: %.2f\n", Median(s.directInstr) / Median(s.oursInstr));
}

} // namespace

int main(int argc, char** argv)
{
    Dir();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\n%d rows in transactions of %d; both sides with PRAGMA synchronous=%d (our driver's); "
                "instructions from %s\n",
                kRows, kPerTransaction, g_synchronous, benchinstr::SourceName());
    Print("history rows (RealData), as values", g_history, 0.62);
    Print("history rows, a statement per row", g_statements, 0);
    Print("alarm and event rows through ODBC, as values", g_alarmsEvents, 0.5);
    std::error_code ec;
    std::filesystem::remove_all(Dir(), ec);
    return 0;
}
