// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QPointer>
#include <QTableView>

namespace kit {
class KineticScroller;
}
class RVLongPress;
class RVRefreshControl;

/**
 * The list view of word rows, made for pointer and touch alike: a drag scrolls the list (and
 * flings it on release), a drag down past the top pulls the refresh control into view, a
 * click or tap reports clicked(), Enter, Return or Space reports activated(), and a long press
 * or right click on a row offers Copy of its word (BrowseRole::CopyText). A drag never clicks.
 *
 * It is a table of one column without headers or grid. Its rows are all alike, as tall as the
 * delegate makes the first one, so a list of any length is laid out at once: the table keeps
 * one row height for all, where a list view would place each row in turn.
 */
class RVQuestionListView : public QTableView
{
    Q_OBJECT

public:
    explicit RVQuestionListView(QWidget *parent = nullptr);

    /**
     * Makes the view a screen's list of words, as every word list, the favourites and the
     * search show it: no frame, rows that are opened rather than selected, scrolled by the
     * pixel with no horizontal scroll bar, hover followed; `model` gives the rows, `delegate`
     * paints them, and a screen reader names the list `accessibleName`.
     */
    void setUpWordList(
        const QString &accessibleName, QAbstractItemModel *model, QAbstractItemDelegate *delegate);

    /** The control shown above the list while it is pulled down; the view takes it in. */
    RVRefreshControl *refreshControl() const;
    void setRefreshControl(RVRefreshControl *control);

    /** How far the list is pulled down past its top, as shown. */
    qreal pullDistance() const { return m_pull; }

    void setModel(QAbstractItemModel *model) override;

signals:
    /**
     * A click or tap on `row`, or Enter, Return or Space on it: the screen opens its word. Where
     * the style opens items on a single click, one click reports it twice.
     */
    void rowOpened(int row);

protected:
    bool event(QEvent *event) override;
    void updateGeometries() override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void selectionChanged(
        const QItemSelection &selected, const QItemSelection &deselected) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateRowHeight();
    void scrollerMoved(qreal position);
    void setPull(qreal pull);
    void placeViewport();
    void showCopyMenu(const QPoint &position);
    void placeRefreshControl();

    QPointer<RVRefreshControl> m_refreshControl;
    RVLongPress *m_longPress;
    kit::KineticScroller *m_scroller;
    qreal m_pull = 0;
    // The press under way only held the list still; its release is no click.
    bool m_pressHeldOnly = false;
};
