// Load and save of a project of 50,000 variables. Goal: each under 0.5 s.
#include "app/WorkSpaceObj.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace {

constexpr int kVariables = 50000;

// The five-digit tag number keeps the 50,000 names distinct while areas, lines and blocks repeat.
// For i = 1025 the name is Area25.Line325.Tag01025 and the address DB1[4], since 1025 * 4 = 4100
// wraps at 4096.
void FillProject(CWorkSpaceObj& ws)
{
    for (int i = 0; i < kVariables; ++i) {
        auto* p = new CParamObj;
        p->strName.Format("Area%02d.Line%03d.Tag%05d", i % 40, i % 700, i);
        p->strDesc.Format("Measured value %d of the plant", i);
        p->strOther = "High alarm";
        p->DevName.Format("DB%d[%d]", i % 16, (i * 4) % 4096);
        p->DataType = "4bit_double";
        p->m_value = QZ_VALUE(double(i));
        p->m_dInit = i * 0.5;
        p->RTU = 1;
        ws.AddParam(p);
    }
}

// The process id keeps two runs at the same time apart. The save and load benchmarks share this
// name, so each removes the file when it is done.
std::string BenchPath()
{
    return (std::filesystem::temp_directory_path() / ("qm_bench_project_" + std::to_string(::getpid()) + ".qpj"))
        .string();
}

void BM_SaveProject50k(benchmark::State& state)
{
    CWorkSpaceObj ws;
    FillProject(ws);
    const std::string path = BenchPath();
    for (auto _ : state) {
        if (!ws.SaveDocument(path.c_str()))
            state.SkipWithError(ws.GetLastFileError().GetString());
    }
    state.counters["goal_s"] = 0.5;
    // A save leaves the tag table beside the project file, so both have to be removed.
    std::filesystem::remove(path);
    std::filesystem::remove(ws.GetTagCsvPath(path.c_str()).GetString());
}

// The parts of a save: the archive in memory, and the tag table beside it.
void BM_SerializeProject50k(benchmark::State& state)
{
    CWorkSpaceObj ws;
    FillProject(ws);
    for (auto _ : state)
        benchmark::DoNotOptimize(ws.SaveToMemory());
}

void BM_WriteTagCsv50k(benchmark::State& state)
{
    CWorkSpaceObj ws;
    FillProject(ws);
    const std::string path = BenchPath() + "tag.csv";
    for (auto _ : state)
        ws.WriteTagCsv(path.c_str());
    std::filesystem::remove(path);
}

void BM_LoadProject50k(benchmark::State& state)
{
    const std::string path = BenchPath();
    {
        CWorkSpaceObj ws;
        FillProject(ws);
        ws.SaveDocument(path.c_str());
        // Leaves just the project file for the timed loads, which go into a workspace of their
        // own; the one that wrote the file ends with this block.
        std::filesystem::remove(ws.GetTagCsvPath(path.c_str()).GetString());
    }
    CWorkSpaceObj ws;
    for (auto _ : state) {
        if (!ws.OpenDocument(path.c_str()))
            state.SkipWithError(ws.GetLastFileError().GetString());
    }
    // Read after the last load: a figure other than 50000 shows that loads lose variables or pile
    // them up.
    state.counters["variables"] = double(ws.m_objects.size());
    state.counters["goal_s"] = 0.5;
    std::filesystem::remove(path);
}

}  // namespace

// At the goal of 0.5 s a run, two seconds give about four iterations to average.
BENCHMARK(BM_SaveProject50k)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SerializeProject50k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteTagCsv50k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadProject50k)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_MAIN();
