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
 * What the code `text` types in one version: the words whose code it is, then the words whose
 * code begins with it, each group in frequency order, at most `limit` rows (all when `limit`
 * is negative). A text that is no code gives nothing and leaves the model's code map unbuilt;
 * the first code builds it.
 */
CodeIndex::Matches reverseLookup(
    const KZORModel &model, QStringView text, bool is86, qsizetype limit = -1);

} // namespace search
