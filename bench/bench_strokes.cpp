// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
// Decoding one character's strokes and drawing one 300 x 300 frame of its stroke order, beside
// painting one code row of the word detail in the same run.
#include "BenchSupport.h"

#include "detail/KZORWordDetailDelegate.h"
#include "detail/KZORWordDetailParts.h"
#include "strokes/StrokeFrame.h"
#include "strokes/StrokePack.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPalette>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

const QString character = QStringLiteral("赢");

void BM_DecodeCharacter(benchmark::State &state)
{
    const strokes::StrokePack &pack = strokes::StrokePack::shared();
    for ([[maybe_unused]] auto _ : state) {
        auto glyph = pack.glyph(character);
        benchmark::DoNotOptimize(glyph);
    }
}
BENCHMARK(BM_DecodeCharacter)->Unit(benchmark::kMicrosecond);

void BM_DrawFrame300(benchmark::State &state)
{
    const strokes::StrokeDrawing drawing(*strokes::StrokePack::shared().glyph(character));
    const strokes::FrameColors colors = strokes::FrameColors::forPalette(QPalette());
    QImage frame(300, 300, QImage::Format_ARGB32_Premultiplied);
    for ([[maybe_unused]] auto _ : state) {
        QPainter painter(&frame);
        // Halfway through the writing, the brush in the middle of a stroke.
        drawing.paint(painter, QRectF(0, 0, 300, 300), drawing.strokeCount() / 2, 0.5, colors);
        painter.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_DrawFrame300)->Unit(benchmark::kMicrosecond);

void BM_ReferencePaintDetailRow(benchmark::State &state)
{
    const KZORWuBiWordViewCell cell
        = KZORWordDetailParts::makeCodeRow(character, QStringLiteral("ynky"), true, 115);
    const KZORWordDetailDelegate delegate;
    QImage frame(900, 139, QImage::Format_ARGB32_Premultiplied);
    for ([[maybe_unused]] auto _ : state) {
        QPainter painter(&frame);
        delegate.paintRow(painter, QRectF(frame.rect()), cell, QPalette());
        painter.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_ReferencePaintDetailRow)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    bench::useOffscreenAndBuildResources();
    QApplication app(argc, argv);
    if (!strokes::StrokePack::shared().glyph(character)) {
        std::fprintf(stderr, "no stroke data: fetch the stroke package (scripts/dev) and build\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
