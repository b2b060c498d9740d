// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
// The search screen after a paste of 10,000 characters, and of the longest text the field takes,
// in single-character mode: the rows made and the first screen of them painted, through the
// screen's real model and delegate, beside the bare look-ups of the same text in the same run.
#include "BenchSupport.h"

#include "kit/NavigationController.h"
#include "kit/Window.h"
#include "model/KZORModel.h"
#include "rows/RVQuestionListView.h"
#include "search/KZORSearchMatcher.h"
#include "search/KZORSearchViewController.h"
#include "search/SearchTextLimit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <ctime>

namespace {

const QSize windowSize(1180, 820);

// Characters as a learner pastes them: the dataset's own, in its order, with the odd letter,
// digit and punctuation mark between them.
QString pastedText(qsizetype pastedCharacters)
{
    QString text;
    const WordList words = KZORModel::shared().categoryList(QStringLiteral("86版"));
    const QString others = QStringLiteral("a1，。 ");
    for (int i = 0; text.size() < pastedCharacters; ++i) {
        if (i % 50 == 49)
            text += others.at((i / 50) % others.size());
        else
            text += words.at(i % words.size())->word();
    }
    return text.left(pastedCharacters);
}

qint64 processCpuNanoseconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

void BM_PasteAndPaintSearchRows(benchmark::State &state)
{
    const QString text = pastedText(state.range(0));
    // The search as it is shown: in its navigation controller, in a window.
    auto *search = new KZORSearchViewController;
    auto *navigation = new kit::NavigationController(search);
    navigation->setNavigationBarHidden(true);
    kit::Window window;
    window.setRootViewController(navigation);
    window.resize(windowSize);
    window.show();
    QCoreApplication::processEvents();
    if (!search->tableView()) {
        state.SkipWithError("the search screen did not load");
        return;
    }
    QWidget *rows = search->tableView()->viewport();
    QImage frame(rows->size(), QImage::Format_ARGB32_Premultiplied);
    // The key pictures are cut once per process, on the first search.
    search->searchBar()->insert(text);
    rows->render(&frame);

    qint64 cpu = 0;
    for ([[maybe_unused]] auto _ : state) {
        search->searchBar()->clear();
        QCoreApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        const qint64 cpuStart = processCpuNanoseconds();
        search->searchBar()->insert(text);
        // The layout the table would do before its next frame, then that frame.
        search->tableView()->doItemsLayout();
        {
            QPainter painter(&frame);
            rows->render(&painter);
        }
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
        cpu += processCpuNanoseconds() - cpuStart;
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.counters["rows"] = search->tableView()->model()->rowCount();
    // Wall time counts other processes' turns on a shared machine; CPU time does not.
    state.counters["cpu_ms"] = cpu / 1e6 / double(state.iterations());
}

void BM_ReferenceModelLookups(benchmark::State &state)
{
    const QString text = pastedText(state.range(0));
    const KZORSearchMatcher matcher;
    for ([[maybe_unused]] auto _ : state) {
        qsizetype rows = 0;
        matcher.matchRows(text, [&rows](const WordRecord &record) {
            ++rows;
            benchmark::DoNotOptimize(record);
        });
        state.counters["rows"] = double(rows);
    }
}

BENCHMARK(BM_PasteAndPaintSearchRows)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Arg(10000)
    ->Arg(SearchTextLimit::maximumLength);
BENCHMARK(BM_ReferenceModelLookups)
    ->Unit(benchmark::kMillisecond)
    ->Arg(10000)
    ->Arg(SearchTextLimit::maximumLength);

} // namespace

int main(int argc, char **argv)
{
    bench::useOffscreenAndBuildResources();
    QApplication app(argc, argv);
    if (KZORModel::shared().categoryList(QStringLiteral("86版")).isEmpty()) {
        std::fprintf(stderr, "the dataset did not load\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
