// An export of 100,000 RealData rows (the six columns of the History Report, as text) through
// the spreadsheet file in one batch, as the export worker writes it: to a workbook, beside
// libxlsxwriter writing the same cells directly (same constant-memory mode), and to CSV, beside
// one fwrite of the same text made beforehand into a fresh file (ours writes a fresh file too).
// Runs of ours and of the reference are made back to back; the median rates and the median
// ratio of the pairs are printed with the goal: our rate at least 0.7 of the reference's.
// Where the time goes is printed too: the Save of the text alone, and the reading of the
// caller's 600,000 fields alone (no text made), which any export of these rows has to do.
#include "database/HMISpreadSheet.h"
#include "platform/base/COleDateTime.h"

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kRows = 100000;
constexpr double kGoal = 0.7;

std::string Dir()
{
    static const std::string d = [] {
        char tmpl[] = "/tmp/qm-bench-reports-XXXXXX";
        return std::string(::mkdtemp(tmpl));
    }();
    return d;
}

// The rows as the worker renders them: ID, TagName, EventTime, UniqueID, Quality, CurrentValue
const std::vector<std::vector<CString>>& Rows()
{
    static const std::vector<std::vector<CString>> rows = [] {
        std::vector<std::vector<CString>> r;
        r.push_back({"ID", "TagName", "EventTime", "UniqueID", "Quality", "CurrentValue"});
        const COleDateTime day(2024, 3, 5, 0, 0, 0);
        for (int i = 0; i < kRows; ++i) {
            CString id, uid, value;
            id.Format("%d", i + 1);
            uid.Format("%d", 1000 + i % 50);
            value.Format("%f", i * 0.01);
            r.push_back({id, i % 2 ? "reactor.temperature" : "O'Brien \"pump\"",
                         (day + COleDateTimeSpan(0, 0, 0, i % 86400)).Format("%Y-%m-%d %H:%M:%S"), uid, "1", value});
        }
        return r;
    }();
    return rows;
}

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

double g_saveOnly = 0; // rows per second of the last run's Save alone

// Rows per second, 0 on failure: the rows put into the table from the caller's own (which it
// keeps: the table reads them) and the table written
double OursTo(const char* name, const char* sheetOrSeparator)
{
    const std::string path = Dir() + "/" + name;
    std::filesystem::remove(path);
    const auto start = std::chrono::steady_clock::now();
    CHMISpreadSheet sheet(path.c_str(), sheetOrSeparator, false);
    sheet.BeginBatch();
    const auto& rows = Rows();
    sheet.AppendHeaders(rows.front());
    for (size_t i = 1; i < rows.size(); ++i)
        sheet.PutRow(rows[i]);
    const auto save = std::chrono::steady_clock::now();
    if (!sheet.Save()) {
        std::fprintf(stderr, "%s: %s\n", name, sheet.GetLastError().GetString());
        return 0;
    }
    g_saveOnly = kRows / Seconds(save);
    return kRows / Seconds(start);
}

double DirectWorkbook()
{
    const std::string path = Dir() + "/direct.xlsx";
    std::filesystem::remove(path);
    const auto start = std::chrono::steady_clock::now();
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.use_zip64 = LXW_TRUE;
    lxw_workbook* wb = workbook_new_opt(path.c_str(), &options);
    lxw_worksheet* ws = workbook_add_worksheet(wb, "TestSheet");
    const auto& rows = Rows();
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c)
            worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), rows[r][c].GetString(), nullptr);
    if (workbook_close(wb) != LXW_NO_ERROR)
        return 0;
    return kRows / Seconds(start);
}

const std::string& CsvText()
{
    static const std::string text = [] {
        std::string t;
        for (const auto& r : Rows())
            csv::AppendRow(t, r, ",");
        return t;
    }();
    return text;
}

double DirectCsv()
{
    // A fresh file, as ours writes: overwriting one would time the old file's truncation too
    const std::string path = Dir() + "/direct.csv";
    std::filesystem::remove(path);
    const std::string& text = CsvText();
    const auto start = std::chrono::steady_clock::now();
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return 0;
    const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    if (std::fclose(f) != 0 || !ok)
        return 0;
    return kRows / Seconds(start);
}

double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Pair {
    std::vector<double> ours, reference, ratios, saveRatios;
};
Pair g_workbook, g_csv;
std::vector<double> g_touch; // rows per second of reading every field's length and first byte

// The least any export of the caller's rows does: reading each of its fields once
double TouchFields()
{
    const auto start = std::chrono::steady_clock::now();
    size_t sum = 0;
    for (const auto& r : Rows())
        for (const CString& f : r)
            sum += size_t(f.GetLength()) + static_cast<unsigned char>(f.GetString()[0]);
    benchmark::DoNotOptimize(sum);
    return kRows / Seconds(start);
}

void Record(Pair& p, double ours, double reference, benchmark::State& state)
{
    if (ours == 0 || reference == 0) {
        state.SkipWithError("a run failed");
        return;
    }
    p.ours.push_back(ours);
    p.reference.push_back(reference);
    p.ratios.push_back(ours / reference);
    p.saveRatios.push_back(g_saveOnly / reference);
    state.counters["ours_rows_per_s"] = Median(p.ours);
    state.counters["reference_rows_per_s"] = Median(p.reference);
    state.counters["ratio"] = Median(p.ratios);
    state.counters["goal"] = kGoal;
}

void BM_ExportWorkbook(benchmark::State& state)
{
    Rows();
    for (auto _ : state) {
        const double ours = OursTo("ours.xlsx", "TestSheet");
        Record(g_workbook, ours, DirectWorkbook(), state);
    }
}

void BM_ExportCsv(benchmark::State& state)
{
    CsvText();
    for (auto _ : state) {
        const double ours = OursTo("ours.csv", ",");
        Record(g_csv, ours, DirectCsv(), state);
        g_touch.push_back(TouchFields());
    }
}

BENCHMARK(BM_ExportWorkbook)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportCsv)->Iterations(7)->Unit(benchmark::kMillisecond);

void Report(const char* what, const char* reference, const Pair& p)
{
    if (p.ratios.empty())
        return;
    const double ratio = Median(p.ratios);
    std::printf("  %-9s ours %9.0f rows/s, %s %9.0f rows/s, ratio %.2f (goal >= %.2f) %s\n", what, Median(p.ours),
                reference, Median(p.reference), ratio, kGoal, ratio >= kGoal ? "meets goal" : "GOAL MISSED");
    // Where the time goes: the write of the held table alone, against the same reference
    std::printf("  %-9s Save alone: ratio %.2f\n", "", Median(p.saveRatios));
}

} // namespace

int main(int argc, char** argv)
{
    Dir();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\nExport of %d RealData rows, medians of back-to-back runs:\n", kRows);
    Report("workbook:", "libxlsxwriter direct", g_workbook);
    Report("CSV:", "one fwrite", g_csv);
    if (!g_touch.empty() && !g_csv.reference.empty())
        // Reading the caller's fields once, making no text and writing nothing: what quoting
        // them and writing the text costs comes on top of this
        std::printf("  %-9s reading the fields alone: ratio %.2f\n", "", Median(g_touch) / Median(g_csv.reference));
    std::error_code ec;
    std::filesystem::remove_all(Dir(), ec);
    return 0;
}
