// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include "rows/RVCellDelegate.h"

class QRectF;
struct KZORWuBiWordViewCell;
struct RVListTitleViewCell;

/**
 * Paints the word detail's table: its section header (RVListTitleViewCell) and one row per
 * code (KZORWuBiWordViewCell), from the cell values of DetailRole::Cell.
 */
class KZORWordDetailDelegate : public RVCellDelegate
{
    Q_OBJECT

public:
    using RVCellDelegate::RVCellDelegate;

    /** Height of the section header. */
    static constexpr int headerHeight = 150;
    /** Space above and below a row's badge area. */
    static constexpr int rowPadding = 12;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    /** A widget that the screen sets on the header (its line of facts) goes under its content. */
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;

    /** Paints a code row into `rect`; the search screen's phrase rows share it. */
    void paintRow(QPainter &painter, const QRectF &rect, const KZORWuBiWordViewCell &cell,
        const QPalette &palette) const;

private:
    void paintHeader(QPainter &painter, const QRectF &rect, const RVListTitleViewCell &cell,
        const QPalette &palette) const;
};
