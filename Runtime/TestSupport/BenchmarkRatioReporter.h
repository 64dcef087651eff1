#pragma once
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

// The console report, ending with each benchmark's time against its reference's in the same run, in
// the runs' unit. For a benchmark program's own main.
class BenchmarkRatioReporter : public benchmark::ConsoleReporter
{
public:
    // The benchmark names as registered; what follows the times, such as "per mesh".
    struct Comparison
    {
        std::string ours, reference, per;
    };

    BenchmarkRatioReporter(std::string ours, std::string reference, std::string per)
        : m_Comparisons { { std::move(ours), std::move(reference), std::move(per) } }
    {
    }
    explicit BenchmarkRatioReporter(std::vector<Comparison> comparisons) : m_Comparisons(std::move(comparisons)) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // Repeated runs count by their median.
        for (const Run& run : runs)
        {
            const bool wanted =
                run.run_type == Run::RT_Aggregate ? run.aggregate_name == "median" : run.repetitions <= 1;
            if (wanted && !run.error_occurred)
                m_Times[run.run_name.function_name] = { run.GetAdjustedRealTime(), run.time_unit };
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const Comparison& comparison : m_Comparisons)
            ReportRatio(comparison);
    }

private:
    void ReportRatio(const Comparison& c)
    {
        auto ours = m_Times.find(c.ours);
        auto reference = m_Times.find(c.reference);
        if (ours == m_Times.end() || reference == m_Times.end())
            return;
        // Both in our benchmark's unit.
        const benchmark::TimeUnit unit = ours->second.second;
        const double referenceTime = reference->second.first * benchmark::GetTimeUnitMultiplier(unit) /
                                     benchmark::GetTimeUnitMultiplier(reference->second.second);
        char line[512];
        snprintf(line, sizeof(line), "\n%s %.3f %s, %s %.3f %s %s: ratio %.2f (lower is better)\n", c.ours.c_str(),
                 ours->second.first, benchmark::GetTimeUnitString(unit), c.reference.c_str(), referenceTime,
                 benchmark::GetTimeUnitString(unit), c.per.c_str(), ours->second.first / referenceTime);
        GetOutputStream() << line << std::flush;
    }

    std::vector<Comparison> m_Comparisons;
    // Time in its unit, by benchmark.
    std::map<std::string, std::pair<double, benchmark::TimeUnit>> m_Times;
};
