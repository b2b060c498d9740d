// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "kit/Accessibility.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAccessibleWidget>
#include <QHash>
#include <QLabel>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QScrollBar>
#include <QTreeView>

#include <utility>

namespace kit {

namespace {

// Answers a screen reader's questions about widgets that Qt's own interfaces describe too thinly.
// The public functions attach a holder of traits to a widget as its child and enter it in one
// shared table by address; Qt later asks the factory for an interface, and the factory picks the
// kind from that table. An interface keeps no copy of the traits but looks the holder up at each
// question, so answers follow the program's present state. Views of rows get an interface that
// makes its cells on demand and registers them with Qt by id. A holder must be in the table before
// the interface is asked for, or the factory does not see it.
const QString holderName = QStringLiteral("kit.accessibleTraits");

// Kept as a child of the widget it describes, so that it goes with it.
class TraitsHolder;

// The widgets that carry traits, by address. Qt asks the factory about objects of every kind,
// some still being made or torn down inside libraries of their own, which must not be touched
// at all; a look-up by address touches none.
QHash<const QObject *, TraitsHolder *> &holders()
{
    static QHash<const QObject *, TraitsHolder *> known;
    return known;
}

class TraitsHolder : public QObject
{
public:
    // Making a holder is enough to register it: the widget becomes its parent and owner, and the
    // table gains its entry. Inserting overwrites any entry under the same address, so the setters
    // delete the old holder first.
    TraitsHolder(QWidget *widget, AccessibleTraits traits, bool rows)
        : QObject(widget), traits(std::move(traits)), rows(rows), m_widget(widget)
    {
        setObjectName(holderName);
        holders().insert(widget, this);
    }
    ~TraitsHolder() override
    {
        // Removes the entry only while it still names this holder, so a holder that goes after
        // another has taken its place does not take the newer entry with it.
        const auto found = holders().constFind(m_widget);
        if (found != holders().cend() && found.value() == this)
            holders().remove(m_widget);
    }
    TraitsHolder(const TraitsHolder &) = delete;
    TraitsHolder &operator=(const TraitsHolder &) = delete;

    AccessibleTraits traits;
    bool rows;
    QList<AccessibleRowAction> rowActions;

private:
    // Only a key to look up and compare, not followed: when the widget is destroyed, this holder
    // goes in the course of that destruction.
    const QObject *m_widget;
};

TraitsHolder *holderOf(const QObject *object)
{
    // An address that is not in the table, null included, gives a null holder.
    return holders().value(object);
}

QString plainText(QString text)
{
    // A lone '&' marks the mnemonic; "&&" is a real one.
    text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    // The order matters: the doubled '&' has to be parked as character 1 before the lone ones are
    // removed. "Save && &Quit" becomes "Save \x01 &Quit", then "Save \x01 Quit", then "Save &
    // Quit".
    text.remove(QLatin1Char('&'));
    text.replace(QChar(1), QLatin1Char('&'));
    return text;
}

// The part of `area` (in `widget`'s coordinates) that its ancestors leave in sight, in the
// coordinates of its window. Unlike visibleRegion(), covering children do not count.
QRect areaInSight(const QWidget *widget, QRect area)
{
    // Each step moves the area into the parent's coordinates and cuts it to the parent's
    // rectangle. A page 100 wide at x = -100 in a parent 100 wide covers -100 to -1, shares
    // nothing with 0 to 99 and comes out empty. The walk stops at the window, and the area is not
    // cut to the widget's own rectangle, so a caller with a larger area must do that first.
    for (const QWidget *w = widget; w && !w->isWindow(); w = w->parentWidget()) {
        area.translate(w->pos());
        if (const QWidget *parent = w->parentWidget())
            area &= parent->rect();
    }
    return area;
}

// Qt calls a widget shown while it is visible; a page slid aside or a title scrolled out of
// the strip is visible and yet out of sight.
QAccessible::State visibleState(const QWidget *widget, QAccessible::State state)
{
    // Only adds the flag, and only for a visible widget; what Qt says of a hidden one is passed on
    // as it is.
    if (widget->isVisible() && areaInSight(widget, widget->rect()).isEmpty())
        state.offscreen = true;
    return state;
}

// A drawn control: Qt's widget interface with the traits' role, states, name and action.
class TraitsInterface : public QAccessibleWidget
{
public:
    explicit TraitsInterface(QWidget *widget) : QAccessibleWidget(widget) { }

    QAccessible::Role role() const override
    {
        const AccessibleTraits *t = traits();
        return t && t->role != QAccessible::NoRole ? t->role : QAccessibleWidget::role();
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = visibleState(widget(), QAccessibleWidget::state());
        if (const AccessibleTraits *t = traits()) {
            // A function that is set makes the control selectable even while it answers false, so
            // a listener can tell an unselected control from one that cannot be selected. The
            // checked pair below works the same way.
            if (t->selected) {
                state.selectable = true;
                state.selected = t->selected();
            }
            if (t->checked) {
                state.checkable = true;
                state.checked = t->checked();
            }
        }
        return state;
    }

    // The name is sought in order: what Qt finds, then the traits' name, then the text of a label
    // or a button without its mnemonic marks. A name Qt already has therefore hides the one in the
    // traits. Other kinds of text are Qt's answer unchanged.
    QString text(QAccessible::Text kind) const override
    {
        QString text = QAccessibleWidget::text(kind);
        if (kind != QAccessible::Name || !text.isEmpty())
            return text;
        if (const AccessibleTraits *t = traits(); t && t->name)
            return t->name();
        if (const auto *label = qobject_cast<const QLabel *>(widget()))
            return plainText(label->text());
        if (const auto *button = qobject_cast<const QAbstractButton *>(widget()))
            return plainText(button->text());
        return text;
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        const AccessibleTraits *t = traits();
        if (!t || !widget()->isEnabled())
            return names;
        // Put at the front, so that a listener that takes the first action as the main one gets
        // the press.
        if (t->press)
            names.prepend(pressAction());
        for (const AccessibleAction &action : t->actions) {
            // The same test as in extraAction(), so what is listed here is also what can be run.
            // An action without an availability test is offered whenever the widget is enabled.
            if (action.run && (!action.available || action.available()))
                names.append(action.name);
        }
        return names;
    }

    void doAction(const QString &action) override
    {
        const AccessibleTraits *t = traits();
        // A press of a control with its own press function ends here even when the widget is
        // disabled: it is dropped and not handed on to Qt's handling. Without such a function it
        // goes on to the extra actions and then to Qt.
        if (action == pressAction() && t && t->press) {
            if (widget()->isEnabled())
                t->press();
            return;
        }
        if (const AccessibleAction *extra = extraAction(action)) {
            extra->run();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

    QString localizedActionName(const QString &action) const override
    {
        // Our own actions carry names in the program's language already.
        const QString known = QAccessibleWidget::localizedActionName(action);
        // Qt gives an empty string for a name it does not know. The name itself is then used, but
        // only if it is one of the extra actions on offer at this moment; otherwise the answer
        // stays empty.
        return known.isEmpty() && extraAction(action) ? action : known;
    }

private:
    // The pointer leads into the list kept by the widget's holder, so it lasts no longer than
    // those traits do: use it at once and do not store it. It is null for a disabled widget, an
    // unknown name or an action that is not available now.
    const AccessibleAction *extraAction(const QString &name) const
    {
        const AccessibleTraits *t = traits();
        if (!t || !widget()->isEnabled())
            return nullptr;
        for (const AccessibleAction &action : t->actions) {
            if (action.name == name && action.run && (!action.available || action.available()))
                return &action;
        }
        return nullptr;
    }

    // Looked up afresh at each call, so traits replaced after the interface was made are seen.
    // Null once the holder is gone, which the callers check.
    const AccessibleTraits *traits() const
    {
        const TraitsHolder *holder = holderOf(object());
        return holder ? &holder->traits : nullptr;
    }
};

class RowsInterface;

// A tree view announces its rows counting its header first, shown or not: the header's
// places among the children are taken by these, which are never shown.
class HiddenHeaderInterface : public QAccessibleInterface
{
public:
    HiddenHeaderInterface(QAbstractItemView *view, int column) : m_view(view), m_column(column) { }

    bool isValid() const override { return m_view != nullptr; }
    QObject *object() const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(m_view.data());
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text kind) const override
    {
        if (kind != QAccessible::Name || !m_view || !m_view->model())
            return {};
        // The column's title as the model gives it for display, so the place still has a name if a
        // listener does ask for it.
        return m_view->model()->headerData(m_column, Qt::Horizontal).toString();
    }
    void setText(QAccessible::Text, const QString &) override { }
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::ColumnHeader; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = true;
        state.offscreen = true;
        return state;
    }

private:
    QPointer<QAbstractItemView> m_view;
    int m_column;
};

// One row (or one column of a row) of a view given exposeRowsAsCells().
class CellInterface : public QAccessibleInterface,
                      public QAccessibleTableCellInterface,
                      public QAccessibleActionInterface
{
public:
    // The row is the one counted by RowsInterface, which in a tree differs from the index's own.
    // If the first top row is expanded and has two children, the second top row is counted as 3,
    // while its index says 1.
    CellInterface(QAbstractItemView *view, const QModelIndex &index, int row)
        : m_view(view), m_index(index), m_row(row)
    { }

    QModelIndex index() const { return m_index; }

    // Turns false when the view is destroyed or the item is removed from the model. The methods
    // that read the item check this first.
    bool isValid() const override { return m_view && m_index.isValid(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }

    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(m_view.data());
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }

    QString text(QAccessible::Text kind) const override
    {
        if (!isValid())
            return {};
        switch (kind) {
        case QAccessible::Name: {
            const QString name = m_index.data(Qt::AccessibleTextRole).toString();
            // The display text also steps in when the accessible text is present but empty, so a
            // cell with anything to show is not left nameless.
            return name.isEmpty() ? m_index.data(Qt::DisplayRole).toString() : name;
        }
        case QAccessible::Description:
            return m_index.data(Qt::AccessibleDescriptionRole).toString();
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString &) override { }

    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect area = m_view->visualRect(m_index);
        // The item's rectangle is in the viewport's coordinates, not the view's, so the viewport
        // does the mapping to the screen; the view's frame or header would otherwise shift the
        // result.
        return QRect(m_view->viewport()->mapToGlobal(area.topLeft()), area.size());
    }

    QAccessible::Role role() const override
    {
        bool stated = false;
        // Missing data or data that is no number leaves the flag false, and the cell keeps its
        // ordinary role. Zero is NoRole and is refused as well.
        const int role = isValid() ? m_index.data(AccessibleRoleDataRole).toInt(&stated) : 0;
        return stated && role > 0 ? QAccessible::Role(role) : QAccessible::Cell;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        // Off screen also when the view itself is scrolled or slid out of sight.
        const QRect area = m_view->visualRect(m_index);
        const QWidget *viewport = m_view->viewport();
        // The item's rectangle is cut to the viewport here because areaInSight() cuts only to the
        // ancestors. A row scrolled past the viewport's edge would otherwise count as in sight
        // while the parent still had room there.
        if (area.isEmpty() || areaInSight(viewport, area & viewport->rect()).isEmpty())
            state.offscreen = true;
        if (!m_view->isVisible())
            state.invisible = true;
        state.focusable = m_view->focusPolicy() != Qt::NoFocus;
        // Both are needed: the view keeps its current item when the keyboard focus goes elsewhere,
        // and the cell must not claim the focus then.
        state.focused = m_view->hasFocus() && m_view->currentIndex() == m_index;
        if (m_view->selectionMode() != QAbstractItemView::NoSelection) {
            state.selectable = true;
            state.selected = isSelected();
        }
        if (!(m_index.flags() & Qt::ItemIsEnabled))
            state.disabled = true;
        return state;
    }

    // The cast to the wanted base has to come before the pointer turns into void: each base lies
    // at its own address within the cell, and the caller reads the pointer as exactly that base.
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface *>(this);
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface *>(this);
        return nullptr;
    }

    bool isSelected() const override
    {
        return isValid() && m_view->selectionModel()
            && m_view->selectionModel()->isSelected(m_index);
    }
    QList<QAccessibleInterface *> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface *> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_index.column(); }
    int rowIndex() const override { return m_row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override { return parent(); }

    QStringList actionNames() const override
    {
        if (!isValid() || !(m_index.flags() & Qt::ItemIsEnabled))
            return {};
        // A heading over a block of rows is read, not pressed.
        if (const QAccessible::Role shown = role();
            shown == QAccessible::Heading || shown == QAccessible::StaticText)
            return {};
        // The two standard actions come first, then the view's row actions in the order they were
        // given. doAction() checks a request against this list, so an action left out here cannot
        // be run either.
        QStringList names { pressAction(), setFocusAction() };
        for (const AccessibleRowAction &action : rowActions())
            names.append(action.name);
        return names;
    }

    QString localizedActionName(const QString &action) const override
    {
        const QString known = QAccessibleActionInterface::localizedActionName(action);
        // Row actions have names Qt does not know, and these are shown as they stand.
        return known.isEmpty() ? action : known;
    }

    void doAction(const QString &action) override
    {
        // Asks for the list again at the moment of the request: a row that has since been
        // disabled, removed or turned into a heading ignores an action read out earlier.
        if (!isValid() || !actionNames().contains(action))
            return;
        const QModelIndex index = m_index;
        // Row actions are tried before the standard two, so one that carries a standard name takes
        // its place. The loop runs over its own copy of the list, which stays whole even if the
        // action replaces the view's traits.
        for (const AccessibleRowAction &extra : rowActions()) {
            if (extra.name == action && extra.run) {
                extra.run(index);
                // Leaves without touching the cell again, since an action that changes the rows
                // may cause this interface to be deleted.
                return;
            }
        }
        if (action == setFocusAction()) {
            m_view->setFocus(Qt::OtherFocusReason);
            m_view->setCurrentIndex(index);
        } else if (action == pressAction()) {
            m_view->setCurrentIndex(index);
            m_view->scrollTo(index);
            // What Return does: the screen opens the row from there.
            emit m_view->activated(index);
        }
    }

    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QList<AccessibleRowAction> rowActions() const
    {
        const TraitsHolder *holder = holderOf(m_view.data());
        // A view without a holder simply has no extra actions.
        return holder ? holder->rowActions : QList<AccessibleRowAction>();
    }

    QPointer<QAbstractItemView> m_view;
    // Follows its item as rows are inserted or moved and turns invalid when the item is removed.
    // The row number beside it does not follow, which is why cellAt() compares the index before it
    // reuses a cell.
    QPersistentModelIndex m_index;
    int m_row;
};

// The view of rows: a table whose children are its cells, row by row as shown.
class RowsInterface : public QAccessibleWidget, public QAccessibleTableInterface
{
public:
    explicit RowsInterface(QAbstractItemView *view)
        : QAccessibleWidget(view, QAccessible::Table) { }

    // The cells and header places have no object whose end would clear them from Qt's register, so
    // they must be deleted by id here or they would outlive the view.
    ~RowsInterface() override { dropCells(); }

    // The cast needs no check because the constructor takes nothing but an item view.
    QAbstractItemView *view() const { return static_cast<QAbstractItemView *>(widget()); }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override
    {
        return visibleState(widget(), QAccessibleWidget::state());
    }

    // A tree's hidden header, the cells row by row, then the widgets placed over rows (a
    // detail's facts and stroke panel).
    int childCount() const override
    {
        // This count, child(), indexOfChild() and childPosition() must share one layout. A tree
        // with 2 columns, 3 shown rows and 1 placed widget has (1 + 3) * 2 + 1 = 9 children: 0 and
        // 1 are the header, 2 to 7 the cells, 8 the widget.
        return (headerRows() + rowCount()) * columnCount() + int(placedWidgets().size());
    }

    QAccessibleInterface *child(int position) const override
    {
        const int columns = columnCount();
        const int header = headerRows() * columns;
        const int cells = rowCount() * columns;
        // No columns means no cells, and going on would divide by zero below.
        if (position < 0 || columns == 0)
            return nullptr;
        if (position < header)
            return headerAt(position);
        position -= header;
        if (position >= cells) {
            const QList<QWidget *> placed = placedWidgets();
            return position - cells < placed.size()
                ? QAccessible::queryAccessibleInterface(placed.at(position - cells))
                : nullptr;
        }
        // The position now counts from the first cell. In a tree with 2 columns, child 5 has
        // become 3 after the header's 2 places, which is row 1, column 1.
        return cellAt(position / columns, position % columns);
    }

    // The reverse of child(): the cell at row 1, column 1 of a 2-column tree gives 2 + 1 * 2 + 1 =
    // 5. A cell that is no longer valid or belongs to another view gives -1, as does a child that
    // is not found.
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const int header = headerRows() * columnCount();
        if (const auto *cell = dynamic_cast<const CellInterface *>(child)) {
            if (cell->isValid() && cell->parent() == this)
                return header + cell->rowIndex() * columnCount() + cell->columnIndex();
            return -1;
        }
        for (int i = 0; i < header; ++i) {
            // Reads only the ids already handed out and makes nothing: a header place that was not
            // made yet cannot be the child in question.
            if (m_header.value(i) && QAccessible::accessibleInterface(m_header.value(i)) == child)
                return i;
        }
        const auto *widget = child ? qobject_cast<const QWidget *>(child->object()) : nullptr;
        const qsizetype placed = widget ? placedWidgets().indexOf(widget) : -1;
        return placed < 0 ? -1 : header + rowCount() * columnCount() + int(placed);
    }

    /** Where the cell at `row`, `column` is among the children. */
    int childPosition(int row, int column) const
    {
        return (headerRows() + row) * columnCount() + column;
    }

    // The point comes in screen coordinates and is turned into the viewport's. Where no counted
    // row lies under it, Qt's own search among the child widgets answers.
    QAccessibleInterface *childAt(int x, int y) const override
    {
        const QPoint inside = view()->viewport()->mapFromGlobal(QPoint(x, y));
        const QModelIndex index = view()->indexAt(inside);
        if (index.isValid()) {
            const int row = rowOf(index);
            if (row >= 0)
                return cellAt(row, index.column());
        }
        return QAccessibleWidget::childAt(x, y);
    }

    QAccessibleInterface *focusChild() const override
    {
        const QModelIndex current = view()->currentIndex();
        // Only a view that itself holds the keyboard focus names its current cell; if the focus is
        // in a widget inside it, Qt's answer is used.
        if (view()->hasFocus() && current.isValid()) {
            const int row = rowOf(current);
            if (row >= 0)
                return cellAt(row, current.column());
        }
        return QAccessibleWidget::focusChild();
    }

    // The table.
    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }

    // Cells are made when first asked for and kept under their position, so a listener that asks
    // twice meets the same object. With 2 columns, row 3, column 1 has the key 3 * 2 + 1 = 7. A
    // place outside the table gives null.
    QAccessibleInterface *cellAt(int row, int column) const override
    {
        const QModelIndex index = indexAt(row, column);
        if (!index.isValid())
            return nullptr;
        const int key = row * columnCount() + column;
        if (const QAccessible::Id id = m_cells.value(key)) {
            auto *cell = static_cast<CellInterface *>(QAccessible::accessibleInterface(id));
            // A kept cell is reused only if its index, which moves with its item, is still the one
            // found at this place now.
            if (cell && cell->index() == index)
                return cell;
            // The rows moved under it since it was made.
            QAccessible::deleteAccessibleInterface(id);
            m_cells.remove(key);
        }
        auto *cell = new CellInterface(view(), index, row);
        // Registering hands the cell to Qt, so from here on it must be deleted through its id and
        // not directly.
        m_cells.insert(key, QAccessible::registerAccessibleInterface(cell));
        return cell;
    }

    int selectedCellCount() const override { return int(selectedCells().size()); }
    QList<QAccessibleInterface *> selectedCells() const override
    {
        QList<QAccessibleInterface *> cells;
        if (QItemSelectionModel *selection = view()->selectionModel()) {
            for (const QModelIndex &index : selection->selectedIndexes()) {
                const int row = rowOf(index);
                // Selected items that are not shown, such as those under a collapsed parent, have
                // no row here and are left out.
                if (row >= 0)
                    cells.append(cellAt(row, index.column()));
            }
        }
        return cells;
    }
    QString columnDescription(int) const override { return {}; }
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return int(selectedRows().size()); }
    int columnCount() const override
    {
        const QAbstractItemModel *model = view()->model();
        return model ? model->columnCount(view()->rootIndex()) : 0;
    }
    int rowCount() const override
    {
        const QAbstractItemModel *model = view()->model();
        if (!model)
            return 0;
        return isTree() ? int(treeRows().size()) : model->rowCount(view()->rootIndex());
    }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override
    {
        QList<int> rows;
        for (const QAccessibleInterface *cell : selectedCells()) {
            const int row = static_cast<const CellInterface *>(cell)->rowIndex();
            // A row selected across 3 columns turns up as 3 cells and must be listed once.
            if (!rows.contains(row))
                rows.append(row);
        }
        return rows;
    }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override
    {
        const QModelIndex index = indexAt(row, 0);
        // The first column speaks for the whole row.
        return index.isValid() && view()->selectionModel()
            && view()->selectionModel()->isSelected(index);
    }
    bool selectRow(int row) override
    {
        const QModelIndex index = indexAt(row, 0);
        if (!index.isValid() || view()->selectionMode() == QAbstractItemView::NoSelection)
            return false;
        // Selects by making the row's first cell current, so what becomes selected follows the
        // view's own selection rules, and the current row moves as well.
        view()->setCurrentIndex(index);
        return true;
    }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int row) override
    {
        const QModelIndex index = indexAt(row, 0);
        if (!index.isValid() || !view()->selectionModel())
            return false;
        // The Rows flag widens the change from the first column to the whole row. The current item
        // stays where it is.
        view()->selectionModel()->select(
            index, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
        return true;
    }
    bool unselectColumn(int) override { return false; }
    // Kept cells hold row numbers that a change of the model can make wrong, so all of them go,
    // and new ones are made as they are asked for.
    void modelChange(QAccessibleTableModelChangeEvent *) override { dropCells(); }

    /** The row as counted by this interface, or -1 when it is not shown. */
    int rowOf(const QModelIndex &index) const
    {
        if (!index.isValid())
            return -1;
        // A list or table shows just the direct children of its root, so an index with any other
        // parent has no row.
        if (!isTree())
            return index.parent() == view()->rootIndex() ? index.row() : -1;
        // The shown rows are listed by their first column, so the index is brought there before
        // the search. A row that is hidden or under a collapsed parent is not found and gives -1.
        return int(treeRows().indexOf(index.siblingAtColumn(0)));
    }

private:
    bool isTree() const { return qobject_cast<const QTreeView *>(view()) != nullptr; }
    int headerRows() const { return isTree() ? 1 : 0; }

    QAccessibleInterface *headerAt(int column) const
    {
        if (const QAccessible::Id id = m_header.value(column))
            return QAccessible::accessibleInterface(id);
        auto *header = new HiddenHeaderInterface(view(), column);
        m_header.insert(column, QAccessible::registerAccessibleInterface(header));
        return header;
    }

    QList<QWidget *> placedWidgets() const
    {
        QList<QWidget *> placed;
        const auto children
            = view()->viewport()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
        for (QWidget *child : children) {
            // Asks whether the widget was itself hidden, not whether it is visible now, so the
            // widgets keep their places in the count while the view as a whole is out of view.
            if (!child->isHidden() && !child->isWindow())
                placed.append(child);
        }
        return placed;
    }

    QModelIndex indexAt(int row, int column) const
    {
        const QAbstractItemModel *model = view()->model();
        // Checks the column for all views and the lower end of the row; the upper end is checked
        // against the shown rows in a tree and left to the model otherwise.
        if (!model || row < 0 || column < 0 || column >= columnCount())
            return {};
        if (!isTree())
            return model->index(row, column, view()->rootIndex());
        const QList<QModelIndex> rows = treeRows();
        return row < rows.size() ? rows.at(row).siblingAtColumn(column) : QModelIndex();
    }

    // A tree's shown rows, each parent before its expanded children: the order of its
    // own focus announcements. The trees given these rows are a handful of rows long.
    QList<QModelIndex> treeRows() const
    {
        const auto *tree = static_cast<const QTreeView *>(view());
        const QAbstractItemModel *model = tree->model();
        QList<QModelIndex> rows;
        // A named function object, because the walk has to call itself for each expanded row.
        std::function<void(const QModelIndex &)> walk = [&](const QModelIndex &parent) {
            for (int row = 0; row < model->rowCount(parent); ++row) {
                // Skipping a hidden row skips everything under it too, since the walk does not go
                // down from there.
                if (tree->isRowHidden(row, parent))
                    continue;
                const QModelIndex index = model->index(row, 0, parent);
                rows.append(index);
                if (tree->isExpanded(index))
                    walk(index);
            }
        };
        walk(tree->rootIndex());
        return rows;
    }

    void dropCells()
    {
        for (const QAccessible::Id id : std::as_const(m_cells))
            QAccessible::deleteAccessibleInterface(id);
        m_cells.clear();
        for (const QAccessible::Id id : std::as_const(m_header))
            QAccessible::deleteAccessibleInterface(id);
        m_header.clear();
    }

    // Mutable because constant questions fill it on demand. The key is row times column count plus
    // column, so it fits the number of columns at the time the cell was made.
    mutable QHash<int, QAccessible::Id> m_cells;
    // Keyed by column alone, as there is one header row at most.
    mutable QHash<int, QAccessible::Id> m_header;
};

// A scroll area as Qt reads it (its viewport, the holders of its shown scroll bars, its corner
// widget), but one that answers a question for a child it no longer has with none: Qt's own
// reads past the end of its children then, and a screen reader asks for the last child just
// as a scroll bar hides (it counted the children a moment before), which crashed the program.
class ScrollAreaInterface : public QAccessibleWidget
{
public:
    explicit ScrollAreaInterface(QAbstractScrollArea *area)
        : QAccessibleWidget(area, QAccessible::Client)
    { }

    int childCount() const override { return int(parts().size()); }

    QAccessibleInterface *child(int index) const override
    {
        const QWidgetList shown = parts();
        // The list is built anew for this question and the index checked against it. With the
        // viewport and both bars shown there are 3 parts; once a bar hides there are 2, and a late
        // request for index 2 gets null.
        return index >= 0 && index < shown.size()
            ? QAccessible::queryAccessibleInterface(shown.at(index))
            : nullptr;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        auto *part = child ? qobject_cast<QWidget *>(child->object()) : nullptr;
        return part ? int(parts().indexOf(part)) : -1;
    }

private:
    // The one source for the count, the children and their positions, so the three agree as long
    // as nothing changes between questions. The order is viewport, horizontal bar, vertical bar,
    // corner.
    QWidgetList parts() const
    {
        const auto *area = static_cast<const QAbstractScrollArea *>(widget());
        QWidgetList shown;
        if (QWidget *viewport = area->viewport())
            shown.append(viewport);
        for (const QScrollBar *bar : { area->horizontalScrollBar(), area->verticalScrollBar() }) {
            // The bar's parent is listed, not the bar, as Qt puts each scroll bar into a container
            // widget of its own.
            if (bar && bar->isVisible() && bar->parentWidget())
                shown.append(bar->parentWidget());
        }
        if (QWidget *corner = area->cornerWidget(); corner && corner->isVisible())
            shown.append(corner);
        return shown;
    }
};

QAccessibleInterface *accessibleFactory(const QString &className, QObject *object)
{
    // Asked by class name from the object's own class up: a plain scroll area (or one made
    // from it) gets ours in place of Qt's, whatever else Qt makes for its other kinds.
    if (className == QLatin1String("QScrollArea")
        || className == QLatin1String("QAbstractScrollArea")) {
        // An area that carries traits is passed over here and gets the interface its traits call
        // for further down.
        if (auto *area = qobject_cast<QAbstractScrollArea *>(object); area && !holderOf(object))
            return new ScrollAreaInterface(area);
    }
    // Only an object that carries our traits, which are given to finished widgets, is looked
    // at further.
    const TraitsHolder *holder = holderOf(object);
    auto *widget = holder ? qobject_cast<QWidget *>(object) : nullptr;
    // Null means that this factory has no answer, and Qt goes on to ask elsewhere.
    if (!widget)
        return nullptr;
    if (holder->rows) {
        // A holder marked for rows on a widget that is no item view falls through to the plain
        // traits interface.
        if (auto *view = qobject_cast<QAbstractItemView *>(widget))
            return new RowsInterface(view);
    }
    return new TraitsInterface(widget);
}

void installFactory()
{
    // The static is set up once, on the first call, so the factory is installed a single time
    // however many of the public functions call this.
    static const bool installed = [] {
        QAccessible::installFactory(accessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

// A widget may have had its interface made already, even with no screen reader running (a
// label announces its text as it is made): that one goes, so that the next question makes
// ours. Asking for it makes ours at once when there was none, which is a small object.
template <class Interface> void replaceInterface(QWidget *widget)
{
    QAccessibleInterface *made = QAccessible::queryAccessibleInterface(widget);
    // An interface already of the wanted kind stays, since it reads the holder afresh anyway.
    // Deleting by id also clears Qt's record of it, without which the old one would be handed out
    // again.
    if (made && !dynamic_cast<Interface *>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

} // namespace

void installAccessibleInterfaces()
{
    installFactory();
}

void setAccessibleTraits(QWidget *widget, AccessibleTraits traits)
{
    if (!widget)
        return;
    installFactory();
    // The old holder must go before the new one is made, so that its removal from the table is
    // over when the new entry is put in. Deleting null, when there was none, does nothing.
    delete holderOf(widget);
    new TraitsHolder(widget, std::move(traits), false);
    // Has to come after the holder is made: the factory looks for it when the next interface is
    // requested.
    replaceInterface<TraitsInterface>(widget);
}

void notifyAccessibleStateChanged(QWidget *widget)
{
    if (!widget || !QAccessible::isActive())
        return;
    // The flags say which states may have changed, not what they are now; a listener reads the
    // present values from state().
    QAccessible::State changed;
    changed.selected = true;
    changed.checked = true;
    QAccessibleStateChangeEvent event(widget, changed);
    QAccessible::updateAccessibility(&event);
}

void notifyAccessibleNameChanged(QWidget *widget)
{
    if (!widget || !QAccessible::isActive())
        return;
    QAccessibleEvent event(widget, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void exposeRowsAsCells(QAbstractItemView *view, QList<AccessibleRowAction> actions)
{
    if (!view)
        return;
    installFactory();
    // A widget has one holder at a time, so exposing the rows discards traits set earlier on the
    // same view, and setting traits later discards the rows.
    delete holderOf(view);
    AccessibleTraits traits;
    traits.role = QAccessible::Table;
    auto *holder = new TraitsHolder(view, std::move(traits), true);
    holder->rowActions = std::move(actions);
    replaceInterface<RowsInterface>(view);
}

void notifyAccessibleCurrentRow(QAbstractItemView *view, const QModelIndex &index)
{
    if (!view || !index.isValid() || !QAccessible::isActive())
        return;
    // A view that was not given its rows has another kind of interface, and nothing is announced
    // for it.
    auto *rows = dynamic_cast<RowsInterface *>(QAccessible::queryAccessibleInterface(view));
    if (!rows)
        return;
    const int row = rows->rowOf(index);
    // The index has no place among the shown rows, so there is no child to name.
    if (row < 0)
        return;
    QAccessibleEvent event(view, QAccessible::Focus);
    // The event is about the view, and the child number tells which cell has the focus. It has to
    // match what child() counts: row 1, column 0 of a 2-column tree is (1 + 1) * 2 + 0 = 4, but 2
    // in a view that is no tree.
    event.setChild(rows->childPosition(row, index.column()));
    QAccessible::updateAccessibility(&event);
}

} // namespace kit
