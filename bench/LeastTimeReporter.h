#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

// The console's usual lines, and for every benchmark the least real time of its
// runs, in seconds: the fastest repetition, or the "min" aggregate where only
// aggregates are reported. These machines are shared, so the least time is the
// one that says most about the code.
class LeastTimeReporter : public benchmark::ConsoleReporter {
public:
    // A custom reporter does not see --benchmark_color; colour only a terminal.
    LeastTimeReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    std::map<std::string, double> seconds;

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const bool timed = run.run_type == Run::RT_Iteration ||
                               (run.run_type == Run::RT_Aggregate && run.aggregate_name == "min");
            if (!timed) continue;
            const double time =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            auto [it, inserted] = seconds.emplace(run.run_name.function_name, time);
            if (!inserted) it->second = std::min(it->second, time);
        }
        ConsoleReporter::ReportRuns(runs);
    }
};
