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

/**
 * The single characters of the CJK Unified Ideographs and Extension A blocks that the table
 * codes, with their codes cleaned up for learners:
 * - codes that begin with z (placeholders of the learning key) are dropped, and each code is
 *   kept once;
 * - a short code (shorter than the character's full, longest code) stays only with the
 *   character that comes up first for it (highest weight; the earlier row on a tie);
 * - codes run in ascending length, the full code last (of two full codes, the more used one);
 * - words run from the most frequent to the least by `frequency`, characters with no frequency
 *   after them in the order of their full code.
 */
QList<Word> buildVersion(const QList<TableRow> &rows, const QHash<QString, double> &frequency);

/** The dataset file: {"86": {word: [codes]}, "98": {...}}, words in the order given. */
QByteArray datasetJson(const QList<Word> &words86, const QList<Word> &words98);

} // namespace dataset
