// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
// The practice schedule at the size of a learner who has drilled 30,000 cards: picking the next
// card of the largest deck and recording the answer, which happens on a key press and must stay
// far under one frame, beside a reference of exactly one millisecond (the budget); and loading
// the schedule file, beside the dataset's load, per byte of each file (ns_per_KiB: at most
// one and a half times as long).
#include "BenchSupport.h"
#include "model/KZORModel.h"

#include "practice/Deck.h"
#include "practice/Schedule.h"
#include "practice/ScheduleFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

using namespace practice;

namespace {

constexpr int reviewedCards = 30000;
const QDateTime now = QDateTime::currentDateTimeUtc();

const KZORModel &model()
{
    static const KZORModel shared;
    return shared;
}

// Every character of the 86 version reviewed, then of the 98 version up to 30,000 cards, each
// with a few reviews of random answers spread over the last months, so some are due, some not.
const Schedule &bigSchedule()
{
    static const Schedule schedule = [] {
        Schedule made(QStringLiteral("bench"));
        QRandomGenerator random(86);
        int cards = 0;
        for (const bool is86 : { true, false }) {
            const WordList words = model().wordsInFileOrder(is86);
            for (const WordRef word : words) {
                if (cards == reviewedCards)
                    break;
                if (!isSingleCharacter(word->wordView()))
                    continue;
                QDateTime when = now.addDays(-int(random.bounded(120)));
                for (int review = int(random.bounded(1, 5)); review > 0; --review) {
                    made.record(is86, word->wordView(), random.bounded(10) < 8,
                        random.bounded(12000), when);
                    when = when.addDays(int(random.bounded(1, 10)));
                }
                ++cards;
            }
        }
        return made;
    }();
    return schedule;
}

// The largest deck there can be: every character of the version with a code, in frequency
// order (the four code levels together).
const Deck &largestDeck()
{
    static const Deck deck = [] {
        Deck all { QStringLiteral("all"), QStringLiteral("all"), {} };
        for (const Deck &one : decks(model(), true, {})) {
            if (one.id.startsWith(u"level"))
                all.characters += one.characters;
        }
        all.characters.removeDuplicates();
        return all;
    }();
    return deck;
}

void BM_ReferenceOneMillisecond(benchmark::State &state)
{
    for ([[maybe_unused]] auto _ : state) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1);
        while (std::chrono::steady_clock::now() < end)
            benchmark::ClobberMemory();
    }
}

// One step of a session: the next card, leaving out the session's cards so far, and its answer.
void BM_NextCardAndRecord(benchmark::State &state)
{
    Schedule schedule = bigSchedule();
    const Deck &deck = largestDeck();
    QSet<QString> shown;
    QDateTime at = now;
    qint64 step = 0;
    for ([[maybe_unused]] auto _ : state) {
        const QString card = schedule.nextCard(deck, true, at, shown);
        schedule.record(true, card, ++step % 5 != 0, 2500, at);
        shown.insert(card);
        // A session is some twenty cards; then the next begins.
        if (shown.size() == 20)
            shown.clear();
        at = at.addSecs(3);
    }
    state.counters["cards"] = double(schedule.cardCount(true) + schedule.cardCount(false));
    state.counters["deck"] = double(deck.characters.size());
}

QString &schedulePath()
{
    static QString path;
    return path;
}

// Times each round of `load` on the wall clock, and reports the time per KiB of `path`.
template <typename Load>
void timePerKiB(benchmark::State &state, const QString &path, const Load &load)
{
    const auto start = std::chrono::steady_clock::now();
    for ([[maybe_unused]] auto _ : state)
        load();
    const double nanoseconds
        = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start)
              .count();
    const double bytes = double(QFileInfo(path).size());
    state.counters["bytes"] = bytes;
    if (state.iterations() > 0 && bytes > 0)
        state.counters["ns_per_KiB"] = nanoseconds / double(state.iterations()) / (bytes / 1024);
}

void BM_ScheduleFileLoad(benchmark::State &state)
{
    const ScheduleFile file(schedulePath());
    timePerKiB(state, schedulePath(), [&file] {
        const Schedule schedule = file.load();
        benchmark::DoNotOptimize(schedule.cardCount(true));
    });
}

void BM_ReferenceDatasetLoad(benchmark::State &state)
{
    timePerKiB(state,
        QDir(qEnvironmentVariable("QELVO_BUNDLE_DIR")).filePath(QStringLiteral("Qelvo_code.json")),
        [] {
            const KZORModel loaded;
            benchmark::DoNotOptimize(loaded.search86Dict().size());
        });
}

BENCHMARK(BM_ReferenceOneMillisecond)->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(5);
BENCHMARK(BM_NextCardAndRecord)->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(5);
BENCHMARK(BM_ReferenceDatasetLoad)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);
BENCHMARK(BM_ScheduleFileLoad)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    bench::useBuildResources();
    if (!model().isLoaded()) {
        std::fprintf(stderr, "the dataset did not load\n");
        return 1;
    }
    QTemporaryDir folder;
    schedulePath() = folder.filePath(ScheduleFile::fileName());
    Schedule toSave = bigSchedule();
    if (!ScheduleFile(schedulePath()).save(toSave)) {
        std::fprintf(stderr, "the schedule file could not be written\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    bench::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    bench::printRatio(reporter, "next card and answer (us)", "BM_NextCardAndRecord",
        "BM_ReferenceOneMillisecond", 1.0);
    bench::printCounterRatio(reporter, "schedule file load per KiB (ns)", "BM_ScheduleFileLoad",
        "BM_ReferenceDatasetLoad", "ns_per_KiB", 1.5);
    benchmark::Shutdown();
    return 0;
}
