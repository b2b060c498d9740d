// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include "rows/RVCellParts.h"

#include <QMetaType>

/**
 * One code of a word: a badge (the detail rows put the word on it), the code's text and the
 * key pictures of its first four letters. The screen fills it; a delegate paints it.
 */
struct KZORWuBiWordViewCell
{
    RVCellLabel num1Lbl;
    /** "编码：" followed by the code. */
    RVCellLabel num2Lbl;
    RVCellImage img1;
    RVCellImage img2;
    RVCellImage img3;
    RVCellImage img4;
    /** Height of the badge area. */
    qreal wordHeightConstraint = 0;
    RVCellAccessory accessoryType = RVCellAccessory::None;
    RVCellSelectionStyle selectionStyle = RVCellSelectionStyle::Default;

    /** img1 .. img4 by index 0 .. 3. */
    RVCellImage &image(int index) { return cellImage(*this, index); }
    const RVCellImage &image(int index) const { return cellImage(*this, index); }
};

Q_DECLARE_METATYPE(KZORWuBiWordViewCell)
