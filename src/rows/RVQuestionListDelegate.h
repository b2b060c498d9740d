// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include "rows/RVCellDelegate.h"

struct RVQuestionListViewCell;

/**
 * Paints word rows from the RVQuestionListViewCell of BrowseRole::Cell: the word, the code
 * badges stacked beside it, the key pictures and the disclosure chevron. All rows of a list
 * are alike, so the list can use uniform item sizes.
 */
class RVQuestionListDelegate : public RVCellDelegate
{
    Q_OBJECT

public:
    using RVCellDelegate::RVCellDelegate;

    /** Space above and below the word label. */
    static constexpr int rowPadding = 10;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    /** Paints `cell` into `rect` (the background is the caller's). */
    void paintCell(QPainter &painter, const QRectF &rect, const RVQuestionListViewCell &cell,
        const QPalette &palette, const QFont &font) const;
};
