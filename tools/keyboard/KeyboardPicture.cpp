// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "KeyboardPicture.h"

#include "model/KZORImgModel.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>

#include <array>
#include <cmath>
#include <utility>

namespace {

struct RegionColours
{
    QColor face; // top of the key
    QColor accent; // letter and region number
};

// Pastel faces with dark text read the same whatever the appearance around the picture.
RegionColours coloursOf(int region)
{
    // clang-format off
    switch (region) {
    case 1: return {QColor(0xF7, 0xD0, 0xC9), QColor(0xA8, 0x32, 0x26)};
    case 2: return {QColor(0xF9, 0xE1, 0xA4), QColor(0x8A, 0x58, 0x00)};
    case 3: return {QColor(0xCB, 0xE8, 0xC2), QColor(0x2C, 0x6E, 0x2F)};
    case 4: return {QColor(0xC6, 0xDF, 0xF4), QColor(0x1D, 0x57, 0x8E)};
    case 5: return {QColor(0xDF, 0xD2, 0xF2), QColor(0x60, 0x38, 0x93)};
    default: return {QColor(0xE4, 0xE6, 0xEA), QColor(0x43, 0x4B, 0x58)};
    }
    // clang-format on
}

const QColor kInk(0x1C, 0x21, 0x2B);
const QColor kVerseInk(0x2A, 0x30, 0x3B);
const QColor kChassisTop(0x3A, 0x40, 0x4C);
const QColor kChassisBottom(0x26, 0x2A, 0x33);
const QColor kChassisText(0xEE, 0xF0, 0xF3);

// In CJK fonts the ideographic em box sits 0.88 em above the baseline and 0.12 em below it.
constexpr qreal kEmAscent = 0.88;

QFont fontOf(const QString &family, qreal pixelSize, bool bold)
{
    QFont font(family);
    font.setPixelSize(qMax(1, qRound(pixelSize)));
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// Verse layout works in half-em units: an ideograph takes two, a comma one, because a comma
// drawn at half width keeps long verses a size larger.
bool isComma(QChar c)
{
    return c == u'，' || c == u',' || c == u'、' || c == u'；' || c == u';';
}

int unitsOf(const QString &text)
{
    int units = 0;
    for (const QChar c : text)
        units += isComma(c) ? 1 : 2;
    return units;
}

// Lines of at most `limit` units that keep the verse's comma-separated phrases whole where they
// fit and split a longer phrase evenly. A comma that would end a line is dropped: the line break
// already separates the phrases.
QStringList breakAtPhrases(const QString &verse, int limit)
{
    QStringList phrases;
    QString phrase;
    for (const QChar c : verse) {
        if (isComma(c)) {
            phrases << phrase;
            phrase.clear();
        } else if (!c.isSpace()) {
            phrase += c;
        }
    }
    phrases << phrase;
    phrases.removeAll(QString());

    QStringList lines;
    QString current;
    for (const QString &phrase : std::as_const(phrases)) {
        const QString joined = current + QStringLiteral("，") + phrase;
        if (!current.isEmpty() && unitsOf(joined) <= limit) {
            current = joined;
            continue;
        }
        if (!current.isEmpty())
            lines << current;
        current.clear();
        const qsizetype perLine = limit / 2;
        if (perLine < 1)
            return {};
        const qsizetype pieces = (phrase.size() + perLine - 1) / perLine;
        const qsizetype length = (phrase.size() + pieces - 1) / pieces;
        for (qsizetype at = 0; at < phrase.size(); at += length) {
            if (at + length >= phrase.size())
                current = phrase.mid(at);
            else
                lines << phrase.mid(at, length);
        }
    }
    if (!current.isEmpty())
        lines << current;
    return lines;
}

// Lines of at most `limit` units filled in reading order wherever the phrases fall; no line
// starts or ends with a comma.
QStringList flowGreedy(const QString &verse, int limit)
{
    QStringList lines;
    QString current;
    for (const QChar c : verse) {
        if (c.isSpace() || (isComma(c) && current.isEmpty()))
            continue;
        if (unitsOf(current) + unitsOf(QString(c)) > limit) {
            if (current.isEmpty())
                return {};
            lines << current;
            current = isComma(c) ? QString() : QString(c);
            continue;
        }
        current += c;
    }
    if (!current.isEmpty())
        lines << current;
    for (QString &line : lines) {
        while (!line.isEmpty() && isComma(line.back()))
            line.chop(1);
    }
    return lines;
}

// The fewest lines the flow needs, with the lines as even as they can be.
QStringList flowEvenly(const QString &verse, int limit)
{
    const qsizetype fewest = flowGreedy(verse, limit).size();
    for (int narrower = 2; narrower < limit; ++narrower) {
        QStringList lines = flowGreedy(verse, narrower);
        if (!lines.isEmpty() && lines.size() == fewest)
            return lines;
    }
    return flowGreedy(verse, limit);
}

qreal lineWidth(const QString &line, const QFontMetricsF &metrics, qreal em)
{
    qreal width = 0;
    for (const QChar c : line)
        width += isComma(c) ? em / 2 : metrics.horizontalAdvance(c);
    return width;
}

struct VerseLines
{
    QFont font;
    QStringList lines;
    qreal lineHeight = 0;
};

// The largest font (up to maxPixels) at which the verse fits the box, its phrases kept whole
// where that costs no size.
VerseLines fitVerse(
    const QString &verse, const QSizeF &box, const QString &family, int maxPixels, int minPixels)
{
    VerseLines best;
    for (int pixels = maxPixels; pixels >= minPixels; --pixels) {
        const QFont font = fontOf(family, pixels, false);
        const QFontMetricsF metrics(font);
        const qreal em = metrics.horizontalAdvance(QChar(u'一'));
        const int limit = int(box.width() / (em / 2));
        const qreal lineHeight = std::ceil(pixels * 1.16);
        auto fits = [&](const QStringList &lines) {
            if (lines.isEmpty() || lines.size() * lineHeight - (lineHeight - pixels) > box.height())
                return false;
            for (const QString &line : lines) {
                if (lineWidth(line, metrics, em) > box.width())
                    return false;
            }
            return true;
        };
        for (const QStringList &lines :
            { breakAtPhrases(verse, limit), flowEvenly(verse, limit) }) {
            best = { font, lines, lineHeight };
            if (fits(lines))
                return best;
        }
    }
    return best;
}

void drawVerse(QPainter &painter, const QString &verse, const QRectF &box, const QString &family,
    int maxPixels, int minPixels)
{
    const VerseLines verseLines = fitVerse(verse, box.size(), family, maxPixels, minPixels);
    const qreal pixels = verseLines.font.pixelSize();
    const qreal blockHeight
        = verseLines.lines.size() * verseLines.lineHeight - (verseLines.lineHeight - pixels);
    qreal top = box.top() + (box.height() - blockHeight) / 2;
    const QFontMetricsF metrics(verseLines.font);
    const qreal em = metrics.horizontalAdvance(QChar(u'一'));
    painter.setFont(verseLines.font);
    painter.setPen(kVerseInk);
    for (const QString &line : verseLines.lines) {
        qreal x = box.center().x() - lineWidth(line, metrics, em) / 2;
        const qreal baseline = top + kEmAscent * pixels;
        for (const QChar c : line) {
            painter.drawText(QPointF(x, baseline), QString(c));
            x += isComma(c) ? em / 2 : metrics.horizontalAdvance(c);
        }
        top += verseLines.lineHeight;
    }
}

void drawKey(
    QPainter &painter, const KeyRoots &key, bool is86, const QRect &rect, const QString &family)
{
    const qreal s = rect.width() / 109.0;
    const RegionColours colours = coloursOf(key.region);
    const QRectF outer(rect);

    // A keycap: a darker skirt filling the whole rectangle, the lit top face inset in it, so a
    // cut shows the key and almost nothing of the keyboard around it.
    QPainterPath skirt;
    skirt.addRoundedRect(outer, 5 * s, 5 * s);
    QLinearGradient skirtShade(outer.topLeft(), outer.bottomLeft());
    skirtShade.setColorAt(0, colours.face.darker(118));
    skirtShade.setColorAt(1, colours.face.darker(140));
    painter.fillPath(skirt, skirtShade);

    const QRectF face = outer.adjusted(3 * s, 2 * s, -3 * s, -7 * s);
    QPainterPath top;
    top.addRoundedRect(face, 7 * s, 7 * s);
    QLinearGradient faceShade(face.topLeft(), face.bottomLeft());
    faceShade.setColorAt(0, colours.face.lighter(106));
    faceShade.setColorAt(1, colours.face);
    painter.fillPath(top, faceShade);

    const QRectF content = face.adjusted(5 * s, 3 * s, -5 * s, -3 * s);
    const qreal headerHeight = 42 * s;

    // Letter, top left, with the region-position number under it.
    const QFont letterFont = fontOf(family, 36 * s, true);
    const QFontMetricsF letterMetrics(letterFont);
    painter.setFont(letterFont);
    painter.setPen(colours.accent);
    const QPointF letterAt(content.left(), content.top() + 1 * s + letterMetrics.capHeight());
    painter.drawText(letterAt, QString(key.letter));
    if (key.region > 0) {
        const QFont numberFont = fontOf(family, 16 * s, true);
        const QString number = QString::number(key.region * 10 + key.position);
        // Under the letter, unless the letter has a tail below its baseline (Q): then beside it.
        QPointF numberAt(content.left() + 1 * s, content.top() + headerHeight - 1 * s);
        const QRectF letterInk
            = letterMetrics.tightBoundingRect(QString(key.letter)).translated(letterAt);
        if (letterInk.bottom() > letterAt.y() + 0.1 * letterFont.pixelSize())
            numberAt.setX(letterInk.right() + 2 * s);
        painter.setFont(numberFont);
        painter.drawText(numberAt, number);
    }

    // Key-name root, top right, as big as the header allows.
    const QString keyName = key.keyName(is86);
    if (!keyName.isEmpty()) {
        const QFont nameFont = fontOf(family, 42 * s, false);
        const QFontMetricsF nameMetrics(nameFont);
        painter.setFont(nameFont);
        painter.setPen(kInk);
        const qreal width = nameMetrics.horizontalAdvance(keyName);
        painter.drawText(
            QPointF(content.right() - width, content.top() + kEmAscent * 42 * s), keyName);
    }

    const QRectF verseBox(content.left(), content.top() + headerHeight + 2 * s, content.width(),
        content.bottom() - (content.top() + headerHeight + 2 * s));
    drawVerse(painter, key.mnemonic(is86), verseBox, family, qRound(24 * s), 8);
}

void drawLegend(
    QPainter &painter, const RootTable &table, const QRectF &area, const QString &family)
{
    static const std::array<const char16_t *, 5> names
        = { u"横区", u"竖区", u"撇区", u"捺区", u"折区" };
    const qreal rowHeight = area.height() / 5;
    const qreal chip = rowHeight * 0.78;
    const QFont chipFont = fontOf(family, chip * 0.7, true);
    const QFont textFont = fontOf(family, rowHeight * 0.72, false);
    for (int region = 1; region <= 5; ++region) {
        const RegionColours colours = coloursOf(region);
        const qreal top = area.top() + (region - 1) * rowHeight;
        const QRectF chipRect(area.left(), top + (rowHeight - chip) / 2, chip, chip);
        QPainterPath chipPath;
        chipPath.addRoundedRect(chipRect, chip * 0.22, chip * 0.22);
        painter.fillPath(chipPath, colours.face);
        painter.setFont(chipFont);
        painter.setPen(colours.accent);
        painter.drawText(chipRect, Qt::AlignCenter, QString::number(region));

        QStringList letters(5);
        for (const KeyRoots &key : table.keys()) {
            if (key.region == region && key.position >= 1 && key.position <= 5)
                letters[key.position - 1] = QString(key.letter);
        }
        letters.removeAll(QString());
        painter.setFont(textFont);
        painter.setPen(kChassisText);
        const QRectF textRect(
            chipRect.right() + chip * 0.45, top, area.right() - chipRect.right(), rowHeight);
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
            QString::fromUtf16(names[region - 1]) + QStringLiteral("  ")
                + letters.join(QLatin1Char(' ')));
    }
}

} // namespace

QImage drawKeyboard(const RootTable &table, bool is86, const QString &fontFamily)
{
    const QSize size = KZORImgModel::keyboardSize(is86);
    QImage picture(size, QImage::Format_RGB32);
    QPainter painter(&picture);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);

    QLinearGradient chassis(0, 0, 0, size.height());
    chassis.setColorAt(0, kChassisTop);
    chassis.setColorAt(1, kChassisBottom);
    painter.fillRect(picture.rect(), chassis);

    // The title band lies above the top row of keys.
    const int bandHeight = KZORImgModel::keyRect(QLatin1Char('Q'), is86).top();
    const qreal s = KZORImgModel::keySize(is86).width() / 109.0;
    painter.setFont(fontOf(fontFamily, 36 * s, true));
    painter.setPen(kChassisText);
    const QString title
        = is86 ? QStringLiteral("五笔86版字根表") : QStringLiteral("五笔98版字根表");
    painter.drawText(QRectF(0, 0, size.width(), bandHeight), Qt::AlignCenter, title);

    for (const KZORImgModel::KeyOrigin &origin : KZORImgModel::keyOrigins) {
        const QChar letter(char16_t(origin.letter));
        drawKey(painter, table.key(letter), is86, KZORImgModel::keyRect(letter, is86), fontFamily);
    }

    // The legend fills the free corner right of the bottom row.
    const QRect lastKey = KZORImgModel::keyRect(QLatin1Char('M'), is86);
    const QRectF legend(lastKey.right() + 1 + 28 * s, lastKey.top() + 4 * s,
        size.width() - (lastKey.right() + 1 + 28 * s) - 12 * s, lastKey.height() - 8 * s);
    drawLegend(painter, table, legend, fontFamily);
    painter.end();
    return picture;
}
