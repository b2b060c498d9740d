// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QAccessible>
#include <QString>

#include <functional>

class QAbstractItemView;
class QModelIndex;
class QWidget;

namespace kit {

/**
 * What a drawn control tells a screen reader beyond what Qt's own accessible interfaces
 * guess from its class: its role, whether it is the selected one of a set, whether it is on,
 * and what its one action does. Each part is optional; an empty function leaves the state or
 * the action out.
 */
struct AccessibleTraits
{
    /** NoRole keeps the role Qt gives the widget's class. */
    QAccessible::Role role = QAccessible::NoRole;
    /** Set: the control is selectable, and selected while this answers true. */
    std::function<bool()> selected;
    /** Set: the control is checkable, and checked while this answers true. */
    std::function<bool()> checked;
    /** Set: the control's "Press" action, which must do what a click does. */
    std::function<void()> press;
    /** Set: the name, when it is not the widget's accessibleName() or its text. */
    std::function<QString()> name;
};

/**
 * Gives `widget` its traits, read each time a listener asks. The widget's interface is made
 * when assistive technology first asks for it, so this costs nothing while none is running;
 * call it before the widget is shown.
 */
void setAccessibleTraits(QWidget *widget, AccessibleTraits traits);

/** Tells listeners that the selected or checked state of `widget` changed. */
void notifyAccessibleStateChanged(QWidget *widget);

/**
 * Exposes the rows of `view` as cells of a table, in the order they are shown (a tree view's
 * expanded children under their parent). A cell's name is the item's Qt::AccessibleTextRole
 * (else its Qt::DisplayRole), its description Qt::AccessibleDescriptionRole. Its "Press"
 * action makes it current and emits the view's activated(), as Return does.
 *
 * A QTableView announces its current cell by an index of its own that counts the header
 * cells: a table view given these rows calls notifyAccessibleCurrentRow() from its
 * currentChanged() in place of QTableView's.
 */
void exposeRowsAsCells(QAbstractItemView *view);

/** Tells listeners that `index` of a view given exposeRowsAsCells() has the focus. */
void notifyAccessibleCurrentRow(QAbstractItemView *view, const QModelIndex &index);

} // namespace kit
