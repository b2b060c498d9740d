// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace dataset {

/** One data row of a Rime table: text, code and (where the row has one) its weight. */
struct TableRow
{
    QString text;
    QString code;
    double weight = 0;
    bool hasWeight = false;
};

/** A word of one version with its codes in dataset order. */
struct Word
{
    QString text;
    QStringList codes;
};

/**
 * Reads the rows of a Rime-format table: everything after the "..." line that ends its header,
 * skipping blank lines and comment lines. Returns nothing and sets `error` when the text has
 * no header end or a row lacks its code column.
 */
std::optional<QList<TableRow>> readTable(const QByteArray &text, QString *error);

/** A character's usage frequency: its highest weight in the (86) table; absent = unknown. */
QHash<QString, double> frequencies(const QList<TableRow> &rows);

/** What Unihan tells of one character, as far as the program shows it. */
struct CharacterFacts
{
    /** Its number in the national standard list (Unihan kTGH), 0 when it is not in it. */
    int listNumber = 0;
    /** Total strokes (kTotalStrokes, the first value: the mainland form), 0 when unknown. */
    int strokes = 0;
    /** Mandarin readings (kMandarin), most common first. */
    QStringList readings;
    /** Its simplified and its traditional forms, the character itself left out. */
    QStringList simplified;
    QStringList traditional;

    /** The standard list's level of the number: 1 (1–3500), 2 (–6500), 3 (–8105), else 0. */
    int level() const;
};

/**
 * Adds the fields kTGH, kTotalStrokes, kMandarin, kSimplifiedVariant and kTraditionalVariant of
 * a Unihan data file ("U+4E00<tab>kField<tab>value" lines; other fields are skipped) to
 * `facts`, keyed by the character. Returns false and sets `error` on a line of another shape.
 */
bool readUnihan(const QByteArray &text, QHash<QString, CharacterFacts> *facts, QString *error);

/** Each character's level in the standard list (1 to 3), for the characters in it. */
QHash<QString, int> listLevels(const QHash<QString, CharacterFacts> &facts);

/**
 * The single characters of the CJK Unified Ideographs and Extension A blocks that the table
 * codes, with their codes cleaned up for learners:
 * - codes that begin with z (placeholders of the learning key) are dropped, and each code is
 *   kept once;
 * - a short code (shorter than the character's full, longest code) stays only with the
 *   character that comes up first for it (highest weight; the earlier row on a tie);
 * - codes run in ascending length, the full code last (of two full codes, the more used one);
 * - words run in a learner's order: the standard list's level one first, then levels two and
 *   three (`level`), then the characters outside it; within each, from the most frequent to the
 *   least by `frequency`, characters with no frequency after them in the order of their full
 *   code.
 */
QList<Word> buildVersion(const QList<TableRow> &rows, const QHash<QString, double> &frequency,
    const QHash<QString, int> &level = {});

/** The dataset file: {"86": {word: [codes]}, "98": {...}}, words in the order given. */
QByteArray datasetJson(const QList<Word> &words86, const QList<Word> &words98);

/**
 * The facts file that the word detail reads: a comment line, then one line for each character
 * of either version that Unihan knows, in code point order, with tab-separated columns:
 * character, list level (0 outside), strokes (0 unknown), readings (space-separated), simplified
 * forms, traditional forms (each a run of characters).
 */
QByteArray factsText(const QList<Word> &words86, const QList<Word> &words98,
    const QHash<QString, CharacterFacts> &facts);

/** A phrase of one version's table with its code there and its weight. */
struct Phrase
{
    QString text;
    QString code;
    double weight = 0;
};

/**
 * The phrases of a table: its rows of two or more characters whose code is one to four letters
 * a to y (a z code is a placeholder of the learning key). A phrase listed twice under one code
 * keeps its higher weight; one listed under two codes keeps both. They run by code and, within
 * one code, from the highest weight down (the earlier row on a tie), which is the order in which
 * a code offers them.
 */
QList<Phrase> buildPhrases(const QList<TableRow> &rows);

/**
 * The phrase file of one version: a comment line, then one line per phrase in the order given,
 * with the tab-separated columns text, code and weight (a whole number).
 */
QByteArray phrasesText(const QList<Phrase> &phrases);

} // namespace dataset
