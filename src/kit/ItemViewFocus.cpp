// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "kit/ItemViewFocus.h"

#include "kit/Accessibility.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QEvent>
#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QPainter>
#include <QStyleOptionViewItem>

#include <algorithm>

namespace kit {

namespace {

// A row the keyboard can stand on: enabled, no section holding rows of its own, and no
// heading over the rows after it.
bool isRow(const QAbstractItemView *view, const QModelIndex &index)
{
    const QVariant role = index.data(AccessibleRoleDataRole);
    return index.isValid() && (index.flags() & Qt::ItemIsEnabled)
        && !view->model()->hasChildren(index)
        && !(role.isValid() && role.toInt() == int(QAccessible::Heading));
}

bool inSight(const QAbstractItemView *view, const QModelIndex &index, bool whole)
{
    const QRect rect = view->visualRect(index);
    const QRect shown = view->viewport()->rect();
    return whole ? shown.contains(rect) : shown.intersects(rect);
}

// The first row from the top of the viewport down that is in sight, whole if one is.
QModelIndex firstRowInSight(const QAbstractItemView *view)
{
    QModelIndex partly;
    const int bottom = view->viewport()->height();
    for (int y = 0; y < bottom;) {
        const QModelIndex index = view->indexAt(QPoint(1, y));
        if (!index.isValid())
            break;
        if (isRow(view, index)) {
            if (inSight(view, index, true))
                return index;
            if (!partly.isValid())
                partly = index;
        }
        y = std::max(y + 1, view->visualRect(index).bottom() + 1);
    }
    return partly;
}

class KeyboardFocusWatcher : public QObject
{
public:
    explicit KeyboardFocusWatcher(QAbstractItemView *view) : QObject(view), m_view(view) { }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_view && event->type() == QEvent::FocusIn) {
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
                || reason == Qt::ShortcutFocusReason)
                placeCurrent();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void placeCurrent()
    {
        QItemSelectionModel *selection = m_view->selectionModel();
        if (!selection || !m_view->model() || !m_view->isVisible())
            return;
        const QModelIndex current = m_view->currentIndex();
        if (isRow(m_view, current) && inSight(m_view, current, false))
            return;
        // The row is taken where it stands: a row only partly in sight must not scroll the
        // list (a screen that opens with its first row cut off by the window keeps its top).
        const QModelIndex first = firstRowInSight(m_view);
        if (!first.isValid())
            return;
        const bool autoScroll = m_view->hasAutoScroll();
        m_view->setAutoScroll(false);
        selection->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
        m_view->setAutoScroll(autoScroll);
    }

    QAbstractItemView *m_view;
};

} // namespace

void showCurrentRowOnKeyboardFocus(QAbstractItemView *view)
{
    view->installEventFilter(new KeyboardFocusWatcher(view));
}

bool showsKeyboardFocus(const QStyleOptionViewItem &option)
{
    const QWidget *widget = option.widget;
    return (option.state & QStyle::State_HasFocus) && widget && widget->hasFocus()
        && widget->window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

void paintKeyboardFocusRing(QPainter *painter, const QStyleOptionViewItem &option)
{
    QColor ring = option.palette.color(QPalette::Highlight);
    ring.setAlphaF(0.7f);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(ring, 2));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(QRectF(option.rect).adjusted(3, 3, -3, -3), 6, 6);
    painter->restore();
}

} // namespace kit
