// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "rows/RVQuestionListViewCell.h"

#include "model/KZORImgModel.h"
#include "store/KZORConstants.h"

#include <QGuiApplication>

namespace {

// Fills a word row's value from a record: the fixed look first, then the badges from the codes and
// the pictures from the first code's letters, with each slot that has nothing to show marked
// hidden.
QFont wordFont()
{
    QFont font = QGuiApplication::font();
    font.setPixelSize(55);
    font.setWeight(QFont::Bold);
    return font;
}

} // namespace

RVQuestionListViewCell makeQuestionListCell(const WordRecord &record, bool is86, bool withPictures)
{
    RVQuestionListViewCell cell;
    cell.accessoryType = RVCellAccessory::DisclosureIndicator;
    cell.selectionStyle = RVCellSelectionStyle::None;
    for (int i = 0; i < 4; ++i)
        applyCodeBadgeStyle(cell.badge(i), codeColor(i));
    cell.wordHeightConstraint = 90;
    cell.wordLbl.font = wordFont();
    cell.wordLbl.text = record.word();

    const auto codes = record.codes();
    for (int i = 0; i < 4; ++i) {
        RVCellLabel &badge = cell.badge(i);
        // With two codes, badges 0 and 1 show and 2 and 3 are hidden; a fifth code gets no badge.
        badge.hidden = size_t(i) >= codes.size();
        if (!badge.hidden)
            badge.text = codeBadgeText(codes[size_t(i)]);
    }

    // A word without codes shows alone: no badges, no pictures.
    const QString first = codes.empty() ? QString() : codes.front().toUpper();
    const KZORImgModel &pictures = KZORImgModel::shared();
    for (int i = 0; i < 4; ++i) {
        RVCellImage &image = cell.image(i);
        // Set even without pictures, so both kinds of row agree on which slots take part.
        image.hidden = i >= first.size();
        if (!image.hidden && withPictures)
            image.image = pictures.image(first.at(i), is86);
    }
    return cell;
}
