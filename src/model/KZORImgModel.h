// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include "model/WordRecord.h"

#include <QChar>
#include <QHash>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <array>
#include <optional>

/**
 * The picture of every letter key of both Wubi versions, keyed by upper-case letter.
 *
 * Each version's map is cut from its bundled keyboard picture (`Qelvo-86-keyboard.ppm`,
 * `Qelvo-98-keyboard.ppm`) on its first read and kept from then on; the two maps are built
 * independently. A picture that is missing or unreadable gives an empty map; a key whose
 * rectangle does not fit inside the picture is left out of the map.
 *
 * The key geometry is public so that the tool drawing the keyboard pictures draws every key
 * exactly where it is cut.
 */
class KZORImgModel
{
public:
    /** Where one key's rectangle starts in each version's keyboard picture, in pixels. */
    struct KeyOrigin
    {
        char letter;
        QPoint origin86;
        QPoint origin98;
    };

    /**
     * The 26 keys in keyboard-row order (top row first). The steps between neighbouring keys
     * are not constant, so this stays a table.
     */
    // clang-format off
    static constexpr std::array<KeyOrigin, 26> keyOrigins{{
        {'Q', {0, 81}, {0, 83}},       {'W', {121, 81}, {124, 83}},
        {'E', {242, 81}, {249, 83}},   {'R', {363, 81}, {374, 83}},
        {'T', {484, 81}, {499, 83}},   {'Y', {607, 81}, {626, 83}},
        {'U', {728, 81}, {750, 83}},   {'I', {849, 81}, {875, 83}},
        {'O', {970, 81}, {1000, 83}},  {'P', {1091, 81}, {1125, 83}},
        {'A', {34, 215}, {35, 222}},   {'S', {155, 215}, {160, 222}},
        {'D', {276, 215}, {285, 222}}, {'F', {397, 215}, {410, 222}},
        {'G', {518, 215}, {535, 222}}, {'H', {641, 215}, {661, 222}},
        {'J', {762, 215}, {786, 222}}, {'K', {883, 215}, {911, 222}},
        {'L', {1005, 215}, {1036, 222}},
        {'Z', {93, 348}, {96, 360}},   {'X', {214, 348}, {221, 360}},
        {'C', {335, 348}, {346, 360}}, {'V', {457, 348}, {471, 360}},
        {'B', {577, 348}, {595, 360}}, {'N', {699, 348}, {720, 360}},
        {'M', {821, 348}, {847, 360}},
    }};
    // clang-format on

    /** The size shared by every key of a version. */
    static constexpr QSize keySize(bool is86) { return is86 ? QSize(109, 117) : QSize(113, 121); }

    /** The key rectangle of an upper-case letter; a null rectangle for anything else. */
    static constexpr QRect keyRect(QChar letter, bool is86)
    {
        for (const KeyOrigin &key : keyOrigins) {
            if (letter.unicode() == char16_t(key.letter))
                return QRect(is86 ? key.origin86 : key.origin98, keySize(is86));
        }
        return {};
    }

    /** The smallest keyboard picture of a version that holds every key. */
    static constexpr QSize keyboardSize(bool is86)
    {
        int right = 0;
        int bottom = 0;
        for (const KeyOrigin &key : keyOrigins) {
            const QRect rect = keyRect(QChar(char16_t(key.letter)), is86);
            right = rect.right() + 1 > right ? rect.right() + 1 : right;
            bottom = rect.bottom() + 1 > bottom ? rect.bottom() + 1 : bottom;
        }
        return { right, bottom };
    }

    /** The one instance of the process; creating it cuts nothing. Never released. */
    static KZORImgModel &shared();

    /**
     * What the pictures of a code's first four keys show, for a screen reader: each letter
     * with its key's key-name root, which both versions share ("H 目，G 王"; Z has none).
     */
    static QString describeKeys(const QString &code);
    /** describeKeys() of the code a word's row pictures, its first; empty without codes. */
    static QString describeRowKeys(const WordRecord &record);

    /** A model of its own that reads the bundle afresh (the program uses shared()). */
    KZORImgModel() = default;
    KZORImgModel(const KZORImgModel &) = delete;
    KZORImgModel &operator=(const KZORImgModel &) = delete;

    /** The 86 key pictures, "A" to "Z"; cut on the first read, then kept. */
    const QHash<QString, QImage> &image86Dict() const;
    /** The 98 key pictures, "A" to "Z"; cut on the first read, then kept. */
    const QHash<QString, QImage> &image98Dict() const;

    /**
     * The picture of one key of a version, or a null image when the map lacks it. The letter
     * is looked up as given: callers upper-case it.
     */
    QImage image(const QString &letter, bool is86) const;
    QImage image(QChar letter, bool is86) const { return image(QString(letter), is86); }

private:
    static QHash<QString, QImage> cutKeyboard(bool is86);

    // Filled on first read; reads happen on the main thread only.
    mutable std::optional<QHash<QString, QImage>> m_image86Dict;
    mutable std::optional<QHash<QString, QImage>> m_image98Dict;
};
