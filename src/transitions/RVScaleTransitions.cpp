// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "transitions/RVScaleTransitions.h"

#include "kit/NavigationController.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QTouchEvent>

namespace {

// The touch layout flies the row to y 64: the top of the content under a translucent status
// and navigation bar. Our bar is opaque and the transition's container starts under it, so the
// same place is the container's top.
constexpr int contentTop = 0;

// The animation is a child of `target` and goes with it at the latest. `property` must name a Qt
// property of the target, here "geometry" or "opacity". It is not started here; the callers hand
// it to the context's run().
QPropertyAnimation *animate(QObject *target, const QByteArray &property, const QVariant &from,
    const QVariant &to, int duration)
{
    auto *animation = new QPropertyAnimation(target, property);
    animation->setDuration(duration);
    animation->setStartValue(from);
    animation->setEndValue(to);
    return animation;
}

// Both animatorForOperation() methods ask this before they choose a scale transition, so the
// animators can use the host and the rectangle without testing them again.
bool hasRow(const RVScaleTransitionEndpoint *endpoint)
{
    return endpoint && endpoint->transitionRowHost() && !endpoint->transitionRowRect().isEmpty();
}

// Where a row of `endpoint`, drawn in `screen`, stands in a container where `screen` is laid out
// at `frame`.
QRect rowInContainer(
    const RVScaleTransitionEndpoint *endpoint, const QWidget *screen, const QRect &frame)
{
    const QRect row = endpoint->transitionRowRect();
    // mapTo() needs `screen` to be an ancestor of the row's host. A row at (0, 120) in a host that
    // stands at (0, 40) in the screen, with the frame at (0, 0), gives (0, 160).
    const QPoint topLeft = endpoint->transitionRowHost()->mapTo(screen, row.topLeft());
    return QRect(frame.topLeft() + topLeft, row.size());
}

} // namespace

// The casts are not tested here: RVBasePushTransitionVC::animatorForOperation() creates this
// animator only when the pushing screen shows a list with a row and the new screen is an endpoint.
void RVScalePushTransition::animateTransition(kit::TransitionContext &context)
{
    auto *home = qobject_cast<RVBasePushTransitionVC *>(context.fromViewController());
    RVScaleTransitionEndpoint *list = home->shownList();
    auto *detail = dynamic_cast<RVScaleTransitionEndpoint *>(context.toViewController());

    // The row is pictured before it is blanked, then the home screen without it.
    kit::SnapshotView *row = context.snapshot(list->transitionRowHost(), list->transitionRowRect());
    list->setTransitionRowHidden(true);
    // From bottom to top the stack becomes the home screen, the detail fading in, and the flying
    // row, which stays fully visible throughout.
    context.fromView()->lower();
    if (QWidget *table = detail->transitionTableView())
        table->hide();
    kit::SnapshotView *to = context.toView();
    to->setOpacity(0);
    to->raise();
    row->raise();

    const QRect start = row->geometry();
    // Only the position changes: a 360 by 44 row at (0, 200) ends at (0, 0) with the same size.
    const QRect end(QPoint(0, contentTop), start.size());
    const int duration = context.duration();
    context.run(animate(row, "geometry", start, end, duration));
    // The table may be destroyed before the animation ends, so it is held by a guarded pointer.
    // `list` is held by a plain pointer and must outlive the transition.
    QPointer<QWidget> table = detail->transitionTableView();
    context.run(animate(to, "opacity", 0.0, 1.0, duration), [list, table, &context] {
        // What was hidden is shown again whether the transition completed or was cancelled; only
        // then is the context told the outcome.
        list->setTransitionRowHidden(false);
        if (table)
            table->show();
        context.completeTransition(!context.transitionWasCancelled());
    });
}

// As with the push, the casts rely on the checks in animatorForOperation(), here the one of
// RVBasePopTransitionVC, which asks for a row at both ends.
void RVScalePopTransition::animateTransition(kit::TransitionContext &context)
{
    auto *detail = dynamic_cast<RVScaleTransitionEndpoint *>(context.fromViewController());
    auto *home = qobject_cast<RVBasePushTransitionVC *>(context.toViewController());
    RVScaleTransitionEndpoint *list = home->shownList();

    kit::SnapshotView *header
        = context.snapshot(detail->transitionRowHost(), detail->transitionRowRect());
    // With the header already pictured, both real rows are blanked so that the flying picture is
    // the only copy seen. Each needs its matching call in the closing callback, or it would stay
    // blank.
    detail->setTransitionRowHidden(true);
    list->setTransitionRowHidden(true);
    // The home screen under the detail, the header on top.
    kit::SnapshotView *to = context.toView();
    kit::SnapshotView *from = context.fromView();
    to->lower();
    from->raise();
    header->raise();

    // The target is worked out from the home screen's final frame, the place it takes once the pop
    // is over.
    const QRect end = rowInContainer(list, home, context.finalFrame());
    const int duration = context.duration();
    context.run(animate(header, "geometry", header->geometry(), end, duration));
    context.run(animate(from, "opacity", 1.0, 0.0, duration), [list, detail, &context] {
        // Also after an abandoned drag: both rows are drawn again.
        list->setTransitionRowHidden(false);
        detail->setTransitionRowHidden(false);
        context.completeTransition(!context.transitionWasCancelled());
    });
}

RVBasePushTransitionVC::RVBasePushTransitionVC(QWidget *parent) : kit::ViewController(parent) { }

RVScaleTransitionEndpoint *RVBasePushTransitionVC::shownList() const
{
    const QList<kit::ViewController *> children = transitionChildScreens();
    // setSelectTitleIndex() stores any number, so the range is checked here, at the point of use.
    // This also covers a screen without children.
    if (m_selectTitleIndex < 0 || m_selectTitleIndex >= children.size())
        return nullptr;
    return dynamic_cast<RVScaleTransitionEndpoint *>(children.at(m_selectTitleIndex));
}

void RVBasePushTransitionVC::viewDidAppear(bool animated)
{
    kit::ViewController::viewDidAppear(animated);
    // The detail makes itself the delegate when it appears, so this screen takes the role back at
    // every appearance; otherwise the next push would not ask it for an animator.
    if (kit::NavigationController *navigation = navigationController())
        navigation->setDelegate(this);
}

std::unique_ptr<kit::Animator> RVBasePushTransitionVC::animatorForOperation(
    kit::NavigationController *, kit::NavigationOperation operation, kit::ViewController *from,
    kit::ViewController *to)
{
    // Without a tapped row to fly (a word opened some other way) the standard slide runs.
    if (operation != kit::NavigationOperation::Push || from != this || !hasRow(shownList())
        || !dynamic_cast<RVScaleTransitionEndpoint *>(to))
        return nullptr;
    return std::make_unique<RVScalePushTransition>();
}

RVBasePopTransitionVC::RVBasePopTransitionVC(QWidget *parent) : kit::ViewController(parent) { }

void RVBasePopTransitionVC::viewDidAppear(bool animated)
{
    kit::ViewController::viewDidAppear(animated);
    if (kit::NavigationController *navigation = navigationController())
        navigation->setDelegate(this);
    // One watcher for the screen's life, however often it reappears: one drag, one pop.
    if (!m_watching) {
        // Presses go to the child widget under the pointer, not to this screen, so the filter sits
        // on the application and eventFilter() picks out the events of this screen and its
        // descendants.
        qApp->installEventFilter(this);
        m_watching = true;
    }
}

// A drag in the Driving state is kept, so that its release still reaches edgePanEnded() and
// settles the pop.
void RVBasePopTransitionVC::viewWillDisappear(bool animated)
{
    kit::ViewController::viewWillDisappear(animated);
    // A drag that is not driving this screen's pop ends here.
    if (m_pan == EdgePan::Pressed)
        m_pan = EdgePan::Idle;
}

std::unique_ptr<kit::Animator> RVBasePopTransitionVC::animatorForOperation(
    kit::NavigationController *, kit::NavigationOperation operation, kit::ViewController *from,
    kit::ViewController *to)
{
    auto *home = qobject_cast<RVBasePushTransitionVC *>(to);
    if (operation != kit::NavigationOperation::Pop || from != this || !home
        || !hasRow(home->shownList()) || !hasRow(this))
        return nullptr;
    return std::make_unique<RVScalePopTransition>();
}

kit::InteractiveTransition *RVBasePopTransitionVC::interactionControllerFor(
    kit::NavigationController *, kit::Animator *animator)
{
    // After the back button or Escape there is no drag and m_percentDriven is null, so the pop
    // gets no controller. The cast keeps a drag from steering any animator but the scale pop.
    return dynamic_cast<RVScalePopTransition *>(animator) ? m_percentDriven.data() : nullptr;
}

bool RVBasePopTransitionVC::eventFilter(QObject *watched, QEvent *event)
{
    // Every object's events pass here, some while the object is being built or torn down (Qt
    // Quick's items in a web view send focus events from their destructors): only a pointer
    // event of a drag is worth looking at the object for.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        break;
    default:
        return kit::ViewController::eventFilter(watched, event);
    }
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || (widget != this && !isAncestorOf(widget)))
        return kit::ViewController::eventFilter(watched, event);

    // Touch and mouse both drag; mouse events that Qt made from a touch are not counted twice.
    std::optional<QPointF> point;
    enum { Press, Move, Release, Other } phase = Other;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->source() == Qt::MouseEventSynthesizedByQt)
            break;
        if (event->type() == QEvent::MouseButtonPress && mouse->button() != Qt::LeftButton)
            break;
        point = mouse->globalPosition();
        phase = event->type() == QEvent::MouseButtonPress ? Press
            : event->type() == QEvent::MouseMove          ? Move
                                                          : Release;
        break;
    }
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: {
        const auto *touch = static_cast<QTouchEvent *>(event);
        if (touch->points().isEmpty())
            break;
        point = touch->points().first().globalPosition();
        phase = event->type() == QEvent::TouchBegin ? Press
            : event->type() == QEvent::TouchUpdate  ? Move
                                                    : Release; // a cancelled drag ends as usual
        break;
    }
    default:
        break;
    }
    if (!point)
        return kit::ViewController::eventFilter(watched, event);

    const qreal translation = point->x() - m_panStart.x();
    switch (phase) {
    case Press:
        if (m_pan == EdgePan::Idle && appearance() == Appearance::Appeared) {
            const QPointF local = mapFromGlobal(*point);
            if (local.x() >= 0 && local.x() < edgeWidth && rect().contains(local.toPoint())) {
                m_pan = EdgePan::Pressed;
                m_panStart = *point;
            }
        }
        break;
    case Move:
        if (m_pan == EdgePan::Pressed && translation > QApplication::startDragDistance()) {
            m_pan = EdgePan::Driving;
            edgePanBegan();
        }
        if (m_pan == EdgePan::Driving) {
            edgePanChanged(translation);
            return true;
        }
        break;
    case Release:
        if (m_pan == EdgePan::Driving) {
            m_pan = EdgePan::Idle;
            edgePanEnded(translation);
            return true;
        }
        m_pan = EdgePan::Idle;
        break;
    case Other:
        break;
    }
    return kit::ViewController::eventFilter(watched, event);
}

void RVBasePopTransitionVC::edgePanBegan()
{
    // The controller must exist before the pop is asked for, since interactionControllerFor()
    // hands out whatever m_percentDriven holds at that moment.
    m_percentDriven = new kit::InteractiveTransition(this);
    if (kit::NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}

void RVBasePopTransitionVC::edgePanChanged(qreal translation)
{
    // Progress is the share of the screen's width: 90 pixels of 360 give 0.25. The test keeps a
    // zero width out of the division.
    if (m_percentDriven && width() > 0)
        m_percentDriven->update(translation / width());
}

void RVBasePopTransitionVC::edgePanEnded(qreal translation)
{
    if (!m_percentDriven)
        return;
    const qreal progress = width() > 0 ? translation / width() : 0;
    // On a screen 360 pixels wide, a release at 108 gives exactly 0.3 and cancels, while 109
    // finishes.
    if (progress > 0.3)
        m_percentDriven->finish();
    else
        m_percentDriven->cancel();
    // Deletion waits for the event loop, so the controller outlives the finish() or cancel() just
    // called. The pointer is cleared at once, so the next drag starts with a fresh controller.
    m_percentDriven->deleteLater();
    m_percentDriven = nullptr;
}
