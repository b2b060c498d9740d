// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include "model/KZORImgModel.h"
#include "support/BundleFixture.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QStandardPaths>
#include <QStringList>
#include <QWidget>

#include <memory>

/**
 * A resource folder with a small code dataset and keyboard pictures whose every key is one
 * flat colour of its own (keyColor()), so that a painted or filled key picture tells which
 * letter and version it is.
 *
 * The model and the key pictures are process-wide and load once: make the fixture in
 * initTestCase() and keep it for the whole test program.
 */
class WordFixture
{
public:
    explicit WordFixture(const QByteArray &dataset, const QByteArray &facts = {})
    {
        QStandardPaths::setTestModeEnabled(true);
        m_bundle.write(QStringLiteral("Qelvo_code.json"), dataset);
        if (!facts.isEmpty())
            m_bundle.write(QStringLiteral("Qelvo_facts.txt"), facts);
        for (bool is86 : { true, false }) {
            QImage keyboard(KZORImgModel::keyboardSize(is86), QImage::Format_RGB32);
            keyboard.fill(Qt::black);
            QPainter painter(&keyboard);
            for (const KZORImgModel::KeyOrigin &key : KZORImgModel::keyOrigins) {
                const QChar letter(char16_t(key.letter));
                painter.fillRect(KZORImgModel::keyRect(letter, is86), keyColor(letter, is86));
            }
            painter.end();
            QVERIFY(keyboard.save(m_bundle.path(is86 ? QStringLiteral("Qelvo-86-keyboard.ppm")
                                                     : QStringLiteral("Qelvo-98-keyboard.ppm"))));
        }
    }

    /** The resource folder. */
    const BundleFixture &bundle() const { return m_bundle; }

    /** The flat colour of a letter's key in one version's fixture keyboard. */
    static QColor keyColor(QChar letter, bool is86)
    {
        const int index = letter.unicode() - u'A';
        // Whole 8-bit channels, so that it compares equal to the pixels it paints.
        return QColor(QColor::fromHsv((index * 37) % 360, 220, is86 ? 240 : 130).rgb());
    }

    /** The letter whose key picture `image` is, or '?' when it is none of one version's keys. */
    static QChar letterOf(const QImage &image, bool is86)
    {
        if (image.isNull())
            return QLatin1Char('?');
        const QColor color = image.pixelColor(image.width() / 2, image.height() / 2);
        for (char16_t c = u'A'; c <= u'Z'; ++c) {
            if (keyColor(QChar(c), is86).rgb() == color.rgb())
                return QChar(c);
        }
        return QLatin1Char('?');
    }

    /** Whether `widget`, as drawn now, shows `color` in the rectangle `area` (all when empty). */
    static bool drawsColor(QWidget *widget, const QColor &color, QRect area = {})
    {
        return holdsColor(widget->grab(area.isNull() ? widget->rect() : area).toImage(), color);
    }

    /** Whether `image` holds a pixel within a few steps of `color`. */
    static bool holdsColor(const QImage &image, const QColor &color)
    {
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                if (qAbs(pixel.red() - color.red()) <= 6 && qAbs(pixel.green() - color.green()) <= 6
                    && qAbs(pixel.blue() - color.blue()) <= 6)
                    return true;
            }
        }
        return false;
    }

private:
    BundleFixture m_bundle;
};

/** The texts of a cell's four badges, "-" for a hidden one. */
template <typename Cell> QStringList badgeTexts(const Cell &cell)
{
    QStringList texts;
    for (int i = 0; i < 4; ++i)
        texts.append(cell.badge(i).hidden ? QStringLiteral("-") : cell.badge(i).text);
    return texts;
}

/** The letters a cell shows key pictures for; '?' for a shown place without a picture. */
template <typename Cell> QString pictureLetters(const Cell &cell, bool is86)
{
    QString letters;
    for (int i = 0; i < 4; ++i) {
        if (!cell.image(i).hidden)
            letters += WordFixture::letterOf(cell.image(i).image, is86);
    }
    return letters;
}
