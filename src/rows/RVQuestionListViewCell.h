// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include "model/WordRecord.h"
#include "rows/RVCellParts.h"

#include <QMetaType>

/**
 * A word row of the lists, the search and the favourites: the word in large bold type, up to
 * four code badges and the key pictures of the first code's letters. The screen fills it; the
 * list's delegate paints it.
 */
struct RVQuestionListViewCell
{
    RVCellLabel num1Lbl;
    RVCellLabel num2Lbl;
    RVCellLabel num3Lbl;
    RVCellLabel num4Lbl;
    RVCellImage img1;
    RVCellImage img2;
    RVCellImage img3;
    RVCellImage img4;
    /** The word; it offers Copy on a long press or right click. */
    RVCellLabel wordLbl;
    /** Height of the word label; the row is that tall plus its padding. */
    qreal wordHeightConstraint = 0;
    RVCellAccessory accessoryType = RVCellAccessory::None;
    RVCellSelectionStyle selectionStyle = RVCellSelectionStyle::Default;

    /** num1Lbl .. num4Lbl by index 0 .. 3. */
    RVCellLabel &badge(int index) { return cellBadge(*this, index); }
    const RVCellLabel &badge(int index) const { return cellBadge(*this, index); }
    /** img1 .. img4 by index 0 .. 3. */
    RVCellImage &image(int index) { return cellImage(*this, index); }
    const RVCellImage &image(int index) const { return cellImage(*this, index); }
};

Q_DECLARE_METATYPE(RVQuestionListViewCell)

/**
 * The row of `record` in the version `is86`: the word, a badge per code (at most four), the key
 * pictures of the first code's letters and the disclosure chevron. Without `withPictures` the
 * pictures are left out (their views keep their shown or hidden state), for when only the
 * row's layout is wanted.
 */
RVQuestionListViewCell makeQuestionListCell(
    const WordRecord &record, bool is86, bool withPictures = true);
