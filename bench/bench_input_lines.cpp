// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
// One long line of standard input read by the line reader of `qelvo lookup` and `qelvo drill`,
// beside a plain read of the same bytes in the same pieces with a search for the line end in
// each, in the same run. Both grow with the line alone: the ratio holds for any length.
#include "kit/InputLines.h"

#include <QBuffer>
#include <QByteArray>

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

constexpr qsizetype mebibyte = qsizetype(1024) * 1024;
constexpr qsizetype pieceSize = qsizetype(64) * 1024;

QByteArray lineOf(qsizetype mebibytes)
{
    QByteArray bytes(mebibytes * mebibyte, 'a');
    bytes += '\n';
    return bytes;
}

void BM_InputLinesLongLine(benchmark::State &state)
{
    QByteArray bytes = lineOf(state.range(0));
    for ([[maybe_unused]] auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores)
        QBuffer input(&bytes);
        input.open(QIODevice::ReadOnly);
        kit::InputLines lines(&input);
        QByteArrayView line;
        while (lines.next(&line) == kit::InputLines::Status::Line)
            benchmark::DoNotOptimize(line.size());
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_InputLinesLongLine)->Arg(40)->Arg(60)->Unit(benchmark::kMillisecond);

void BM_ReferenceReadAndFindLineEnd(benchmark::State &state)
{
    QByteArray bytes = lineOf(state.range(0));
    for ([[maybe_unused]] auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores)
        // Room for the whole line, as a reader that knew its length would take.
        QByteArray room(bytes.size() + pieceSize, Qt::Uninitialized);
        QBuffer input(&bytes);
        input.open(QIODevice::ReadOnly);
        qsizetype filled = 0;
        for (qint64 n; (n = input.read(room.data() + filled, pieceSize)) > 0;) {
            benchmark::DoNotOptimize(std::memchr(room.constData() + filled, '\n', size_t(n)));
            filled += qsizetype(n);
        }
        benchmark::DoNotOptimize(filled);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_ReferenceReadAndFindLineEnd)->Arg(40)->Arg(60)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
