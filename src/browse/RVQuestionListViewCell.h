// Qelvo: learn and look up Wubi codes.
#pragma once

#include "detail/RVCellParts.h"

#include <QMetaType>

#include <array>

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
    RVCellLabel &badge(int index) { return badgeOf(*this, index); }
    const RVCellLabel &badge(int index) const { return badgeOf(*this, index); }
    /** img1 .. img4 by index 0 .. 3. */
    RVCellImage &image(int index) { return imageOf(*this, index); }
    const RVCellImage &image(int index) const { return imageOf(*this, index); }

private:
    template <class Self> static auto badgeOf(Self &self, int index) -> decltype((self.num1Lbl))
    {
        const std::array parts { &self.num1Lbl, &self.num2Lbl, &self.num3Lbl, &self.num4Lbl };
        return *parts.at(size_t(index));
    }
    template <class Self> static auto imageOf(Self &self, int index) -> decltype((self.img1))
    {
        const std::array parts { &self.img1, &self.img2, &self.img3, &self.img4 };
        return *parts.at(size_t(index));
    }
};

Q_DECLARE_METATYPE(RVQuestionListViewCell)
