// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "compare/KZORVersionDifferenceDelegate.h"

#include "compare/KZORVersionDifferenceModel.h"
#include "rows/RVCellPainting.h"
#include "store/KZORConstants.h"

#include <QApplication>
#include <QPainter>

namespace {

constexpr qreal margin = 20;
// The light grey of the detail's version label, and its dark text.
const QColor versionBackground = QColor::fromRgbF(0.667f, 0.667f, 0.667f);
const QColor versionText(51, 51, 51);

QFont sizedFont(const QFont &base, int pixels, QFont::Weight weight)
{
    QFont font(base);
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

// The version's name on its grey tag, then the code on a badge; returns the right edge.
qreal paintVersionCode(QPainter &painter, qreal x, qreal middle, const QString &version,
    const QString &code, const QColor &badgeColor, const QFont &base)
{
    RVCellLabel tag;
    tag.text = version;
    applyCodeBadgeStyle(tag, versionBackground);
    const QFont tagFont = sizedFont(base, 13, QFont::DemiBold);
    const qreal tagWidth = RVCellPainting::textWidth(tag, tagFont) + 12;
    RVCellPainting::paintLabel(
        painter, QRectF(x, middle - 12, tagWidth, 24), tag, tagFont, versionText);
    RVCellLabel badge;
    badge.text = code;
    applyCodeBadgeStyle(badge, badgeColor);
    const QFont badgeFont = sizedFont(base, 16, QFont::Bold);
    const qreal left = x + tagWidth + 6;
    RVCellPainting::paintLabel(
        painter, QRectF(left, middle - 14, 72, 28), badge, badgeFont, Qt::white);
    return left + 72;
}

} // namespace

void KZORVersionDifferenceDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    // The style draws the row's background (hover, selection, focus), the text is our own.
    opt.text.clear();
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF rect = option.rect;
    const qreal middle = rect.center().y();
    painter->setFont(sizedFont(option.font, 30, QFont::Bold));
    painter->setPen(option.palette.color(QPalette::Text));
    painter->drawText(QRectF(rect.left() + margin, rect.top(), 56, rect.height()), Qt::AlignCenter,
        index.data(Qt::DisplayRole).toString());

    qreal x = rect.left() + margin + 56 + 24;
    x = paintVersionCode(*painter, x, middle, tr(" 86版 "),
        index.data(DifferenceRole::Code86).toString(), codeColor1(), option.font);
    paintVersionCode(*painter, x + 28, middle, tr(" 98版 "),
        index.data(DifferenceRole::Code98).toString(), codeColor2(), option.font);
    RVCellPainting::paintDisclosureIndicator(
        *painter, QRectF(rect.right() - margin - 12, rect.top(), 12, rect.height()), opt.palette);
    // A hairline between rows, as the word lists have.
    QColor line = option.palette.color(QPalette::Text);
    line.setAlphaF(0.12f);
    painter->setPen(QPen(line, 1));
    painter->drawLine(QPointF(rect.left() + margin, rect.bottom() + 0.5),
        QPointF(rect.right(), rect.bottom() + 0.5));
    painter->restore();
}

QSize KZORVersionDifferenceDelegate::sizeHint(
    const QStyleOptionViewItem &, const QModelIndex &) const
{
    // The list gives each row its whole width; only the height matters here.
    return { 1, rowHeight };
}
