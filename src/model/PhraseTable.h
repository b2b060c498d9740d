// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include "model/WordRecord.h"

#include <QString>
#include <QStringView>

#include <mutex>
#include <vector>

/**
 * The phrases of one version's table, as the dataset generator writes them beside the dataset
 * (`Qelvo_phrases_86.txt`, `Qelvo_phrases_98.txt`): a comment line, then one line per phrase
 * with the tab-separated columns text, code and weight, by code and within one code from the
 * highest weight down.
 *
 * Each phrase is a record with its one table code, shared by pointer like the dataset's records;
 * a phrase the table lists under two codes has a record for each. The model reads a version's
 * file the first time a look-up asks, so start-up and the dataset load pay nothing. A missing
 * file means no phrases; one that is not a plain file, unreadable or too large prints one line,
 * as the dataset load does, and leaves the table empty; a malformed line is skipped.
 */
class PhraseTable
{
public:
    /** A table read from `path` now. */
    explicit PhraseTable(const QString &path);
    PhraseTable(const PhraseTable &) = delete;
    PhraseTable &operator=(const PhraseTable &) = delete;

    /** The number of phrases (a phrase under two codes counts twice). */
    qsizetype size() const { return qsizetype(m_records.size()); }
    bool isEmpty() const { return m_records.empty(); }

    /** The phrases whose table code is exactly `code` (either case), from the highest weight. */
    WordList withCode(QStringView code) const;
    /** The records of `text` when the table lists it, one per code, most used first. */
    WordList find(QStringView text) const;
    /** The weight of a record of this table: how often the phrase is typed. */
    qint64 weight(WordRef record) const;
    /** Every record from the highest weight down (the earlier line on a tie). */
    WordList byWeight() const;

    /** How large a file may be; the real files are about two megabytes. */
    static constexpr qint64 maxFileSize = qint64(64) << 20;

private:
    void read(const QString &path);
    void addLine(QStringView line);
    qsizetype indexOf(WordRef record) const;

    QString m_text; // each phrase's text followed by its code, one after another
    std::vector<WordRecord> m_records; // by code, then by weight, as in the file
    std::vector<qint64> m_weights;
    // The records' places sorted by text, made by the first look-up by text.
    mutable std::vector<quint32> m_byText;
    mutable std::once_flag m_byTextOnce;
};
