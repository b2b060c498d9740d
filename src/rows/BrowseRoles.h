// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include "rows/DetailRoles.h"

/** Item data roles of the word list models. The painted-cell roles are the detail's. */
namespace BrowseRole {
enum : int {
    /** The filled RVQuestionListViewCell that the delegate paints. */
    Cell = DetailRole::Cell,
    /** The word: what Copy puts on the clipboard. */
    CopyText = DetailRole::CopyText,
    /** The word's codes (QStringList), in dataset order. */
    Codes = DetailRole::User,
    /**
     * The cell without its key pictures: all that its size depends on, and cheap to make
     * before any picture has been cut.
     */
    CellLayout,
};
} // namespace BrowseRole
