// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QObject>
#include <QPoint>
#include <QTimer>

class QWidget;

/**
 * Notices a press held still on a widget: a left mouse button (or a finger, through the mouse
 * events Qt makes from touches) kept down without moving for the platform's press-and-hold
 * interval. The release that ends a long press is swallowed, so it does not also click.
 */
class RVLongPress : public QObject
{
    Q_OBJECT

public:
    /** Watches `target` (which owns the watcher). */
    explicit RVLongPress(QWidget *target);

    /** Whether the press under way has already been reported as a long press. */
    bool hasFired() const { return m_fired; }
    /** Forgets the press under way, e.g. when it turned into a drag. */
    void cancel();

signals:
    /** `position` is where the press began, in the target's coordinates. */
    void longPressed(QPoint position);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_target;
    QTimer m_timer;
    QPoint m_position;
    bool m_fired = false;
};
