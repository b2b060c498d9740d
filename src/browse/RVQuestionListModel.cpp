// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "browse/RVQuestionListModel.h"

#include "model/KZORImgModel.h"
#include "rows/BrowseRoles.h"

// Serves a flat list of records and has the stored filler build a cell each time a view asks for
// one. setWords() swaps the whole list inside a reset, and data() turns one record into the text,
// codes or cell that a role asks for.
RVQuestionListModel::RVQuestionListModel(CellFiller filler, QObject *parent)
    : QAbstractListModel(parent), m_filler(std::move(filler))
{ }

void RVQuestionListModel::setWords(const WordList &words)
{
    beginResetModel();
    m_words = words;
    endResetModel();
}

WordRef RVQuestionListModel::record(int row) const
{
    // The -1 row of an invalid index also ends in nullptr.
    return row >= 0 && row < m_words.size() ? m_words.at(row) : nullptr;
}

int RVQuestionListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_words.size());
}

QVariant RVQuestionListModel::data(const QModelIndex &index, int role) const
{
    // Turns away indexes of other models, rows past the end and indexes with a parent, so at()
    // below stays in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const WordRef record = m_words.at(index.row());
    if (!record)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case BrowseRole::CopyText:
        return record->word();
    case Qt::AccessibleTextRole:
        return record->spokenText();
    case Qt::AccessibleDescriptionRole:
        return KZORImgModel::describeRowKeys(*record);
    case BrowseRole::Codes:
        return record->codeList();
    case BrowseRole::Cell:
        return QVariant::fromValue(m_filler(*record, true));
    case BrowseRole::CellLayout:
        return QVariant::fromValue(m_filler(*record, false));
    default:
        return {};
    }
}

Qt::ItemFlags RVQuestionListModel::flags(const QModelIndex &index) const
{
    // ItemIsSelectable is left out: a row can become current but not selected.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
}
