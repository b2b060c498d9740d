// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include "model/KZORModel.h"
#include "model/WordRecord.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

/**
 * The look-up behind the search screen: turns the search text into the result rows of one Wubi
 * version.
 *
 * Single-character mode gives one row per user-perceived character (extended grapheme
 * cluster) of the text, in order: the dictionary's record, or a record without codes for a
 * character the version lacks. Phrase mode gives one row for the whole text: for one character
 * its record (or a record without codes), for two or more a record holding the text as typed
 * and the one code built by the Wubi phrase rule from the last code of each counted character,
 * with "Z" letters standing in for characters that have no code.
 *
 * The text is used exactly as given: nothing is trimmed, folded or normalised. Each look-up
 * reads the dictionary of the version in force when it starts, replaces searchArray() as a
 * whole and then emits reloadRequested().
 */
class KZORSearchMatcher : public QObject
{
    Q_OBJECT

public:
    /** Receives the rows of one look-up, first row first. */
    using RowSink = std::function<void(const WordRecord &)>;

    /** A matcher over `model`, in single-character mode, on the 86 version, with no rows. */
    explicit KZORSearchMatcher(
        const KZORModel &model = KZORModel::shared(), QObject *parent = nullptr);

    /** True in single-character mode, false in phrase mode. */
    bool isSingleWord() const { return m_isSingleWord; }
    /** Switches the mode; the rows stay until the next look-up. */
    void setSingleWord(bool singleWord) { m_isSingleWord = singleWord; }

    /** True when the 86 version is searched, false for the 98 version. */
    bool is86Word() const { return m_is86Word; }
    /** Switches the version; the rows stay until the next look-up. */
    void setIs86Word(bool is86) { m_is86Word = is86; }

    /** The rows of the last look-up, first row first. */
    const QList<WordRecord> &searchArray() const { return m_searchArray; }

    /** Searches `text` in the current mode; an empty text gives no rows. */
    void refreshSearch(const QString &text);
    /** Single-character look-up of `text`, whatever the mode. */
    void searchSingleWords(const QString &text);
    /** Phrase look-up of `text`, whatever the mode. */
    void searchPhrase(const QString &text);

    /**
     * Hands the rows that refreshSearch() would give for `text` to `sink`, one at a time,
     * without storing them: searchArray() stays as it is and nothing is emitted.
     */
    void matchRows(const QString &text, const RowSink &sink) const;
    /** The same for a text that is not a string of its own (a line being read, say). */
    void matchRows(QStringView text, const RowSink &sink) const;

Q_SIGNALS:
    /** searchArray() has been replaced; a view showing it reloads. */
    void reloadRequested();

private:
    void setRows(QList<WordRecord> rows);

    const KZORModel &m_model;
    bool m_isSingleWord = true;
    bool m_is86Word = true;
    QList<WordRecord> m_searchArray;
};
