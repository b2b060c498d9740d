// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
// Loading and indexing the real dataset, beside a plain simdjson parse of the same file.
#include "BenchSupport.h"

#include "model/KZORModel.h"

#include <QCoreApplication>
#include <QDir>

#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <cstdlib>
#include <malloc.h>

namespace {

// The program loads its dataset once, into memory the process has never touched. Handing freed
// memory back to the system before each round keeps both sides from running on warm pages.
void coldMemory(benchmark::State &state)
{
    state.PauseTiming();
    malloc_trim(0);
    state.ResumeTiming();
}

QString datasetPath()
{
    return QDir(qEnvironmentVariable("QELVO_BUNDLE_DIR"))
        .filePath(QStringLiteral("Qelvo_code.json"));
}

// The reference: the file read and parsed into simdjson's document, nothing more. Like the
// program's load, which runs once per process, each round starts with a new parser and cold
// memory.
void BM_ReferenceSimdjsonParse(benchmark::State &state)
{
    for ([[maybe_unused]] auto _ : state) {
        coldMemory(state);
        simdjson::dom::parser parser;
        simdjson::padded_string json;
        if (simdjson::padded_string::load(datasetPath().toStdString()).get(json)) {
            state.SkipWithError("dataset missing");
            return;
        }
        simdjson::dom::element doc;
        if (parser.parse(json).get(doc)) {
            state.SkipWithError("dataset not JSON");
            return;
        }
        benchmark::DoNotOptimize(doc);
    }
}

void BM_KZORModelLoad(benchmark::State &state)
{
    for ([[maybe_unused]] auto _ : state) {
        coldMemory(state);
        KZORModel model;
        benchmark::DoNotOptimize(model.search86Dict().size());
        if (model.search86Dict().isEmpty()) {
            state.SkipWithError("dataset did not load");
            return;
        }
    }
}

BENCHMARK(BM_ReferenceSimdjsonParse)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KZORModelLoad)->Unit(benchmark::kMicrosecond);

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
