// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include "detail/KZORWuBiWordViewCell.h"
#include "detail/RVListTitleViewCell.h"

#include <QAbstractItemModel>
#include <QList>

#include <optional>

/**
 * The word detail's table as a tree: one top-level item, the section, whose header is an
 * RVListTitleViewCell, holding one child row (KZORWuBiWordViewCell) per code. The detail screen
 * fills the cells; the model only hands them to the view.
 */
class KZORWordDetailModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    using QAbstractItemModel::QAbstractItemModel;

    /** Replaces the whole content: a section with `header` over `rows`. */
    void setContent(const RVListTitleViewCell &header, const QList<KZORWuBiWordViewCell> &rows,
        const QString &copyText);
    /** No section at all. */
    void clear();

    /** The section's index (invalid when there is none). */
    QModelIndex sectionIndex() const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    // Children carry this id; the section carries 0.
    static constexpr quintptr rowId = 1;

    std::optional<RVListTitleViewCell> m_header;
    QList<KZORWuBiWordViewCell> m_rows;
    QString m_copyText;
};
