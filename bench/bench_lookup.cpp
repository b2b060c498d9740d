// Qelvo: learn and look up Wubi codes.
// `qelvo lookup` answering 100,000 one-character lines of standard input, beside a plain loop
// that reads the same input and writes the same number of bytes, line by line.
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int lineCount = 100'000;

struct Files
{
    QTemporaryDir dir;
    QString input = dir.filePath(QStringLiteral("lines.txt"));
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
    }
};

Files &files()
{
    static Files shared;
    return shared;
}

qint64 runLookup(const QStringList &options)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardInputFile(files().input);
    process.setStandardOutputFile(files().output, QIODevice::Truncate);
    process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/qelvo"),
        QStringList { QStringLiteral("lookup") } + options);
    if (!process.waitForFinished(60'000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        return -1;
    return QFileInfo(files().output).size();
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

void BM_QelvoLookupText(benchmark::State &state)
{
    lookup(state, {});
}

void BM_QelvoLookupJson(benchmark::State &state)
{
    lookup(state, { QStringLiteral("--json") });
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

BENCHMARK(BM_ReferencePlainLoop)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);
BENCHMARK(BM_QelvoLookupText)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);
BENCHMARK(BM_QelvoLookupJson)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The build's own resource folder, unless one is named.
    if (qEnvironmentVariableIsEmpty("QELVO_BUNDLE_DIR"))
        qputenv("QELVO_BUNDLE_DIR",
            QFile::encodeName(
                QCoreApplication::applicationDirPath() + QStringLiteral("/../resources")));
    // The rounds of the programs take turns in random order, so that a slow spell of the
    // machine does not fall on one side only.
    std::vector<char *> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
