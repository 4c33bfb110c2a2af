/*
 * Notes each successful run's time in seconds by benchmark name, then passes the batch on to the
 * console; Seconds later prefers a median to a single run.
 */
#include "MedianReporter.h"

void TMedianReporter::ReportRuns(const std::vector<Run>& Runs)
{
    for (const Run& R : Runs) {
        if (R.error_occurred)
            continue;
        // Leaves out suffixes such as the repetition count, giving names like
        // BM_LastPair_Painted/100.
        const std::string Name = R.run_name.function_name + (R.run_name.args.empty() ? "" : "/" + R.run_name.args);
        // The time is in the run's own unit: 250 ms / 1000 gives 0.25 s.
        const double Seconds = R.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(R.time_unit);
        if (R.run_type == Run::RT_Aggregate && R.aggregate_name == "median")
            Medians[Name] = Seconds;
        else if (R.run_type == Run::RT_Iteration)
            Singles[Name] = Seconds;
    }
    ConsoleReporter::ReportRuns(Runs);
}

std::optional<double> TMedianReporter::Seconds(const std::string& Name) const
{
    if (const auto Found = Medians.find(Name); Found != Medians.end())
        return Found->second;
    if (const auto Found = Singles.find(Name); Found != Singles.end())
        return Found->second;
    return std::nullopt;
}
