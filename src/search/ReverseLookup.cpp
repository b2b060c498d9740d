// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "search/ReverseLookup.h"

namespace search {

CodeIndex::Matches reverseLookup(
    const KZORModel &model, QStringView text, bool is86, qsizetype limit)
{
    if (!isCodeText(text))
        return {};
    return model.codeIndex(is86).find(text, limit);
}

} // namespace search
