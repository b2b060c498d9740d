// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "search/ReverseLookup.h"

#include <algorithm>

namespace search {

CodeIndex::Matches reverseLookup(
    const KZORModel &model, QStringView text, bool is86, qsizetype limit)
{
    if (!isCodeText(text))
        return {};
    CodeIndex::Matches matches = model.codeIndex(is86).find(text, limit);
    const WordList phrases = model.phrases(is86).withCode(text);
    if (phrases.isEmpty())
        return matches;
    // What the code types comes first, the characters before the phrases, as an input method
    // offers them; then the characters whose code only begins with it.
    const qsizetype exact = qMin(matches.exactCount, matches.rows.size());
    matches.rows.insert(exact, phrases.size(), nullptr);
    std::copy(phrases.begin(), phrases.end(), matches.rows.begin() + exact);
    if (limit >= 0 && matches.rows.size() > limit)
        matches.rows.resize(limit);
    matches.exactCount += phrases.size();
    matches.total += phrases.size();
    return matches;
}

} // namespace search
