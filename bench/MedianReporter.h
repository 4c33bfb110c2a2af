#pragma once
// The console report, keeping each benchmark's median real time so that the
// run can end with the ratios it was made for.

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

// The quartiles of a benchmark's repetitions, as statistics of its own
// (ComputeStatistics("q1", LowerQuartile)...), for the spread of a figure.
double LowerQuartile(const std::vector<double>& Values);
double UpperQuartile(const std::vector<double>& Values);
// A figure taken many times, each time briefly (Iterations a repetition),
// with its quartiles kept beside the median, in milliseconds.
benchmark::internal::Benchmark* TakenManyTimes(benchmark::internal::Benchmark* Figure, int Iterations, int Repetitions);

class TMedianReporter : public benchmark::ConsoleReporter {
public:
    explicit TMedianReporter(bool Color) : ConsoleReporter(Color ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& Runs) override;

    // Seconds per iteration: the median of the repetitions, or the single
    // run's time when there was one repetition. Name is the function name,
    // then "/" and the argument if it has one.
    std::optional<double> Seconds(const std::string& Name) const;
    // The lower and upper quartiles of the repetitions, where they were kept.
    std::optional<std::pair<double, double>> Quartiles(const std::string& Name) const;

private:
    std::map<std::string, double> Medians;
    std::map<std::string, double> Lower;
    std::map<std::string, double> Upper;
    std::map<std::string, double> Singles;
};
