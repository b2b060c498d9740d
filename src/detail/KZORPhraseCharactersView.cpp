// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "detail/KZORPhraseCharactersView.h"

#include "rows/RVCellPainting.h"
#include "store/KZORConstants.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

// Paints a phrase's characters as columns from left to right, each with its code letters beneath,
// and an optional note below them. The constructor builds the accessible text and fixes the height
// from partsHeight plus noteHeight(); paintEvent() relies on that split and starts the note at
// partsHeight. Font size and margins of the note must therefore stay the same in noteHeight() and
// paintEvent().
constexpr int margin = 20;
constexpr int columnGap = 18;
constexpr int partsHeight = 84;
constexpr int letterWidth = 22;

} // namespace

KZORPhraseCharactersView::KZORPhraseCharactersView(
    const QList<Part> &parts, const QString &note, QWidget *parent)
    : QWidget(parent), m_parts(parts), m_note(note)
{
    setObjectName(QStringLiteral("phraseCharactersView"));
    QStringList spoken;
    for (const Part &part : m_parts) {
        // For 中 with KHK and two letters taken this reads "中 KHK 取 KH", the same letters
        // paintEvent() highlights.
        spoken.append(part.code.isEmpty()
                ? QStringLiteral("%1 没有编码").arg(part.character)
                : QStringLiteral("%1 %2 取 %3")
                      .arg(part.character, part.code, part.code.left(part.taken)));
    }
    setAccessibleName(QStringLiteral("取码：") + spoken.join(QStringLiteral("；")));
    setAccessibleDescription(m_note);
    // Uses the same width of 400 as sizeHint(), so that both arrive at one height.
    setFixedHeight(partsHeight + noteHeight(400));
}

int KZORPhraseCharactersView::noteHeight(int width) const
{
    // No note means no padding either, leaving just the columns.
    if (m_note.isEmpty())
        return 0;
    const QFontMetrics metrics(RVCellPainting::sizedFont(font(), 14, QFont::Normal));
    // A width of 400 leaves 360 for wrapping, and the floor is 200. The 10000 is only room to wrap
    // in; the result is the height the text really needs.
    return metrics
               .boundingRect(
                   QRect(0, 0, qMax(200, width - 2 * margin), 10000), Qt::TextWordWrap, m_note)
               .height()
        + 10;
}

QSize KZORPhraseCharactersView::sizeHint() const
{
    return { 400, partsHeight + noteHeight(400) };
}

void KZORPhraseCharactersView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor text = palette().color(QPalette::Text);
    QColor faint = text;
    faint.setAlphaF(0.45f);
    const QFont characterFont = RVCellPainting::sizedFont(font(), 30, QFont::Bold);
    const QFont letterFont = RVCellPainting::sizedFont(font(), 16, QFont::Bold);
    int x = margin;
    for (const Part &part : m_parts) {
        // At least two letters wide: one letter gives 44, KHK 66 and LGYI 88.
        const int columnWidth = qMax(44, int(qMax<qsizetype>(part.code.size(), 2)) * letterWidth);
        painter.setFont(characterFont);
        painter.setPen(text);
        painter.drawText(QRect(x, 6, columnWidth, 40), Qt::AlignCenter, part.character);
        if (part.code.isEmpty()) {
            painter.setFont(RVCellPainting::sizedFont(font(), 13, QFont::Normal));
            painter.setPen(faint);
            painter.drawText(
                QRect(x, 50, columnWidth, 26), Qt::AlignCenter, QStringLiteral("无编码"));
        } else {
            // The letters the rule takes sit on the code colours, the rest stay plain.
            int letterX = x + (columnWidth - int(part.code.size()) * letterWidth) / 2;
            painter.setFont(letterFont);
            for (qsizetype i = 0; i < part.code.size(); ++i) {
                // Boxes are 20 wide at a step of 22, which leaves a gap of 2 between neighbours.
                const QRect box(letterX, 50, letterWidth - 2, 26);
                // A count larger than the code simply highlights every letter.
                if (i < part.taken) {
                    // The box is filled without an outline, so the pen has to be set again for the
                    // letter.
                    painter.setPen(Qt::NoPen);
                    painter.setBrush(codeColor(0));
                    painter.drawRoundedRect(box, 3, 3);
                    painter.setPen(Qt::white);
                } else {
                    painter.setPen(faint);
                }
                painter.drawText(box, Qt::AlignCenter, part.code.at(i));
                letterX += letterWidth;
            }
        }
        x += columnWidth + columnGap;
    }
    if (!m_note.isEmpty()) {
        painter.setFont(RVCellPainting::sizedFont(font(), 14, QFont::Normal));
        // The last column leaves the pen white or faint, hence the reset.
        painter.setPen(text);
        painter.drawText(QRect(margin, partsHeight, width() - 2 * margin, height() - partsHeight),
            Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, m_note);
    }
}
