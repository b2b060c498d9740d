// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QAccessible>
#include <QList>
#include <QString>

#include <functional>

class QAbstractItemView;
class QModelIndex;
class QWidget;

namespace kit {

/** One more action of a control or a row, beside its "Press". */
struct AccessibleAction
{
    /** The name listeners see, such as QAccessibleActionInterface::nextPageAction(). */
    QString name;
    /** What it does; for a row, given the row's index. */
    std::function<void()> run;
    /** Set: the action is offered only while this answers true. */
    std::function<bool()> available;
};

/** One more action of each row of a view given exposeRowsAsCells(). */
struct AccessibleRowAction
{
    QString name;
    std::function<void(const QModelIndex &)> run;
};

/**
 * The item data role under which a row of a view given exposeRowsAsCells() may state another
 * role than a cell's, as a QAccessible::Role in an int: a heading over a block of rows, or a
 * push button. A heading or a static text has no action.
 */
inline constexpr int AccessibleRoleDataRole = Qt::UserRole + 0xa11;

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
    /** Actions beyond "Press", each offered while it is available. */
    QList<AccessibleAction> actions;
};

/**
 * Makes the interfaces this program gives its widgets the ones listeners meet: called once at
 * start, before the first widget is made (setAccessibleTraits() and exposeRowsAsCells() call it
 * too).
 */
void installAccessibleInterfaces();

/**
 * Gives `widget` its traits, read each time a listener asks. The widget's interface is made
 * when assistive technology first asks for it, so this costs nothing while none is running;
 * call it before the widget is shown.
 */
void setAccessibleTraits(QWidget *widget, AccessibleTraits traits);

/** Tells listeners that the selected or checked state of `widget` changed. */
void notifyAccessibleStateChanged(QWidget *widget);

/** Tells listeners that the name of `widget` changed (one given by its traits' name). */
void notifyAccessibleNameChanged(QWidget *widget);

/**
 * Exposes the rows of `view` as cells of a table, in the order they are shown (a tree view's
 * expanded children under their parent). A cell's name is the item's Qt::AccessibleTextRole
 * (else its Qt::DisplayRole), its description Qt::AccessibleDescriptionRole. Its "Press"
 * action makes it current and emits the view's activated(), as Return does.
 *
 * A QTableView announces its current cell by an index of its own that counts the header
 * cells: a table view given these rows calls notifyAccessibleCurrentRow() from its
 * currentChanged() in place of QTableView's.
 *
 * Each cell also offers `actions`, run with its row's index. A row whose data under
 * AccessibleRoleDataRole names another role takes that role.
 */
void exposeRowsAsCells(QAbstractItemView *view, QList<AccessibleRowAction> actions = {});

/** Tells listeners that `index` of a view given exposeRowsAsCells() has the focus. */
void notifyAccessibleCurrentRow(QAbstractItemView *view, const QModelIndex &index);

} // namespace kit
