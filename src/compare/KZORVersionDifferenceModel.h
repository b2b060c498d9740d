// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include "model/KZORModel.h"
#include "model/WordRecord.h"

#include <QAbstractListModel>
#include <QList>

/** Roles of the difference list's rows, beside Qt::DisplayRole (the character). */
namespace DifferenceRole {
enum : int {
    /** The full (last) code in the 86 version, upper-cased. */
    Code86 = Qt::UserRole + 1,
    /** The full code in the 98 version, upper-cased. */
    Code98,
    /** The character's place in the frequency order, from 0. */
    Rank,
};
} // namespace DifferenceRole

/**
 * The characters whose full code differs between the 86 and the 98 version, in frequency
 * order, one row each. A character counts when both versions code it and their last codes
 * differ (letter case aside). Narrowed, the list holds only those among the most used
 * characters, the first commonCount of the 86 version's order.
 */
class KZORVersionDifferenceModel : public QAbstractListModel
{
    Q_OBJECT

public:
    /** How many of the most used characters the narrowed list looks at. */
    static constexpr int commonCount = 3500;

    struct Row
    {
        WordRef word86 = nullptr;
        WordRef word98 = nullptr;
        int rank = 0;
    };

    /** The rows of every differing character in `model`, in frequency order. */
    static QList<Row> differences(const KZORModel &model);

    explicit KZORVersionDifferenceModel(
        const KZORModel &model = KZORModel::shared(), QObject *parent = nullptr);

    /** True while the list holds only the most used characters. */
    bool isCommonOnly() const { return m_commonOnly; }
    void setCommonOnly(bool commonOnly);

    /** The record of the row's character in one version. */
    WordRef record(const QModelIndex &index, bool is86) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QList<Row> m_all;
    QList<Row> m_shown;
    bool m_commonOnly = false;
};
