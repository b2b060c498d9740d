// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
// The first web page of a run: from the start of a program to a learning article loaded in a
// web view, as the program opens it (its web view plugin loaded on first use, the OpenGL
// context made then), beside a bare QtWebEngine window loading the same page; time and peak
// memory (peak_KiB), offscreen and on an X server of the benchmark's own.
#include "ChildRun.h"

#include <QFile>
#include <QString>

#include <benchmark/benchmark.h>

#include <string>
#include <unistd.h>
#include <vector>

namespace {

using bench::Platform;

std::vector<std::string> article()
{
    return { QStringLiteral(QELVO_RESOURCE_DIR "/learning-rules.html").toStdString() };
}

void BM_ReferenceBareWebView(benchmark::State &state)
{
    bench::startEachIteration(state, "bench_web_reference", article(), Platform::offscreen);
}

void BM_FirstWebPage(benchmark::State &state)
{
    bench::startEachIteration(state, "bench_web_first_page", article(), Platform::offscreen);
}

void BM_ReferenceBareWebViewXvfb(benchmark::State &state)
{
    bench::startEachIteration(state, "bench_web_reference", article(), Platform::xvfb);
}

void BM_FirstWebPageXvfb(benchmark::State &state)
{
    bench::startEachIteration(state, "bench_web_first_page", article(), Platform::xvfb);
}

#define QELVO_WEB_BENCHMARK(function)                                                              \
    BENCHMARK(function)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Repetitions(5)

QELVO_WEB_BENCHMARK(BM_ReferenceBareWebView);
QELVO_WEB_BENCHMARK(BM_FirstWebPage);
QELVO_WEB_BENCHMARK(BM_ReferenceBareWebViewXvfb);
QELVO_WEB_BENCHMARK(BM_FirstWebPageXvfb);

} // namespace

int main(int argc, char **argv)
{
    // QtWebEngine's sandbox does not run for root; the project's users are not root.
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox");
    return bench::runInterleaved(argc, argv);
}
