// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

#include <array>
#include <optional>

/**
 * One label of a painted cell, as the screen that fills the cell sets it. The delegate that
 * paints the cell reads nothing else.
 */
struct RVCellLabel
{
    QString text;
    bool hidden = false;
    /** Invalid: no background. */
    QColor backgroundColor;
    /** Invalid: the colour the painting delegate gives this part. */
    QColor textColor;
    /** Unset: the painting delegate's font for this part. */
    std::optional<QFont> font;
    qreal cornerRadius = 0;
    bool clipsToBounds = false;
    /** The font shrinks (down to half its size) until the text fits the label's width. */
    bool adjustsFontSizeToFitWidth = false;
    /**
     * Rather than shrinking below a legible size (or being cut), the text breaks onto more
     * lines, between any two characters, at the largest size that fits the label.
     */
    bool wrapsToFit = false;
    /** The text's vertical centre sits on the label's centre rather than on a baseline. */
    bool alignsBaselineCentres = false;
};

/** One picture of a painted cell. A null image in a shown part draws an empty place. */
struct RVCellImage
{
    QImage image;
    bool hidden = false;
};

/** A cell's badges num1Lbl .. num4Lbl by index 0 .. 3; the index is checked. */
template <class Cell> auto &cellBadge(Cell &cell, int index)
{
    const std::array parts { &cell.num1Lbl, &cell.num2Lbl, &cell.num3Lbl, &cell.num4Lbl };
    return *parts.at(size_t(index));
}

/** A cell's pictures img1 .. img4 by index 0 .. 3; the index is checked. */
template <class Cell> auto &cellImage(Cell &cell, int index)
{
    const std::array parts { &cell.img1, &cell.img2, &cell.img3, &cell.img4 };
    return *parts.at(size_t(index));
}

/** What a cell draws at its trailing edge. */
enum class RVCellAccessory { None, DisclosureIndicator };

/** Whether a cell shows that it is selected. */
enum class RVCellSelectionStyle { None, Default };

/**
 * The look every code badge shares: corner radius 3, clipped, font shrinking to fit, centred
 * text, `background` behind it.
 */
inline void applyCodeBadgeStyle(RVCellLabel &label, const QColor &background)
{
    label.cornerRadius = 3;
    label.clipsToBounds = true;
    label.adjustsFontSizeToFitWidth = true;
    label.alignsBaselineCentres = true;
    label.backgroundColor = background;
}

/** A code as its badge shows it: upper-cased and followed by three spaces. */
inline QString codeBadgeText(const QString &code)
{
    return code.toUpper() + QStringLiteral("   ");
}
