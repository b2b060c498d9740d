// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
// Cold start to the first painted frame: `qelvo --quit-after-first-paint` beside a minimal
// Qt Widgets program with an empty four-tab window (bench_minimal_tabs), both started the same
// way, in pairs, on the offscreen platform and on a real X server (an Xvfb of the benchmark's
// own). Each pair also compares the programs' peak memories (their largest resident sets).
#include "ChildRun.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using bench::Platform;

const std::vector<std::string> qelvoArguments { "--quit-after-first-paint" };

// Each iteration starts both programs, one right after the other and in turns first, so that
// a busy spell of the shared machine falls on both sides of a pair; the iteration's time is
// Qelvo's, and the counters give the reference's time and the ratios over the pairs.
void BM_QelvoStart(benchmark::State &state)
{
    bench::startPairs(state, "qelvo", qelvoArguments, "bench_minimal_tabs", Platform::offscreen);
}

void BM_QelvoStartXvfb(benchmark::State &state)
{
    bench::startPairs(state, "qelvo", qelvoArguments, "bench_minimal_tabs", Platform::xvfb);
}

#define QELVO_START_BENCHMARK(function)                                                            \
    BENCHMARK(function)                                                                            \
        ->Unit(benchmark::kMillisecond)                                                            \
        ->UseManualTime()                                                                          \
        ->Iterations(10)                                                                           \
        ->Repetitions(6)

QELVO_START_BENCHMARK(BM_QelvoStart);
QELVO_START_BENCHMARK(BM_QelvoStartXvfb);

} // namespace

int main(int argc, char **argv)
{
    return bench::runInterleaved(argc, argv);
}
