// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include "model/WordRecord.h"

#include <QStringView>

#include <vector>

class WordIndex;

/**
 * The map from a Wubi code to the words of one version that it types, for looking up by code.
 *
 * It holds one entry per code of every word, sorted by the code and, within one code, by the
 * word's place in the dataset (its frequency order). A code is one to four letters a to y in
 * either case; z is the learning key and no code, and the dataset's other codes stay out.
 */
class CodeIndex
{
public:
    /** What a code gives: the words of that code, then the words with a longer code. */
    struct Matches
    {
        /** At most the number asked for: the exact words first, then the longer ones. */
        WordList rows;
        /** How many words have exactly the code. */
        qsizetype exactCount = 0;
        /** How many words the code gives in all, exact and longer, each counted once. */
        qsizetype total = 0;
    };

    /** True for one to four letters a to y, in either case, and nothing else. */
    static bool isCode(QStringView text);

    /**
     * The words whose code is `code`, then those with a code that begins with it and is
     * longer, each group in frequency order and each word once (in the first group that has
     * it). At most `limit` rows when `limit` is not negative. A text that is no code gives
     * nothing.
     */
    Matches find(QStringView code, qsizetype limit = -1) const;

    /** The number of (code, word) entries. */
    qsizetype size() const { return qsizetype(m_entries.size()); }

private:
    friend class KZORModel;

    /**
     * Builds the map over `count` records that lie one after another from `records`, in the
     * dataset's order; a record that `index` does not hold (a repeated word) is left out.
     */
    CodeIndex(const WordRecord *records, size_t count, const WordIndex &index);

    const WordRecord *m_records = nullptr;
    // The code packed into the high 32 bits (five bits a letter, the first letter highest, 0
    // after its end, so the numbers sort as the codes do), the record's place in the low.
    std::vector<quint64> m_entries;
};
