// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "detail/KZORWordDetailDelegate.h"

#include "detail/KZORWuBiWordViewCell.h"
#include "detail/RVListTitleViewCell.h"
#include "rows/DetailRoles.h"

#include <QAbstractItemView>
#include <QPainter>

namespace {

// Measures and paints the two kinds of item in the word detail's tree: an index without a parent
// is the section header, one with a parent is a code row. Both take their content from the cell
// value stored under DetailRole::Cell, and paint hands it to paintHeader or paintRow. A widget set
// on the header makes it taller, and sizeHint and updateEditorGeometry must agree on where that
// widget starts, or it would be cut off or leave a gap. Positions are worked out afresh from the
// item's rectangle on each paint.
constexpr qreal margin = 20;
constexpr qreal badgeGap = 8;
constexpr qreal pictureGap = 10;
// The header's content ends this far above its bottom; a line under it starts there.
constexpr int underContent = 14;
// The versionLbl's light grey is light in either appearance; its text stays dark.
const QColor versionTextColor(51, 51, 51);

QFont boldFont(const QFont &base, int pixels)
{
    QFont font(base);
    font.setPixelSize(pixels);
    font.setWeight(QFont::Bold);
    return font;
}

QFont plainFont(const QFont &base, int pixels, QFont::Weight weight = QFont::Normal)
{
    QFont font(base);
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

} // namespace

QSize KZORWordDetailDelegate::sizeHint(
    const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // Asks the view for the widget on the header. One that is 60 high gives 150 + 60 - 14 = 196;
    // with none the header stays at 150.
    if (!index.parent().isValid()) {
        const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
        const QWidget *line = view ? view->indexWidget(index) : nullptr;
        return { option.rect.width(), headerHeight + (line ? line->height() - underContent : 0) };
    }
    const auto cell = index.data(DetailRole::Cell).value<KZORWuBiWordViewCell>();
    // A word height of 115 gives a row of 115 + 2 * 12 = 139.
    return { option.rect.width(), qRound(cell.wordHeightConstraint) + 2 * rowPadding };
}

void KZORWordDetailDelegate::updateEditorGeometry(
    QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (index.parent().isValid()) {
        RVCellDelegate::updateEditorGeometry(editor, option, index);
        return;
    }
    const QRect &rect = option.rect;
    // The inverse of sizeHint: in a header 196 high the widget starts at 136 and is 196 - 150 + 14
    // = 60 high, its own height again.
    editor->setGeometry(rect.left(), rect.top() + headerHeight - underContent, rect.width(),
        rect.height() - headerHeight + underContent);
}

void KZORWordDetailDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QVariant value = index.data(DetailRole::Cell);
    painter->save();
    // paintHeader and paintRow read their base font from the painter, so it has to be set before
    // either is called.
    painter->setFont(option.font);
    if (!index.parent().isValid()) {
        const auto cell = value.value<RVListTitleViewCell>();
        // The content is drawn only when paintBackground returns true.
        if (paintBackground(painter, option, index, cell.backgroundColor, cell.selectionStyle))
            paintHeader(*painter, option.rect, cell, option.palette);
    } else {
        const auto cell = value.value<KZORWuBiWordViewCell>();
        if (paintBackground(painter, option, index, {}, cell.selectionStyle))
            paintRow(*painter, option.rect, cell, option.palette);
    }
    painter->restore();
}

// The word stands on the left, with the badges and the version label to its right. The lowest
// content is the word's box, ending at 20 + 110 = 130, so it clears a widget that starts at 136.
void KZORWordDetailDelegate::paintHeader(QPainter &painter, const QRectF &rect,
    const RVListTitleViewCell &cell, const QPalette &palette) const
{
    const QFont base = painter.font();
    const QFont wordFont = boldFont(base, 72);
    // Never narrower than the word's square, even in a tiny window.
    const qreal wordWidth = qBound(110.0, RVCellPainting::textWidth(cell.wordLbl, wordFont) + 12,
        qMax(110.0, rect.width() * 0.45));
    const QRectF word(rect.left() + margin, rect.top() + 20, wordWidth, 110);
    // The cell is const, so the flag that lets a long word shrink into its box is set on a copy.
    RVCellLabel wordLabel = cell.wordLbl;
    wordLabel.adjustsFontSizeToFitWidth = true;
    RVCellPainting::paintLabel(
        painter, word, wordLabel, wordFont, palette.color(QPalette::Text), Qt::AlignHCenter);

    const qreal left = word.right() + 24;
    const qreal room = rect.right() - margin - left;
    // In a header 375 wide with a word box of 110, the room is 375 - 20 - 154 = 201 and a badge is
    // (201 - 24) / 4 = 44.25 wide. Wide windows stop at 84, narrow ones at 44.
    const qreal badgeWidth = qBound(44.0, (room - 3 * badgeGap) / 4, 84.0);
    const QFont badgeFont = boldFont(base, 18);
    for (int i = 0; i < 4; ++i) {
        const QRectF badge(left + i * (badgeWidth + badgeGap), rect.top() + 32, badgeWidth, 34);
        RVCellPainting::paintLabel(painter, badge, cell.badge(i), badgeFont, Qt::white);
    }

    const QFont versionFont = plainFont(base, 15, QFont::DemiBold);
    const qreal versionWidth = RVCellPainting::textWidth(cell.versionLbl, versionFont) + 12;
    const QRectF version(left, rect.top() + 84, versionWidth, 28);
    RVCellPainting::paintLabel(painter, version, cell.versionLbl, versionFont, versionTextColor);
}

void KZORWordDetailDelegate::paintRow(QPainter &painter, const QRectF &rect,
    const KZORWuBiWordViewCell &cell, const QPalette &palette) const
{
    const QFont base = painter.font();
    const qreal height = cell.wordHeightConstraint;
    // Centres the tile; in a row from sizeHint this leaves exactly rowPadding above and below it.
    const qreal top = rect.top() + (rect.height() - height) / 2;

    const QRectF tile(rect.left() + margin, top, 96, height);
    RVCellPainting::paintLabel(painter, tile, cell.num1Lbl, boldFont(base, 56), Qt::white);

    const QFont codeFont = plainFont(base, 19);
    const qreal codeWidth = qMin(RVCellPainting::textWidth(cell.num2Lbl, codeFont) + 4, 200.0);
    // The first picture's size serves for all four, so they line up whatever the others measure.
    const QSizeF full = RVCellPainting::keyPictureSize(cell.img1.image, height);
    // The width at which the code and four full-size pictures fit side by side, counting at least
    // 150 for the code.
    const qreal wide = tile.right() + 20 + qMax(codeWidth, 150.0) + 12 + 4 * full.width()
        + 3 * pictureGap + margin;
    qreal left = 0;
    qreal pictureTop = 0;
    QSizeF size;
    if (rect.width() >= wide || rect.width() >= 720) {
        // The code beside the tile, the pictures after it, shrinking a little if need be.
        const QRectF code(tile.right() + 20, rect.center().y() - 15, codeWidth, 30);
        RVCellPainting::paintLabel(
            painter, code, cell.num2Lbl, codeFont, palette.color(QPalette::Text), Qt::AlignLeft);
        // Reserving at least 150 for the code makes the pictures of rows with short codes start at
        // the same place.
        left = code.left() + qMax(codeWidth, 150.0) + 12;
        const qreal room = rect.right() - margin - left;
        // With pictures 100 wide in a row of 720, left is 298 and the room 402, so the scale is
        // (402 - 30) / 400 = 0.93.
        size = full * qBound(0.3, (room - 3 * pictureGap) / (4 * full.width()), 1.0);
        pictureTop = rect.center().y() - size.height() / 2;
    } else {
        // Narrow: the code on top, the pictures under it, as large as the width allows.
        const QRectF code(tile.right() + 16, top, rect.right() - margin - tile.right() - 16, 30);
        RVCellPainting::paintLabel(
            painter, code, cell.num2Lbl, codeFont, palette.color(QPalette::Text), Qt::AlignLeft);
        left = code.left();
        const qreal room = rect.right() - margin - left;
        const qreal byWidth = (room - 3 * pictureGap) / (4 * full.width());
        // The 36 is the code line's 30 and a gap of 6; the smaller of the two scales wins, so the
        // pictures fit both ways.
        const qreal byHeight = (height - 36) / full.height();
        size = full * qBound(0.25, qMin(byWidth, byHeight), 1.0);
        // The pictures' bottom edge meets the tile's.
        pictureTop = top + height - size.height();
    }
    qreal x = left;
    // A hidden picture is skipped without moving x, so the shown ones stay side by side. The scale
    // still counts four, which keeps short and long codes at one size.
    for (int i = 0; i < 4; ++i) {
        const RVCellImage &part = cell.image(i);
        if (part.hidden)
            continue;
        m_pictures.paint(painter, QRectF(QPointF(x, pictureTop), size), part);
        x += size.width() + pictureGap;
    }
}
