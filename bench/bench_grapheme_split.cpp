// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
// The single-character search of a long text and of 100,000 short texts, rows and all, beside
// the bare split of the same texts by ICU's character break iterator in the same run.
#include "BenchSupport.h"
#include "model/KZORModel.h"
#include "search/KZORSearchMatcher.h"

#include <QCoreApplication>
#include <QStringList>

#include <benchmark/benchmark.h>
#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/utext.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

// Counts of picks by TextMaker::character(), not of UTF-16 units.
constexpr qsizetype longTextCharacters = 1'000'000;
constexpr qsizetype shortTextCount = 100'000;

// What people paste into a search: mostly characters of the dataset, now and then a letter,
// a digit, a space, punctuation, an emoji with a modifier, a flag or a letter with a mark.
class TextMaker
{
public:
    // Fills the pool that character() draws from. The pool must never stay empty, since
    // character() takes a remainder by its size; one fallback character keeps that divisor above
    // zero.
    TextMaker()
    {
        for (WordRef record : KZORModel::shared().categoryList(QStringLiteral("86版")))
            m_characters.append(record->word());
        if (m_characters.isEmpty())
            m_characters.append(QStringLiteral("中"));
    }

    QString character()
    {
        static const QStringList others = {
            QStringLiteral("a"),
            QStringLiteral("Z"),
            QStringLiteral("7"),
            QStringLiteral(" "),
            QStringLiteral("，"),
            QStringLiteral("。"),
            QStringLiteral("👍🏽"),
            QStringLiteral("🇨🇳"),
            QStringLiteral("e\u0301"),
            QStringLiteral("\u0915\u0903"),
        };
        // One roll decides the kind of character: a multiple of 20 takes one of `others` (5%), any
        // other multiple of 4 draws from the whole pool (20%), and the rest draw from its first
        // 3500 entries (75%). So 40 gives one of `others`, 44 any entry, 45 an early one.
        const std::uint32_t roll = nextRandom();
        if (roll % 20 == 0)
            return others.at(qsizetype(nextRandom() % std::uint32_t(others.size())));
        // The commoner characters come first in the dataset; favour them.
        const std::uint32_t bound = roll % 4 == 0 ? std::uint32_t(m_characters.size()) : 3500;
        // The smaller of bound and size keeps the index valid when the pool holds fewer than 3500
        // entries.
        return m_characters.at(qsizetype(
            nextRandom() % std::min<std::uint32_t>(bound, std::uint32_t(m_characters.size()))));
    }

    // The result is longer in UTF-16 units than `characters` says whenever a pick takes several:
    // the thumb with its skin tone and the flag take four each.
    QString text(qsizetype characters)
    {
        QString result;
        for (qsizetype i = 0; i < characters; ++i)
            result += character();
        return result;
    }

    // From 1 to 8, so no short text is empty.
    qsizetype shortLength() { return 1 + qsizetype(nextRandom() % 8); }

private:
    // A linear congruential generator that relies on unsigned wrap-around. The lowest bits of such
    // a state repeat after very few steps (the last one just alternates), and callers take
    // remainders by 4, 8 and 20, so the low eight bits are dropped.
    std::uint32_t nextRandom()
    {
        m_state = m_state * 1664525u + 1013904223u;
        return m_state >> 8;
    }

    QStringList m_characters;
    // A fixed seed: each TextMaker repeats the same sequence, so with the same dataset the texts
    // are the same from run to run.
    std::uint32_t m_state = 20240601u;
};

const QString &longText()
{
    static const QString text = TextMaker().text(longTextCharacters);
    return text;
}

const QStringList &shortTexts()
{
    static const QStringList texts = [] {
        // One maker serves all the texts; a new one for each would start from the same seed and
        // repeat one text.
        TextMaker maker;
        QStringList result;
        result.reserve(shortTextCount);
        for (qsizetype i = 0; i < shortTextCount; ++i)
            result.append(maker.text(maker.shortLength()));
        return result;
    }();
    return texts;
}

qsizetype matcherRows(const KZORSearchMatcher &matcher, const QString &text)
{
    qsizetype rows = 0;
    matcher.matchRows(text, [&rows](const WordRecord &row) {
        benchmark::DoNotOptimize(row);
        ++rows;
    });
    return rows;
}

// Counts the boundaries after the start: "ab" gives 1, 2, then DONE, so 2; an empty text gives 0.
// The UText reads the string's own buffer without copying it, so `text` must outlive the loop.
qsizetype icuCharacters(icu::BreakIterator &iterator, const QString &text)
{
    UErrorCode status = U_ZERO_ERROR;
    UText utext = UTEXT_INITIALIZER;
    utext_openUChars(&utext, QStringView(text).utf16(), int64_t(text.size()), &status);
    iterator.setText(&utext, status);
    qsizetype characters = 0;
    iterator.first();
    for (int32_t end = iterator.next(); end != icu::BreakIterator::DONE; end = iterator.next())
        ++characters;
    utext_close(&utext);
    return characters;
}

// The root locale keeps the break rules independent of the user's settings. Callers test the
// result for null.
std::unique_ptr<icu::BreakIterator> makeIcuIterator()
{
    UErrorCode status = U_ZERO_ERROR;
    return std::unique_ptr<icu::BreakIterator>(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
}

// `characters` is the count of a single round, multiplied here by the rounds run. The counter
// shows it as it is, so the matcher's rows can be held against ICU's characters.
void finish(benchmark::State &state, qsizetype characters)
{
    state.SetItemsProcessed(std::int64_t(state.iterations()) * characters);
    state.counters["characters"] = double(characters);
}

void BM_MatcherLongText(benchmark::State &state)
{
    KZORSearchMatcher matcher;
    const QString &text = longText();
    qsizetype rows = 0;
    for ([[maybe_unused]] auto _ : state)
        rows = matcherRows(matcher, text);
    finish(state, rows);
}

void BM_ReferenceIcuLongText(benchmark::State &state)
{
    // Made once, outside the timed loop; each round only sets its text anew.
    const std::unique_ptr<icu::BreakIterator> iterator = makeIcuIterator();
    if (!iterator) {
        state.SkipWithError("ICU has no character break iterator");
        return;
    }
    const QString &text = longText();
    qsizetype characters = 0;
    for ([[maybe_unused]] auto _ : state)
        characters = icuCharacters(*iterator, text);
    finish(state, characters);
}

void BM_MatcherShortTexts(benchmark::State &state)
{
    KZORSearchMatcher matcher;
    const QStringList &texts = shortTexts();
    qsizetype rows = 0;
    for ([[maybe_unused]] auto _ : state) {
        // Starts again each round, because finish() multiplies by the iterations; a running sum
        // over three rounds would be counted three times over.
        rows = 0;
        for (const QString &text : texts)
            rows += matcherRows(matcher, text);
    }
    finish(state, rows);
}

void BM_ReferenceIcuShortTexts(benchmark::State &state)
{
    const std::unique_ptr<icu::BreakIterator> iterator = makeIcuIterator();
    if (!iterator) {
        state.SkipWithError("ICU has no character break iterator");
        return;
    }
    const QStringList &texts = shortTexts();
    qsizetype characters = 0;
    for ([[maybe_unused]] auto _ : state) {
        characters = 0;
        for (const QString &text : texts)
            characters += icuCharacters(*iterator, text);
    }
    finish(state, characters);
}

BENCHMARK(BM_ReferenceIcuLongText)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_MatcherLongText)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_ReferenceIcuShortTexts)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_MatcherShortTexts)->Unit(benchmark::kMillisecond)->Repetitions(5);

} // namespace

// Both texts are built before the command line is parsed, so even a run filtered to one benchmark
// waits for them.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The texts and the dataset are made before the first round, outside every measurement.
    longText();
    shortTexts();
    return bench::runBenchmarksInterleaved(argc, argv);
}
