// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
// The share picture of a detail table of 500 rows (header, rows, QR footer, joined), beside
// painting the same rows once on screen, page by page, in the same run. Each reports the peak
// memory it reached above where it started.
#include "detail/KZORSearchDetailVC.h"
#include "detail/KZORShareFooterView.h"
#include "kit/Window.h"
#include "model/WordRecord.h"

#include <QApplication>
#include <QFile>
#include <QScrollBar>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int rowCount = 500;

// The process's peak resident size so far, in kB (VmHWM).
long peakKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

long residentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

// Lets the peak start again from the present size.
void resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

struct Detail
{
    kit::Window window;
    KZORSearchDetailVC *screen = new KZORSearchDetailVC;

    Detail()
    {
        QStringList codes;
        for (int i = 0; i < rowCount; ++i)
            codes.append(QStringLiteral("vbgl").left(1 + i % 4));
        screen->setTitle(QStringLiteral("好"));
        screen->setQuestionModle(WordRecord(QStringLiteral("好"), codes));
        window.setRootViewController(screen);
        window.resize(900, 700);
        window.show();
        QCoreApplication::processEvents();
    }
};

void report(benchmark::State &state, long before)
{
    state.counters["peak_MB"] = double(peakKilobytes() - before) / 1024.0;
}

void BM_SharePicture(benchmark::State &state)
{
    Detail detail;
    QTreeView *table = detail.screen->tableView();
    resetPeak();
    const long before = residentKilobytes();
    qint64 height = 0;
    qint64 bytes = 0;
    // The loop variable only counts the iterations.
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores)
        const QImage picture = detailSharePicture(table);
        height = picture.height();
        bytes = picture.sizeInBytes();
        benchmark::DoNotOptimize(picture.constBits());
    }
    report(state, before);
    state.counters["picture_px_high"] = double(height);
    // What the picture itself takes, against which its peak is measured.
    state.counters["picture_MB"] = double(bytes) / (1024.0 * 1024.0);
}

void BM_ReferencePaintRowsOnScreen(benchmark::State &state)
{
    Detail detail;
    QTreeView *table = detail.screen->tableView();
    QScrollBar *bar = table->verticalScrollBar();
    resetPeak();
    const long before = residentKilobytes();
    // The loop variable only counts the iterations.
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores)
        // Every row once: one page of the viewport after another.
        for (int top = 0; top <= bar->maximum() + table->viewport()->height();
             top += table->viewport()->height()) {
            bar->setValue(top);
            benchmark::DoNotOptimize(table->viewport()->grab());
        }
        bar->setValue(0);
    }
    report(state, before);
}

} // namespace

BENCHMARK(BM_SharePicture)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ReferencePaintRowsOnScreen)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
