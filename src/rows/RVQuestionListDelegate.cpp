// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "rows/RVQuestionListDelegate.h"

#include "rows/BrowseRoles.h"
#include "rows/RVQuestionListViewCell.h"

#include <QPainter>

namespace {

constexpr qreal margin = 20;
constexpr qreal badgeGap = 4;
constexpr qreal pictureGap = 8;
constexpr qreal chevronWidth = 28;
// Rows are 90 points of word label plus padding unless a cell says otherwise.
constexpr qreal defaultWordHeight = 90;

} // namespace

// Without a height constraint (zero or less) a row is 90 + 2 * 10 = 110 high. The width is simply
// the one offered.
QSize RVQuestionListDelegate::sizeHint(
    const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto cell = index.data(BrowseRole::CellLayout).value<RVQuestionListViewCell>();
    const qreal word
        = cell.wordHeightConstraint > 0 ? cell.wordHeightConstraint : defaultWordHeight;
    return { option.rect.width(), qRound(word) + 2 * rowPadding };
}

void RVQuestionListDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto cell = index.data(BrowseRole::Cell).value<RVQuestionListViewCell>();
    if (paintBackground(painter, option, index, {}, cell.selectionStyle))
        paintCell(*painter, option.rect, cell, option.palette, option.font);
}

// Lays the row out from the left, each part starting where the one before ends: word, badges,
// pictures. The chevron takes its place from the right edge first, and the pictures share what
// remains between. Everything is centred vertically on the row.
void RVQuestionListDelegate::paintCell(QPainter &painter, const QRectF &rect,
    const RVQuestionListViewCell &cell, const QPalette &palette, const QFont &font) const
{
    const qreal height
        = cell.wordHeightConstraint > 0 ? cell.wordHeightConstraint : defaultWordHeight;
    const qreal top = rect.center().y() - height / 2;
    const bool narrow = rect.width() < 560;

    QFont wordFont(font);
    wordFont.setPixelSize(55);
    wordFont.setWeight(QFont::Bold);
    // At most two fifths of the row, but never narrower than square, even in a tiny window.
    const qreal wordWidth = qBound(height, RVCellPainting::textWidth(cell.wordLbl, wordFont) + 8,
        qMax(height, rect.width() * 0.4));
    // With a height of 90 in a row 400 wide, the word gets between 90 and 160: text needing 120
    // gets 128 with its padding.
    const QRectF word(rect.left() + margin, top, wordWidth, height);
    // A copy, because the cell is const and the word has to shrink to fit whatever the cell asks
    // for.
    RVCellLabel wordLabel = cell.wordLbl;
    wordLabel.adjustsFontSizeToFitWidth = true;
    RVCellPainting::paintLabel(
        painter, word, wordLabel, wordFont, palette.color(QPalette::Text), Qt::AlignHCenter);

    // The shown badges stack as one group, centred on the word.
    QFont badgeFont(font);
    badgeFont.setPixelSize(13);
    badgeFont.setWeight(QFont::Bold);
    const qreal badgeWidth = narrow ? 58 : 72;
    // Sized so that four badges and three gaps fill the height: (90 - 12) / 4 = 19.5.
    const qreal badgeHeight = (height - 3 * badgeGap) / 4;
    int shown = 0;
    for (int i = 0; i < 4; ++i)
        shown += cell.badge(i).hidden ? 0 : 1;
    const qreal badgeLeft = word.right() + 16;
    // Two badges of 19.5 and one gap make 43, so the group starts 21.5 above the centre.
    qreal y = rect.center().y() - (shown * badgeHeight + qMax(0, shown - 1) * badgeGap) / 2;
    for (int i = 0; i < 4; ++i) {
        const RVCellLabel &badge = cell.badge(i);
        if (badge.hidden)
            continue;
        RVCellPainting::paintLabel(
            painter, QRectF(badgeLeft, y, badgeWidth, badgeHeight), badge, badgeFont, Qt::white);
        y += badgeHeight + badgeGap;
    }

    // Also the chevron's left edge, and the limit no picture may cross.
    const qreal right = rect.right() - margin
        - (cell.accessoryType == RVCellAccessory::DisclosureIndicator ? chevronWidth : 0);
    if (cell.accessoryType == RVCellAccessory::DisclosureIndicator) {
        RVCellPainting::paintDisclosureIndicator(
            painter, QRectF(right, rect.top(), chevronWidth, rect.height()), palette);
    }

    // Pictures keep their full height where there is room and shrink in narrow windows.
    const qreal left = badgeLeft + badgeWidth + (narrow ? 14 : 24);
    const QSizeF full = RVCellPainting::keyPictureSize(cell.img1.image, height);
    const qreal room = right - 8 - left;
    // Always reckons with four pictures, hidden or not. With 300 of room and pictures 90 wide, the
    // scale is (300 - 24) / 360, about 0.77.
    const qreal scale = qBound(0.35, (room - 3 * pictureGap) / (4 * full.width()), 1.0);
    const QSizeF size = full * scale;
    qreal x = left;
    for (int i = 0; i < 4; ++i) {
        const RVCellImage &part = cell.image(i);
        // A hidden picture takes no place, so the later ones move left.
        if (part.hidden)
            continue;
        // At the smallest scale, 0.35, four pictures may still not fit; the rest are then left out
        // rather than drawn over the chevron.
        if (x + size.width() > right)
            break;
        m_pictures.paint(
            painter, QRectF(QPointF(x, rect.center().y() - size.height() / 2), size), part);
        x += size.width() + pictureGap;
    }
}
