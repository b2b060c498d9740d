// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
// `qelvo lookup` answering 100,000 one-character lines of standard input, and the same
// characters as one line, each beside bench_lookup_reference: a batch look-up of our own on
// simdjson and a hash map that writes the same bytes (checked before the rounds). Both are whole
// processes, start-up included; the ratios are printed at the end, with that of the start-up
// alone (an empty input). A plain loop that reads the lines and writes as many bytes shows the
// floor of the input and output alone.
#include "BenchSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int lineCount = 100'000;

struct Files
{
    QTemporaryDir dir;
    QString input = dir.filePath(QStringLiteral("lines.txt"));
    QString oneLine = dir.filePath(QStringLiteral("line.txt"));
    QString output = dir.filePath(QStringLiteral("rows.txt"));
    qint64 textBytes = 0; // what the command prints for the input in the text format

    Files()
    {
        // Common and rare characters alike: the first 3,000 of the CJK block, in turn.
        QByteArray lines;
        for (int i = 0; i < lineCount; ++i)
            lines += QString(QChar(char16_t(0x4E00 + i % 3000))).toUtf8() + '\n';
        QFile file(input);
        if (file.open(QIODevice::WriteOnly))
            file.write(lines);
        QFile line(oneLine);
        if (line.open(QIODevice::WriteOnly))
            line.write(QByteArray(lines).replace('\n', QByteArray()) + '\n');
    }
};

Files &files()
{
    static Files shared;
    return shared;
}

QString datasetPath()
{
    return QFile::decodeName(qgetenv("QELVO_BUNDLE_DIR")) + QStringLiteral("/Qelvo_code.json");
}

// Runs `program` on `input` into the output file; its size, or -1 when it did not run cleanly.
qint64 runProgram(const QString &program, const QStringList &arguments, const QString &input)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardInputFile(input);
    process.setStandardOutputFile(files().output, QIODevice::Truncate);
    process.start(QCoreApplication::applicationDirPath() + u'/' + program, arguments);
    if (!process.waitForFinished(60'000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        return -1;
    return QFileInfo(files().output).size();
}

qint64 runLookup(const QStringList &options, const QString &input = files().input)
{
    return runProgram(
        QStringLiteral("qelvo"), QStringList { QStringLiteral("lookup") } + options, input);
}

qint64 runReference(const QString &input)
{
    return runProgram(QStringLiteral("bench_lookup_reference"), { datasetPath() }, input);
}

QByteArray outputBytes()
{
    QFile file(files().output);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Whether the reference writes what the command writes for `input`, byte for byte.
bool sameOutput(const QString &input)
{
    if (runLookup({}, input) <= 0)
        return false;
    const QByteArray ours = outputBytes();
    return runReference(input) == ours.size() && outputBytes() == ours;
}

void lookup(benchmark::State &state, const QStringList &options)
{
    for ([[maybe_unused]] auto _ : state) {
        const qint64 written = runLookup(options);
        if (written <= 0) {
            state.SkipWithError("qelvo lookup did not run cleanly");
            return;
        }
        if (options.isEmpty())
            files().textBytes = written;
    }
    state.SetItemsProcessed(state.iterations() * lineCount);
}

void reference(benchmark::State &state, const QString &input)
{
    static std::map<QString, bool> checked;
    if (!checked.count(input))
        checked[input] = sameOutput(input);
    if (!checked[input]) {
        state.SkipWithError("the reference does not write what qelvo lookup writes");
        return;
    }
    for ([[maybe_unused]] auto _ : state) {
        if (runReference(input) <= 0) {
            state.SkipWithError("bench_lookup_reference did not run cleanly");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * lineCount);
}

void BM_QelvoLookupText(benchmark::State &state)
{
    lookup(state, {});
}

void BM_QelvoLookupJson(benchmark::State &state)
{
    lookup(state, { QStringLiteral("--json") });
}

void BM_ReferenceLookupLines(benchmark::State &state)
{
    reference(state, files().input);
}

void BM_QelvoLookupOneLine(benchmark::State &state)
{
    for ([[maybe_unused]] auto _ : state) {
        if (runLookup({}, files().oneLine) <= 0) {
            state.SkipWithError("qelvo lookup did not run cleanly");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * lineCount);
}

void BM_ReferenceLookupOneLine(benchmark::State &state)
{
    reference(state, files().oneLine);
}

// The reference: the same lines read with stdio and as many bytes written, one row per line,
// to the same file.
void BM_ReferencePlainLoop(benchmark::State &state)
{
    if (files().textBytes == 0)
        files().textBytes = runLookup({});
    const std::string inputPath = QFile::encodeName(files().input).toStdString();
    const std::string outputPath = QFile::encodeName(files().output).toStdString();
    for ([[maybe_unused]] auto _ : state) {
        std::FILE *in = std::fopen(inputPath.c_str(), "rb");
        std::FILE *out = std::fopen(outputPath.c_str(), "wb");
        if (!in || !out) {
            state.SkipWithError("cannot open the files");
            return;
        }
        const qint64 perLine = files().textBytes / lineCount;
        const std::vector<char> row(size_t(perLine), 'x');
        char line[64];
        qint64 written = 0;
        while (std::fgets(line, sizeof line, in))
            written += qint64(std::fwrite(row.data(), 1, row.size(), out));
        std::fclose(in);
        std::fclose(out);
        benchmark::DoNotOptimize(written);
    }
    state.SetItemsProcessed(state.iterations() * lineCount);
}

// The start-up alone: both programs on an empty input, loading the dataset and writing nothing.
void BM_QelvoLookupEmpty(benchmark::State &state)
{
    for ([[maybe_unused]] auto _ : state) {
        if (runLookup({}, QStringLiteral("/dev/null")) != 0) {
            state.SkipWithError("qelvo lookup did not run cleanly");
            return;
        }
    }
}

void BM_ReferenceLookupEmpty(benchmark::State &state)
{
    for ([[maybe_unused]] auto _ : state) {
        if (runReference(QStringLiteral("/dev/null")) != 0) {
            state.SkipWithError("bench_lookup_reference did not run cleanly");
            return;
        }
    }
}

BENCHMARK(BM_ReferencePlainLoop)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(9);
BENCHMARK(BM_ReferenceLookupLines)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(9);
BENCHMARK(BM_QelvoLookupText)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(9);
BENCHMARK(BM_ReferenceLookupOneLine)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(9);
BENCHMARK(BM_QelvoLookupOneLine)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(9);
BENCHMARK(BM_QelvoLookupJson)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(9);
BENCHMARK(BM_ReferenceLookupEmpty)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(9);
BENCHMARK(BM_QelvoLookupEmpty)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(9);

void printRatio(const bench::MedianReporter &reporter, const char *what, const std::string &ours,
    const std::string &theirs)
{
    if (const auto m = reporter.medians(ours, theirs))
        std::printf("%s: qelvo lookup %.1f ms, reference %.1f ms, ratio %.2f (target 1.5)\n", what,
            m->first, m->second, m->first / m->second);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    bench::useBuildResources();
    // The rounds of the programs take turns in random order, so that a slow spell of the
    // machine does not fall on one side only.
    std::vector<char *> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    bench::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printRatio(reporter, "100,000 lines", "BM_QelvoLookupText", "BM_ReferenceLookupLines");
    printRatio(reporter, "one line", "BM_QelvoLookupOneLine", "BM_ReferenceLookupOneLine");
    printRatio(
        reporter, "start-up alone (empty input)", "BM_QelvoLookupEmpty", "BM_ReferenceLookupEmpty");
    benchmark::Shutdown();
    return 0;
}
