// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include "rows/RVCellPainting.h"

#include <QPersistentModelIndex>
#include <QStyledItemDelegate>

class QAbstractItemView;

/**
 * What the painting delegates of the word cells share: the row background drawn by the style
 * (with hover and keyboard focus), a row that can be hidden while a transition flies its
 * picture, and a picture of a whole row.
 */
class RVCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    /** The row that paints only its background (none when invalid). */
    void setHiddenIndex(const QModelIndex &index);
    QModelIndex hiddenIndex() const { return m_hidden; }

    /**
     * The row at `index` as `view` would paint it, whole even when it is scrolled partly out of
     * sight, at the view's pixel ratio. Null when the index is invalid.
     */
    QPixmap renderRow(const QAbstractItemView *view, const QModelIndex &index) const;

protected:
    /**
     * Draws the row background; false when the row is hidden and nothing more is to be drawn.
     * An invalid `background` keeps the view's base colour.
     */
    bool paintBackground(QPainter *painter, const QStyleOptionViewItem &option,
        const QModelIndex &index, const QColor &background, RVCellSelectionStyle selection) const;

    mutable RVKeyPictureCache m_pictures;

private:
    QPersistentModelIndex m_hidden;
    mutable bool m_rendering = false;
};
