// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include "model/KZORModel.h"
#include "model/WordRecord.h"

#include <QAbstractListModel>
#include <QString>

/** Roles of the look-up-by-code rows, beside Qt::DisplayRole (the word, or "更多…"). */
namespace ReverseRole {
enum : int {
    /** The row's record as a WordRecord; none on the "更多…" row. */
    Record = Qt::UserRole + 1,
    /** True on the last row that stands for the rows not shown yet. */
    IsMore,
    /** True when the word has exactly the code searched (false for a longer code). */
    IsExact,
    /** The word's codes, upper-cased and joined by spaces. */
    CodesText,
};
} // namespace ReverseRole

/**
 * The rows a search text gives when it is a Wubi code: the words of that code, then the words
 * whose code begins with it, in frequency order, for one version. At most cap() rows show, and
 * when there are more a last row "更多…" stands for them; activating it shows them all. A text
 * that is no code (letters beyond a to y, more than four, anything else) gives no rows.
 *
 * A search screen appends these rows as a block of their own under its usual results, with
 * sectionTitle() over them.
 */
class KZORReverseRowsModel : public QAbstractListModel
{
    Q_OBJECT

public:
    /** How many rows show before "更多…". */
    static constexpr qsizetype defaultCap = 20;

    explicit KZORReverseRowsModel(
        const KZORModel &model = KZORModel::shared(), QObject *parent = nullptr);

    /** Looks `text` up as a code in the version `is86`; a new text folds the rows again. */
    void setQuery(const QString &text, bool is86);
    const QString &query() const { return m_query; }
    bool is86Word() const { return m_is86; }

    qsizetype cap() const { return m_cap; }
    void setCap(qsizetype cap);

    /** The block's title, "编码 WQ", or empty when the text is no code. */
    QString sectionTitle() const;
    /** How many words the code gives in all, shown or not. */
    qsizetype total() const { return m_total; }
    /** True while the rows past cap() are shown. */
    bool isExpanded() const { return m_expanded; }

    /**
     * What activating `row` does: on a word, returns its record for the caller to open; on
     * "更多…", shows every row and returns nothing.
     */
    WordRef activate(int row);
    /** The record of `row`, or nullptr for "更多…" and rows outside the list. */
    WordRef record(int row) const;
    /** True when `row` is the "更多…" row. */
    bool isMoreRow(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    void refresh();

    const KZORModel &m_model;
    QString m_query;
    bool m_is86 = true;
    qsizetype m_cap = defaultCap;
    bool m_expanded = false;
    WordList m_rows;
    qsizetype m_exactCount = 0;
    qsizetype m_total = 0;
};
