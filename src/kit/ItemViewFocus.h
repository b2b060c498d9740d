// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

class QAbstractItemView;
class QPainter;
class QStyleOptionViewItem;

namespace kit {

/**
 * When the keyboard reaches `view` (Tab, Shift+Tab or a shortcut), its current row is one the
 * user sees: the current row stays when it is in sight, otherwise the first row in sight becomes
 * current (a section's header is no row). So the focus ring shows on a row at once, not only
 * after an arrow key. Nothing is selected or opened.
 */
void showCurrentRowOnKeyboardFocus(QAbstractItemView *view);

/**
 * Whether the row of `option` is the current row of a view the keyboard is moving in: a click,
 * a tap or coming back from another screen leaves no mark on a row.
 */
bool showsKeyboardFocus(const QStyleOptionViewItem &option);

/** The ring around a row that has the keyboard, in the highlight colour. */
void paintKeyboardFocusRing(QPainter *painter, const QStyleOptionViewItem &option);

} // namespace kit
