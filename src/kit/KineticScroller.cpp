// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "kit/KineticScroller.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QVariantAnimation>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <utility>

namespace kit {

namespace {

// A free fling eases out over this time and travels about a third of speed × time.
constexpr int flingDuration = 700;
// How long content pulled past its end takes to settle back.
constexpr int settleDuration = 220;
// Releases slower than this (positions per second) do not fling.
constexpr qreal minimumFlingSpeed = 250;
// A pointer that rested this long before lifting does not fling.
constexpr qint64 restingTime = 100;

// Where a cancelled press is released, far outside any widget.
constexpr qreal cancelledPressPosition = -1e6;

// The scroller that has taken the press under way; only one drags at a time.
QPointer<KineticScroller> &dragOwner()
{
    static QPointer<KineticScroller> owner;
    return owner;
}

KineticScroller::Clock &clockOverride()
{
    static KineticScroller::Clock clock = nullptr;
    return clock;
}

} // namespace

void KineticScroller::setClock(Clock clock)
{
    clockOverride() = clock;
}

qint64 KineticScroller::now()
{
    if (const Clock clock = clockOverride())
        return clock();
    static const QElapsedTimer steady = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return steady.elapsed();
}

KineticScroller::KineticScroller(Qt::Orientation orientation, QObject *parent)
    : QObject(parent), m_orientation(orientation), m_animation(new QVariantAnimation(this))
{
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
        [this](const QVariant &value) { moveTo(value.toReal()); });
    connect(m_animation, &QVariantAnimation::finished, this, [this] {
        if (m_state == State::Scrolling)
            setState(State::Inactive);
    });
}

KineticScroller::~KineticScroller() = default;

void KineticScroller::setRange(qreal minimum, qreal maximum)
{
    m_minimum = minimum;
    m_maximum = std::max(minimum, maximum);
}

void KineticScroller::setLeadingOvershoot(qreal resistance, qreal limit)
{
    m_resistance = std::max<qreal>(0, resistance);
    m_overshootLimit = std::max<qreal>(0, limit);
}

void KineticScroller::setSnap(std::function<qreal(qreal, qreal)> snap, int duration)
{
    m_snap = std::move(snap);
    m_snapDuration = duration;
}

void KineticScroller::setPosition(qreal position)
{
    m_position = position;
}

qreal KineticScroller::along(const QPointF &point) const
{
    return m_orientation == Qt::Horizontal ? point.x() : point.y();
}

qreal KineticScroller::across(const QPointF &point) const
{
    return m_orientation == Qt::Horizontal ? point.y() : point.x();
}

void KineticScroller::setState(State state)
{
    if (state == m_state)
        return;
    m_state = state;
    emit stateChanged(state);
}

void KineticScroller::moveTo(qreal position)
{
    if (position == m_position)
        return;
    m_position = position;
    emit positionChanged(position);
}

void KineticScroller::animateTo(qreal target, int duration)
{
    m_animation->stop();
    if (target == m_position || duration <= 0) {
        moveTo(target);
        setState(State::Inactive);
        return;
    }
    m_animation->setDuration(duration);
    m_animation->setStartValue(m_position);
    m_animation->setEndValue(target);
    setState(State::Scrolling);
    m_animation->start();
}

void KineticScroller::scrollTo(qreal target, int duration)
{
    if (dragOwner() == this)
        dragOwner() = nullptr;
    animateTo(std::clamp(target, m_minimum, m_maximum), duration);
}

void KineticScroller::stop()
{
    m_animation->stop();
    if (dragOwner() == this)
        dragOwner() = nullptr;
    setState(State::Inactive);
}

bool KineticScroller::press(const QPointF &globalPosition)
{
    // A press that never saw its release (a menu took it) leaves no drag behind.
    if (dragOwner() && dragOwner()->m_state == State::Dragging)
        dragOwner()->cancel();
    dragOwner() = nullptr;

    m_stoppedMotion = m_state == State::Scrolling;
    m_animation->stop();
    m_pressPoint = globalPosition;
    // Content held past its end is taken up where the pointer's travel would have put it.
    m_pressPosition = m_position < m_minimum && m_resistance > 0
        ? m_minimum - (m_minimum - m_position) / m_resistance
        : m_position;
    m_pressTime = now();
    m_sampleTime = 0;
    m_samplePoint = along(globalPosition);
    m_velocity = 0;
    setState(State::Pressed);
    return m_stoppedMotion;
}

bool KineticScroller::move(const QPointF &globalPosition)
{
    if (m_state != State::Pressed && m_state != State::Dragging)
        return false;
    const QPointF moved = globalPosition - m_pressPoint;
    if (m_state == State::Pressed) {
        if (dragOwner() && dragOwner() != this)
            return false;
        const qreal travel = std::abs(along(moved));
        const qreal sideways = std::abs(across(moved));
        // Vertical wins a tie, so a diagonal drag scrolls a list rather than turning its page.
        const bool followsAxis
            = m_orientation == Qt::Vertical ? travel >= sideways : travel > sideways;
        if (travel <= QGuiApplication::styleHints()->startDragDistance() || !followsAxis)
            return false;
        dragOwner() = this;
        setState(State::Dragging);
    }

    // The content follows the pointer from where it was pressed.
    const qreal wanted = m_pressPosition - along(moved);
    qreal position = std::min(wanted, m_maximum);
    if (wanted < m_minimum) {
        position = m_resistance > 0
            ? m_minimum - std::min((m_minimum - wanted) * m_resistance, m_overshootLimit)
            : m_minimum;
    }
    moveTo(position);

    const qint64 now = KineticScroller::now() - m_pressTime;
    if (now > m_sampleTime) {
        const qreal point = along(globalPosition);
        const qreal speed = -(point - m_samplePoint) * 1000.0 / qreal(now - m_sampleTime);
        // Recent movement weighs most; a pause starts the measure afresh.
        m_velocity = now - m_sampleTime > restingTime ? speed : 0.6 * speed + 0.4 * m_velocity;
        m_sampleTime = now;
        m_samplePoint = point;
    }
    return true;
}

bool KineticScroller::release(const QPointF &globalPosition)
{
    if (m_state == State::Pressed) {
        setState(State::Inactive);
        return std::exchange(m_stoppedMotion, false);
    }
    if (m_state != State::Dragging)
        return false;
    // A release where the last move was adds nothing, and must not count as a stop.
    if (along(globalPosition) != m_samplePoint)
        move(globalPosition);
    if (dragOwner() == this)
        dragOwner() = nullptr;
    m_stoppedMotion = false;

    if (m_position < m_minimum) {
        animateTo(m_minimum, settleDuration);
        return true;
    }
    const bool resting = now() - m_pressTime - m_sampleTime > restingTime;
    const qreal velocity = resting || std::abs(m_velocity) < minimumFlingSpeed ? 0 : m_velocity;
    const qreal projected = m_position + velocity * flingDuration / 1000.0 / 3.0;
    if (m_snap) {
        animateTo(std::clamp(m_snap(m_position, projected), m_minimum, m_maximum), m_snapDuration);
    } else {
        animateTo(std::clamp(projected, m_minimum, m_maximum), flingDuration);
    }
    return true;
}

void KineticScroller::cancel()
{
    if (dragOwner() == this)
        dragOwner() = nullptr;
    m_stoppedMotion = false;
    if (m_state == State::Pressed || m_state == State::Dragging) {
        setState(State::Inactive);
        // Content left pulled past its end goes back.
        if (m_position < m_minimum)
            animateTo(m_minimum, settleDuration);
    }
}

void KineticScroller::cancelPress(QWidget *target)
{
    if (!target)
        return;
    const QPointF far(cancelledPressPosition, cancelledPressPosition);
    QMouseEvent release(QEvent::MouseButtonRelease, far, target->mapToGlobal(far), Qt::LeftButton,
        Qt::NoButton, QGuiApplication::keyboardModifiers());
    QCoreApplication::sendEvent(target, &release);
}

bool KineticScroller::isCancelledPress(const QMouseEvent *event)
{
    return event->type() == QEvent::MouseButtonRelease
        && event->position() == QPointF(cancelledPressPosition, cancelledPressPosition);
}

} // namespace kit
