// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
// Looking words up by code in the real dataset: the first look-up, which builds the code map,
// and a later one, beside the load of the dataset itself. The first must fit in one frame
// (16.7 ms at 60 Hz), as it runs on a key press in the search field.
#include "BenchSupport.h"

#include "model/KZORModel.h"
#include "search/ReverseLookup.h"

#include <QCoreApplication>
#include <QDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

// The reference: the dataset's load, which every start of the program pays.
void BM_DatasetLoad(benchmark::State &state)
{
    for ([[maybe_unused]] auto _ : state) {
        KZORModel model;
        benchmark::DoNotOptimize(model.search86Dict().size());
        if (!model.isLoaded()) {
            state.SkipWithError("dataset did not load");
            return;
        }
    }
}

// A fresh model each round, so every round's look-up builds the map (only the look-up is
// timed). The longest answer is that of a single letter.
void BM_FirstReverseLookup(benchmark::State &state)
{
    const bool is86 = state.range(0) != 0;
    for ([[maybe_unused]] auto _ : state) {
        state.PauseTiming();
        auto model = std::make_unique<KZORModel>();
        state.ResumeTiming();
        const CodeIndex::Matches matches = search::reverseLookup(*model, u"a", is86, 50);
        benchmark::DoNotOptimize(matches.total);
        state.PauseTiming();
        if (matches.rows.isEmpty()) {
            state.SkipWithError("no rows");
            return;
        }
        model.reset();
        state.ResumeTiming();
    }
}

// Look-ups once the map is there: what each further key press costs.
void BM_LaterReverseLookup(benchmark::State &state)
{
    static const KZORModel model;
    const QString codes[] = { QStringLiteral("a"), QStringLiteral("wq"), QStringLiteral("vbg"),
        QStringLiteral("wqiy") };
    const QString &code = codes[state.range(0)];
    // Every code here types at least one word: no rows means no dataset, not a fast look-up.
    if (search::reverseLookup(model, code, true).rows.isEmpty()) {
        state.SkipWithError("no rows");
        return;
    }
    for ([[maybe_unused]] auto _ : state) {
        const CodeIndex::Matches matches = search::reverseLookup(model, code, true, 50);
        benchmark::DoNotOptimize(matches.total);
    }
    state.SetLabel(code.toStdString());
}

// One version's phrase file, read by a fresh model each round (only the read is timed): what the
// first look-up by code or phrase pays once. Budget: three dataset loads.
void BM_PhraseFileLoad(benchmark::State &state)
{
    for ([[maybe_unused]] auto _ : state) {
        state.PauseTiming();
        auto model = std::make_unique<KZORModel>();
        state.ResumeTiming();
        benchmark::DoNotOptimize(model->phrases(true).size());
        state.PauseTiming();
        if (model->phrases(true).isEmpty()) {
            state.SkipWithError("no phrase file");
            return;
        }
        model.reset();
        state.ResumeTiming();
    }
}

void BM_ReferenceOneMillisecond(benchmark::State &state)
{
    for ([[maybe_unused]] auto _ : state) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1);
        while (std::chrono::steady_clock::now() < end)
            benchmark::ClobberMemory();
    }
}

// The block a four-letter code shows in the search once the phrases are read: its characters
// and its phrases, as many as the block shows before "更多…". Budget: one millisecond.
void BM_CodeBlockWithPhrases(benchmark::State &state)
{
    static const KZORModel model;
    const QString code = QStringLiteral("khlg");
    if (model.phrases(true).withCode(code).isEmpty()) {
        state.SkipWithError("no phrases");
        return;
    }
    for ([[maybe_unused]] auto _ : state) {
        const CodeIndex::Matches matches = search::reverseLookup(model, code, true, 20);
        benchmark::DoNotOptimize(matches.total);
    }
}

BENCHMARK(BM_DatasetLoad)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhraseFileLoad)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReferenceOneMillisecond)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_CodeBlockWithPhrases)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FirstReverseLookup)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LaterReverseLookup)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    bench::useBuildResources();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
