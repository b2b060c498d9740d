// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include "model/WordRecord.h"
#include "rows/BrowseRoles.h"
#include "rows/RVQuestionListDelegate.h"
#include "search/KZORReverseRowsModel.h"

#include <QAbstractListModel>
#include <QList>

class KZORWordDetailDelegate;

/**
 * The rows of the search screen, one per result record. In single-character mode a row is an
 * RVQuestionListViewCell (the word, its code badges and the key pictures of its first code);
 * in phrase mode a KZORWuBiWordViewCell (the phrase on a badge, "编码：" with its built code
 * and that code's key pictures). Cells are filled only when the view asks for a row, so a
 * long pasted text lays out at once.
 */
class KZORSearchResultModel : public QAbstractListModel
{
    Q_OBJECT

public:
    /** What a row is: a result, or part of the block of the words a code types. */
    enum class RowKind { Result, CodeTitle, Code, More };
    /** The row's RowKind, as an int. */
    static constexpr int RowKindRole = BrowseRole::CellLayout + 1;

    explicit KZORSearchResultModel(QObject *parent = nullptr);

    /**
     * Replaces every row (a model reset) with `rows`, shown in the mode and version given. When
     * `text` is a Wubi code, a block comes before them, since a code is what such a text most
     * likely is: a title row ("编码 WQ"), the words of that code and those whose code begins
     * with it, and "更多…" while some are folded away.
     */
    void setResults(
        const QList<WordRecord> &rows, bool singleWord, bool is86, const QString &text = {});

    RowKind rowKind(int row) const;
    /** The place in results() of the result row `row`; -1 for a row of the code block. */
    int resultIndex(int row) const;
    /**
     * Whether the row opens a detail: a word of the code block, or a result with a code. A
     * letter or symbol that Wubi does not code has nothing to open.
     */
    bool opensDetail(int row) const;
    /** The word of a code row; nullptr for any other row. */
    WordRef codeRecord(int row) const;
    /** Unfolds the code block (what "更多…" does). */
    void showAllCodes();
    const KZORReverseRowsModel &codeRows() const { return m_codes; }

    const QList<WordRecord> &results() const { return m_rows; }
    bool isSingleWord() const { return m_singleWord; }
    bool is86Word() const { return m_is86; }

    int rowCount(const QModelIndex &parent = {}) const override;
    /**
     * DetailRole::Cell: the row's filled cell; BrowseRole::CellLayout: the same without key
     * pictures; DetailRole::CopyText and Qt::DisplayRole: the word.
     */
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    QVariant cell(const WordRecord &record, bool withPictures) const;
    int codeBlockSize() const;

    QList<WordRecord> m_rows;
    KZORReverseRowsModel m_codes;
    bool m_singleWord = true;
    bool m_is86 = true;
};

/**
 * Paints both kinds of search row: the word-list rows as the lists paint them, the phrase rows
 * as the word detail paints its code rows.
 */
class KZORSearchResultDelegate : public RVQuestionListDelegate
{
    Q_OBJECT

public:
    explicit KZORSearchResultDelegate(QObject *parent = nullptr);

    /** Space above and below a phrase row's badge. */
    static constexpr int phraseRowPadding = 12;
    /** The height of the code block's title row and of its "更多…" row. */
    static constexpr int codeBlockRowHeight = 44;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    KZORWordDetailDelegate *m_phraseRows;
};
