// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "rows/RVLongPress.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QWidget>

// Turns the mouse events of a target widget into a long-press signal, using an event filter and a
// single-shot timer. A left press notes its position and starts the timer; moving too far,
// releasing, hiding, losing focus or cancel() stops it. If the timer runs out first, m_fired makes
// the filter swallow the left-button moves and the release that follow.
RVLongPress::RVLongPress(QWidget *target) : QObject(target), m_target(target)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_fired = true;
        emit longPressed(m_position);
    });
    target->installEventFilter(this);
}

void RVLongPress::cancel()
{
    // m_fired stays as it is, so a press already reported still has its release swallowed.
    m_timer.stop();
}

bool RVLongPress::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_target)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            // Clears a flag left over from a long press whose release never reached the target.
            m_fired = false;
            m_position = mouse->position().toPoint();
            m_timer.start(QGuiApplication::styleHints()->mousePressAndHoldInterval());
        } else {
            m_timer.stop();
        }
        break;
    }
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (m_timer.isActive()
            && (mouse->position().toPoint() - m_position).manhattanLength()
                > QApplication::startDragDistance())
            m_timer.stop();
        // After a long press the finger may wander; the menu is already up.
        return m_fired && (mouse->buttons() & Qt::LeftButton);
    }
    case QEvent::MouseButtonRelease: {
        m_timer.stop();
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (m_fired && mouse->button() == Qt::LeftButton) {
            m_fired = false;
            return true;
        }
        break;
    }
    case QEvent::Hide:
    case QEvent::FocusOut:
        m_timer.stop();
        break;
    default:
        break;
    }
    return false;
}
