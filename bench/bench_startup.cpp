// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
// Cold start to the first painted frame: `qelvo --quit-after-first-paint` beside a minimal
// Qt Widgets program with an empty four-tab window, both started the same way in the same run,
// on the offscreen platform and on a real X server (an Xvfb of the benchmark's own). Each run
// also reports the program's peak memory (`peak_KiB`, its largest resident set).
#include "ChildRun.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using bench::Platform;

const std::vector<std::string> qelvoArguments { "--quit-after-first-paint" };

void BM_ReferenceMinimalTabs(benchmark::State &state)
{
    bench::startEachIteration(state, "bench_minimal_tabs", {}, Platform::offscreen);
}

void BM_QelvoStart(benchmark::State &state)
{
    bench::startEachIteration(state, "qelvo", qelvoArguments, Platform::offscreen);
}

void BM_ReferenceMinimalTabsXvfb(benchmark::State &state)
{
    bench::startEachIteration(state, "bench_minimal_tabs", {}, Platform::xvfb);
}

void BM_QelvoStartXvfb(benchmark::State &state)
{
    bench::startEachIteration(state, "qelvo", qelvoArguments, Platform::xvfb);
}

#define QELVO_START_BENCHMARK(function)                                                            \
    BENCHMARK(function)                                                                            \
        ->Unit(benchmark::kMillisecond)                                                            \
        ->UseRealTime()                                                                            \
        ->Iterations(10)                                                                           \
        ->Repetitions(6)

QELVO_START_BENCHMARK(BM_ReferenceMinimalTabs);
QELVO_START_BENCHMARK(BM_QelvoStart);
QELVO_START_BENCHMARK(BM_ReferenceMinimalTabsXvfb);
QELVO_START_BENCHMARK(BM_QelvoStartXvfb);

} // namespace

int main(int argc, char **argv)
{
    return bench::runInterleaved(argc, argv);
}
