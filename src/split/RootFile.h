// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>

namespace split {

/** One root of a version's keyboard: what the learner sees and the key that types it. */
struct KeyRoot
{
    enum class Kind { KeyName, Character, Part, Stroke };
    /** The root as the table names it: a character, or a described part such as "[革下]". */
    QString root;
    QChar key; ///< a to y
    Kind kind = Kind::Part;
    /** The same root as it is drawn elsewhere (a variant, a radical form), for a font that lacks
     * it. */
    QStringList forms;
    /**
     * The root's card in the practice schedule: one code point of the Supplementary Private
     * Use Areas, which no character card uses (see RootFile::cardOf()).
     */
    QString card;
};

/**
 * The roots of both versions for the root drill (Qelvo_roots.txt, written by the build from
 * the root tables): `#` comment lines, then one root a line, tab-separated: version (86 or 98),
 * key, root, kind (key-name, character, root or stroke), strokes (which the drill does not
 * read) and the root's other forms, separated by spaces (those that are numbers, the
 * decomposition data's names of parts without a glyph, are left out).
 *
 * Each root is a card of the practice schedule under a code point of its own: a root that is
 * one character of the Basic Multilingual Plane at U+F0000 plus that character, any other
 * (a character beyond that plane, a described part, a root given again on a second key) at a
 * place of U+100000 to U+10FEFF taken from its name (and that key), the next free one in the
 * file's order when two names meet; each key of the
 * reverse drill at U+10FF00 plus its place in the alphabet. So a root keeps its card however
 * the table around it changes, and never meets a character's card of the same version.
 */
class RootFile
{
public:
    /**
     * The program's file, read on the first call (and again when the resource folder
     * changes), never at start-up. A missing or malformed file gives no roots and one warning
     * on the console. Main thread only.
     */
    static const RootFile &shared();

    /** No roots. */
    RootFile() = default;
    /** The file at `path`; missing, unreadable or without a root it is empty, with the reason in
     * `error`. */
    explicit RootFile(const QString &path, QString *error = nullptr);
    /**
     * The roots in `bytes`. Lines without the layout are skipped; a text without a root of
     * either version is malformed and gives no roots, with the reason in `error`.
     */
    static RootFile fromBytes(const QByteArray &bytes, QString *error = nullptr);

    bool isEmpty() const { return m_roots[0].isEmpty() && m_roots[1].isEmpty(); }
    /** The roots of a version in the file's order (by key, the key-name root first). */
    const QList<KeyRoot> &roots(bool is86) const { return m_roots[is86 ? 0 : 1]; }
    /** The roots of one key, in the file's order. */
    QList<KeyRoot> rootsOfKey(QChar key, bool is86) const;
    /** The keys that have roots in a version, a to y. */
    QList<QChar> keys(bool is86) const;

    /** The first root of a version named `root`, or nullptr. */
    const KeyRoot *find(QStringView root, bool is86) const;
    /** The root whose card is `card`, or nullptr. */
    const KeyRoot *rootOfCard(QStringView card, bool is86) const;
    /** The card of a key in the reverse drill (a key shown, its roots chosen). */
    static QString cardOfKey(QChar key);
    /** The key whose card is `card`, or a null QChar. */
    static QChar keyOfCard(QStringView card);

private:
    std::array<QList<KeyRoot>, 2> m_roots;
};

} // namespace split
