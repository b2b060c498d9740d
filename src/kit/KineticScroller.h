// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointF>
#include <QPointer>

#include <functional>

class QMouseEvent;
class QVariantAnimation;
class QWidget;

namespace kit {

/**
 * Dragging and flinging content along one axis with the pointer (a mouse, or a finger through
 * the mouse events made from touches), for views that move their content themselves.
 *
 * The view hands in the pointer's press, moves and release. Nothing is held back: the press
 * reaches the widgets beneath at once, so a click stays a click. A drag starts when the pointer
 * has travelled more than the start distance along this scroller's axis, more than across it;
 * from then on the content follows the pointer from where it was pressed, and on release it
 * flings on with the pointer's speed and comes to rest (where the snap, if any, chooses).
 *
 * Scrollers nested in one another (a vertical list on horizontal pages) share the pointer: the
 * first one whose axis the pointer follows takes the press, and the others leave it alone until
 * it is released.
 */
class KineticScroller : public QObject
{
    Q_OBJECT

public:
    enum class State {
        Inactive, ///< at rest
        Pressed, ///< the pointer is down but has not started a drag
        Dragging, ///< the content follows the pointer
        Scrolling, ///< the content moves on its own (a fling, a settle or scrollTo())
    };
    Q_ENUM(State)

    explicit KineticScroller(Qt::Orientation orientation, QObject *parent = nullptr);
    ~KineticScroller() override;

    Qt::Orientation orientation() const { return m_orientation; }
    State state() const { return m_state; }

    /**
     * The clock that times the pointer's moves, in milliseconds, for every scroller; nullptr
     * restores the steady clock. A test sets its own so that a flick stays a flick however
     * slowly a loaded machine delivers the events.
     */
    using Clock = qint64 (*)();
    static void setClock(Clock clock);

    /** Where the content rests: positions from `minimum` to `maximum`. */
    void setRange(qreal minimum, qreal maximum);
    qreal minimum() const { return m_minimum; }
    qreal maximum() const { return m_maximum; }

    /**
     * Lets a drag pull the content below its minimum, by `resistance` of the pointer's travel and
     * at most `limit`; on release it settles back. Without it (resistance 0) a drag stops there.
     */
    void setLeadingOvershoot(qreal resistance, qreal limit);

    /**
     * Chooses where a release comes to rest: the function gets the position at the release and
     * where a free fling would end, and returns the resting position, which is reached in
     * `duration` milliseconds. Without a snap the content rests where the fling ends.
     */
    void setSnap(std::function<qreal(qreal released, qreal projected)> snap, int duration);

    /** The content's position: within the range, or below its minimum while pulled. */
    qreal position() const { return m_position; }
    /** Takes up a position the view moved to by other means (a wheel, a key); no signal. */
    void setPosition(qreal position);

    /** Moves the content to `target` in `duration` milliseconds, easing out. */
    void scrollTo(qreal target, int duration);
    /** Stops any movement where it is; a press under way is forgotten. */
    void stop();

    /**
     * The pointer went down at `globalPosition`. True when the press stopped a movement: such a
     * press only holds the content and is no click.
     */
    bool press(const QPointF &globalPosition);
    /** The pointer moved; true while this scroller drags, when the move belongs to it. */
    bool move(const QPointF &globalPosition);
    /**
     * The pointer went up. True when the press was a drag or stopped a movement: the release
     * then belongs to the scroller and is no click.
     */
    bool release(const QPointF &globalPosition);
    /** Forgets the press under way without moving, e.g. when a menu took the pointer. */
    void cancel();

    /**
     * Tells `target`, which was sent the press, that its press is over without a click: it is
     * sent a release far outside itself.
     */
    static void cancelPress(QWidget *target);
    /** Whether `event` is such a release. */
    static bool isCancelledPress(const QMouseEvent *event);

signals:
    /** The content is to show at `position`. */
    void positionChanged(qreal position);
    void stateChanged(kit::KineticScroller::State state);

private:
    qreal along(const QPointF &point) const;
    qreal across(const QPointF &point) const;
    void setState(State state);
    void moveTo(qreal position);
    void animateTo(qreal target, int duration);

    const Qt::Orientation m_orientation;
    State m_state = State::Inactive;
    qreal m_minimum = 0;
    qreal m_maximum = 0;
    qreal m_resistance = 0;
    qreal m_overshootLimit = 0;
    std::function<qreal(qreal, qreal)> m_snap;
    int m_snapDuration = 250;
    qreal m_position = 0;
    QVariantAnimation *m_animation;

    // The press under way.
    QPointF m_pressPoint;
    qreal m_pressPosition = 0;
    bool m_stoppedMotion = false;
    static qint64 now();

    qint64 m_pressTime = 0;
    qint64 m_sampleTime = 0;
    qreal m_samplePoint = 0;
    qreal m_velocity = 0; // of the content, in positions per second
};

} // namespace kit
