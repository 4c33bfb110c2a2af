#pragma once
// The console report, keeping each benchmark's median real time so that the
// run can end with the ratios it was made for.

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>

class TMedianReporter : public benchmark::ConsoleReporter {
public:
    explicit TMedianReporter(bool Color) : ConsoleReporter(Color ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& Runs) override;

    // Seconds per iteration: the median of the repetitions, or the single
    // run's time when there was one repetition. Name is the function name,
    // then "/" and the argument if it has one.
    std::optional<double> Seconds(const std::string& Name) const;

private:
    std::map<std::string, double> Medians;
    std::map<std::string, double> Singles;
};
