// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "model/CodeIndex.h"

#include "model/WordIndex.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace {

constexpr int maxCodeLength = 4;
constexpr int bitsPerLetter = 5;

// The packed form of `code`, or nothing when it is no code.
std::optional<quint32> packCode(QStringView code)
{
    if (code.isEmpty() || code.size() > maxCodeLength)
        return std::nullopt;
    quint32 packed = 0;
    for (qsizetype i = 0; i < maxCodeLength; ++i) {
        quint32 letter = 0;
        if (i < code.size()) {
            char16_t c = code[i].unicode();
            if (c >= u'A' && c <= u'Z')
                c += u'a' - u'A';
            if (c < u'a' || c > u'y')
                return std::nullopt;
            letter = quint32(c - u'a' + 1);
        }
        packed = packed << bitsPerLetter | letter;
    }
    return packed;
}

// Sorts entries that were made in the order of their records by their packed code, keeping that
// order within one code: two stable counting passes over ten bits of the code each, which on a
// map of some sixty thousand entries is several times faster than a comparison sort.
void sortByCode(std::vector<quint64> &entries)
{
    constexpr int bits = bitsPerLetter * maxCodeLength / 2;
    constexpr size_t buckets = size_t(1) << bits;
    std::vector<quint64> other(entries.size());
    std::vector<size_t> counts(buckets);
    for (int pass = 0; pass < 2; ++pass) {
        const int shift = 32 + pass * bits;
        std::fill(counts.begin(), counts.end(), 0);
        for (const quint64 entry : entries)
            ++counts[entry >> shift & (buckets - 1)];
        size_t start = 0;
        for (size_t &count : counts)
            start += std::exchange(count, start);
        for (const quint64 entry : entries)
            other[counts[entry >> shift & (buckets - 1)]++] = entry;
        entries.swap(other);
    }
}

} // namespace

bool CodeIndex::isCode(QStringView text)
{
    return packCode(text).has_value();
}

CodeIndex::CodeIndex(const WordRecord *records, size_t count, const WordIndex &index)
    : m_records(records)
{
    size_t codes = 0;
    for (size_t i = 0; i < count; ++i)
        codes += records[i].codes().size();
    m_entries.reserve(codes);
    for (size_t i = 0; i < count; ++i) {
        const WordRecord &record = records[i];
        if (index.value(record.wordView()) != &record)
            continue;
        for (const QString &code : record.codes()) {
            if (const auto packed = packCode(code))
                m_entries.push_back(quint64(*packed) << 32 | quint64(i));
        }
    }
    sortByCode(m_entries);
    // A code given twice to one word counts once.
    m_entries.erase(std::unique(m_entries.begin(), m_entries.end()), m_entries.end());
}

CodeIndex::Matches CodeIndex::find(QStringView code, qsizetype limit) const
{
    Matches matches;
    const auto packed = packCode(code);
    if (!packed)
        return matches;
    // Every longer code that begins with `code` has its letters in the free places after it.
    const quint32 longest
        = *packed | ((quint32(1) << bitsPerLetter * (maxCodeLength - code.size())) - 1);
    const auto first = std::lower_bound(m_entries.begin(), m_entries.end(), quint64(*packed) << 32);
    const auto longer = std::lower_bound(first, m_entries.end(), (quint64(*packed) + 1) << 32);
    const auto last = std::lower_bound(longer, m_entries.end(), (quint64(longest) + 1) << 32);

    // Within one code the entries run in the dataset's order already.
    std::vector<quint32> exact;
    exact.reserve(size_t(longer - first));
    for (auto it = first; it != longer; ++it)
        exact.push_back(quint32(*it));
    std::vector<quint32> rest;
    rest.reserve(size_t(last - longer));
    for (auto it = longer; it != last; ++it)
        rest.push_back(quint32(*it));
    std::sort(rest.begin(), rest.end());
    rest.erase(std::unique(rest.begin(), rest.end()), rest.end());
    // A word with both the code and a longer one is shown once, among the exact ones.
    std::vector<quint32> longerOnly;
    longerOnly.reserve(rest.size());
    std::set_difference(
        rest.begin(), rest.end(), exact.begin(), exact.end(), std::back_inserter(longerOnly));

    matches.exactCount = qsizetype(exact.size());
    matches.total = matches.exactCount + qsizetype(longerOnly.size());
    const qsizetype shown = limit < 0 ? matches.total : std::min(limit, matches.total);
    matches.rows.reserve(shown);
    for (qsizetype i = 0; i < shown; ++i) {
        const quint32 place = i < matches.exactCount ? exact[size_t(i)]
                                                     : longerOnly[size_t(i - matches.exactCount)];
        matches.rows.append(m_records + place);
    }
    return matches;
}
