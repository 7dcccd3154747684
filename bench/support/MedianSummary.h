// The reporter of the benchmarks that set ours beside a reference by the medians of their
// repetitions (charts, lists, grid): the console output as usual, then the benchmark's summary
// lines, printed from the medians kept by case.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

class MedianSummary : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                medians[r.run_name.function_name] = r.GetAdjustedRealTime();
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        PrintSummary();
    }

protected:
    // A filtered run has only some of the medians: a pair missing one prints nothing.
    virtual void PrintSummary() = 0;
    std::map<std::string, double> medians;
};
