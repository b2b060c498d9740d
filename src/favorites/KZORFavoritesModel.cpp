// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "favorites/KZORFavoritesModel.h"

#include "rows/BrowseRoles.h"

// Keeps the favourites as a plain list of records that the screen replaces whole or shortens by
// one row, and answers each role from the record at the asked row; cells come from the filler anew
// on each request, so nothing drawn is stored here.
KZORFavoritesModel::KZORFavoritesModel(CellFiller filler, QObject *parent)
    : QAbstractListModel(parent), m_filler(std::move(filler))
{ }

void KZORFavoritesModel::setRecords(const QList<WordRecord> &records)
{
    beginResetModel();
    m_records = records;
    endResetModel();
}

void KZORFavoritesModel::removeRecord(int row)
{
    if (row < 0 || row >= m_records.size())
        return;
    beginRemoveRows({}, row, row);
    m_records.removeAt(row);
    endRemoveRows();
}

int KZORFavoritesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_records.size());
}

QVariant KZORFavoritesModel::data(const QModelIndex &index, int role) const
{
    // This also turns away an index past the last row or from another model, so the at() below
    // stays in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const WordRecord &record = m_records.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case BrowseRole::CopyText:
        return record.word();
    case Qt::AccessibleTextRole:
        return record.spokenText();
    case BrowseRole::Codes:
        return record.codeList();
    case BrowseRole::Cell:
        return QVariant::fromValue(m_filler(record, true));
    case BrowseRole::CellLayout:
        return QVariant::fromValue(m_filler(record, false));
    default:
        return {};
    }
}

Qt::ItemFlags KZORFavoritesModel::flags(const QModelIndex &index) const
{
    // Without ItemIsSelectable a row can become the current one but does not get selected.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
}
