// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "search/KZORReverseRowsModel.h"

#include "search/ReverseLookup.h"

// Serves the matches of a code query as list rows, with one extra row when some are held back.
// Changes to the query, the cap or the expansion end in refresh(), which looks everything up again
// inside a model reset. The word model is held by reference and must outlive this one.
KZORReverseRowsModel::KZORReverseRowsModel(const KZORModel &model, QObject *parent)
    : QAbstractListModel(parent), m_model(model)
{ }

void KZORReverseRowsModel::setQuery(const QString &text, bool is86)
{
    if (text == m_query && is86 == m_is86)
        return;
    m_query = text;
    m_is86 = is86;
    m_expanded = false;
    refresh();
}

void KZORReverseRowsModel::setCap(qsizetype cap)
{
    // Kept at 0 or more, because refresh() passes -1 to ask for every row.
    m_cap = qMax(qsizetype(0), cap);
    refresh();
}

QString KZORReverseRowsModel::sectionTitle() const
{
    if (!search::isCodeText(m_query))
        return {};
    return tr("编码 ") + m_query.toUpper();
}

void KZORReverseRowsModel::refresh()
{
    beginResetModel();
    const CodeIndex::Matches matches
        = search::reverseLookup(m_model, m_query, m_is86, m_expanded ? -1 : m_cap);
    m_rows = matches.rows;
    m_exactCount = matches.exactCount;
    m_total = matches.total;
    endResetModel();
}

WordRef KZORReverseRowsModel::activate(int row)
{
    if (isMoreRow(row)) {
        m_expanded = true;
        refresh();
        return nullptr;
    }
    return record(row);
}

WordRef KZORReverseRowsModel::record(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row) : nullptr;
}

bool KZORReverseRowsModel::isMoreRow(int row) const
{
    // With 25 matches and a cap of 20, words fill rows 0 to 19 and row 20 is this one.
    return row == m_rows.size() && m_total > m_rows.size();
}

int KZORReverseRowsModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return int(m_rows.size() + (m_total > m_rows.size() ? 1 : 0));
}

QVariant KZORReverseRowsModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int row = index.row();
    // The index is in range here, so the branches below take a null record for the "更多…" row.
    const WordRef word = record(row);
    switch (role) {
    case Qt::DisplayRole:
        return word ? word->word() : tr("更多…");
    case Qt::AccessibleTextRole:
        return word ? word->spokenText() : tr("更多…，还有 %1 个").arg(m_total - m_rows.size());
    case ReverseRole::Record:
        return word ? QVariant::fromValue(*word) : QVariant();
    case ReverseRole::IsMore:
        return !word;
    case ReverseRole::IsExact:
        // Exact matches come first, so with 3 of them rows 0 to 2 are exact.
        return word && row < m_exactCount;
    case ReverseRole::CodesText:
        return word ? word->codeList().join(QLatin1Char(' ')).toUpper() : QString();
    default:
        return {};
    }
}
