// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include "model/CodeIndex.h"
#include "model/KZORModel.h"

#include <QStringView>

namespace search {

/** True when `text` is one to four letters a to y (either case) and nothing else. */
inline bool isCodeText(QStringView text)
{
    return CodeIndex::isCode(text);
}

/**
 * What the code `text` types in one version: the characters whose code it is in frequency
 * order, the phrases of the version's table with that code by weight, then the characters whose
 * code begins with it, at most `limit` rows (all when `limit` is negative); the phrases count
 * among the exact matches. A text that is no code gives nothing and leaves the model's code map
 * and phrases unread; the first code reads them.
 */
CodeIndex::Matches reverseLookup(
    const KZORModel &model, QStringView text, bool is86, qsizetype limit = -1);

} // namespace search
