// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
// Painting word rows and scrolling the largest category, beside plain text rows of the same
// words drawn by Qt's own delegate in the same run.
#include "BenchSupport.h"

#include "browse/KZORWordListViewController.h"
#include "model/KZORModel.h"
#include "rows/RVQuestionListView.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QListView>
#include <QPainter>
#include <QScrollBar>
#include <QStringListModel>

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>

namespace {

const QSize screenSize(1920, 1080);
const QString category = QStringLiteral("86版");

QStringList categoryWords()
{
    QStringList words;
    for (WordRef record : KZORModel::shared().categoryList(category))
        words.append(record->word());
    return words;
}

// One screen under test and the list it scrolls and draws.
struct Screen
{
    std::unique_ptr<QWidget> widget;
    QAbstractItemView *list = nullptr;
};

Screen wordRows()
{
    auto *screen = new KZORWordListViewController(category);
    screen->loadViewIfNeeded();
    return { std::unique_ptr<QWidget>(screen), screen->tableView() };
}

Screen plainRows()
{
    auto *view = new QListView;
    view->setUniformItemSizes(true);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setModel(new QStringListModel(categoryWords(), view));
    return { std::unique_ptr<QWidget>(view), view };
}

void show(const Screen &screen)
{
    screen.widget->resize(screenSize);
    screen.widget->show();
    QCoreApplication::processEvents();
}

qint64 processCpuNanoseconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// One frame: the rows drawn into a picture, as the window's backing store gets them.
void renderFrame(QWidget *widget, QImage &frame)
{
    QPainter painter(&frame);
    widget->render(&painter);
}

void paintScreen(benchmark::State &state, Screen (*make)())
{
    const Screen screen = make();
    show(screen);
    QImage frame(screenSize, QImage::Format_ARGB32_Premultiplied);
    renderFrame(screen.list, frame); // the key pictures are cut once per process
    for ([[maybe_unused]] auto _ : state) {
        renderFrame(screen.list, frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.counters["rows"] = screen.list->model()->rowCount();
}

// Opens the category, then scrolls it from top to bottom one screen height per frame, the
// hardest case: every frame is all new rows.
void openAndScroll(benchmark::State &state, Screen (*make)())
{
    QImage frame(screenSize, QImage::Format_ARGB32_Premultiplied);
    for ([[maybe_unused]] auto _ : state) {
        QElapsedTimer opening;
        opening.start();
        const Screen screen = make();
        show(screen);
        renderFrame(screen.list, frame);
        const double openMs = opening.nsecsElapsed() / 1e6;

        QScrollBar *bar = screen.list->verticalScrollBar();
        const int step = screen.list->viewport()->height();
        qint64 slowest = 0;
        qint64 slowestCpu = 0;
        qint64 total = 0;
        int frames = 0;
        for (int value = bar->minimum();; value += step) {
            QElapsedTimer timer;
            timer.start();
            const qint64 cpu = processCpuNanoseconds();
            bar->setValue(qMin(value, bar->maximum()));
            renderFrame(screen.list, frame);
            const qint64 elapsed = timer.nsecsElapsed();
            // Wall time counts other processes' turns on a shared machine; CPU time does not.
            slowestCpu = qMax(slowestCpu, processCpuNanoseconds() - cpu);
            slowest = qMax(slowest, elapsed);
            total += elapsed;
            ++frames;
            if (value >= bar->maximum())
                break;
        }
        state.counters["open_ms"] = openMs;
        state.counters["max_frame_ms"] = slowest / 1e6;
        state.counters["max_frame_cpu_ms"] = slowestCpu / 1e6;
        state.counters["mean_frame_ms"] = total / 1e6 / frames;
        state.counters["frames"] = frames;
        state.counters["rows"] = screen.list->model()->rowCount();
    }
}

void BM_OpenAndScrollWordRows(benchmark::State &state)
{
    openAndScroll(state, wordRows);
}

void BM_ReferenceOpenAndScrollPlainRows(benchmark::State &state)
{
    openAndScroll(state, plainRows);
}

void BM_PaintScreenWordRows(benchmark::State &state)
{
    paintScreen(state, wordRows);
}

void BM_ReferencePaintScreenPlainRows(benchmark::State &state)
{
    paintScreen(state, plainRows);
}

// Scrolling first, so that its opening also cuts the key pictures, as the program's first
// list does.
BENCHMARK(BM_OpenAndScrollWordRows)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ReferenceOpenAndScrollPlainRows)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PaintScreenWordRows)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReferencePaintScreenPlainRows)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    bench::useOffscreenAndBuildResources();
    QApplication app(argc, argv);
    if (KZORModel::shared().categoryList(category).isEmpty()) {
        std::fprintf(stderr, "the dataset did not load\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
