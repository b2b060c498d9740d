// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QElapsedTimer>
#include <QTableView>
#include <QPointer>

class QVariantAnimation;
class RVLongPress;
class RVRefreshControl;

/**
 * The list view of word rows, made for pointer and touch alike: a drag scrolls the list (and
 * flings it on release), a drag down past the top pulls the refresh control into view, a
 * click, tap or Enter reports tapped(), and a long press or right click on a row offers Copy of
 * its word (BrowseRole::CopyText).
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

    /** The control shown above the list while it is pulled down; the view takes it in. */
    RVRefreshControl *refreshControl() const;
    void setRefreshControl(RVRefreshControl *control);

    /** How far the list is pulled down past its top, as shown. */
    qreal pullDistance() const { return m_pull; }

    void setModel(QAbstractItemModel *model) override;

signals:
    /** A row was clicked, tapped or activated with the keyboard. */
    void tapped(const QModelIndex &index);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateRowHeight();
    void setPull(qreal pull);
    void settlePull();
    void fling(qreal velocity);
    void showCopyMenu(const QPoint &position);
    void placeRefreshControl();

    QPointer<RVRefreshControl> m_refreshControl;
    RVLongPress *m_longPress;
    QVariantAnimation *m_settle;
    QVariantAnimation *m_fling;

    // The drag under way.
    bool m_pressed = false;
    bool m_dragging = false;
    QPoint m_pressPosition;
    int m_pressValue = 0;
    qreal m_pull = 0;
    QElapsedTimer m_clock;
    qint64 m_sampleTime = 0;
    int m_sampleY = 0;
    qreal m_velocity = 0;
};
