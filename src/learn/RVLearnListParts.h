// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QStyledItemDelegate>

class QStandardItem;
class QStandardItemModel;
class QTreeView;

/**
 * The pieces both learning lists are made of: a grouped list in a QTreeView whose top-level rows
 * are the section headers and whose children are the entries, each entry drawn with its main
 * text on the left, its detail text on the right and a disclosure chevron.
 */
namespace RVLearnList {

enum Role {
    /** True on a section header row. */
    HeaderRole = Qt::UserRole + 1,
    /** The entry's detail text. */
    DetailRole,
    /** The section header's subtitle. */
    SubtitleRole,
};

/** A list view named "tableView" over a new, empty model, kinetic and without branches. */
QTreeView *makeListView(QWidget *parent);
/** The list's model. */
QStandardItemModel *model(QTreeView *view);

/** A new header row of the model. */
QStandardItem *appendSection(QTreeView *view, const QString &title, const QString &subtitle = {});
/** A new entry under `section`. */
QStandardItem *appendEntry(QStandardItem *section, const QString &title, const QString &detail);
/** Sets the detail an entry shows beside its title, and reads out. */
void setEntryDetail(QStandardItem *entry, const QString &detail);

/**
 * The opening of `text` as one line (its white space simplified): the whole when it has at most
 * `count` user-perceived characters, else at most `count` of them cut after a whole word (or a
 * whole character, in a script without spaces) and followed by an ellipsis.
 */
QString openingWords(const QString &text, int count);

} // namespace RVLearnList

/** Paints the rows of a learning list; header rows are `headerHeight` tall, entries 55. */
class RVLearnRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    RVLearnRowDelegate(qreal headerHeight, qreal mainSize, qreal detailSize, QObject *parent);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    static constexpr int rowHeight = 55;

private:
    qreal m_headerHeight;
    qreal m_mainSize;
    qreal m_detailSize;
};
