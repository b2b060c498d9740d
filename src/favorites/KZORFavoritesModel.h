// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include "model/WordRecord.h"
#include "rows/RVQuestionListViewCell.h"

#include <QAbstractListModel>
#include <QList>

/**
 * The favourites' rows for the word list's delegate: one record per stored text, in the stored
 * order, each row filled by the screen's own filler. Unlike the category lists, rows are taken
 * out one at a time when a favourite is removed.
 */
class KZORFavoritesModel : public QAbstractListModel
{
    Q_OBJECT

public:
    using CellFiller = std::function<RVQuestionListViewCell(const WordRecord &, bool withPictures)>;

    explicit KZORFavoritesModel(CellFiller filler, QObject *parent = nullptr);

    /** Replaces every row. */
    void setRecords(const QList<WordRecord> &records);
    const QList<WordRecord> &records() const { return m_records; }
    /** Takes out one row. */
    void removeRecord(int row);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    CellFiller m_filler;
    QList<WordRecord> m_records;
};
