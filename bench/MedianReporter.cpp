/*
 * Collects benchmark times while the console report is printed, and answers queries for them
 * afterwards. ReportRuns sorts the runs into maps by benchmark name, in seconds, and Seconds and
 * Quartiles look them up once the run is over. The names "q1" and "q3" tie TakenManyTimes to
 * ReportRuns and must agree in both.
 */
#include "MedianReporter.h"

#include <algorithm>

namespace {

double Quantile(std::vector<double> Values, double Q)
{
    if (Values.empty())
        return 0;
    std::sort(Values.begin(), Values.end());
    const double At = Q * double(Values.size() - 1);
    const size_t Below = size_t(At);
    const size_t Above = std::min(Below + 1, Values.size() - 1);
    return Values[Below] + (At - double(Below)) * (Values[Above] - Values[Below]);
}

} // namespace

double LowerQuartile(const std::vector<double>& Values) { return Quantile(Values, 0.25); }
double UpperQuartile(const std::vector<double>& Values) { return Quantile(Values, 0.75); }

benchmark::internal::Benchmark* TakenManyTimes(benchmark::internal::Benchmark* Figure, int Iterations, int Repetitions)
{
    return Figure->Iterations(Iterations)
        ->Repetitions(Repetitions)
        ->ComputeStatistics("q1", LowerQuartile)
        ->ComputeStatistics("q3", UpperQuartile)
        ->Unit(benchmark::kMillisecond);
}

void TMedianReporter::ReportRuns(const std::vector<Run>& Runs)
{
    for (const Run& R : Runs) {
        if (R.error_occurred)
            continue;
        // Built without the library's suffixes for repetitions or manual time, so lookups need
        // only function and argument.
        const std::string Name = R.run_name.function_name + (R.run_name.args.empty() ? "" : "/" + R.run_name.args);
        // The multiplier is units per second: 250 ms / 1000 gives 0.25.
        const double Seconds = R.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(R.time_unit);
        if (R.run_type == Run::RT_Aggregate && R.aggregate_name == "median")
            Medians[Name] = Seconds;
        else if (R.run_type == Run::RT_Aggregate && R.aggregate_name == "q1")
            Lower[Name] = Seconds;
        else if (R.run_type == Run::RT_Aggregate && R.aggregate_name == "q3")
            Upper[Name] = Seconds;
        else if (R.run_type == Run::RT_Iteration)
            Singles[Name] = Seconds;
    }
    ConsoleReporter::ReportRuns(Runs);
}

std::optional<double> TMedianReporter::Seconds(const std::string& Name) const
{
    // The median goes first, because Singles holds just the latest repetition under a name.
    if (const auto Found = Medians.find(Name); Found != Medians.end())
        return Found->second;
    if (const auto Found = Singles.find(Name); Found != Singles.end())
        return Found->second;
    return std::nullopt;
}

std::optional<std::pair<double, double>> TMedianReporter::Quartiles(const std::string& Name) const
{
    const auto Low = Lower.find(Name);
    const auto High = Upper.find(Name);
    if (Low == Lower.end() || High == Upper.end())
        return std::nullopt;
    return std::pair(Low->second, High->second);
}
