// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <Qt>

/** Item data roles of the detail models. */
namespace DetailRole {
enum : int {
    /** The filled cell value the delegate paints (RVListTitleViewCell or KZORWuBiWordViewCell). */
    Cell = Qt::UserRole,
    /** The text that Copy puts on the clipboard; empty where a row offers no Copy. */
    CopyText,
    /** The first role free for the models that build on these. */
    User,
};
} // namespace DetailRole
