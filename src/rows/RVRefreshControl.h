// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QWidget>

/**
 * The pull-down control of a word list: it shows in the space that opens above the list while
 * the user pulls the list down past its top, and sends valueChanged() when the pull is let go
 * far enough. RVQuestionListView drives it.
 */
class RVRefreshControl : public QWidget
{
    Q_OBJECT

public:
    /** How far (in points, as shown) the list must be pulled for a release to refresh. */
    static constexpr int triggerDistance = 64;

    explicit RVRefreshControl(QWidget *parent = nullptr);

    bool isRefreshing() const { return m_refreshing; }
    /** Marks the refresh as done. */
    void endRefreshing();

    /** How far the list is pulled, as shown; 0 when it is not. */
    qreal pullDistance() const { return m_pull; }
    void setPullDistance(qreal distance);
    /** Starts a refresh as a release past triggerDistance does: sends valueChanged(). */
    void sendValueChanged();

signals:
    void valueChanged();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal m_pull = 0;
    bool m_refreshing = false;
};
