// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QFile>
#include <QString>
#include <QtGlobal>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace bench {

/**
 * Lets the benchmark read the build's own resource folder, unless QELVO_BUNDLE_DIR names
 * another. Call it before anything reads a resource.
 */
inline void useBuildResources()
{
    if (qEnvironmentVariableIsEmpty("QELVO_BUNDLE_DIR"))
        qputenv("QELVO_BUNDLE_DIR", QFile::encodeName(QStringLiteral(QELVO_RESOURCE_DIR)));
}

/**
 * Lets the benchmark draw on the offscreen platform, unless QT_QPA_PLATFORM names another, and
 * read the build's own resource folder. Call it before the application is made.
 */
inline void useOffscreenAndBuildResources()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    useBuildResources();
}

/**
 * The console report, keeping the median time of each benchmark (run with repetitions) so
 * that a benchmark can print its figures as ratios once every run is done.
 */
class MedianReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.aggregate_name == "median") {
                m_medians[run.run_name.function_name] = run.GetAdjustedRealTime();
                for (const auto &[name, counter] : run.counters)
                    m_counters[run.run_name.function_name + '/' + name] = counter.value;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    /** The medians of `ours` and of its reference `theirs`, when both ran and it took time. */
    std::optional<std::pair<double, double>> medians(
        const std::string &ours, const std::string &theirs) const
    {
        const auto a = m_medians.find(ours);
        const auto b = m_medians.find(theirs);
        if (a == m_medians.end() || b == m_medians.end() || b->second <= 0)
            return std::nullopt;
        return std::pair { a->second, b->second };
    }

    /** The median counters `counter` of `ours` and of its reference `theirs`, when both ran. */
    std::optional<std::pair<double, double>> counterMedians(
        const std::string &ours, const std::string &theirs, const std::string &counter) const
    {
        const auto a = m_counters.find(ours + '/' + counter);
        const auto b = m_counters.find(theirs + '/' + counter);
        if (a == m_counters.end() || b == m_counters.end() || b->second <= 0)
            return std::nullopt;
        return std::pair { a->second, b->second };
    }

private:
    std::map<std::string, double> m_medians;
    // "function/counter" -> median.
    std::map<std::string, double> m_counters;
};

/** Prints the medians of `ours` and of its reference `theirs` and their ratio beside `budget`. */
inline void printRatio(const MedianReporter &reporter, const char *what, const std::string &ours,
    const std::string &theirs, double budget)
{
    if (const auto m = reporter.medians(ours, theirs))
        std::printf("%s: %.3g, reference %.3g, ratio %.3f (budget %.1f)\n", what, m->first,
            m->second, m->first / m->second, budget);
}

/** The same for the counter `counter` of both. */
inline void printCounterRatio(const MedianReporter &reporter, const char *what,
    const std::string &ours, const std::string &theirs, const std::string &counter, double budget)
{
    if (const auto m = reporter.counterMedians(ours, theirs, counter))
        std::printf("%s: %.3g, reference %.3g, ratio %.3f (budget %.1f)\n", what, m->first,
            m->second, m->first / m->second, budget);
}

/**
 * Runs the benchmarks given on the command line, their rounds taking turns in random order, so
 * that a slow spell of the machine does not fall on one side only.
 */
inline int runBenchmarksInterleaved(int argc, char **argv)
{
    std::vector<char *> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
