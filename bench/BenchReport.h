#pragma once

// The console table of Google Benchmark, followed by figures read off it:
// how each benchmark's time grows with its argument, and the ratio of one
// benchmark's time to another's.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tandorel::bench {

class BenchReport : public benchmark::ConsoleReporter {
  public:
    // In colour on a terminal only.
    BenchReport() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}

    // After the table, prints the time of `numerator` over that of
    // `denominator` (full benchmark names, as in the table).
    void addRatio(std::string numerator, std::string denominator) {
        ratios_.emplace_back(std::move(numerator), std::move(denominator));
    }
    // After the table, prints for each benchmark with several arguments how
    // its time grows from one argument to the next.
    void printGrowth() { growth_ = true; }

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            // With repetitions the fastest stands for the run where it is
            // computed, else the median.
            bool aggregate = run.run_type == Run::RT_Aggregate &&
                             (run.aggregate_name == "min" ||
                              (run.aggregate_name == "median" && !hasMinimum(run)));
            if (run.run_type == Run::RT_Iteration || aggregate) {
                times_[run.run_name.function_name + (run.run_name.args.empty() ? "" : "/") +
                       run.run_name.args] = seconds(run);
                if (!run.run_name.args.empty())
                    byArgument_[run.run_name.function_name][std::stol(run.run_name.args)] =
                        seconds(run);
            }
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        if (growth_ && !byArgument_.empty()) {
            std::printf("\nGrowth of the time from one argument to the next:\n");
            for (const auto& [name, times] : byArgument_) {
                std::printf("  %-40s", name.c_str());
                for (auto it = times.begin(); std::next(it) != times.end(); ++it) {
                    auto next = std::next(it);
                    std::printf("  %ld->%ld: %.1fx", it->first, next->first,
                                next->second / it->second);
                }
                std::printf("\n");
            }
        }
        for (const auto& [numerator, denominator] : ratios_) {
            auto top = times_.find(numerator);
            auto bottom = times_.find(denominator);
            if (top == times_.end() || bottom == times_.end())
                continue;
            std::printf("\n%s / %s: %.2f\n", numerator.c_str(), denominator.c_str(),
                        top->second / bottom->second);
        }
        std::fflush(stdout);
    }

  private:
    static bool hasMinimum(const Run& run) {
        if (run.statistics == nullptr)
            return false;
        for (const auto& statistic : *run.statistics) {
            if (statistic.name_ == "min")
                return true;
        }
        return false;
    }

    static double seconds(const Run& run) {
        double perIteration = run.GetAdjustedRealTime();
        return perIteration / benchmark::GetTimeUnitMultiplier(run.time_unit);
    }

    bool growth_ = false;
    std::vector<std::pair<std::string, std::string>> ratios_;
    std::map<std::string, double> times_;
    std::map<std::string, std::map<long, double>> byArgument_;
};

// Runs the benchmarks of the program with the report.
inline int runWithReport(int argc, char** argv, BenchReport& report) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks(&report);
    benchmark::Shutdown();
    return 0;
}

}  // namespace tandorel::bench
