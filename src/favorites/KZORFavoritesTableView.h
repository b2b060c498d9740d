// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include "rows/RVQuestionListView.h"

#include <QPointer>

class QPushButton;
class QVariantAnimation;
class QTimer;

/**
 * The favourites' list, whose rows can be removed as on a touch screen: swiping a row to the
 * left (with a finger, the mouse or two fingers on a trackpad) uncovers the red button
 * "取消收藏" at its right end, and pressing that button asks for the removal
 * (commitDelete()). A tap elsewhere, Escape or a swipe back covers the button again.
 * revealDeleteButton() uncovers it from the keyboard or a menu, with the focus on it, so that
 * Return or Space confirms.
 */
class KZORFavoritesTableView : public RVQuestionListView
{
    Q_OBJECT

public:
    /** Width of the uncovered button. */
    static constexpr int deleteButtonWidth = 100;
    /** The confirmation button's text. */
    static QString deleteConfirmationTitle();

    explicit KZORFavoritesTableView(QWidget *parent = nullptr);

    /** The row whose button is uncovered (or being uncovered by a swipe), or -1. */
    int revealedRow() const { return m_revealedRow; }
    /** The confirmation button; shown only over the revealed row. */
    QPushButton *deleteButton() const { return m_deleteButton; }

    void revealDeleteButton(int row, bool animated = true);
    void hideDeleteButton(bool animated = true);
    /**
     * Lets the picture of `row` as shown now fade out where it stood, over whatever moves into
     * its place; call it just before the row is taken out.
     */
    void fadeOutRow(int row);

    /** Rows rebuilt or removed cover the button at once: it stood for a row now gone. */
    void setModel(QAbstractItemModel *model) override;

signals:
    /** The user confirmed the removal of `row`. */
    void commitDelete(int row);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setReveal(qreal width);
    void animateReveal(qreal to);
    void placeDeleteButton();
    void confirm();

    QPushButton *m_deleteButton;
    QPointer<QVariantAnimation> m_animation;
    QTimer *m_wheelPause;
    int m_revealedRow = -1;
    qreal m_reveal = 0;
    // A press that covered an uncovered button, not one on a row.
    bool m_pressCovers = false;
    // The left button is down on a row and the move has not yet said which way it goes.
    bool m_tracking = false;
    bool m_swiping = false;
    QPointF m_pressPosition;
    qreal m_revealAtPress = 0;
    qreal m_wheelSum = 0;
};
