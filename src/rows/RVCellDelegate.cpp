// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "rows/RVCellDelegate.h"

#include "kit/ItemViewFocus.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>
#include <QPainterPath>

// The repaint of the old and the new row happens only when the delegate's parent is the view;
// otherwise just the index is stored.
void RVCellDelegate::setHiddenIndex(const QModelIndex &index)
{
    if (QPersistentModelIndex(index) == m_hidden)
        return;
    // Taken before the assignment, which would lose the row that must be shown again.
    const QModelIndex previous = m_hidden;
    m_hidden = index;
    if (auto *view = qobject_cast<QAbstractItemView *>(parent())) {
        if (previous.isValid())
            view->update(previous);
        if (index.isValid())
            view->update(index);
    }
}

bool RVCellDelegate::paintBackground(QPainter *painter, const QStyleOptionViewItem &option,
    const QModelIndex &index, const QColor &background, RVCellSelectionStyle selection) const
{
    QStyleOptionViewItem opt(option);
    // With text, icon and features cleared, the style draws only the row's panel; the contents are
    // left to the caller.
    opt.text.clear();
    opt.icon = QIcon();
    opt.features = QStyleOptionViewItem::None;
    if (selection == RVCellSelectionStyle::None)
        opt.state &= ~QStyle::State_Selected;
    if (background.isValid())
        opt.backgroundBrush = background;
    const QWidget *widget = option.widget;
    // Cleared in `opt`, the flag keeps both the style and the ring further down from showing
    // focus.
    if (!kit::showsKeyboardFocus(opt))
        opt.state &= ~QStyle::State_HasFocus;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    // Checked after the style has drawn, so a hidden row keeps its background but gets no hover
    // wash or ring. While renderRow() runs the check is passed over, so that even the hidden row
    // can be pictured whole.
    if (!m_rendering && index == m_hidden)
        return false;

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (opt.state & QStyle::State_MouseOver) {
        QColor wash = option.palette.color(QPalette::Text);
        // A trace of the text colour darkens a light palette and lightens a dark one.
        wash.setAlphaF(0.04f);
        painter->fillRect(option.rect, wash);
    }
    if (opt.state & QStyle::State_HasFocus)
        kit::paintKeyboardFocusRing(painter, opt);
    painter->restore();
    return true;
}

QPixmap RVCellDelegate::renderRow(const QAbstractItemView *view, const QModelIndex &index) const
{
    if (!view || !index.isValid())
        return {};
    const QRect area = view->visualRect(index);
    if (area.isEmpty())
        return {};
    const qreal ratio = view->devicePixelRatioF();
    // Sized in device pixels: a 300 × 44 row at ratio 2 takes 600 × 88, while painting still uses
    // the row's logical coordinates.
    QPixmap picture(area.size() * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(view->palette().color(QPalette::Base));

    QStyleOptionViewItem option;
    option.initFrom(view);
    option.rect = QRect(QPoint(0, 0), area.size());
    // initFrom() takes these flags from the view as a whole, not from this row.
    option.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
    option.widget = view;
    option.font = view->font();
    QPainter painter(&picture);
    // Set only around this call, through which a subclass's paint() reaches paintBackground().
    m_rendering = true;
    paint(&painter, option, index);
    m_rendering = false;
    return picture;
}
