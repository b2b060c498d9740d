// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include "model/WordRecord.h"
#include "rows/RVQuestionListViewCell.h"

#include <QAbstractListModel>

#include <functional>

/**
 * A list of word records for a list view painted by RVQuestionListDelegate. The screen that
 * owns it gives the words and the function that fills a row's cell; the model fills a cell
 * only when the view asks for that row.
 */
class RVQuestionListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    /** Fills a row's cell; the pictures may be left out when only the layout is wanted. */
    using CellFiller = std::function<RVQuestionListViewCell(const WordRecord &, bool withPictures)>;

    explicit RVQuestionListModel(CellFiller filler, QObject *parent = nullptr);

    /** Replaces every row (a model reset). The records must outlive their use here. */
    void setWords(const WordList &words);
    const WordList &words() const { return m_words; }
    /** The record of `row`, or nullptr outside the list. */
    WordRef record(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    CellFiller m_filler;
    WordList m_words;
};
