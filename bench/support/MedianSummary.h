// The reporter of the benchmarks that set ours beside a reference by the medians of their
// repetitions (charts, lists, grid): the console output as usual, then the benchmark's summary
// lines, printed from the medians kept by case, with the instructions per operation of the cases
// that count them (Instructions.h).
#pragma once

#include "Instructions.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

class MedianSummary : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
                medians[r.run_name.function_name] = r.GetAdjustedRealTime();
                const auto c = r.counters.find(benchinstr::kCounter);
                if (c != r.counters.end())
                    instructions[r.run_name.function_name] = c->second.value;
            }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("instructions counted by: %s\n", benchinstr::SourceName());
        PrintSummary();
    }

protected:
    // A filtered run has only some of the medians: a pair missing one prints nothing.
    virtual void PrintSummary() = 0;
    // " (… instructions)" of a case, or "" when it has no count
    std::string Instr(const std::string& name) const
    {
        const auto i = instructions.find(name);
        return i == instructions.end() ? std::string() : benchinstr::Text(i->second);
    }
    std::map<std::string, double> medians;
    std::map<std::string, double> instructions;
};
