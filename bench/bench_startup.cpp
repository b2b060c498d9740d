// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
// Cold start to the first painted frame: `qelvo --quit-after-first-paint` beside a minimal
// Qt Widgets program with an empty four-tab window, both started the same way in the same run.
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

void startUntilFirstPaint(
    benchmark::State &state, const QString &program, const QStringList &arguments)
{
    // Both programs keep whatever they store in a home of the benchmark's own, never the user's.
    static const QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("QELVO_CLOUD_DIR"), home.filePath(QStringLiteral("cloud")));
    // A runtime folder of its own: the starts never hand over to a Qelvo the user runs. The
    // temporary folder is the user's alone, as a session's runtime folder is.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const QString path = QCoreApplication::applicationDirPath() + QLatin1Char('/') + program;
    for ([[maybe_unused]] auto _ : state) {
        QProcess process;
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(path, arguments);
        if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit
            || process.exitCode() != 0) {
            state.SkipWithError("the program did not start and quit cleanly");
            return;
        }
    }
}

void BM_ReferenceMinimalTabs(benchmark::State &state)
{
    startUntilFirstPaint(state, QStringLiteral("bench_minimal_tabs"), {});
}

void BM_QelvoStart(benchmark::State &state)
{
    startUntilFirstPaint(
        state, QStringLiteral("qelvo"), { QStringLiteral("--quit-after-first-paint") });
}

BENCHMARK(BM_ReferenceMinimalTabs)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10)
    ->Repetitions(6);
BENCHMARK(BM_QelvoStart)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10)
    ->Repetitions(6);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The rounds of the two programs take turns in random order, so that a slow spell of the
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
