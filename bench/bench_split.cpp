// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
// Loading the split file and reading one character's split from it, beside loading the dataset
// and a fifty-microsecond wait in the same run.
#include "BenchSupport.h"

#include "kit/Bundle.h"
#include "model/KZORModel.h"
#include "split/SplitFile.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace {

QString splitPath()
{
    return kit::Bundle::pathForResource(QStringLiteral("Qelvo_split"), QStringLiteral("txt"));
}

void BM_ReferenceDatasetLoad(benchmark::State &state)
{
    for ([[maybe_unused]] auto _ : state) {
        const KZORModel loaded;
        benchmark::DoNotOptimize(loaded.search86Dict().size());
    }
}

void BM_SplitFileLoad(benchmark::State &state)
{
    const QString path = splitPath();
    for ([[maybe_unused]] auto _ : state) {
        const split::SplitFile file(path);
        benchmark::DoNotOptimize(file.isEmpty());
    }
}

// The budget of reading one split once the file is loaded.
void BM_ReferenceFiftyMicroseconds(benchmark::State &state)
{
    for ([[maybe_unused]] auto _ : state) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::microseconds(50);
        while (std::chrono::steady_clock::now() < end)
            benchmark::ClobberMemory();
    }
}

// A character of many roots, in turn in both versions.
void BM_FindSplit(benchmark::State &state)
{
    const split::SplitFile file(splitPath());
    bool is86 = true;
    for ([[maybe_unused]] auto _ : state) {
        auto found = file.find(u"照", is86);
        benchmark::DoNotOptimize(found);
        is86 = !is86;
    }
}

BENCHMARK(BM_ReferenceDatasetLoad)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);
BENCHMARK(BM_SplitFileLoad)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);
BENCHMARK(BM_ReferenceFiftyMicroseconds)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Repetitions(5);
BENCHMARK(BM_FindSplit)->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(5);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    bench::useBuildResources();
    if (split::SplitFile(splitPath()).isEmpty()) {
        std::fprintf(
            stderr, "no splits: fetch the decomposition package (scripts/dev) and build\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    bench::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    bench::printRatio(
        reporter, "split file load (ms)", "BM_SplitFileLoad", "BM_ReferenceDatasetLoad", 1.0);
    bench::printRatio(
        reporter, "one split (us)", "BM_FindSplit", "BM_ReferenceFiftyMicroseconds", 1.0);
    benchmark::Shutdown();
    return 0;
}
