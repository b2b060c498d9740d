// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QByteArray>
#include <QChar>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace split {

/** One root of a character's split: the root, its key and the character's strokes it covers. */
struct SplitRoot
{
    QString root;
    QChar key;
    QList<int> strokes; ///< stroke indices from 0, in the stroke data's order
};

/** The proven split of one character in one version. */
struct CharacterSplit
{
    QString code; ///< the full code that the roots encode to
    QChar tail; ///< the final-stroke identification letter, or null
    QList<SplitRoot> roots;
};

/** The roots of `split` in order, each with its key upper-cased: "氵I 又C". */
QString rootsWithKeys(const CharacterSplit &split);

/**
 * The splits that the build computed (Qelvo_split.txt): `#` header lines, then one line per
 * character and version, tab-separated: character, version (86 or 98), code, identification
 * letter (`-` for none), then each root as `root:key:index,index,...`.
 *
 * The file is read whole and indexed by character; a line is parsed only when asked for.
 */
class SplitFile
{
public:
    /**
     * The file in the program's resource folder, read on the first call (and again when the
     * resource folder changes), never at start-up. Main thread only.
     */
    static const SplitFile &shared();

    /** An empty file: no character has a split. */
    SplitFile() = default;
    /** The file at `path`; a missing or unreadable one is empty, with the reason in `error`. */
    explicit SplitFile(const QString &path, QString *error = nullptr);
    /** The splits held in `bytes`. Lines that do not have the layout are skipped. */
    static SplitFile fromBytes(const QByteArray &bytes);

    bool isEmpty() const { return m_lines.isEmpty(); }
    /** The header lines' text, without their `#`: where the splits come from. */
    QString notice() const { return m_notice; }
    /** The split of `character` in the 86 (`is86`) or the 98 version, when one was proven. */
    std::optional<CharacterSplit> find(QStringView character, bool is86) const;

private:
    QByteArray m_bytes;
    QString m_notice;
    // Per version and code point, where its line starts and its length.
    QHash<quint64, std::pair<qsizetype, qsizetype>> m_lines;
};

} // namespace split
