// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include "rows/RVCellParts.h"

#include <QMetaType>

/**
 * The header of a word detail: the word, up to four code badges and the version. The screen
 * fills it; the detail's delegate paints it.
 */
struct RVListTitleViewCell
{
    RVCellLabel num1Lbl;
    RVCellLabel num2Lbl;
    RVCellLabel num3Lbl;
    RVCellLabel num4Lbl;
    /** " 86版 " or " 98版 ". */
    RVCellLabel versionLbl;
    /** The word; it offers Copy on a long press or right click. */
    RVCellLabel wordLbl;
    /** Invalid: the table's base colour. */
    QColor backgroundColor;
    RVCellAccessory accessoryType = RVCellAccessory::None;
    RVCellSelectionStyle selectionStyle = RVCellSelectionStyle::Default;

    /** num1Lbl .. num4Lbl by index 0 .. 3. */
    RVCellLabel &badge(int index) { return cellBadge(*this, index); }
    const RVCellLabel &badge(int index) const { return cellBadge(*this, index); }
};

Q_DECLARE_METATYPE(RVListTitleViewCell)
