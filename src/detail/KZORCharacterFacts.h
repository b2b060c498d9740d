// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <utility>
#include <vector>

/** What the word detail tells of a single character besides its codes. */
struct KZORCharacterFacts
{
    /** Level in the national standard list of characters: 1 to 3, 0 when it is not in it. */
    int level = 0;
    /** Total strokes; 0 when unknown. */
    int strokes = 0;
    /** Mandarin readings, the most common first. */
    QStringList readings;
    /** The character's simplified forms (it is a traditional or variant form of them). */
    QStringList simplified;
    /** The character's traditional forms. */
    QStringList traditional;

    bool isEmpty() const
    {
        return level == 0 && strokes == 0 && readings.isEmpty() && simplified.isEmpty()
            && traditional.isEmpty();
    }
};

/**
 * The character facts that the dataset generator writes beside the dataset (`Qelvo_facts.txt`,
 * from Unicode's Unihan database): one tab-separated line per character.
 *
 * Nothing is read until a detail first asks, so start-up and the dataset load pay nothing. A
 * file that is missing, not a plain file or too large prints one line, as the dataset load does,
 * and leaves the table empty; a malformed line gives no facts for its character.
 */
class KZORCharacterFactsTable
{
public:
    /** The table of the bundle's facts file, read on first use. */
    static const KZORCharacterFactsTable &shared();

    /** A table read from `path` now. */
    explicit KZORCharacterFactsTable(const QString &path);

    /** The facts of `word` when it is a single character the file knows. */
    std::optional<KZORCharacterFacts> facts(QStringView word) const;

    /**
     * The standard list's level as the detail names it, always in full, "通用规范一级字" to
     * "通用规范三级字": a bare "二级字" reads like a short code's level.
     */
    static QString levelText(int level);

private:
    QByteArray m_text;
    // Each character's code point and the start of its line, by code point.
    std::vector<std::pair<char32_t, qsizetype>> m_lines;
};
