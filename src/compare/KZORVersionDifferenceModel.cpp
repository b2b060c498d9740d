// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "compare/KZORVersionDifferenceModel.h"

// The outer loop follows the 86 version's order and looks each word up in the 98 version, so a
// row's rank is its index among all 86 words, skipped ones included. That is why setCommonOnly()
// can compare rank with commonCount directly: rank 3499 is kept and rank 3500 is not.
QList<KZORVersionDifferenceModel::Row> KZORVersionDifferenceModel::differences(
    const KZORModel &model)
{
    QList<Row> rows;
    const WordList words = model.wordsInFileOrder(true);
    for (qsizetype i = 0; i < words.size(); ++i) {
        const WordRef word86 = words.at(i);
        const WordRef word98 = model.record(word86->wordView(), false);
        // Words without codes on either side are dropped here, which is what lets back() be called
        // on both records below and in data().
        if (!word98 || !word86->hasCodes() || !word98->hasCodes())
            continue;
        if (word86->codes().back().compare(word98->codes().back(), Qt::CaseInsensitive) != 0)
            rows.append({ word86, word98, int(i) });
    }
    return rows;
}

// m_shown copies m_all, so m_all must stay declared before it in the class.
KZORVersionDifferenceModel::KZORVersionDifferenceModel(const KZORModel &model, QObject *parent)
    : QAbstractListModel(parent), m_all(differences(model)), m_shown(m_all)
{ }

void KZORVersionDifferenceModel::setCommonOnly(bool commonOnly)
{
    // A reset makes views drop their selection and current row, so an unchanged setting must not
    // cause one.
    if (commonOnly == m_commonOnly)
        return;
    beginResetModel();
    m_commonOnly = commonOnly;
    m_shown.clear();
    for (const Row &row : std::as_const(m_all)) {
        if (!commonOnly || row.rank < commonCount)
            m_shown.append(row);
    }
    endResetModel();
}

WordRef KZORVersionDifferenceModel::record(const QModelIndex &index, bool is86) const
{
    // An index that is invalid, out of range or from another model gives null, which callers must
    // check.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return nullptr;
    const Row &row = m_shown.at(index.row());
    return is86 ? row.word86 : row.word98;
}

int KZORVersionDifferenceModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_shown.size());
}

QVariant KZORVersionDifferenceModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_shown.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return row.word86->word();
    case Qt::AccessibleTextRole:
        return tr("%1，86版 %2，98版 %3")
            .arg(row.word86->word(), row.word86->codes().back().toUpper(),
                row.word98->codes().back().toUpper());
    case DifferenceRole::Code86:
        return row.word86->codes().back().toUpper();
    case DifferenceRole::Code98:
        return row.word98->codes().back().toUpper();
    case DifferenceRole::Rank:
        return row.rank;
    default:
        return {};
    }
}
